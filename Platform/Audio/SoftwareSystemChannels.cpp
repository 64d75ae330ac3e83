/*
 * Starts sounds and custom units on channels, then reads and changes those channels while they
 * play. playSound and playDSP both get a slot from AllocateChannel, fill in its record and hand
 * back a handle; the other calls turn that handle back into the record c through CHANNEL. A
 * channel refers to its sound, unit and group by slot index, with SIZE_MAX as the sound of a
 * channel that plays a unit. For a stream, position and looping are kept by the Stream object
 * rather than the channel, so changes to them are passed on and the stream thread is woken.
 */
#include "Platform/Audio/SoftwareSystemRecords.h"

// Channels: a sound or a custom unit playing, with its own volume, pan, pitch and place in 3D.
namespace audiokit
{
using namespace softwaresystem_detail;

// ---- channels ----

Result SoftwareSystem::AllocateChannel(int priority, size_t* index)
{
    // A larger number means less important, and on a tie the lowest slot is the victim. With all
    // slots busy at 10, 200 and 128, a request at 128 or 200 takes the slot at 200, while one at
    // 201 gets kErrChannelAlloc.
    size_t victim = SIZE_MAX;
    for (size_t i = 0; i < m_Channels.size(); ++i)
    {
        if (!m_Channels[i].live)
        {
            *index = i;
            return kOk;
        }
        if (victim == SIZE_MAX || m_Channels[i].priority > m_Channels[victim].priority)
            victim = i;
    }
    // Every channel is busy: the least important one gives way to one at least as important.
    if (victim == SIZE_MAX || m_Channels[victim].priority < priority)
        return kErrChannelAlloc;
    // Resetting the victim before reuse means that the new play inherits none of its settings.
    FreeChannel(m_Channels[victim]);
    *index = victim;
    return kOk;
}

void SoftwareSystem::FreeChannel(ChannelRecord& channel)
{
    // Replacing the whole record clears live, so AllocateChannel can give out the slot again, and
    // also drops the user data, group and 3D settings.
    channel = ChannelRecord();  // a fresh generation
}

Result SoftwareSystem::playSound(Sound sound, bool paused, Channel* channel)
{
    LOCK;
    if (channel == nullptr)
        return kErrInvalidParam;
    *channel = 0;
    SoundRecord* record = FindSound(sound);
    if (record == nullptr)
        return kErrInvalidHandle;
    // This runs before AllocateChannel, so the slot given up here is free for the new play and no
    // other channel has to give way.
    if (record->stream)
    {
        // A stream plays once at a time: a new play takes it from the channel that had it.
        for (ChannelRecord& other : m_Channels)
            if (other.live && other.sound == HandleIndex(sound))
                FreeChannel(other);
    }
    size_t index = 0;
    const Result allocated = AllocateChannel(record->priority, &index);
    if (allocated != kOk)
        return allocated;
    if (record->stream)
    {
        // The stream is touched only once a channel is secured: a play refused above leaves its
        // position and loop flag as they were.
        record->stream->Restart(0);
        record->stream->SetLoop((record->mode & kModeLoopNormal) != 0);
        m_StreamThread.Wake();
    }
    // Only the fields that come from the sound are set here. Volume, pan, group and the 3D values
    // stay as the slot holds them, which after FreeChannel means their defaults.
    ChannelRecord& c = m_Channels[index];
    c.live = true;
    c.sound = HandleIndex(sound);
    c.frequency = float(record->audio.frequency);
    c.mode = record->mode;
    c.paused = paused;
    c.priority = record->priority;
    *channel = ChannelHandle(index);
    return kOk;
}

Result SoftwareSystem::playDSP(DSP unit, bool paused, Channel* channel)
{
    LOCK;
    if (channel == nullptr)
        return kErrInvalidParam;
    *channel = 0;
    UnitRecord* record = FindUnit(unit);
    if (record == nullptr)
        return kErrInvalidHandle;
    // Only units made by createDSP carry a read callback to play from; createDSPByType leaves a
    // default description in custom.
    if (record->custom.read == nullptr)
        return kErrUnsupported;
    size_t index = 0;
    const Result allocated = AllocateChannel(kDefaultPriority, &index);
    if (allocated != kOk)
        return allocated;
    ChannelRecord& c = m_Channels[index];
    c.live = true;
    c.unit = HandleIndex(unit);
    // A unit has no rate of its own, so the channel starts at the output's rate.
    c.frequency = float(m_SampleRate);
    c.mode = kMode2D;
    c.paused = paused;
    *channel = ChannelHandle(index);
    return kOk;
}

// Synchronous under the lock: once stop returns, no callback sees this channel or its user data.
Result SoftwareSystem::channelStop(Channel channel)
{
    CHANNEL(channel);
    FreeChannel(*c);
    return kOk;
}

Result SoftwareSystem::channelSetPaused(Channel channel, bool paused)
{
    CHANNEL(channel);
    c->paused = paused;
    return kOk;
}

Result SoftwareSystem::channelGetPaused(Channel channel, bool* paused)
{
    CHANNEL(channel);
    if (paused == nullptr)
        return kErrInvalidParam;
    *paused = c->paused;
    return kOk;
}

Result SoftwareSystem::channelIsPlaying(Channel channel, bool* playing)
{
    CHANNEL(channel);
    if (playing == nullptr)
        return kErrInvalidParam;
    *playing = true;  // a live channel plays until it ends, paused or not
    return kOk;
}

Result SoftwareSystem::channelSetDelay(Channel channel, unsigned high, unsigned low)
{
    CHANNEL(channel);
    // The cast must come before the shift, as shifting a 32-bit value by 32 is undefined. High 1
    // and low 5 give clock 4294967301, which channelGetDelay splits back into the same halves.
    c->startClock = uint64_t(high) << 32 | low;
    return kOk;
}

Result SoftwareSystem::channelGetDelay(Channel channel, unsigned* high, unsigned* low)
{
    CHANNEL(channel);
    if (high == nullptr || low == nullptr)
        return kErrInvalidParam;
    *high = unsigned(c->startClock >> 32);
    *low = unsigned(c->startClock);
    return kOk;
}

Result SoftwareSystem::channelSetPosition(Channel channel, unsigned position, uint32_t timeUnit)
{
    CHANNEL(channel);
    if (c->sound == SIZE_MAX)
        return kErrUnsupported;
    const SoundRecord& sound = *m_Sounds[c->sound];
    const DecodedAudio& a = sound.audio;
    double frames = 0.0;
    // Each unit is converted to frames at the sound's own rate, whatever channelSetFrequency has
    // set. At 44100 Hz, 500 ms is frame 22050; in 16-bit stereo a frame takes 4 bytes, so byte
    // 1000 is frame 250. The max keeps a format without channels or bits from dividing by zero.
    switch (timeUnit)
    {
    case kTimeUnitPCM: frames = position; break;
    case kTimeUnitMS: frames = double(position) * a.frequency / 1000.0; break;
    case kTimeUnitPCMBytes: frames = double(position) / double(std::max(1, a.channels * a.bits / 8)); break;
    default: return kErrInvalidParam;
    }
    const uint64_t length = SoundFrames(sound);
    // A position equal to the length is accepted. A stream that reports length 0 takes any
    // position, whereas a decoded sound of length 0 takes only 0.
    if (frames > double(length) && (length > 0 || !sound.stream))
        return kErrInvalidParam;
    if (sound.stream)
    {
        sound.stream->Restart(uint64_t(frames));
        m_StreamThread.Wake();
        // The stream now holds the real position, which channelGetPosition asks it for.
        c->position = 0.0;
        c->started = true;
        return kOk;
    }
    // Rounded down to a whole frame: 1 ms at 44100 Hz is 44.1 frames and starts at 44.
    c->position = std::floor(frames);
    c->started = c->position > 0.0;  // a position set by hand is where play starts, whatever the direction
    return kOk;
}

Result SoftwareSystem::channelGetPosition(Channel channel, unsigned* position, uint32_t timeUnit)
{
    CHANNEL(channel);
    if (position == nullptr || c->sound == SIZE_MAX)
        return kErrInvalidParam;
    const SoundRecord& sound = *m_Sounds[c->sound];
    const DecodedAudio& a = sound.audio;
    const double frame = sound.stream ? double(sound.stream->Position()) : c->position;
    switch (timeUnit)
    {
    case kTimeUnitPCM: *position = unsigned(frame); return kOk;
    case kTimeUnitMS: *position = unsigned(frame * 1000.0 / a.frequency); return kOk;
    // The fraction is cut before multiplying, so the result falls on a frame boundary.
    case kTimeUnitPCMBytes: *position = unsigned(frame) * unsigned(a.channels * a.bits / 8); return kOk;
    default: return kErrInvalidParam;
    }
}

Result SoftwareSystem::channelSetFrequency(Channel channel, float frequency)
{
    CHANNEL(channel);
    // Only NaN and infinities are refused; zero and negative rates are stored.
    if (!std::isfinite(frequency))
        return kErrInvalidParam;
    c->frequency = frequency;
    return kOk;
}

Result SoftwareSystem::channelGetFrequency(Channel channel, float* frequency)
{
    CHANNEL(channel);
    if (frequency == nullptr)
        return kErrInvalidParam;
    *frequency = c->frequency;
    return kOk;
}

Result SoftwareSystem::channelSetVolume(Channel channel, float volume)
{
    CHANNEL(channel);
    // Not clamped, so values above 1 or below 0 are kept. A NaN would turn each sample it
    // multiplies into NaN.
    if (!std::isfinite(volume))
        return kErrInvalidParam;
    c->volume = volume;
    return kOk;
}

Result SoftwareSystem::channelGetVolume(Channel channel, float* volume)
{
    CHANNEL(channel);
    if (volume == nullptr)
        return kErrInvalidParam;
    *volume = c->volume;
    return kOk;
}

Result SoftwareSystem::channelSetPan(Channel channel, float pan)
{
    CHANNEL(channel);
    // The check has to precede the clamp, since std::clamp passes NaN through.
    if (!std::isfinite(pan))
        return kErrInvalidParam;
    c->pan = std::clamp(pan, -1.0f, 1.0f);
    return kOk;
}

Result SoftwareSystem::channelSetMute(Channel channel, bool mute)
{
    CHANNEL(channel);
    c->mute = mute;
    return kOk;
}

Result SoftwareSystem::channelSetPriority(Channel channel, int priority)
{
    CHANNEL(channel);
    // Both ends are allowed. In AllocateChannel 0 is the last to give way and 256 the first; the
    // sound's own priority, used for its next play, does not change.
    if (priority < 0 || priority > 256)
        return kErrInvalidParam;
    c->priority = priority;
    return kOk;
}

Result SoftwareSystem::channelSetMode(Channel channel, uint32_t mode)
{
    CHANNEL(channel);
    // Loop bits and 2D/3D bits are replaced separately, and only when mode names one of them.
    // Passing just kModeLoopOff on a looping 3D channel stops the loop and leaves it 3D; other
    // bits in mode are ignored.
    if (mode & (kModeLoopOff | kModeLoopNormal))
    {
        c->mode = (c->mode & ~(kModeLoopOff | kModeLoopNormal)) | (mode & (kModeLoopOff | kModeLoopNormal));
        if (c->sound != SIZE_MAX && m_Sounds[c->sound]->stream)
        {
            // The stream has its own loop flag, set at play, so changing the channel's mode alone
            // would not reach it.
            m_Sounds[c->sound]->stream->SetLoop((c->mode & kModeLoopNormal) != 0);
            m_StreamThread.Wake();
        }
    }
    if (mode & (kMode2D | kMode3D))
        c->mode = (c->mode & ~(kMode2D | kMode3D)) | (mode & (kMode2D | kMode3D));
    return kOk;
}

Result SoftwareSystem::channelSetChannelGroup(Channel channel, ChannelGroup group)
{
    CHANNEL(channel);
    if (group == 0)
    {
        // Slot 0 is the master group, so handle 0 sends the channel straight there.
        c->group = 0;
        return kOk;
    }
    if (FindGroup(group) == nullptr)
        return kErrInvalidHandle;
    // An index is kept, not the handle, which is why groupRelease has to move the channels of a
    // group that goes away.
    c->group = HandleIndex(group);
    return kOk;
}

Result SoftwareSystem::channelSetUserData(Channel channel, void* userData)
{
    CHANNEL(channel);
    c->userData = userData;
    return kOk;
}

Result SoftwareSystem::channelGetUserData(Channel channel, void** userData)
{
    CHANNEL(channel);
    if (userData == nullptr)
        return kErrInvalidParam;
    *userData = c->userData;
    return kOk;
}

Result SoftwareSystem::channelGetCurrentSound(Channel channel, Sound* sound)
{
    CHANNEL(channel);
    if (sound == nullptr)
        return kErrInvalidParam;
    *sound = c->sound == SIZE_MAX ? 0 : MakeHandle(c->sound, m_Sounds[c->sound]->generation);
    return kOk;
}

Result SoftwareSystem::channelSetReverbProperties(Channel channel, const ChannelReverbProperties& properties)
{
    CHANNEL(channel);
    c->reverb = properties;
    return kOk;
}

Result SoftwareSystem::channelSet3DAttributes(Channel channel, const Vector* position, const Vector* velocity)
{
    CHANNEL(channel);
    // Both vectors are checked before either is stored, so a failed call changes nothing. A null
    // one keeps its present value.
    if ((position && !Finite(*position)) || (velocity && !Finite(*velocity)))
        return kErrInvalidParam;
    if (position)
        c->position3D = *position;
    if (velocity)
        c->velocity = *velocity;
    return kOk;
}

Result SoftwareSystem::channelSet3DPanLevel(Channel channel, float level)
{
    CHANNEL(channel);
    if (!std::isfinite(level))
        return kErrInvalidParam;
    c->panLevel = std::clamp(level, 0.0f, 1.0f);
    return kOk;
}

Result SoftwareSystem::channelSet3DSpread(Channel channel, float angle)
{
    CHANNEL(channel);
    if (!std::isfinite(angle))
        return kErrInvalidParam;
    c->spread = std::clamp(angle, 0.0f, 360.0f);
    return kOk;
}

Result SoftwareSystem::channelSet3DDopplerLevel(Channel channel, float level)
{
    CHANNEL(channel);
    if (!std::isfinite(level))
        return kErrInvalidParam;
    c->dopplerLevel = std::clamp(level, 0.0f, 5.0f);
    return kOk;
}

Result SoftwareSystem::channelSet3DConeOrientation(Channel channel, const Vector* orientation)
{
    CHANNEL(channel);
    if (orientation == nullptr || !Finite(*orientation))
        return kErrInvalidParam;
    // Stored at the length given: it is not normalised here, and a zero vector is accepted.
    c->coneOrientation = *orientation;
    return kOk;
}

Result SoftwareSystem::channelSet3DConeSettings(Channel channel, float insideAngle, float outsideAngle,
                                                float outsideVolume)
{
    CHANNEL(channel);
    if (!std::isfinite(insideAngle) || !std::isfinite(outsideAngle) || !std::isfinite(outsideVolume) ||
        insideAngle > outsideAngle)
        return kErrInvalidParam;
    // Clamping after the order check cannot swap the two angles, though it can make them equal:
    // 400 and 500 both become 360.
    c->coneInside = std::clamp(insideAngle, 0.0f, 360.0f);
    c->coneOutside = std::clamp(outsideAngle, 0.0f, 360.0f);
    c->coneOutsideVolume = std::clamp(outsideVolume, 0.0f, 1.0f);
    return kOk;
}
}  // namespace audiokit
