/*
 * Converts between 32-bit floats and 16-bit halves. Going to float is a single lookup in a
 * 65536-entry table. Going to half looks up sign and exponent together in a 512-entry table, where
 * an entry of 0 sends the value to FloatToHalfSlow. InitHalfTables must have run before
 * HalfToFloat gives useful results, and a static object does that at start-up.
 */
#include "Runtime/Textures/Image/HalfFloat.h"

#include <cstring>

namespace halffloat_detail
{
uint32_t g_HalfToFloat[65536];
uint16_t g_HalfExponent[512];

uint32_t HalfBitsToFloatBits(uint32_t h)
{
    const uint32_t s = (h >> 15) & 1, e = (h >> 10) & 31;
    uint32_t m = h & 0x3FF;
    if (e == 31)
        return (s << 31) | 0x7F800000u | (m << 13);
    if (e == 0 && m == 0)
        return s << 31;
    if (e == 0)
    {
        // Shifts the mantissa up until its leading 1 reaches bit 10, lowering the exponent each
        // time. For h = 1 that takes ten shifts, so the exponent is -9, the stored one 103, and
        // the value 2^-24.
        int exponent = 1;
        while ((m & 0x400) == 0)
        {
            m <<= 1;
            --exponent;
        }
        m &= ~0x400u;
        return (s << 31) | (uint32_t(exponent + 112) << 23) | (m << 13);
    }
    return (s << 31) | ((e + 112) << 23) | (m << 13);
}

struct TablesAtStartUp
{
    TablesAtStartUp() { InitHalfTables(); }
} g_TablesAtStartUp;

uint32_t BitsOf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

float FloatOf(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// Squares a large number until it overflows, raising the processor's
// overflow condition as a real conversion would.
void RaiseOverflow()
{
    volatile float f = 1e10f;
    for (int i = 0; i < 10; ++i)
        f = f * f;
}
}

using namespace halffloat_detail;

void InitHalfTables()
{
    for (uint32_t h = 0; h < 65536; ++h)
        g_HalfToFloat[h] = HalfBitsToFloatBits(h);
    for (uint32_t e8 = 0; e8 < 256; ++e8)
    {
        // Exponents 113 to 141 become half exponents 1 to 29. 142 would become 30, but rounding
        // could carry it into infinity, so it is left to the slow path.
        const bool normal = e8 >= 113 && e8 <= 141;
        g_HalfExponent[e8] = normal ? uint16_t((e8 - 112) << 10) : 0;
        g_HalfExponent[256 + e8] = normal ? uint16_t(((e8 - 112) << 10) | 0x8000) : 0;
    }
}

float HalfToFloat(uint16_t half)
{
    return FloatOf(g_HalfToFloat[half]);
}

uint16_t FloatToHalf(float value)
{
    if (value == 0.0f)
        return 0;
    const uint32_t bits = BitsOf(value);
    const uint32_t t = g_HalfExponent[bits >> 23];
    // Added, not or-ed, so that a mantissa rounding up to 0x400 carries into the exponent:
    // 0x3FFFFFFF gives 0x3C00 + 0x400 = 0x4000, which is 2.0.
    if (t != 0)
        return uint16_t(t + (((bits & 0x7FFFFF) + 0x1000) >> 13));
    return FloatToHalfSlow(bits);
}

uint16_t FloatToHalfSlow(uint32_t bits)
{
    const uint32_t s = (bits >> 16) & 0x8000;
    int e = int((bits >> 23) & 0xFF) - 112;
    uint32_t m = bits & 0x7FFFFF;
    if (e <= 0)
    {
        if (e < -10)
            return 0;
        m = (m | 0x800000) >> (1 - e);
        if (m & 0x1000)
            m += 0x2000;
        return uint16_t(s | (m >> 13));
    }
    if (e == 143)
        return uint16_t(s | 0x7C00 | (m >> 13));
    if (bits & 0x1000)
    {
        m += 0x2000;
        if (m & 0x800000)
        {
            m = 0;
            e += 1;
        }
    }
    if (e >= 31)
    {
        RaiseOverflow();
        return uint16_t(s | 0x7C00);
    }
    return uint16_t(s | (uint32_t(e) << 10) | (m >> 13));
}
