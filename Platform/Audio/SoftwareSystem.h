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

    Result setOutput(int output) override;
    Result getOutput(int* output) override;
    Result setOutputFile(const char* path) override;
    Result getNumDrivers(int* count) override;
    Result setDriver(int driver) override;
    Result getDriver(int* driver) override;
    Result getDriverCaps(int driver, int* caps, int* minFrequency, int* maxFrequency, int* speakerMode) override;
    Result setSpeakerMode(int speakerMode) override;
    Result getSpeakerMode(int* speakerMode) override;
    Result setDSPBufferSize(unsigned length, int count) override;
    Result getDSPBufferSize(unsigned* length, int* count) override;
    Result setSoftwareFormat(int sampleRate, int format, int outputChannels) override;
    Result getSoftwareFormat(int* sampleRate, int* format, int* outputChannels) override;
    Result setStreamBufferSize(unsigned size, uint32_t timeUnit) override;
    Result setCallback(SystemCallback callback) override;
    Result init(int maxChannels, uint32_t flags, const PlatformDriverData* driverData) override;
    Result close() override;
    Result update() override;
    Result setFixedUpdateStep(double seconds) override;
    Result mix(float* out, unsigned frames) override;
    Result getDSPClock(unsigned* high, unsigned* low) override;

    Result set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale) override;
    Result set3DRolloffCallback(RolloffCallback callback) override;
    Result set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity, const Vector* forward,
                                   const Vector* up) override;

    Result createSound(const char* nameOrData, uint32_t mode, const CreateSoundInfo* info, Sound* sound) override;
    Result playSound(Sound sound, bool paused, Channel* channel) override;
    Result soundRelease(Sound sound) override;
    Result soundGetLength(Sound sound, unsigned* length, uint32_t timeUnit) override;
    Result soundGetFormat(Sound sound, int* type, int* format, int* channels, int* bits) override;
    Result soundGetDefaults(Sound sound, float* frequency, int* priority) override;
    Result soundSetMode(Sound sound, uint32_t mode) override;
    Result soundGetMode(Sound sound, uint32_t* mode) override;
    Result soundGetUserData(Sound sound, void** userData) override;

    Result channelStop(Channel channel) override;
    Result channelSetPaused(Channel channel, bool paused) override;
    Result channelGetPaused(Channel channel, bool* paused) override;
    Result channelIsPlaying(Channel channel, bool* playing) override;
    Result channelSetDelay(Channel channel, unsigned high, unsigned low) override;
    Result channelGetDelay(Channel channel, unsigned* high, unsigned* low) override;
    Result channelSetPosition(Channel channel, unsigned position, uint32_t timeUnit) override;
    Result channelGetPosition(Channel channel, unsigned* position, uint32_t timeUnit) override;
    Result channelSetFrequency(Channel channel, float frequency) override;
    Result channelGetFrequency(Channel channel, float* frequency) override;
    Result channelSetVolume(Channel channel, float volume) override;
    Result channelGetVolume(Channel channel, float* volume) override;
    Result channelSetPan(Channel channel, float pan) override;
    Result channelSetMute(Channel channel, bool mute) override;
    Result channelSetPriority(Channel channel, int priority) override;
    Result channelSetMode(Channel channel, uint32_t mode) override;
    Result channelSetChannelGroup(Channel channel, ChannelGroup group) override;
    Result channelSetUserData(Channel channel, void* userData) override;
    Result channelGetUserData(Channel channel, void** userData) override;
    Result channelGetCurrentSound(Channel channel, Sound* sound) override;
    Result channelSetReverbProperties(Channel channel, const ChannelReverbProperties& properties) override;
    Result channelSet3DAttributes(Channel channel, const Vector* position, const Vector* velocity) override;
    Result channelSet3DPanLevel(Channel channel, float level) override;
    Result channelSet3DSpread(Channel channel, float angle) override;
    Result channelSet3DDopplerLevel(Channel channel, float level) override;
    Result channelSet3DConeOrientation(Channel channel, const Vector* orientation) override;
    Result channelSet3DConeSettings(Channel channel, float insideAngle, float outsideAngle, float outsideVolume) override;

    Result getMasterChannelGroup(ChannelGroup* group) override;
    Result createChannelGroup(const char* name, ChannelGroup* group) override;
    Result groupRelease(ChannelGroup group) override;
    Result groupAddGroup(ChannelGroup parent, ChannelGroup child) override;
    Result groupGetParentGroup(ChannelGroup group, ChannelGroup* parent) override;
    Result groupSetVolume(ChannelGroup group, float volume) override;
    Result groupGetVolume(ChannelGroup group, float* volume) override;
    Result groupSetPaused(ChannelGroup group, bool paused) override;
    Result groupAddDSP(ChannelGroup group, DSP unit) override;

    Result createDSPByType(int type, DSP* unit) override;
    Result createDSP(const DSPDescription& description, DSP* unit) override;
    Result playDSP(DSP unit, bool paused, Channel* channel) override;
    Result dspRelease(DSP unit) override;
    Result dspRemove(DSP unit) override;
    Result dspSetParameter(DSP unit, int index, float value) override;
    Result dspGetParameter(DSP unit, int index, float* value) override;
    Result dspSetBypass(DSP unit, bool bypass) override;
    Result dspGetBypass(DSP unit, bool* bypass) override;
    Result dspSetActive(DSP unit, bool active) override;
    Result dspGetUserData(DSP unit, void** userData) override;

    Result createReverb(Reverb* reverb) override;
    Result reverbRelease(Reverb reverb) override;
    Result reverbSet3DAttributes(Reverb reverb, const Vector* position, float minDistance, float maxDistance) override;
    Result reverbSetProperties(Reverb reverb, const ReverbProperties& properties) override;
    Result reverbGetProperties(Reverb reverb, ReverbProperties* properties) override;
    Result reverbSetActive(Reverb reverb, bool active) override;
    Result lockMixer() override;
    Result unlockMixer() override;

    Result release() override;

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
