/*
 * Produces one block of interleaved stereo from the live channels, the group tree and the reverbs.
 * MixBlock drives it: channels add their frames to their group's buffer and to the reverb send,
 * then the tree is summed from the leaves up to group 0, the master. The mixers share m_Scratch,
 * m_ChannelBuffer and m_ReverbSend, so one block must be finished before another starts. Time is
 * m_Clock, in output frames, and it moves on after the mix, so start times are compared with the
 * block's first frame.
 */
#include "Platform/Audio/SoftwareSystemRecords.h"

// Mixing a block: the group tree, the effect chains, each channel resampled into its group.
namespace audiokit
{
using namespace softwaresystem_detail;

// ---- mixing ----

bool SoftwareSystem::GroupChainPaused(size_t group) const
{
    // A pause anywhere above holds the channel, so the subgroups' own flags need no change. The
    // group without a parent has SIZE_MAX there and ends the walk.
    for (size_t at = group; at != SIZE_MAX; at = m_Groups[at]->parent)
        if (m_Groups[at]->paused)
            return true;
    return false;
}

// The order matters: channels add to the buffers, so these are zeroed first, and the tree is
// summed once the channels are in. The reverbs join after the master's effect chain but before its
// volume.
void SoftwareSystem::MixBlock(float* out, unsigned frames)
{
    for (auto& g : m_Groups)
        if (g->live)
            std::fill(g->buffer.begin(), g->buffer.begin() + ptrdiff_t(frames) * kOutputChannels, 0.0f);
    // Settled before the channels run, as MixChannel reads the flag. When it is false the send
    // buffer keeps its old content, so the send gain must then be zero.
    m_ReverbSendActive = WeighReverbs();
    if (m_ReverbSendActive)
        std::fill(m_ReverbSend.begin(), m_ReverbSend.begin() + ptrdiff_t(frames) * kOutputChannels, 0.0f);
    for (size_t i = 0; i < m_Channels.size(); ++i)
        if (m_Channels[i].live)
            MixChannel(i, frames);
    MixGroupTree(0, frames);
    GroupRecord& master = *m_Groups[0];
    if (m_ReverbSendActive)
        AddReverbs(master.buffer.data(), frames);
    // Other groups get their volume on the way into their parent; the master has none, so it is
    // applied here.
    for (size_t i = 0; i < size_t(frames) * kOutputChannels; ++i)
        out[i] = master.buffer[i] * master.volume;
    m_Clock += frames;
}

// Depth first: a child has run its own chain before it is added, and this group's chain runs after
// the sum, so its effects hear the subgroups too.
void SoftwareSystem::MixGroupTree(size_t index, unsigned frames)
{
    GroupRecord& g = *m_Groups[index];
    for (size_t child : g.children)
    {
        MixGroupTree(child, frames);
        const GroupRecord& c = *m_Groups[child];
        for (size_t i = 0; i < size_t(frames) * kOutputChannels; ++i)
            g.buffer[i] += c.buffer[i] * c.volume;
    }
    RunChain(g, frames);
}

// From the tail of the chain to its head.
void SoftwareSystem::RunChain(GroupRecord& group, unsigned frames)
{
    // The test precedes the decrement, so the unsigned index cannot wrap: three units run as 2, 1,
    // 0.
    for (size_t at = group.chain.size(); at-- > 0;)
    {
        UnitRecord& u = *m_Units[group.chain[at]];
        if (u.bypass || !u.active)
            continue;
        if (u.effect)
        {
            u.effect->Process(group.buffer.data(), frames);
            continue;
        }
        DSPState state{MakeHandle(group.chain[at], u.generation), u.custom.userData};
        // Built-in effects work in place, but a custom unit takes separate input and output: it
        // reads this copy and writes into the group's buffer.
        std::copy(group.buffer.begin(), group.buffer.begin() + ptrdiff_t(frames) * kOutputChannels, m_Scratch.begin());
        u.custom.read(&state, m_Scratch.data(), group.buffer.data(), frames, kOutputChannels, kOutputChannels);
    }
}

// 2D pan blended with the 3D pan by the pan level, 3D attenuation likewise, and the Doppler factor.
// False when the roll-off callback stopped the channel.
bool SoftwareSystem::PlaceChannel(size_t index, float& gain, float& pan, double& doppler)
{
    ChannelRecord& c = m_Channels[index];
    const Vector rel = Sub(c.position3D, m_ListenerPosition);
    const float distance = Length(rel) / m_DistanceFactor;
    float attenuation = 1.0f;
    // The built-in curve is 1 / (1 + scale * (distance - 1)): scale 0.5 at distance 5 gives 1/3.
    // The max keeps sounds nearer than 1 at full gain and avoids a division by zero.
    if (m_Rolloff != nullptr && (c.mode & kModeCustomRolloff))
        attenuation = m_Rolloff(ChannelHandle(index), c.userData, distance);
    else
        attenuation = 1.0f / std::max(1.0f, 1.0f + m_RolloffScale * (distance - 1.0f));
    if (!c.live)
        return false;
    // A callback may return anything. NaN would pass through clamp, so it is tested first and
    // becomes silence.
    attenuation = std::isfinite(attenuation) ? std::clamp(attenuation, 0.0f, 1.0f) : 0.0f;
    const float length = Length(rel);
    float pan3D = 0.0f;
    // A source at the listener has no direction: pan stays central, and cone and Doppler are left
    // out.
    if (length > 1e-6f)
    {
        // With up (0,1,0) and forward (0,0,1), right is (1,0,0); a source at (3,0,4) then pans to
        // 3/5 = 0.6, and a spread of 180 halves that to 0.3.
        const Vector right = Cross(m_ListenerUp, m_ListenerForward);
        const float rightLength = Length(right);
        if (rightLength > 1e-6f)
            pan3D = Dot(rel, right) / (length * rightLength);
        pan3D *= 1.0f - c.spread / 360.0f;
        attenuation *= ConeVolume(c, rel, length);
        doppler = DopplerFactor(c, rel, length);
    }
    pan = pan * (1.0f - c.panLevel) + pan3D * c.panLevel;
    // Pan level 0.5 with attenuation 0.2 gives a factor of 0.5 + 0.1 = 0.6.
    gain *= (1.0f - c.panLevel) + c.panLevel * attenuation;
    return true;
}

// Full volume inside the cone, the outside volume beyond it, linear between.
float SoftwareSystem::ConeVolume(const ChannelRecord& c, const Vector& rel, float length)
{
    const float coneLength = Length(c.coneOrientation);
    if (coneLength <= 1e-6f || c.coneInside >= 360.0f)
        return 1.0f;
    // rel runs from listener to source, so the minus sign turns it towards the listener. Cone
    // angles span the whole cone, hence the doubling: 45 degrees off the axis counts as 90.
    const float cosAngle = -Dot(rel, c.coneOrientation) / (length * coneLength);
    const float angle = 2.0f * std::acos(std::clamp(cosAngle, -1.0f, 1.0f)) * 57.29578f;
    if (angle > c.coneOutside)
        return c.coneOutsideVolume;
    // Here inside < angle <= outside, so the divisor is positive. Inside 60, outside 120, outside
    // volume 0.2 and angle 90 give 1 - 0.8 * 30/60 = 0.6.
    if (angle > c.coneInside)
        return 1.0f + (c.coneOutsideVolume - 1.0f) * (angle - c.coneInside) / (c.coneOutside - c.coneInside);
    return 1.0f;
}

double SoftwareSystem::DopplerFactor(const ChannelRecord& c, const Vector& rel, float length) const
{
    const float scale = m_DopplerScale * c.dopplerLevel;
    if (scale <= 0.0f)
        return 1.0;
    // n points from listener to source: a listener moving along it approaches and raises the
    // pitch, a source moving along it recedes and lowers it.
    const Vector n{rel.x / length, rel.y / length, rel.z / length};
    const double speed = double(kSpeedOfSound) * m_DistanceFactor;
    const double listener = double(scale) * Dot(m_ListenerVelocity, n);
    const double source = double(scale) * Dot(c.velocity, n);
    // At scale and distance factor 1, a source receding at 34 gives 340/374 = 0.91. The floor
    // covers a source approaching at the speed of sound or faster, where the divisor would reach
    // zero or change sign.
    return std::clamp((speed + listener) / std::max(1e-3, speed + source), 0.1, 10.0);
}

void SoftwareSystem::MixChannel(size_t index, unsigned frames)
{
    ChannelRecord& c = m_Channels[index];
    // Returning before anything advances keeps the play position. A muted channel, by contrast, is
    // mixed at zero gain and moves on.
    if (c.paused || GroupChainPaused(c.group))
        return;
    unsigned offset = 0;
    if (c.startClock > m_Clock)
    {
        // With the clock at 1000 and 256 frames, a start at 1100 begins at offset 100, and one at
        // 1256 waits for the next block.
        if (c.startClock >= m_Clock + frames)
            return;
        offset = unsigned(c.startClock - m_Clock);
    }

    float gain = c.mute ? 0.0f : c.volume;
    float pan = c.pan;
    double doppler = 1.0;
    if ((c.mode & kMode3D) && c.unit == SIZE_MAX && !PlaceChannel(index, gain, pan, doppler))
        return;
    // Panning only lowers the far side: pan 0.5 gives left 0.5 and right 1 times the gain, and the
    // centre leaves both full.
    const float left = gain * std::min(1.0f, 1.0f - pan);
    const float right = gain * std::min(1.0f, 1.0f + pan);
    // The channel's send to the 3D reverbs (room level in millibels).
    const float send = m_ReverbSendActive && c.reverb.room > -10000
                           ? float(std::pow(10.0, std::min(c.reverb.room, 0) / 2000.0))
                           : 0.0f;
    if (c.unit != SIZE_MAX)
        MixUnitChannel(c, offset, frames, left, right, send);
    else if (m_Sounds[c.sound]->stream)
        MixStreamChannel(c, offset, frames, left, right, send, doppler);
    else
        MixSampleChannel(c, offset, frames, left, right, send, doppler);
}

// A custom unit played as the sound: it writes into silence.
void SoftwareSystem::MixUnitChannel(ChannelRecord& c, unsigned offset, unsigned frames, float left, float right,
                                    float send)
{
    float* target = m_Groups[c.group]->buffer.data();
    float* sendTarget = m_ReverbSend.data();
    UnitRecord& u = *m_Units[c.unit];
    // The unit is asked just for the frames after the start, so its output begins at index 0 while
    // the target begins at offset.
    const unsigned n = frames - offset;
    std::fill(m_Scratch.begin(), m_Scratch.begin() + ptrdiff_t(n) * kOutputChannels, 0.0f);
    std::fill(m_ChannelBuffer.begin(), m_ChannelBuffer.begin() + ptrdiff_t(n) * kOutputChannels, 0.0f);
    DSPState state{MakeHandle(c.unit, u.generation), u.custom.userData};
    u.custom.read(&state, m_Scratch.data(), m_ChannelBuffer.data(), n, kOutputChannels, kOutputChannels);
    for (unsigned i = 0; i < n; ++i)
    {
        const float l = m_ChannelBuffer[i * kOutputChannels] * left;
        const float r = m_ChannelBuffer[i * kOutputChannels + 1] * right;
        target[(offset + i) * kOutputChannels] += l;
        target[(offset + i) * kOutputChannels + 1] += r;
        if (send > 0.0f)
        {
            sendTarget[(offset + i) * kOutputChannels] += l * send;
            sendTarget[(offset + i) * kOutputChannels + 1] += r * send;
        }
    }
}

// A decoded sound, resampled by linear interpolation; it may play backwards, and loops or ends.
void SoftwareSystem::MixSampleChannel(ChannelRecord& c, unsigned offset, unsigned frames, float left, float right,
                                      float send, double doppler)
{
    const DecodedAudio& a = m_Sounds[c.sound]->audio;
    const size_t length = a.Frames();
    if (length == 0)
    {
        FreeChannel(c);
        return;
    }
    float* target = m_Groups[c.group]->buffer.data();
    float* sendTarget = m_ReverbSend.data();
    const bool loop = (c.mode & kModeLoopNormal) != 0;
    // Source frames per output frame: 22050 Hz into 44100 Hz is 0.5. A negative frequency makes it
    // negative and plays backwards.
    const double step = double(c.frequency) * doppler / m_SampleRate;
    if (!c.started)
    {
        c.started = true;
        if (step < 0.0 && c.position <= 0.0)
            c.position = double(length - 1);  // backwards from the end
    }
    const int channels = a.channels;
    const float* samples = a.samples.data();
    double position = c.position;
    for (unsigned i = offset; i < frames; ++i)
    {
        if (position >= double(length) || position < 0.0)
        {
            if (!loop)
            {
                FreeChannel(c);
                return;
            }
            // fmod also copes with a step longer than the sound, and keeps the sign: for 100
            // frames, 100.5 becomes 0.5, and -0.5 becomes 99.5.
            position = std::fmod(position, double(length));
            if (position < 0.0)
                position += double(length);
        }
        const size_t whole = size_t(position);
        const float frac = float(position - double(whole));
        size_t next = whole + 1;
        // The last frame blends into the first when looping, otherwise into itself, so nothing is
        // read past the end.
        if (next >= length)
            next = loop ? 0 : whole;
        const float* s0 = samples + whole * size_t(channels);
        const float* s1 = samples + next * size_t(channels);
        AddFrame(s0, s1, frac, channels, left, right, send, target + i * kOutputChannels,
                 sendTarget + i * kOutputChannels);
        position += step;
    }
    // This may already lie outside the sound; the next block's check then wraps it or frees the
    // channel.
    c.position = position;
}

// A stream plays forwards only, from its ring: interpolation needs the frame after the one it is
// at, so a ring that runs dry mid-block (a starving real-time stream) leaves the rest of the block
// silent and the channel where it was. The channel ends once the stream has ended and every frame
// is played.
void SoftwareSystem::MixStreamChannel(ChannelRecord& c, unsigned offset, unsigned frames, float left, float right,
                                      float send, double doppler)
{
    const SoundRecord& sound = *m_Sounds[c.sound];
    const double step = double(c.frequency) * doppler / m_SampleRate;
    if (step < 0.0)
        return;  // streams cannot play backwards: held where they are
    c.started = true;
    const int channels = sound.audio.channels;
    float* target = m_Groups[c.group]->buffer.data();
    float* sendTarget = m_ReverbSend.data();
    bool finished = false;
    {
        Stream::ReadScope ring(*sound.stream);
        const size_t available = ring.Available();
        double position = c.position;
        for (unsigned i = offset; i < frames; ++i)
        {
            const size_t whole = size_t(position);
            if (whole >= available)
            {
                finished = ring.Ended();
                break;
            }
            size_t next = whole + 1;
            if (next >= available)
            {
                if (!ring.Ended())
                    break;  // starving: wait for the next frame
                next = whole;
            }
            AddFrame(ring.Frame(whole), ring.Frame(next), float(position - double(whole)), channels, left, right, send,
                     target + i * kOutputChannels, sendTarget + i * kOutputChannels);
            position += step;
        }
        // A fast step can pass the end of the ring: position 11.5 with 10 frames available
        // consumes 10 and keeps 1.5, so the overshoot is skipped once more frames arrive.
        const size_t consumed = std::min(size_t(position), available);
        ring.Consume(consumed);
        c.position = position - double(consumed);
        // Tested again after consuming, so a stream whose last frame was just played ends in this
        // block.
        finished = finished || (ring.Ended() && ring.Available() == 0);
    }
    // Frames were consumed, so the ring has room for the stream thread to fill.
    m_StreamThread.Wake();
    if (finished)
        FreeChannel(c);
}
}  // namespace audiokit
