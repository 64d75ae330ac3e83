/*
 * Pins the seeded draws, the xor-shift stream, the bits-to-float conversion and the global seed
 * counter to fixed numbers, so that a change in their arithmetic fails here.
 */
#include <gtest/gtest.h>

#include "Runtime/Particles/ParticleRandom.h"

TEST(ParticleRandom, SeedRandomMatchesHandComputedDraws)
{
    struct Case
    {
        uint32_t seed, offset, bits, byte;
    };
    // The byte is bits 15 to 22 of the draw: 1900725526 >> 15 is 58005, whose low eight bits are
    // 149.
    const Case cases[] = {
        {0, 0, 1900725526u, 149},
        {5, 0, 2262068647u, 168},
        {123456789, 0, 2365297906u, 247},
        {5, 0xBC524E5Fu, 0x5cb22bceu, (0x5cb22bceu >> 15) & 0xFF},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SeedRandomBits(c.seed, c.offset), c.bits) << c.seed;
        EXPECT_EQ(SeedRandomByte(c.seed, c.offset), c.byte) << c.seed;
        EXPECT_FLOAT_EQ(SeedRandom(c.seed, c.offset), static_cast<float>(c.bits & 0x7FFFFF) * 1.19209303e-7f);
    }
}

TEST(ParticleRandom, XorShiftFirstDrawIsTheSeedRandomAndTheStreamGoesOn)
{
    XorShift128 random(5);
    EXPECT_EQ(random.Get(), SeedRandomBits(5, 0));
    EXPECT_EQ(random.Get(), 3082244601u);
}

TEST(ParticleRandom, LargestMaskedDrawGivesExactlyOne)
{
    // The low 23 bits are what gets scaled, so all ones reach 1.0 and the upper bound is
    // inclusive.
    EXPECT_EQ(RandomToFloat(0xFFFFFFFFu), 1.0f);
    EXPECT_EQ(RandomToFloat(0xFF800000u), 0.0f);
}

TEST(ParticleRandom, GlobalSeedCounterStartsAfter4919AndResets)
{
    ResetGlobalRandomSeed();
    EXPECT_EQ(NextGlobalRandomSeed(), 4920u);
    EXPECT_EQ(NextGlobalRandomSeed(), 4921u);
    ResetGlobalRandomSeed();
    EXPECT_EQ(NextGlobalRandomSeed(), 4920u);
}
