#pragma once
// The software mixer: decodes samples into memory and streams on its stream thread, mixes channels through a tree of channel groups
// with their effect chains into a stereo float block, and hands blocks to an output (SDL2's device,
// no sound, a WAV file, or the caller through mix()). See README.md for the signal path.

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Audio/Codec.h"
#include "Platform/Audio/EffectUnit.h"
#include "Platform/Audio/StreamThread.h"
#include "Platform/Audio/System.h"

namespace audiokit
{
class Stream;

class SoftwareSystem final : public System
{
public:
    SoftwareSystem();
    ~SoftwareSystem() override;

    #include "Platform/Audio/SystemCalls.inc"

    // What init received, for tests.
    PlatformDriverData GetDriverData() const { return m_DriverData; }
    // Called by the SDL2 device's thread.
    void PullBlock(float* out, unsigned frames);

private:
    struct SoundRecord;
    struct ChannelRecord;
    struct GroupRecord;
    struct UnitRecord;
    struct ReverbRecord;

    SoundRecord* FindSound(Sound handle);
    ChannelRecord* FindChannel(Channel handle);
    GroupRecord* FindGroup(ChannelGroup handle);
    UnitRecord* FindUnit(DSP handle);
    ReverbRecord* FindReverb(Reverb handle);
    Channel ChannelHandle(size_t index) const;
    Result AllocateChannel(int priority, size_t* index);
    void FreeChannel(ChannelRecord& channel);
    void DetachGroup(size_t index);
    Result CreateStreamSound(const char* nameOrData, uint32_t mode, const CreateSoundInfo* info, SoundRecord& record,
                             Sound handle);
    uint64_t SoundFrames(const SoundRecord& record) const;
    bool WaitsForStreams() const;
    void WaitForStreams(unsigned frames);
    void MixStreamChannel(ChannelRecord& c, unsigned offset, unsigned frames, float left, float right, float send,
                          double doppler);
    Result LoadSoundBytes(const char* nameOrData, uint32_t mode, const CreateSoundInfo* info, std::vector<uint8_t>& bytes,
                          const uint8_t** data, size_t* size);
    // Opened and started without the lock: see init.
    void OpenDevice(int& output, uint32_t& device, int& devices);
    Result OpenWavFile();
    // kErrFileWrite when any write of the file failed, its header rewrite or its close included.
    Result CloseOutput();
    void MixFrames(float* out, unsigned frames);
    void MixBlock(float* out, unsigned frames);
    void MixChannel(size_t index, unsigned frames);
    // A 3D channel's gain, pan and Doppler factor; false when the roll-off callback stopped it.
    bool PlaceChannel(size_t index, float& gain, float& pan, double& doppler);
    static float ConeVolume(const ChannelRecord& c, const Vector& rel, float length);
    double DopplerFactor(const ChannelRecord& c, const Vector& rel, float length) const;
    void MixUnitChannel(ChannelRecord& c, unsigned offset, unsigned frames, float left, float right, float send);
    void MixSampleChannel(ChannelRecord& c, unsigned offset, unsigned frames, float left, float right, float send,
                          double doppler);
    void MixGroupTree(size_t group, unsigned frames);
    bool GroupChainPaused(size_t group) const;
    void RunChain(GroupRecord& group, unsigned frames);
    bool WeighReverbs();
    void AddReverbs(float* master, unsigned frames);

    mutable std::recursive_mutex m_Lock;
    bool m_Initialised = false;
    int m_Output = kOutputAutoDetect;
    int m_ActiveOutput = kOutputNoSound;
    std::string m_OutputFile;
    std::FILE* m_WavFile = nullptr;
    uint64_t m_WavBytes = 0;
    // A block did not reach the file: nothing more is written, and close reports it.
    bool m_WavWriteFailed = false;
    uint32_t m_SDLDevice = 0;
    bool m_SDLAudioStarted = false;
    int m_KnownDeviceCount = -1;
    int m_SpeakerMode = kSpeakerModeStereo;
    unsigned m_StreamBufferSize = 16384;
    unsigned m_BlockLength = 1024;
    int m_BlockCount = 4;
    int m_SampleRate = 48000;
    SystemCallback m_Callback = nullptr;
    PlatformDriverData m_DriverData;

    double m_FixedStep = 0.0;
    uint64_t m_FixedSteps = 0;
    uint64_t m_FramesAdvanced = 0;
    std::chrono::steady_clock::time_point m_LastUpdate;

    uint64_t m_Clock = 0;
    float m_DopplerScale = 1.0f;
    float m_DistanceFactor = 1.0f;
    float m_RolloffScale = 1.0f;
    RolloffCallback m_Rolloff = nullptr;
    Vector m_ListenerPosition, m_ListenerVelocity, m_ListenerForward{0, 0, 1}, m_ListenerUp{0, 1, 0};

    std::vector<std::unique_ptr<SoundRecord>> m_Sounds;
    std::vector<ChannelRecord> m_Channels;
    std::vector<std::unique_ptr<GroupRecord>> m_Groups;
    std::vector<std::unique_ptr<UnitRecord>> m_Units;
    std::vector<std::unique_ptr<ReverbRecord>> m_Reverbs;
    bool m_ReverbSendActive = false;  // some 3D reverb is heard in this block
    std::vector<float> m_ReverbSend;  // what the channels send to the 3D reverbs
    std::vector<float> m_Scratch;
    std::vector<float> m_ChannelBuffer;
    std::vector<float> m_DiscardBuffer;
    std::vector<std::shared_ptr<Stream>> m_WaitList;  // streams a block waits for, reused
    std::vector<size_t> m_WaitFrames;
    StreamThread m_StreamThread;
};
}  // namespace audiokit
