/*
 * Acts as an audio system that makes no sound: each call is written to a log as text and answered
 * from prepared values. The calls go through Record, which returns the next result queued for that
 * method name, or kOk. Getters ask Answer for a value under the key "method.parameter", while
 * calls that create something give a handle on success and 0 on failure. Handles are not checked,
 * and little is remembered between calls: the callbacks, the driver data, the channels' user data
 * and the last sound and DSP descriptions.
 */
#include "Platform/Audio/Recording/RecordingSystem.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace audiokit
{
namespace
{
// Six significant digits without trailing zeros: 0.5 gives "0.5", 44100 gives "44100", and 1234567
// gives "1.23457e+06". Text compared with the log must use this rounded form, which also hides the
// noise of a float widened to double.
std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}
// Lower case and unpadded, so 72 gives "0x48". The longest result, "0x" with eight digits and the
// terminator, takes 11 of the 16 bytes.
std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "0x%x", value);
    return text;
}
// Built by appending: a literal in front of a temporary string trips a false overlap warning.
std::string Joined(const char* open, std::initializer_list<std::string> parts, const char* close)
{
    // With "(" and ")" the parts 1, 2 and 3 give "(1, 2, 3)"; an empty list gives just the two
    // ends.
    std::string text = open;
    bool first = true;
    for (const std::string& part : parts)
    {
        if (!first)
            text += ", ";
        text += part;
        first = false;
    }
    return text + close;
}
// A null pointer is logged without quotes, which tells it apart from a string that reads null.
// Quotes inside the text are not escaped.
std::string Text(const char* text) { return text ? Joined("\"", {text}, "\"") : "null"; }
std::string Describe(const Vector* v)
{
    // A null vector is a valid argument and keeps its place in the list, so the arguments after it
    // can still be told apart.
    return v ? Joined("(", {Number(v->x), Number(v->y), Number(v->z)}, ")") : "null";
}
std::string DescribeDriverData(const PlatformDriverData& d)
{
    return Joined("{", {std::to_string(d.category), std::to_string(d.speaker), std::to_string(d.mixing)}, "}");
}
}  // namespace

// Returns copies of the matching entries in the order the calls were made; a name never called
// gives an empty list.
std::vector<std::string> RecordingSystem::CallsTo(const std::string& name) const
{
    std::vector<std::string> out;
    for (const std::string& call : *m_Log)
        if (call.compare(0, name.size() + 1, name + "(") == 0)
            out.push_back(call);
    return out;
}

// The call is logged before its result is chosen, so failing calls appear in the log too. Results
// are used up in order: with two queued, the first two calls get them and the third gets kOk.
Result RecordingSystem::Record(const char* name, const std::string& arguments)
{
    m_Log->push_back(std::string(name) + "(" + arguments + ")");
    auto it = m_Failures.find(name);
    // A used-up queue stays in the map, so it must be tested for emptiness: front() on an empty
    // one is undefined.
    if (it == m_Failures.end() || it->second.empty())
        return kOk;
    const Result result = it->second.front();
    it->second.pop_front();
    return result;
}

// The pattern of the plain setters: the value reaches the log and nothing else. A later getOutput
// does not return it but answers under its own key.
Result RecordingSystem::setOutput(int output)
{
    const Result result = Record("setOutput", std::to_string(output));
    return result;
}

Result RecordingSystem::getOutput(int* output)
{
    const Result result = Record("getOutput", std::string());
    // Out-parameters are optional, and they are filled even when the result is a failure. A caller
    // that ignores the result therefore still sees a value.
    if (output)
        *output = Answer<int>("getOutput.output");
    return result;
}

Result RecordingSystem::setOutputFile(const char* path)
{
    const Result result = Record("setOutputFile", Text(path));
    return result;
}

Result RecordingSystem::getNumDrivers(int* count)
{
    const Result result = Record("getNumDrivers", std::string());
    if (count)
        *count = Answer<int>("getNumDrivers.count");
    return result;
}

Result RecordingSystem::setDriver(int driver)
{
    const Result result = Record("setDriver", std::to_string(driver));
    return result;
}

Result RecordingSystem::getDriver(int* driver)
{
    const Result result = Record("getDriver", std::string());
    if (driver)
        *driver = Answer<int>("getDriver.driver");
    return result;
}

// Each out-parameter has its own key, so the four can be prepared separately. The keys leave out
// the driver, so every driver number gets the same answers.
Result RecordingSystem::getDriverCaps(int driver, int* caps, int* minFrequency, int* maxFrequency, int* speakerMode)
{
    const Result result = Record("getDriverCaps", std::to_string(driver));
    if (caps)
        *caps = Answer<int>("getDriverCaps.caps");
    if (minFrequency)
        *minFrequency = Answer<int>("getDriverCaps.minFrequency");
    if (maxFrequency)
        *maxFrequency = Answer<int>("getDriverCaps.maxFrequency");
    if (speakerMode)
        *speakerMode = Answer<int>("getDriverCaps.speakerMode");
    return result;
}

Result RecordingSystem::setSpeakerMode(int speakerMode)
{
    const Result result = Record("setSpeakerMode", std::to_string(speakerMode));
    return result;
}

Result RecordingSystem::getSpeakerMode(int* speakerMode)
{
    const Result result = Record("getSpeakerMode", std::string());
    if (speakerMode)
        *speakerMode = Answer<int>("getSpeakerMode.speakerMode");
    return result;
}

// Arguments are logged in parameter order, separated by a comma and a space: a length of 1024 and
// a count of 4 give "setDSPBufferSize(1024, 4)".
Result RecordingSystem::setDSPBufferSize(unsigned length, int count)
{
    const Result result = Record("setDSPBufferSize", std::to_string(length) + ", " + std::to_string(count));
    return result;
}

Result RecordingSystem::getDSPBufferSize(unsigned* length, int* count)
{
    const Result result = Record("getDSPBufferSize", std::string());
    if (length)
        *length = Answer<unsigned>("getDSPBufferSize.length");
    if (count)
        *count = Answer<int>("getDSPBufferSize.count");
    return result;
}

Result RecordingSystem::setSoftwareFormat(int sampleRate, int format, int outputChannels)
{
    const Result result = Record("setSoftwareFormat", std::to_string(sampleRate) + ", " + std::to_string(format) + ", " + std::to_string(outputChannels));
    return result;
}

Result RecordingSystem::getSoftwareFormat(int* sampleRate, int* format, int* outputChannels)
{
    const Result result = Record("getSoftwareFormat", std::string());
    if (sampleRate)
        *sampleRate = Answer<int>("getSoftwareFormat.sampleRate");
    if (format)
        *format = Answer<int>("getSoftwareFormat.format");
    if (outputChannels)
        *outputChannels = Answer<int>("getSoftwareFormat.outputChannels");
    return result;
}

// The time unit is logged in decimal, unlike the mode flags of sounds and channels, which go
// through Hex.
Result RecordingSystem::setStreamBufferSize(unsigned size, uint32_t timeUnit)
{
    const Result result = Record("setStreamBufferSize", std::to_string(size) + ", " + std::to_string(timeUnit));
    return result;
}

Result RecordingSystem::setCallback(SystemCallback callback)
{
    // The log says just whether a callback was given, since a function's address can differ from
    // run to run.
    const Result result = Record("setCallback", std::string(callback ? "<callback>" : "null"));
    // Kept even when the call reports a failure; passing null clears the earlier callback.
    m_SystemCallback = callback;
    return result;
}

// The flags are logged in decimal: 32 channels, no flags and no driver data give "init(32, 0,
// null)".
Result RecordingSystem::init(int maxChannels, uint32_t flags, const PlatformDriverData* driverData)
{
    const Result result = Record("init", std::to_string(maxChannels) + ", " + std::to_string(flags) + ", " +
                                             (driverData ? DescribeDriverData(*driverData) : std::string("null")));
    // The driver data is copied, so the caller's struct may go away afterwards. A call with null
    // leaves the copy from an earlier call in place.
    if (driverData)
        m_DriverData = *driverData;
    return result;
}

// Closing resets nothing here: log, queued results and user data stay as they were.
Result RecordingSystem::close()
{
    const Result result = Record("close", std::string());
    return result;
}

Result RecordingSystem::update()
{
    const Result result = Record("update", std::string());
    return result;
}

Result RecordingSystem::setFixedUpdateStep(double seconds)
{
    const Result result = Record("setFixedUpdateStep", Number(seconds));
    return result;
}

// Writes two floats per frame, so the buffer must hold stereo: 512 frames fill 1024 floats.
// Widening to size_t before doubling keeps a large frame count from wrapping. The silence is
// written even when the call reports a failure.
Result RecordingSystem::mix(float* out, unsigned frames)
{
    const Result result = Record("mix", std::to_string(frames));
    if (out)
        std::fill(out, out + size_t(frames) * 2, 0.0f);  // silence
    return result;
}

// The two halves of the clock are answered under separate keys and do not advance with mix or
// update.
Result RecordingSystem::getDSPClock(unsigned* high, unsigned* low)
{
    const Result result = Record("getDSPClock", std::string());
    if (high)
        *high = Answer<unsigned>("getDSPClock.high");
    if (low)
        *low = Answer<unsigned>("getDSPClock.low");
    return result;
}

Result RecordingSystem::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    const Result result = Record("set3DSettings", Number(dopplerScale) + ", " + Number(distanceFactor) + ", " + Number(rolloffScale));
    return result;
}

Result RecordingSystem::set3DRolloffCallback(RolloffCallback callback)
{
    const Result result = Record("set3DRolloffCallback", std::string(callback ? "<callback>" : "null"));
    // Stored whatever the result, as in setCallback, and null clears it.
    m_RolloffCallback = callback;
    return result;
}

// Missing vectors show up in place: listener 0 with just a position of (1, 0, 0) gives
// "set3DListenerAttributes(0, (1, 0, 0), null, null, null)".
Result RecordingSystem::set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity, const Vector* forward, const Vector* up)
{
    const Result result = Record("set3DListenerAttributes", std::to_string(listener) + ", " + Describe(position) + ", " + Describe(velocity) + ", " + Describe(forward) + ", " + Describe(up));
    return result;
}

// The name or data is never read, so its log text is the same for any non-null pointer. Of the
// info only the suggested type is logged: "createSound(<data>, 0x48, type 0)".
Result RecordingSystem::createSound(const char* nameOrData, uint32_t mode, const CreateSoundInfo* info, Sound* sound)
{
    const Result result = Record("createSound", std::string(nameOrData ? "<data>" : "null") + ", " + Hex(mode) + ", " +
                                                    (info ? "type " + std::to_string(info->suggestedSoundType) : "null"));
    // The whole struct is kept, on failure too, so fields missing from the log can still be looked
    // at. A call without info leaves the previous copy.
    if (info)
        m_LastSoundInfo = *info;
    // A handle is drawn only on success and only if the caller wants it; a failing call writes 0,
    // so the caller is not left with an old handle.
    if (sound)
        *sound = result == kOk ? NextHandle() : 0;
    return result;
}

// The sound need not come from createSound; its number is logged as it is.
Result RecordingSystem::playSound(Sound sound, bool paused, Channel* channel)
{
    const Result result = Record("playSound", std::to_string(sound) + ", " + std::string(paused ? "true" : "false"));
    if (channel)
        *channel = result == kOk ? NextHandle() : 0;
    return result;
}

// Nothing is freed or forgotten: the handle goes on being accepted by the other calls.
Result RecordingSystem::soundRelease(Sound sound)
{
    const Result result = Record("soundRelease", std::to_string(sound));
    return result;
}

// The time unit is logged but is not part of the key, so each unit gets the same length.
Result RecordingSystem::soundGetLength(Sound sound, unsigned* length, uint32_t timeUnit)
{
    const Result result = Record("soundGetLength", std::to_string(sound) + ", " + std::to_string(timeUnit));
    if (length)
        *length = Answer<unsigned>("soundGetLength.length");
    return result;
}

Result RecordingSystem::soundGetFormat(Sound sound, int* type, int* format, int* channels, int* bits)
{
    const Result result = Record("soundGetFormat", std::to_string(sound));
    if (type)
        *type = Answer<int>("soundGetFormat.type");
    if (format)
        *format = Answer<int>("soundGetFormat.format");
    if (channels)
        *channels = Answer<int>("soundGetFormat.channels");
    if (bits)
        *bits = Answer<int>("soundGetFormat.bits");
    return result;
}

Result RecordingSystem::soundGetDefaults(Sound sound, float* frequency, int* priority)
{
    const Result result = Record("soundGetDefaults", std::to_string(sound));
    if (frequency)
        *frequency = Answer<float>("soundGetDefaults.frequency");
    if (priority)
        *priority = Answer<int>("soundGetDefaults.priority");
    return result;
}

Result RecordingSystem::soundSetMode(Sound sound, uint32_t mode)
{
    const Result result = Record("soundSetMode", std::to_string(sound) + ", " + Hex(mode));
    return result;
}

// Does not return what soundSetMode was given; the two calls share no state.
Result RecordingSystem::soundGetMode(Sound sound, uint32_t* mode)
{
    const Result result = Record("soundGetMode", std::to_string(sound));
    if (mode)
        *mode = Answer<uint32_t>("soundGetMode.mode");
    return result;
}

Result RecordingSystem::soundGetUserData(Sound sound, void** userData)
{
    const Result result = Record("soundGetUserData", std::to_string(sound));
    // Writes null whatever the sound, even if user data came with the info passed to createSound.
    if (userData)
        *userData = nullptr;
    return result;
}

// The channel's entry in m_UserData survives, so channelGetUserData still finds it after a stop.
Result RecordingSystem::channelStop(Channel channel)
{
    const Result result = Record("channelStop", std::to_string(channel));
    return result;
}

Result RecordingSystem::channelSetPaused(Channel channel, bool paused)
{
    const Result result = Record("channelSetPaused", std::to_string(channel) + ", " + std::string(paused ? "true" : "false"));
    return result;
}

// Not tied to channelSetPaused or to the paused argument of playSound.
Result RecordingSystem::channelGetPaused(Channel channel, bool* paused)
{
    const Result result = Record("channelGetPaused", std::to_string(channel));
    if (paused)
        *paused = Answer<bool>("channelGetPaused.paused");
    return result;
}

// The key holds no channel number, so all channels share one answer. Stopping a channel does not
// change it either.
Result RecordingSystem::channelIsPlaying(Channel channel, bool* playing)
{
    const Result result = Record("channelIsPlaying", std::to_string(channel));
    if (playing)
        *playing = Answer<bool>("channelIsPlaying.playing");
    return result;
}

Result RecordingSystem::channelSetDelay(Channel channel, unsigned high, unsigned low)
{
    const Result result = Record("channelSetDelay", std::to_string(channel) + ", " + std::to_string(high) + ", " + std::to_string(low));
    return result;
}

Result RecordingSystem::channelGetDelay(Channel channel, unsigned* high, unsigned* low)
{
    const Result result = Record("channelGetDelay", std::to_string(channel));
    if (high)
        *high = Answer<unsigned>("channelGetDelay.high");
    if (low)
        *low = Answer<unsigned>("channelGetDelay.low");
    return result;
}

Result RecordingSystem::channelSetPosition(Channel channel, unsigned position, uint32_t timeUnit)
{
    const Result result = Record("channelSetPosition", std::to_string(channel) + ", " + std::to_string(position) + ", " + std::to_string(timeUnit));
    return result;
}

// Answers apart from channelSetPosition, and alike for each time unit, though the log shows which
// unit was asked for.
Result RecordingSystem::channelGetPosition(Channel channel, unsigned* position, uint32_t timeUnit)
{
    const Result result = Record("channelGetPosition", std::to_string(channel) + ", " + std::to_string(timeUnit));
    if (position)
        *position = Answer<unsigned>("channelGetPosition.position");
    return result;
}

Result RecordingSystem::channelSetFrequency(Channel channel, float frequency)
{
    const Result result = Record("channelSetFrequency", std::to_string(channel) + ", " + Number(frequency));
    return result;
}

Result RecordingSystem::channelGetFrequency(Channel channel, float* frequency)
{
    const Result result = Record("channelGetFrequency", std::to_string(channel));
    if (frequency)
        *frequency = Answer<float>("channelGetFrequency.frequency");
    return result;
}

Result RecordingSystem::channelSetVolume(Channel channel, float volume)
{
    const Result result = Record("channelSetVolume", std::to_string(channel) + ", " + Number(volume));
    return result;
}

Result RecordingSystem::channelGetVolume(Channel channel, float* volume)
{
    const Result result = Record("channelGetVolume", std::to_string(channel));
    if (volume)
        *volume = Answer<float>("channelGetVolume.volume");
    return result;
}

Result RecordingSystem::channelSetPan(Channel channel, float pan)
{
    const Result result = Record("channelSetPan", std::to_string(channel) + ", " + Number(pan));
    return result;
}

Result RecordingSystem::channelSetMute(Channel channel, bool mute)
{
    const Result result = Record("channelSetMute", std::to_string(channel) + ", " + std::string(mute ? "true" : "false"));
    return result;
}

Result RecordingSystem::channelSetPriority(Channel channel, int priority)
{
    const Result result = Record("channelSetPriority", std::to_string(channel) + ", " + std::to_string(priority));
    return result;
}

Result RecordingSystem::channelSetMode(Channel channel, uint32_t mode)
{
    const Result result = Record("channelSetMode", std::to_string(channel) + ", " + Hex(mode));
    return result;
}

Result RecordingSystem::channelSetChannelGroup(Channel channel, ChannelGroup group)
{
    const Result result = Record("channelSetChannelGroup", std::to_string(channel) + ", " + std::to_string(group));
    return result;
}

Result RecordingSystem::channelSetUserData(Channel channel, void* userData)
{
    const Result result = Record("channelSetUserData", std::to_string(channel));
    // Unlike most setters this one can be read back. The pointer is stored even on failure, a
    // second call replaces it, and it is left out of the log.
    m_UserData[channel] = userData;
    return result;
}

Result RecordingSystem::channelGetUserData(Channel channel, void** userData)
{
    const Result result = Record("channelGetUserData", std::to_string(channel));
    if (userData)
    {
        // Looks up with find so that asking about an unknown channel gives null without adding an
        // entry.
        const auto it = m_UserData.find(channel);
        *userData = it == m_UserData.end() ? nullptr : it->second;
    }
    return result;
}

Result RecordingSystem::channelGetCurrentSound(Channel channel, Sound* sound)
{
    const Result result = Record("channelGetCurrentSound", std::to_string(channel));
    if (sound)
        *sound = result == kOk ? NextHandle() : 0;
    return result;
}

// Of the properties just direct and room reach the log.
Result RecordingSystem::channelSetReverbProperties(Channel channel, const ChannelReverbProperties& properties)
{
    const Result result = Record("channelSetReverbProperties", std::to_string(channel) + ", " +
                                                                   std::to_string(properties.direct) + ", " +
                                                                   std::to_string(properties.room));
    return result;
}

Result RecordingSystem::channelSet3DAttributes(Channel channel, const Vector* position, const Vector* velocity)
{
    const Result result = Record("channelSet3DAttributes", std::to_string(channel) + ", " + Describe(position) + ", " + Describe(velocity));
    return result;
}

Result RecordingSystem::channelSet3DPanLevel(Channel channel, float level)
{
    const Result result = Record("channelSet3DPanLevel", std::to_string(channel) + ", " + Number(level));
    return result;
}

Result RecordingSystem::channelSet3DSpread(Channel channel, float angle)
{
    const Result result = Record("channelSet3DSpread", std::to_string(channel) + ", " + Number(angle));
    return result;
}

Result RecordingSystem::channelSet3DDopplerLevel(Channel channel, float level)
{
    const Result result = Record("channelSet3DDopplerLevel", std::to_string(channel) + ", " + Number(level));
    return result;
}

Result RecordingSystem::channelSet3DConeOrientation(Channel channel, const Vector* orientation)
{
    const Result result = Record("channelSet3DConeOrientation", std::to_string(channel) + ", " + Describe(orientation));
    return result;
}

// All three settings go through Number, so whole angles appear without a decimal point: 30, 60 and
// 0.5 on channel 7 give "channelSet3DConeSettings(7, 30, 60, 0.5)".
Result RecordingSystem::channelSet3DConeSettings(Channel channel, float insideAngle, float outsideAngle, float outsideVolume)
{
    const Result result = Record("channelSet3DConeSettings", std::to_string(channel) + ", " + Number(insideAngle) + ", " + Number(outsideAngle) + ", " + Number(outsideVolume));
    return result;
}

// No master group is remembered; each successful call with an out-pointer draws from NextHandle
// again.
Result RecordingSystem::getMasterChannelGroup(ChannelGroup* group)
{
    const Result result = Record("getMasterChannelGroup", std::string());
    if (group)
        *group = result == kOk ? NextHandle() : 0;
    return result;
}

// The name is logged in quotes, as in createChannelGroup("Music"), and a null name as a bare null.
Result RecordingSystem::createChannelGroup(const char* name, ChannelGroup* group)
{
    const Result result = Record("createChannelGroup", Text(name));
    if (group)
        *group = result == kOk ? NextHandle() : 0;
    return result;
}

Result RecordingSystem::groupRelease(ChannelGroup group)
{
    const Result result = Record("groupRelease", std::to_string(group));
    return result;
}

// The parent comes first in the log. The link itself is not stored.
Result RecordingSystem::groupAddGroup(ChannelGroup parent, ChannelGroup child)
{
    const Result result = Record("groupAddGroup", std::to_string(parent) + ", " + std::to_string(child));
    return result;
}

// The answer has nothing to do with groupAddGroup: success yields a newly drawn handle, failure 0.
Result RecordingSystem::groupGetParentGroup(ChannelGroup group, ChannelGroup* parent)
{
    const Result result = Record("groupGetParentGroup", std::to_string(group));
    if (parent)
        *parent = result == kOk ? NextHandle() : 0;
    return result;
}

Result RecordingSystem::groupSetVolume(ChannelGroup group, float volume)
{
    const Result result = Record("groupSetVolume", std::to_string(group) + ", " + Number(volume));
    return result;
}

Result RecordingSystem::groupGetVolume(ChannelGroup group, float* volume)
{
    const Result result = Record("groupGetVolume", std::to_string(group));
    if (volume)
        *volume = Answer<float>("groupGetVolume.volume");
    return result;
}

Result RecordingSystem::groupSetPaused(ChannelGroup group, bool paused)
{
    const Result result = Record("groupSetPaused", std::to_string(group) + ", " + std::string(paused ? "true" : "false"));
    return result;
}

Result RecordingSystem::groupAddDSP(ChannelGroup group, DSP unit)
{
    const Result result = Record("groupAddDSP", std::to_string(group) + ", " + std::to_string(unit));
    return result;
}

// Any type number succeeds unless a result was queued for this method.
Result RecordingSystem::createDSPByType(int type, DSP* unit)
{
    const Result result = Record("createDSPByType", std::to_string(type));
    if (unit)
        *unit = result == kOk ? NextHandle() : 0;
    return result;
}

// The log tells just whether a read callback was present. The full description is copied, on
// failure as well, which gives access to its callbacks later.
Result RecordingSystem::createDSP(const DSPDescription& description, DSP* unit)
{
    const Result result = Record("createDSP", std::string(description.read ? "<read>" : "null"));
    m_LastDSPDescription = description;
    if (unit)
        *unit = result == kOk ? NextHandle() : 0;
    return result;
}

// The unit takes the place of the sound in playSound, and the channel handle follows the same
// success rule.
Result RecordingSystem::playDSP(DSP unit, bool paused, Channel* channel)
{
    const Result result = Record("playDSP", std::to_string(unit) + ", " + std::string(paused ? "true" : "false"));
    if (channel)
        *channel = result == kOk ? NextHandle() : 0;
    return result;
}

Result RecordingSystem::dspRelease(DSP unit)
{
    const Result result = Record("dspRelease", std::to_string(unit));
    return result;
}

Result RecordingSystem::dspRemove(DSP unit)
{
    const Result result = Record("dspRemove", std::to_string(unit));
    return result;
}

// Neither unit nor index is checked: unit 7, index 0 and value 0.5 give "dspSetParameter(7, 0,
// 0.5)".
Result RecordingSystem::dspSetParameter(DSP unit, int index, float value)
{
    const Result result = Record("dspSetParameter", std::to_string(unit) + ", " + std::to_string(index) + ", " + Number(value));
    return result;
}

// One key serves all units and indexes, so reading several parameters in a row gives no way to
// answer by index.
Result RecordingSystem::dspGetParameter(DSP unit, int index, float* value)
{
    const Result result = Record("dspGetParameter", std::to_string(unit) + ", " + std::to_string(index));
    if (value)
        *value = Answer<float>("dspGetParameter.value");
    return result;
}

Result RecordingSystem::dspSetBypass(DSP unit, bool bypass)
{
    const Result result = Record("dspSetBypass", std::to_string(unit) + ", " + std::string(bypass ? "true" : "false"));
    return result;
}

Result RecordingSystem::dspGetBypass(DSP unit, bool* bypass)
{
    const Result result = Record("dspGetBypass", std::to_string(unit));
    if (bypass)
        *bypass = Answer<bool>("dspGetBypass.bypass");
    return result;
}

Result RecordingSystem::dspSetActive(DSP unit, bool active)
{
    const Result result = Record("dspSetActive", std::to_string(unit) + ", " + std::string(active ? "true" : "false"));
    return result;
}

Result RecordingSystem::dspGetUserData(DSP unit, void** userData)
{
    const Result result = Record("dspGetUserData", std::to_string(unit));
    // Null for each unit, even one created from a description that carried user data.
    if (userData)
        *userData = nullptr;
    return result;
}

Result RecordingSystem::createReverb(Reverb* reverb)
{
    const Result result = Record("createReverb", std::string());
    if (reverb)
        *reverb = result == kOk ? NextHandle() : 0;
    return result;
}

// With no out-parameter to fill, the result of Record is passed straight on.
Result RecordingSystem::reverbRelease(Reverb reverb) { return Record("reverbRelease", std::to_string(reverb)); }

Result RecordingSystem::reverbSet3DAttributes(Reverb reverb, const Vector* position, float minDistance, float maxDistance)
{
    return Record("reverbSet3DAttributes", std::to_string(reverb) + ", " + Describe(position) + ", " +
                                               Number(minDistance) + ", " + Number(maxDistance));
}

// Logs sixteen values in a fixed order, the handle first and the flags last. Two of them are
// called reverb: the handle is the first value, the property of that name the tenth. Those printed
// by Number are rounded to six digits, the others are printed as integers.
Result RecordingSystem::reverbSetProperties(Reverb reverb, const ReverbProperties& p)
{
    return Record("reverbSetProperties",
                  std::to_string(reverb) + ", " + std::to_string(p.environment) + ", " + std::to_string(p.room) + ", " +
                      std::to_string(p.roomHF) + ", " + std::to_string(p.roomLF) + ", " + Number(p.decayTime) + ", " +
                      Number(p.decayHFRatio) + ", " + std::to_string(p.reflections) + ", " +
                      Number(p.reflectionsDelay) + ", " + std::to_string(p.reverb) + ", " + Number(p.reverbDelay) +
                      ", " + Number(p.hfReference) + ", " + Number(p.lfReference) + ", " + Number(p.diffusion) +
                      ", " + Number(p.density) + ", " + std::to_string(p.flags));
}

Result RecordingSystem::reverbGetProperties(Reverb reverb, ReverbProperties* properties)
{
    const Result result = Record("reverbGetProperties", std::to_string(reverb));
    // Gives default-constructed properties, not those last passed to reverbSetProperties.
    if (properties)
        *properties = ReverbProperties();
    return result;
}

Result RecordingSystem::reverbSetActive(Reverb reverb, bool active)
{
    return Record("reverbSetActive", std::to_string(reverb) + ", " + std::string(active ? "true" : "false"));
}

// Takes no real lock, so it cannot block and gives no exclusion between threads. What it leaves is
// the order in the log, which shows which calls fell between lockMixer and unlockMixer.
Result RecordingSystem::lockMixer() { return Record("lockMixer", ""); }
Result RecordingSystem::unlockMixer() { return Record("unlockMixer", ""); }

// Only logs: the object is not destroyed and its state is kept, so later calls are still recorded
// and answered.
Result RecordingSystem::release()
{
    const Result result = Record("release", std::string());
    return result;
}
}  // namespace audiokit
