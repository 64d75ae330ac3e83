#pragma once
// The audio kit's one interface. Objects are reached by handle; every call answers a Result.
// Implementations: the software mixer (SoftwareSystem.h). Calls are safe from the main thread while
// the mixer runs; callbacks (roll-off, custom effect read, PCM read) run on the mixer with its lock
// held and may call back into the kit.

#include <cstdint>
#include <memory>

#include "Platform/Audio/AudioKitTypes.h"

namespace audiokit
{
class System
{
public:
    virtual ~System() = default;

    // ---- set-up, before init ----
    virtual Result setOutput(int output) = 0;
    virtual Result getOutput(int* output) = 0;
    // The WAV writer output's file.
    virtual Result setOutputFile(const char* path) = 0;
    virtual Result getNumDrivers(int* count) = 0;
    virtual Result setDriver(int driver) = 0;
    virtual Result getDriver(int* driver) = 0;
    virtual Result getDriverCaps(int driver, int* caps, int* minFrequency, int* maxFrequency, int* speakerMode) = 0;
    virtual Result setSpeakerMode(int speakerMode) = 0;
    virtual Result getSpeakerMode(int* speakerMode) = 0;
    virtual Result setDSPBufferSize(unsigned length, int count) = 0;
    virtual Result getDSPBufferSize(unsigned* length, int* count) = 0;
    virtual Result setSoftwareFormat(int sampleRate, int format, int outputChannels) = 0;
    virtual Result getSoftwareFormat(int* sampleRate, int* format, int* outputChannels) = 0;
    // Bytes decoded ahead for streams; the unit is one of the time units.
    virtual Result setStreamBufferSize(unsigned size, uint32_t timeUnit) = 0;
    virtual Result setCallback(SystemCallback callback) = 0;
    virtual Result init(int maxChannels, uint32_t flags, const PlatformDriverData* driverData) = 0;
    virtual Result close() = 0;
    virtual Result update() = 0;
    // Null and file outputs: advance by exactly this many seconds each update (0: the wall clock).
    virtual Result setFixedUpdateStep(double seconds) = 0;
    // The manual output: mix this many frames of interleaved float into `out` (stereo).
    virtual Result mix(float* out, unsigned frames) = 0;
    // The 64-bit mixer clock in output frames.
    virtual Result getDSPClock(unsigned* high, unsigned* low) = 0;

    // ---- 3D ----
    virtual Result set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale) = 0;
    virtual Result set3DRolloffCallback(RolloffCallback callback) = 0;
    virtual Result set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity,
                                           const Vector* forward, const Vector* up) = 0;

    // ---- sounds ----
    virtual Result createSound(const char* nameOrData, uint32_t mode, const CreateSoundInfo* info, Sound* sound) = 0;
    virtual Result playSound(Sound sound, bool paused, Channel* channel) = 0;
    virtual Result soundRelease(Sound sound) = 0;
    virtual Result soundGetLength(Sound sound, unsigned* length, uint32_t timeUnit) = 0;
    virtual Result soundGetFormat(Sound sound, int* type, int* format, int* channels, int* bits) = 0;
    virtual Result soundGetDefaults(Sound sound, float* frequency, int* priority) = 0;
    virtual Result soundSetMode(Sound sound, uint32_t mode) = 0;
    virtual Result soundGetMode(Sound sound, uint32_t* mode) = 0;
    virtual Result soundGetUserData(Sound sound, void** userData) = 0;

    // ---- channels ----
    virtual Result channelStop(Channel channel) = 0;
    virtual Result channelSetPaused(Channel channel, bool paused) = 0;
    virtual Result channelGetPaused(Channel channel, bool* paused) = 0;
    virtual Result channelIsPlaying(Channel channel, bool* playing) = 0;
    // Start (in mixer-clock frames) of the channel; earlier or 0 = at once.
    virtual Result channelSetDelay(Channel channel, unsigned high, unsigned low) = 0;
    virtual Result channelGetDelay(Channel channel, unsigned* high, unsigned* low) = 0;
    virtual Result channelSetPosition(Channel channel, unsigned position, uint32_t timeUnit) = 0;
    virtual Result channelGetPosition(Channel channel, unsigned* position, uint32_t timeUnit) = 0;
    // Negative plays backwards.
    virtual Result channelSetFrequency(Channel channel, float frequency) = 0;
    virtual Result channelGetFrequency(Channel channel, float* frequency) = 0;
    virtual Result channelSetVolume(Channel channel, float volume) = 0;
    virtual Result channelGetVolume(Channel channel, float* volume) = 0;
    virtual Result channelSetPan(Channel channel, float pan) = 0;
    virtual Result channelSetMute(Channel channel, bool mute) = 0;
    virtual Result channelSetPriority(Channel channel, int priority) = 0;
    virtual Result channelSetMode(Channel channel, uint32_t mode) = 0;
    virtual Result channelSetChannelGroup(Channel channel, ChannelGroup group) = 0;
    virtual Result channelSetUserData(Channel channel, void* userData) = 0;
    virtual Result channelGetUserData(Channel channel, void** userData) = 0;
    virtual Result channelGetCurrentSound(Channel channel, Sound* sound) = 0;
    virtual Result channelSetReverbProperties(Channel channel, const ChannelReverbProperties& properties) = 0;
    virtual Result channelSet3DAttributes(Channel channel, const Vector* position, const Vector* velocity) = 0;
    virtual Result channelSet3DPanLevel(Channel channel, float level) = 0;
    // Degrees, 0..360.
    virtual Result channelSet3DSpread(Channel channel, float angle) = 0;
    virtual Result channelSet3DDopplerLevel(Channel channel, float level) = 0;
    virtual Result channelSet3DConeOrientation(Channel channel, const Vector* orientation) = 0;
    virtual Result channelSet3DConeSettings(Channel channel, float insideAngle, float outsideAngle,
                                            float outsideVolume) = 0;

    // ---- channel groups ----
    virtual Result getMasterChannelGroup(ChannelGroup* group) = 0;
    virtual Result createChannelGroup(const char* name, ChannelGroup* group) = 0;
    virtual Result groupRelease(ChannelGroup group) = 0;
    virtual Result groupAddGroup(ChannelGroup parent, ChannelGroup child) = 0;
    virtual Result groupGetParentGroup(ChannelGroup group, ChannelGroup* parent) = 0;
    virtual Result groupSetVolume(ChannelGroup group, float volume) = 0;
    virtual Result groupGetVolume(ChannelGroup group, float* volume) = 0;
    virtual Result groupSetPaused(ChannelGroup group, bool paused) = 0;
    // Inserts the unit at the head of the chain: the signal passes it after the units already there.
    virtual Result groupAddDSP(ChannelGroup group, DSP unit) = 0;

    // ---- effect units ----
    virtual Result createDSPByType(int type, DSP* unit) = 0;
    virtual Result createDSP(const DSPDescription& description, DSP* unit) = 0;
    virtual Result playDSP(DSP unit, bool paused, Channel* channel) = 0;
    virtual Result dspRelease(DSP unit) = 0;
    // Takes the unit out of whatever chain holds it.
    virtual Result dspRemove(DSP unit) = 0;
    virtual Result dspSetParameter(DSP unit, int index, float value) = 0;
    virtual Result dspGetParameter(DSP unit, int index, float* value) = 0;
    virtual Result dspSetBypass(DSP unit, bool bypass) = 0;
    virtual Result dspGetBypass(DSP unit, bool* bypass) = 0;
    virtual Result dspSetActive(DSP unit, bool active) = 0;
    virtual Result dspGetUserData(DSP unit, void** userData) = 0;

    // ---- 3D reverbs: spheres whose reverb is heard fully within the minimum distance of the
    // listener, fading linearly to nothing at the maximum ----
    virtual Result createReverb(Reverb* reverb) = 0;
    virtual Result reverbRelease(Reverb reverb) = 0;
    virtual Result reverbSet3DAttributes(Reverb reverb, const Vector* position, float minDistance, float maxDistance) = 0;
    virtual Result reverbSetProperties(Reverb reverb, const ReverbProperties& properties) = 0;
    virtual Result reverbGetProperties(Reverb reverb, ReverbProperties* properties) = 0;
    virtual Result reverbSetActive(Reverb reverb, bool active) = 0;

    // Holds the mixer's lock while the caller changes what a callback reads (a source's roll-off
    // settings): no callback runs between these two calls. Pairs nest on the calling thread.
    virtual Result lockMixer() = 0;
    virtual Result unlockMixer() = 0;

    virtual Result release() = 0;
};

// The software mixer.
std::unique_ptr<System> CreateSoftwareSystem();
}  // namespace audiokit
