#pragma once
// The detail placement's random generator: xorshift over four 32-bit words,
// seeded per sample cell so that a patch always comes out the same.

#include <cstdint>

struct Xorshift128
{
    uint32_t x = 0, y = 0, z = 0, w = 0;

    void Seed(uint32_t seed)
    {
        x = seed;
        y = 1812433253u * x + 1u;
        z = 1812433253u * y + 1u;
        w = 1812433253u * z + 1u;
    }
    uint32_t Next()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
    // In [0, 1].
    float NextFloat() { return float(Next() & 0x7FFFFFu) * 1.1920930376e-7f; }
};
