#pragma once
// AudioManager (class 11, context index 3): the project's audio settings and the owner of the audio
// kit. Its first awakening brings the kit up with the speaker mode, the buffer size and the tree of
// four channel groups every sound mixes into:
//   master -> "FX_IgnoreVol" -> "FX_UseVol"      (the listener's effects; listener volume)
//   master -> "NoFX_IgnoreVol" -> "NoFX_UseVol"  (no listener effects; listener volume)
// It keeps the enabled listeners, the global pause and the listener volume.
// The kit counts as running only when every set-up step succeeded; after a failure it is released
// and the manager stays silent (no group is ever touched), without retrying at later awakes.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Audio/System.h"
#include "Platform/Managed/Ref.h"
#include "Runtime/Audio/AudioRegistry.h"
#include "Runtime/Objects/GameManager.h"

namespace managed
{
template <class T>
class Array;
}

class AudioListener;
class GameObject;
class AudioReverbZone;
class AudioSource;

// What a kit channel's user data points at: the object whose roll-off the kit asks for.
class AudioRolloffOwner
{
public:
    virtual float GetRolloffVolume(float distance) const = 0;
    // The kit channel was found ended when its slot is reused for another play.
    virtual void ChannelEnded(audiokit::Channel channel) = 0;

protected:
    ~AudioRolloffOwner() = default;
};

class AudioManager : public GlobalGameManager
{
public:
    static constexpr int kClassID = kAudioManagerClassID;

    explicit AudioManager(MemoryLabel label) : GlobalGameManager(label) {}
    ~AudioManager() override;

    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void TransferFields(TransferFunction& transfer);
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    bool InitAudioSystem();
    void CloseAudioSystem();
    void ReloadAudioSystem();
    bool IsAudioRunning() const { return m_Running; }

    // Not clamped: the kit takes what it is given.
    void SetVolume(float volume);
    float GetVolume() const { return m_CurrentVolume; }
    void SetPause(bool paused);
    bool GetPause() const { return m_Paused; }
    void Update();
    void FixedUpdate();

    // 1 when the object or an ancestor has a rigid body (its 3D work runs in the fixed step),
    // otherwise 2 (every frame).
    static int GetUpdateMode(GameObject& object);

    // Sources with a kit channel: into the paused-source registry when the global pause holds
    // them, else into the source registry, whose members update every frame after the listeners.
    void AddSource(AudioSource* source, bool paused = false);
    // Out of every registry.
    void RemoveSource(AudioSource* source);
    // The source's main channel gets its start and un-pause at the next Update.
    void ScheduleStart(AudioSource* source, double delay);
    bool IsInSourceRegistry(AudioSource& source) const;
    bool IsInPausedRegistry(AudioSource& source) const;

    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);
    // Enabled reverb zones; updated every frame after the sources.
    void AddReverbZone(AudioReverbZone* zone);
    void RemoveReverbZone(AudioReverbZone* zone);
    // The most recently registered enabled listener, or null.
    AudioListener* GetAudioListener() const;
    void SetListenerAttributes(const audiokit::Vector& position, const audiokit::Vector& velocity,
                               const audiokit::Vector& up, const audiokit::Vector& forward);

    // A kit sound, or 0 with the kit's error recorded (not logged). A sound the kit cannot open
    // as the platform's hardware codec (type 24) is tried again as MPEG (13). Plays once by default.
    audiokit::Sound CreateSound(const char* nameOrData, audiokit::CreateSoundInfo info, uint32_t mode);
    // A paused channel of the sound, or 0 with the error recorded.
    audiokit::Channel PlaySoundPaused(audiokit::Sound sound);
    // A float array for a script sample callback: the kept array of 4096 elements when the count
    // matches, otherwise a new one. Null for a negative count.
    managed::Ref<managed::Array<float>> GetScriptSampleArray(int32_t count);
    // The same for script filters: the kept array has the count first asked for (a mixer block),
    // so a running filter allocates nothing per block.
    managed::Ref<managed::Array<float>> GetFilterSampleArray(int32_t count);
    // The mixer clock in output frames and the output rate.
    uint64_t GetMixerClock();
    int GetOutputRate();

    // Success gives true; otherwise the kit's text and code are recorded and "prefix + text" logged.
    bool CheckError(audiokit::Result result, const char* prefix);
    const std::string& GetLastErrorText() const { return m_LastErrorText; }
    audiokit::Result GetLastErrorCode() const { return m_LastErrorCode; }

    audiokit::System* GetSystem() const { return m_System.get(); }
    audiokit::ChannelGroup GetMasterGroup() const { return m_MasterGroup; }
    audiokit::ChannelGroup GetFXIgnoreVolumeGroup() const { return m_FXIgnoreVolume; }
    audiokit::ChannelGroup GetFXUseVolumeGroup() const { return m_FXUseVolume; }
    audiokit::ChannelGroup GetNoFXIgnoreVolumeGroup() const { return m_NoFXIgnoreVolume; }
    audiokit::ChannelGroup GetNoFXUseVolumeGroup() const { return m_NoFXUseVolume; }
    uint64_t GetAccumulatedPauseTime() const { return m_AccumulatedPauseTime; }

    // Stored settings.
    float m_Volume = 1.0f;
    float m_RolloffScale = 1.0f;
    float m_SpeedOfSound = 347.0f;
    float m_DopplerFactor = 1.0f;
    int32_t m_DefaultSpeakerMode = audiokit::kSpeakerModeStereo;
    int32_t m_DSPBufferSize = 0;
    bool m_DisableAudio = false;

    int32_t GetInitialisedSpeakerMode() const { return m_InitialisedSpeakerMode; }
    int32_t GetDriverSpeakerMode() const { return m_DriverSpeakerMode; }

private:
    bool SetUpDevice();
    bool SetUpGroups();
    void ReleaseGroups();
    uint64_t ReadMixerClock();
    void ProcessStartTimes();
    void PauseSources();
    void ResumeSources(uint64_t pausedFrames);
    void RebuildObjects();

    std::unique_ptr<audiokit::System> m_System;
    bool m_Running = false;
    bool m_InitFailed = false;
    float m_CurrentVolume = 1.0f;
    bool m_Paused = false;
    std::vector<AudioListener*> m_Listeners;
    AudioRegistry<AudioSource> m_Sources;
    AudioRegistry<AudioSource> m_PausedSources;
    AudioRegistry<AudioSource> m_StartTimes;
    std::vector<AudioReverbZone*> m_ReverbZones;
    audiokit::ChannelGroup m_MasterGroup = 0;
    audiokit::ChannelGroup m_FXIgnoreVolume = 0;
    audiokit::ChannelGroup m_FXUseVolume = 0;
    audiokit::ChannelGroup m_NoFXIgnoreVolume = 0;
    audiokit::ChannelGroup m_NoFXUseVolume = 0;
    int32_t m_InitialisedSpeakerMode = audiokit::kSpeakerModeStereo;
    int32_t m_DriverCaps = 0;
    int32_t m_DriverSpeakerMode = audiokit::kSpeakerModeStereo;
    std::string m_LastErrorText;
    audiokit::Result m_LastErrorCode = audiokit::kOk;
    uint64_t m_AccumulatedPauseTime = 0;
    uint64_t m_PauseStart = 0;
    std::mutex m_ScriptSampleArrayMutex;  // the kit's stream thread asks for it too
    uint32_t m_ScriptSampleArray = 0;  // strong handles, freed when the kit closes
    uint32_t m_FilterSampleArray = 0;
    int32_t m_FilterSampleCount = 0;
};

// The manager from context index 3, or null.
AudioManager* GetAudioManagerPtr();

// Makes the kit the manager brings up: the software mixer unless a test installs its own (the
// recording kit). Null restores the default.
using AudioKitFactory = std::unique_ptr<audiokit::System> (*)();
void SetAudioKitFactory(AudioKitFactory factory);
// The output the default kit opens: no sound (the default: tests and headless runs), the device
// (kOutputAutoDetect, a player with a window) or a WAV file of the mix. With the engine option
// "-fixedDeltaTime" the no-sound and file outputs advance by exactly that step per frame.
void SetAudioKitOutput(int output, const std::string& file = std::string());
// Whether the file output could not be opened or written (its error was logged): the mix in the
// file is not whole.
bool DidAudioKitOutputFail();

void RegisterAudioManagerClass();
