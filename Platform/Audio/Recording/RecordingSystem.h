#pragma once
// The recording audio kit for tests: every call is logged as "name(arguments)" in call order and
// answered from a script. Results default to success; FailNext queues a result for a call's next
// use. Output values come from SetAnswer ("getNumDrivers.count", "getDSPClock.low", ...), 0 when
// none is set; every created or played object gets a fresh handle. The callbacks and the last sound
// and effect descriptions handed over are kept for the test to call or read.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Platform/Audio/System.h"

namespace audiokit
{
class RecordingSystem final : public System
{
public:
    RecordingSystem() = default;
    // Logs into `log`, which outlives the kit (for code that releases the kit it was given).
    explicit RecordingSystem(std::vector<std::string>* log) : m_Log(log) {}

    const std::vector<std::string>& Calls() const { return *m_Log; }
    // The logged calls whose name is `name`, in order.
    std::vector<std::string> CallsTo(const std::string& name) const;
    void ClearCalls() { m_Log->clear(); }
    void FailNext(const std::string& name, Result result) { m_Failures[name].push_back(result); }
    void SetAnswer(const std::string& key, double value) { m_Answers[key] = value; }

    SystemCallback GetSystemCallback() const { return m_SystemCallback; }
    RolloffCallback GetRolloffCallback() const { return m_RolloffCallback; }
    const PlatformDriverData& GetDriverData() const { return m_DriverData; }
    const CreateSoundInfo& GetLastSoundInfo() const { return m_LastSoundInfo; }
    const DSPDescription& GetLastDSPDescription() const { return m_LastDSPDescription; }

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
    Result set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity, const Vector* forward, const Vector* up) override;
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

private:
    Result Record(const char* name, const std::string& arguments);
    template <class T>
    T Answer(const std::string& key) const
    {
        const auto it = m_Answers.find(key);
        return it == m_Answers.end() ? T() : static_cast<T>(it->second);
    }
    uint64_t NextHandle() { return ++m_LastHandle; }

    std::vector<std::string> m_Calls;
    std::vector<std::string>* m_Log = &m_Calls;
    std::map<std::string, std::deque<Result>> m_Failures;
    std::map<std::string, double> m_Answers;
    std::map<Channel, void*> m_UserData;
    uint64_t m_LastHandle = 0;
    SystemCallback m_SystemCallback = nullptr;
    RolloffCallback m_RolloffCallback = nullptr;
    PlatformDriverData m_DriverData;
    CreateSoundInfo m_LastSoundInfo;
    DSPDescription m_LastDSPDescription;
};
}  // namespace audiokit
