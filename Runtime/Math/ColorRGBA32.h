#pragma once
#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"

// Four bytes red, green, blue, alpha; as one 32-bit value red is the lowest byte.
struct ColorRGBA32
{
    uint8_t r, g, b, a;

    ColorRGBA32() : r(0), g(0), b(0), a(0) {}
    ColorRGBA32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}

    uint32_t AsUInt32() const { return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24); }
    static ColorRGBA32 FromUInt32(uint32_t v)
    {
        return ColorRGBA32(uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24));
    }

    // Each channel clamped to 0..1, scaled by 255, rounded half up.
    static ColorRGBA32 FromColorRGBA(const ColorRGBA& c)
    {
        return ColorRGBA32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    }
    ColorRGBA ToColorRGBA() const { return ColorRGBA(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

    bool operator==(const ColorRGBA32& c) const { return AsUInt32() == c.AsUInt32(); }
    bool operator!=(const ColorRGBA32& c) const { return !(*this == c); }

private:
    static uint8_t ToByte(float v)
    {
        // NaN fails both comparisons and lands on 0.
        float clamped = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
        return uint8_t(clamped * 255.0f + 0.5f);
    }
};
