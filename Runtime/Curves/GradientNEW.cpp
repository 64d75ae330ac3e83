/*
 * Stores a colour gradient, evaluates it with integer interpolation and bakes it into a table.
 * Colour and alpha keys have their own times, so evaluation finds a segment for each kind
 * separately and merges the two results into one packed colour. Baking evaluates the gradient at
 * every distinct key time of either kind. Reading brings the key counts into 2..8, so that both
 * kinds have a segment to interpolate.
 */
#include "Runtime/Curves/GradientNEW.h"

#include <algorithm>
#include <cstdio>

#include "Runtime/Core/Log.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace gradient_detail
{
const char* const kKeyNames[8] = {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7"};
const char* const kColorTimeNames[8] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                        "ctime4", "ctime5", "ctime6", "ctime7"};
const char* const kAlphaTimeNames[8] = {"atime0", "atime1", "atime2", "atime3",
                                        "atime4", "atime5", "atime6", "atime7"};

// The counts are public bytes that can hold up to 255, so they are capped before they index the
// eight slots.
int UsableKeyCount(uint8_t count) { return std::min<int>(count, GradientNEW::kMaxKeys); }

// 8.8 fraction of h between two key times; unsigned wrap-around as the baked
// table's consumers expect.
uint32_t SegmentFraction(uint32_t h, uint32_t startTime, uint32_t endTime)
{
    // Two keys at the same time give length 0, which is raised to 1 to avoid dividing by zero.
    uint32_t length = endTime - startTime;
    if (length == 0)
        length = 1;
    // The result runs from 0 to 256, so the end key is reached exactly. For h = 16384 between 0
    // and 65535 it is 64, a quarter. An offset of up to 65535 still fits 32 bits after the shift.
    return (((h - startTime) << 16) / length) >> 8;
}

// The first key k >= 1 whose time is not before the clamped time, or -1.
int FindSegmentEnd(const uint16_t* times, int count, uint32_t& h)
{
    if (count < 2)
        return -1;
    // Changes the caller's time, so that times before the first or after the last key give that
    // key's colour. The max keeps the bounds in order, which std::clamp requires.
    h = std::clamp<uint32_t>(h, times[0], std::max<uint32_t>(times[0], times[count - 1]));
    // Starts at 1 so that key k - 1 exists. Where several keys share the time, the first of them
    // ends the segment.
    for (int k = 1; k < count; ++k)
        if (times[k] >= h)
            return k;
    return -1;
}

// Goes through 0..1 as a float and rounds back; a 16-bit time comes out unchanged and anything
// larger becomes 0xFFFF.
uint32_t EvaluationTime(uint32_t time)
{
    const float normalized = static_cast<float>(time) / 65535.0f;
    if (normalized > 1.0f)
        return 0xFFFF;
    const float scaled = normalized * 65535.0f + 0.5f;
    return scaled < 0.0f ? 0u : static_cast<uint32_t>(scaled);
}
}  // namespace gradient_detail

using namespace gradient_detail;

GradientNEW::GradientNEW()
{
    // All eight slots are set, not just the two in use, because all eight are stored whatever the
    // counts say.
    for (int i = 0; i < kMaxKeys; ++i)
    {
        m_Keys[i] = ColorRGBA32::FromUInt32(0);
        m_ColorTimes[i] = 0;
        m_AlphaTimes[i] = 0;
    }
    m_Keys[0] = ColorRGBA32::FromUInt32(0xFFFFFFFF);
    m_Keys[1] = ColorRGBA32::FromUInt32(0xFFFFFFFF);
    m_ColorTimes[1] = kTimeOne;
    m_AlphaTimes[1] = kTimeOne;
    m_NumColorKeys = 2;
    m_NumAlphaKeys = 2;
}

void GradientNEW::TransferTypeTree(TypeTreeTransfer& transfer)
{
    for (int i = 0; i < kMaxKeys; ++i)
    {
        // The colour is described as one packed 32-bit number, which is also how it is read and
        // written.
        uint32_t packed = m_Keys[i].AsUInt32();
        transfer.BeginTransfer(kKeyNames[i], "ColorRGBA", &m_Keys[i], kInternalFieldFlag);
        transfer.SetVersion(2);
        transfer.Transfer(packed, "rgba");
        transfer.EndTransfer();
    }
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_ColorTimes[i], kColorTimeNames[i], kInternalFieldFlag);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_AlphaTimes[i], kAlphaTimeNames[i], kInternalFieldFlag);
    transfer.Transfer(m_NumColorKeys, "m_NumColorKeys", kInternalFieldFlag);
    transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys", kInternalFieldFlag);
    // The fields add up to 66 bytes (32 of colours, 32 of times, 2 of counts), so all three
    // transfer methods must align here to stay in step.
    transfer.Align();
}

void GradientNEW::TransferRead(BinaryReadTransfer& transfer)
{
    for (int i = 0; i < kMaxKeys; ++i)
    {
        uint32_t packed = 0;
        transfer.Transfer(packed, "rgba");
        m_Keys[i] = ColorRGBA32::FromUInt32(packed);
    }
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_ColorTimes[i]);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_AlphaTimes[i]);
    transfer.Transfer(m_NumColorKeys);
    transfer.Transfer(m_NumAlphaKeys);
    transfer.Align();

    // Larger counts would index past the slots. Only this case is logged; counts below 2 are
    // repaired silently.
    if (m_NumColorKeys > kMaxKeys || m_NumAlphaKeys > kMaxKeys)
    {
        char message[96];
        std::snprintf(message, sizeof(message), "Gradient has too many keys (%d colour, %d alpha); kept the first 8",
                      m_NumColorKeys, m_NumAlphaKeys);
        ErrorString(message);
        m_NumColorKeys = static_cast<uint8_t>(std::min<int>(m_NumColorKeys, kMaxKeys));
        m_NumAlphaKeys = static_cast<uint8_t>(std::min<int>(m_NumAlphaKeys, kMaxKeys));
    }
    // Makes a constant colour out of slot 0, even when the count is 0. Only r, g and b are copied,
    // since the alpha of slot 1 may belong to a valid alpha key.
    if (m_NumColorKeys < 2)
    {
        m_NumColorKeys = 2;
        m_Keys[1].r = m_Keys[0].r;
        m_Keys[1].g = m_Keys[0].g;
        m_Keys[1].b = m_Keys[0].b;
        m_ColorTimes[0] = 0;
        m_ColorTimes[1] = kTimeOne;
    }
    if (m_NumAlphaKeys < 2)
    {
        m_NumAlphaKeys = 2;
        m_Keys[1].a = m_Keys[0].a;
        m_AlphaTimes[0] = 0;
        m_AlphaTimes[1] = kTimeOne;
    }
}

void GradientNEW::TransferWrite(BinaryWriteTransfer& transfer) const
{
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_Keys[i].AsUInt32());
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_ColorTimes[i]);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_AlphaTimes[i]);
    transfer.Transfer(m_NumColorKeys);
    transfer.Transfer(m_NumAlphaKeys);
    transfer.Align();
}

ColorRGBA32 GradientNEW::EvaluateAtTime(uint32_t h) const
{
    const int colorCount = UsableKeyCount(m_NumColorKeys);
    const int alphaCount = UsableKeyCount(m_NumAlphaKeys);

    // Opaque white, each channel already at its place in the packed colour except alpha, which is
    // shifted at the end. It stays in effect without a colour segment.
    uint32_t red = 0xFF, green = 0xFF00, blue = 0xFF0000, alpha = 0xFF;
    // A copy, because FindSegmentEnd clamps it to the colour keys and the alpha keys need the
    // original time.
    uint32_t colorTime = h;
    const int colorEnd = FindSegmentEnd(m_ColorTimes, colorCount, colorTime);
    if (colorEnd > 0)
    {
        const uint32_t w = m_Keys[colorEnd - 1].AsUInt32();
        const uint32_t r = m_Keys[colorEnd].AsUInt32();
        const uint32_t f = SegmentFraction(colorTime, m_ColorTimes[colorEnd - 1], m_ColorTimes[colorEnd]);
        // Interpolates green and alpha together: shifted down by 8, each has room for the product
        // with f, which lands back in its place.
        const uint32_t ga = (w & 0xFF00FF00u) + f * (((r >> 8) & 0x00FF00FFu) - ((w >> 8) & 0x00FF00FFu));
        // Falling channels rely on unsigned wrap-around. Red from 200 to 100 at f = 128 gives -50,
        // whose low byte is 206; 200 + 206 masked to a byte is 150.
        const uint32_t rb = (((r & 0x00FF00FFu) - (w & 0x00FF00FFu)) * f) >> 8;
        red = (w + rb) & 0xFFu;
        green = ga & 0xFF00u;
        blue = ((w & 0x00FF00FFu) + rb) & 0x00FF0000u;
        // The alpha of the colour slots counts only when there is no alpha segment below.
        alpha = ga >> 24;
    }

    uint32_t alphaTime = h;
    const int alphaEnd = FindSegmentEnd(m_AlphaTimes, alphaCount, alphaTime);
    if (alphaEnd > 0)
    {
        const uint32_t a0 = m_Keys[alphaEnd - 1].a;
        const uint32_t a1 = m_Keys[alphaEnd].a;
        const uint32_t f = SegmentFraction(alphaTime, m_AlphaTimes[alphaEnd - 1], m_AlphaTimes[alphaEnd]);
        // The same wrap-around, rounding down: from 255 to 0 at f = 64 gives 191.
        alpha = (a0 + ((f * (a1 - a0)) >> 8)) & 0xFFu;
    }
    return ColorRGBA32::FromUInt32(red | green | blue | (alpha << 24));
}

void GradientNEW::Bake(BakedGradient& out) const
{
    const int colorCount = UsableKeyCount(m_NumColorKeys);
    const int alphaCount = UsableKeyCount(m_NumAlphaKeys);

    uint32_t times[2 * kMaxKeys];
    int timeCount = 0;
    for (int i = 0; i < colorCount; ++i)
        times[timeCount++] = m_ColorTimes[i];
    for (int i = 0; i < alphaCount; ++i)
        times[timeCount++] = m_AlphaTimes[i];
    // std::unique removes only adjacent duplicates, so the times are sorted first. The default
    // gradient's 0, 65535, 0, 65535 shrink to two entries.
    std::sort(times, times + timeCount);
    timeCount = static_cast<int>(std::unique(times, times + timeCount) - times);

    for (int i = 0; i < timeCount; ++i)
    {
        out.times[i] = times[i];
        out.colors[i] = EvaluateAtTime(EvaluationTime(times[i])).AsUInt32();
    }

    for (int i = 1; i < timeCount; ++i)
    {
        uint32_t length = times[i] - times[i - 1];
        // A reciprocal of the segment length; the + 1 makes length times scale exceed 0x1000000
        // despite the truncated division. A length of 65535 gives 256 + 1 = 257.
        out.scales[i] = 0x1000000u / (length == 0 ? 1u : length) + 1u;
    }
    // Entries from count onwards are left unwritten.
    out.count = static_cast<uint32_t>(timeCount);
}
