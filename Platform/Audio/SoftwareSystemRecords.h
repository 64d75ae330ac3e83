#pragma once
// The inside of the software mixer (SoftwareSystem), shared by the files that implement its
// calls: the records behind the handles, the look-ups, and the helpers of several parts.

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "Platform/Audio/ReverbUnit.h"
#include "Platform/Audio/SoftwareSystem.h"
#include "Platform/Audio/Stream.h"

namespace audiokit
{
namespace softwaresystem_detail
{
constexpr int kOutputChannels = 2;
constexpr int kMaxChannelsLimit = 4096;
constexpr unsigned kMaxBlockLength = 16384;
constexpr size_t kMaxSoundBytes = size_t(512) << 20;
constexpr float kSpeedOfSound = 340.0f;
constexpr int kDefaultPriority = 128;

// Generations are unique in the process, so a handle never names an object of another system, or
// one made after a close, even at the same slot.
inline uint32_t NextGeneration()
{
    static std::atomic<uint32_t> s_Next{1};
    return s_Next.fetch_add(1, std::memory_order_relaxed);
}

constexpr uint64_t MakeHandle(size_t index, uint32_t generation)
{
    return (uint64_t(generation) << 32) | uint64_t(index + 1);
}
constexpr size_t HandleIndex(uint64_t handle) { return size_t(uint32_t(handle)) - 1; }
constexpr uint32_t HandleGeneration(uint64_t handle) { return uint32_t(handle >> 32); }

inline float Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector Sub(const Vector& a, const Vector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector Cross(const Vector& a, const Vector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(const Vector& v) { return std::sqrt(Dot(v, v)); }
inline bool Finite(const Vector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// UTF-16 (native order, zero-terminated) to UTF-8, for file names given wide.
inline std::string WideToUtf8(const char* wide)
{
    std::string out;
    const auto* p = reinterpret_cast<const uint16_t*>(wide);
    for (size_t i = 0; p[i] != 0; ++i)
    {
        uint32_t c = p[i];
        if (c >= 0xD800 && c < 0xDC00 && p[i + 1] >= 0xDC00 && p[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (p[++i] - 0xDC00);
        if (c < 0x80)
            out += char(c);
        else if (c < 0x800)
            out += {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            out += {char(0xE0 | c >> 12), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
        else
            out += {char(0xF0 | c >> 18), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)),
                    char(0x80 | (c & 0x3F))};
    }
    return out;
}

// Adds the frame between s0 and s1 (at `frac`) to a stereo output frame, and its send. Mono feeds
// both sides; with more channels the even ones sum to the left and the odd ones to the right.
inline void AddFrame(const float* s0, const float* s1, float frac, int channels, float left, float right, float send,
              float* target, float* sendTarget)
{
    float l = 0.0f, r = 0.0f;
    if (channels == 1)
    {
        l = r = s0[0] + (s1[0] - s0[0]) * frac;
    }
    else
    {
        for (int ch = 0; ch < channels; ++ch)
            (ch % 2 == 0 ? l : r) += s0[ch] + (s1[ch] - s0[ch]) * frac;
        const float share = 2.0f / float(channels + (channels & 1));
        l *= share;
        r *= share;
    }
    target[0] += l * left;
    target[1] += r * right;
    if (send > 0.0f)
    {
        sendTarget[0] += l * left * send;
        sendTarget[1] += r * right * send;
    }
}

template <class Record>
inline Record* FindIn(std::vector<std::unique_ptr<Record>>& records, uint64_t handle)
{
    if (handle == 0)
        return nullptr;
    const size_t index = HandleIndex(handle);
    if (index >= records.size() || !records[index]->live || records[index]->generation != HandleGeneration(handle))
        return nullptr;
    return records[index].get();
}

template <class Record>
inline size_t AllocateIn(std::vector<std::unique_ptr<Record>>& records)
{
    for (size_t i = 0; i < records.size(); ++i)
        if (!records[i]->live)
            return i;
    records.push_back(std::make_unique<Record>());
    return records.size() - 1;
}
}  // namespace softwaresystem_detail

struct SoftwareSystem::SoundRecord
{
    uint32_t generation = softwaresystem_detail::NextGeneration();
    bool live = false;
    DecodedAudio audio;  // a stream's layout only: its frames are in the stream's ring
    std::shared_ptr<Stream> stream;
    uint32_t mode = 0;
    int priority = softwaresystem_detail::kDefaultPriority;
    void* userData = nullptr;
};

struct SoftwareSystem::ChannelRecord
{
    uint32_t generation = softwaresystem_detail::NextGeneration();
    bool live = false;
    bool started = false;
    size_t sound = SIZE_MAX;
    size_t unit = SIZE_MAX;  // a custom unit played as the sound
    double position = 0.0;   // in source frames; a stream's: the fraction of a frame past the ring's first
    float frequency = 0.0f;
    float volume = 1.0f;
    float pan = 0.0f;
    bool mute = false;
    bool paused = false;
    uint64_t startClock = 0;
    int priority = softwaresystem_detail::kDefaultPriority;
    uint32_t mode = 0;
    size_t group = 0;
    void* userData = nullptr;
    Vector position3D, velocity, coneOrientation{0, 0, 1};
    float panLevel = 1.0f;
    float spread = 0.0f;
    float dopplerLevel = 1.0f;
    float coneInside = 360.0f, coneOutside = 360.0f, coneOutsideVolume = 1.0f;
    ChannelReverbProperties reverb;
};

struct SoftwareSystem::GroupRecord
{
    uint32_t generation = softwaresystem_detail::NextGeneration();
    bool live = false;
    std::string name;
    size_t parent = SIZE_MAX;
    std::vector<size_t> children;
    float volume = 1.0f;
    bool paused = false;
    std::vector<size_t> chain;  // index 0 is the head: the last unit the signal passes
    std::vector<float> buffer;
};

struct SoftwareSystem::UnitRecord
{
    uint32_t generation = softwaresystem_detail::NextGeneration();
    bool live = false;
    std::unique_ptr<EffectUnit> effect;
    DSPDescription custom;
    bool bypass = false;
    bool active = true;
    size_t group = SIZE_MAX;
};

struct SoftwareSystem::ReverbRecord
{
    uint32_t generation = softwaresystem_detail::NextGeneration();
    bool live = false;
    bool active = false;
    Vector position;
    float minDistance = 0.0f, maxDistance = 0.0f;
    float weight = 0.0f;  // of the listener's distance, for the block being mixed
    ReverbProperties properties;
    std::unique_ptr<ReverbUnit> unit;
};

// Inline: every call looks its object up, from all the files of the mixer.
inline SoftwareSystem::SoundRecord* SoftwareSystem::FindSound(Sound handle) { return softwaresystem_detail::FindIn(m_Sounds, handle); }
inline SoftwareSystem::GroupRecord* SoftwareSystem::FindGroup(ChannelGroup handle) { return softwaresystem_detail::FindIn(m_Groups, handle); }
inline SoftwareSystem::UnitRecord* SoftwareSystem::FindUnit(DSP handle) { return softwaresystem_detail::FindIn(m_Units, handle); }
inline SoftwareSystem::ReverbRecord* SoftwareSystem::FindReverb(Reverb handle) { return softwaresystem_detail::FindIn(m_Reverbs, handle); }

inline SoftwareSystem::ChannelRecord* SoftwareSystem::FindChannel(Channel handle)
{
    if (handle == 0)
        return nullptr;
    const size_t index = softwaresystem_detail::HandleIndex(handle);
    if (index >= m_Channels.size() || !m_Channels[index].live || m_Channels[index].generation != softwaresystem_detail::HandleGeneration(handle))
        return nullptr;
    return &m_Channels[index];
}

#define LOCK std::lock_guard<std::recursive_mutex> lock(m_Lock)
// Each call below finds its object under the lock or answers invalid handle.
#define FIND(Type, var, finder, handle) \
    LOCK;                               \
    Type* var = finder(handle);         \
    if (var == nullptr)                 \
    return kErrInvalidHandle
#define CHANNEL(handle) FIND(ChannelRecord, c, FindChannel, handle)
#define UNIT(handle) FIND(UnitRecord, u, FindUnit, handle)
#define GROUP(handle) FIND(GroupRecord, g, FindGroup, handle)
#define REVERB(handle) FIND(ReverbRecord, r, FindReverb, handle)
#define SOUND(handle) FIND(SoundRecord, record, FindSound, handle)
}  // namespace audiokit
