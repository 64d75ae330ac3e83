/*
 * Samples a clip's curves at a given time, either all of them into a ClipOutput or one by its
 * number. Dense and constant values are computed straight from the clip, while streamed ones come
 * from a cache in ClipMemory that SeekStreamedClip brings to the asked time before StreamedValue
 * reads it. A ClipMemory therefore belongs to one clip, and rising times are the cheap case
 * because the stream is then read onward.
 */
#include "Runtime/Animator/Stridon/ClipEvaluation.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "Runtime/Animator/Stridon/Allocator.h"
#include "Runtime/Animator/Stridon/ClipMuscleConstant.h"

namespace stridon
{
namespace
{
// Floats per cached curve: the time of its latest key, then four coefficients. A key in the stream
// also takes five words, with the curve index in place of the time.
constexpr uint32_t kCacheStride = 5;

float AsFloat(uint32_t word)
{
    float value;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

// Reads the frame records up to `time` into the cache. Playing backwards starts over from the
// first record with an empty cache, as a new memory would. A record that runs past the stream's
// end is not read.
void SeekStreamedClip(const StreamedClip& streamed, ClipMemory& memory, float time)
{
    if (time == memory.m_LastTime)
        return;
    if (time < memory.m_LastTime)
    {
        memory.m_LastTime = -std::numeric_limits<float>::infinity();
        memory.m_ReadPosition = 0;
        if (memory.m_Cache != nullptr)
            std::memset(memory.m_Cache, 0, sizeof(float) * kCacheStride * memory.m_CachedCurveCount);
    }
    const uint32_t* words = streamed.data.begin();
    const uint64_t size = streamed.data.size();
    // The stored position counts bytes, while the stream is indexed in 32-bit words.
    uint64_t at = memory.m_ReadPosition / 4;
    while (at + 2 <= size)
    {
        const float recordTime = AsFloat(words[at]);
        if (!(recordTime <= time))
            break;
        const uint64_t keys = words[at + 1];
        // With 12 words left from the record's start, 10 remain after its time and count: two keys
        // pass, three end the reading.
        if (keys > (size - at - 2) / kCacheStride)
            break;
        for (uint64_t k = 0; k < keys; ++k)
        {
            const uint32_t* key = words + at + 2 + kCacheStride * k;
            if (key[0] >= memory.m_CachedCurveCount)
                continue;
            float* entry = memory.m_Cache + kCacheStride * key[0];
            entry[0] = recordTime;
            for (int c = 0; c < 4; ++c)
                entry[1 + c] = AsFloat(key[1 + c]);
        }
        at += 2 + kCacheStride * keys;
    }
    memory.m_ReadPosition = static_cast<uint32_t>(at * 4);
    memory.m_LastTime = time;
}

float StreamedValue(const ClipMemory& memory, uint32_t curve, float time)
{
    const float* entry = memory.m_Cache + kCacheStride * curve;
    const float delta = time - entry[0];
    // The cubic by Horner's rule, highest power first in the entry: coefficients 1, 2, 3, 4 at
    // delta 2 give 8 + 8 + 6 + 4 = 26. A curve without a key so far has a zeroed entry and gives
    // 0.
    return entry[4] + delta * (entry[3] + delta * (delta * entry[1] + entry[2]));
}

// The two frames around a time and the fraction between them (negative before the first frame).
struct DenseFrames
{
    uint32_t first;
    uint32_t second;
    float fraction;
};

// With 10 frames at rate 30 from time 0, time 0.25 gives u = 7.5: frames 7 and 8, fraction 0.5. At
// time 1, u is cut from 30 to 11, both frames clamp to 9 and the last sample holds.
DenseFrames FindDenseFrames(const DenseClip& dense, float time)
{
    const float last = static_cast<float>(dense.m_FrameCount - 1);
    float u = (time - dense.m_BeginTime) * dense.m_SampleRate;
    if (!(u == u))
        u = 0;
    // Far outside the frames only the clamped frame matters; keep the number castable.
    u = u < -2 ? -2 : (u > last + 2 ? last + 2 : u);
    // Truncation goes toward zero: u = -0.5 gives frames 0 and 1 with fraction -0.5, which extends
    // their line backwards, while from u = -1 down both frames are 0.
    const float whole = std::trunc(u);
    const float fraction = u - whole;
    auto clamp = [last](float frame) { return static_cast<uint32_t>(frame < 0 ? 0 : (frame > last ? last : frame)); };
    return {clamp(whole), clamp(whole + 1), fraction};
}

float DenseValue(const DenseClip& dense, const DenseFrames& frames, uint32_t curve)
{
    const float* samples = dense.m_SampleArray.begin();
    const float a = samples[frames.first * dense.m_CurveCount + curve];
    const float b = samples[frames.second * dense.m_CurveCount + curve];
    return a + frames.fraction * (b - a);
}

// Must hold before the dense helpers are used: with no frames the last frame would be -1. The
// 64-bit product, bounded by the 32-bit sample count, also keeps DenseValue's 32-bit index from
// wrapping.
bool HasDenseFrames(const DenseClip& dense)
{
    return dense.m_CurveCount > 0 && dense.m_FrameCount > 0 &&
           uint64_t(dense.m_FrameCount) * dense.m_CurveCount <= dense.m_SampleArray.size();
}
}  // namespace

ClipMemory* CreateClipMemory(const Clip& clip, uint32_t totalCurveCount, memory::Allocator& allocator)
{
    void* block = allocator.Allocate(sizeof(ClipMemory), alignof(ClipMemory));
    if (block == nullptr)
        return nullptr;
    auto* memory = new (block) ClipMemory();
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    const uint64_t others = uint64_t(streamed) + clip.m_DenseClip.m_CurveCount;
    // A total of 10 with 4 streamed and 3 dense curves leaves 3 constants, even if the clip holds
    // 8. A total below the others gives 0 instead of wrapping.
    const uint64_t constants = totalCurveCount > others ? totalCurveCount - others : 0;
    memory->m_ConstantCurveCount =
        static_cast<uint32_t>(constants < clip.m_ConstantClip.data.size() ? constants : clip.m_ConstantClip.data.size());
    // Every finite time lies after this, so the first seek runs forward without a restart.
    memory->m_LastTime = -std::numeric_limits<float>::infinity();
    if (streamed > 0)
    {
        void* cache = allocator.Allocate(sizeof(float) * kCacheStride * streamed, 4);
        // If the cache cannot be had, the memory is still returned and its streamed curves
        // evaluate to 0.
        if (cache != nullptr)
        {
            memory->m_Cache = static_cast<float*>(cache);
            std::memset(cache, 0, sizeof(float) * kCacheStride * streamed);
            memory->m_CachedCurveCount = streamed;
        }
    }
    return memory;
}

void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    allocator.Deallocate(memory->m_Cache);
    allocator.Deallocate(memory);
}

ClipOutput* CreateClipOutput(uint32_t floatCount, memory::Allocator& allocator)
{
    void* block = allocator.Allocate(sizeof(ClipOutput), alignof(ClipOutput));
    if (block == nullptr)
        return nullptr;
    auto* output = new (block) ClipOutput();
    if (floatCount > 0)
    {
        output->m_Values = static_cast<float*>(allocator.Allocate(sizeof(float) * floatCount, 16));
        if (output->m_Values != nullptr)
        {
            std::memset(output->m_Values, 0, sizeof(float) * floatCount);
            output->m_Count = floatCount;
        }
    }
    return output;
}

void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    allocator.Deallocate(output->m_Values);
    allocator.Deallocate(output);
}

float EvaluateClipCurve(const Clip& clip, float time, ClipMemory& memory, uint32_t curveIndex)
{
    if (curveIndex < memory.m_CachedCurveCount)
    {
        SeekStreamedClip(clip.m_StreamedClip, memory, time);
        return StreamedValue(memory, curveIndex, time);
    }
    // This wraps for a streamed curve without a cache, but the next test returns before the index
    // is used. With 4 streamed and 3 dense curves, curve 8 becomes 4, then 1: the second constant.
    uint64_t index = uint64_t(curveIndex) - clip.m_StreamedClip.curveCount;
    if (curveIndex < clip.m_StreamedClip.curveCount)
        return 0;
    const DenseClip& dense = clip.m_DenseClip;
    if (index < dense.m_CurveCount)
        return HasDenseFrames(dense) ? DenseValue(dense, FindDenseFrames(dense, time), static_cast<uint32_t>(index)) : 0;
    index -= dense.m_CurveCount;
    return index < memory.m_ConstantCurveCount ? clip.m_ConstantClip.data[static_cast<uint32_t>(index)] : 0;
}

void EvaluateClip(const Clip& clip, float time, ClipMemory& memory, ClipOutput& output)
{
    float* values = output.m_Values;
    const uint32_t capacity = output.m_Count;
    uint32_t at = 0;
    if (memory.m_CachedCurveCount > 0)
    {
        SeekStreamedClip(clip.m_StreamedClip, memory, time);
        for (uint32_t i = 0; i < memory.m_CachedCurveCount && at < capacity; ++i)
            values[at++] = StreamedValue(memory, i, time);
    }
    // A streamed part without a cache still takes its places, so later curves keep their numbers.
    for (uint32_t i = memory.m_CachedCurveCount; i < clip.m_StreamedClip.curveCount && at < capacity; ++i)
        values[at++] = 0;
    const DenseClip& dense = clip.m_DenseClip;
    if (dense.m_CurveCount > 0)
    {
        const bool hasFrames = HasDenseFrames(dense);
        // The frames depend on the time alone, so one search serves all dense curves. Without
        // frames, zeros fill their places and the constants keep their numbers.
        const DenseFrames frames = hasFrames ? FindDenseFrames(dense, time) : DenseFrames{0, 0, 0};
        for (uint32_t i = 0; i < dense.m_CurveCount && at < capacity; ++i)
            values[at++] = hasFrames ? DenseValue(dense, frames, i) : 0;
    }
    for (uint32_t i = 0; i < memory.m_ConstantCurveCount && at < capacity; ++i)
        values[at++] = clip.m_ConstantClip.data[i];
}

// Counts all constants of the clip, which can be more than a ClipMemory made with a smaller total
// will evaluate.
uint32_t GetClipCurveCount(const ClipMuscleConstant& muscle)
{
    const Clip* clip = muscle.m_Clip.Get();
    if (clip == nullptr)
        return 0;
    return clip->m_StreamedClip.curveCount + clip->m_DenseClip.m_CurveCount + clip->m_ConstantClip.data.size();
}
}  // namespace stridon
