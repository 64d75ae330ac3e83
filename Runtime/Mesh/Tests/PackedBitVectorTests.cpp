// Bit packing of floats and integers, with the worked values of the
// quantisation and the refusal of vectors that cannot hold their items.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Mesh/PackedBitVector.h"

TEST(PackedFloatVectorTest, QuantisesOverTheRangeByTruncation)
{
    const float values[3] = {0, 1, 10};
    PackedFloatVector vector;
    // One component per item, items 4 bytes apart, three items, 10 bits each, with the bit size
    // taken as given.
    vector.PackFloats(values, 1, 4, 3, 10, false);
    EXPECT_EQ(vector.m_BitSize, 10);
    EXPECT_EQ(vector.m_Data.size(), 4u) << "30 bits";
    // q = 0, 102, 1023 packed least significant bit first.
    const uint32_t bits = uint32_t(vector.m_Data[0]) | uint32_t(vector.m_Data[1]) << 8 |
                          uint32_t(vector.m_Data[2]) << 16 | uint32_t(vector.m_Data[3]) << 24;
    // Over the range 0 to 10, the value 1 becomes 0.1 * 1023 = 102.3, truncated to 102. It unpacks
    // as 102 / 1023 * 10, about 0.99707, while both ends come back exactly.
    EXPECT_EQ(bits & 0x3FF, 0u);
    EXPECT_EQ((bits >> 10) & 0x3FF, 102u);
    EXPECT_EQ((bits >> 20) & 0x3FF, 1023u);
    float out[3];
    vector.UnpackFloats(out, 1, 4, 0, -1);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_NEAR(out[1], 0.99707f, 0.00001f);
    EXPECT_EQ(out[2], 10.0f);

    // A constant channel is exact; NaN is stored as the start value.
    const float constant[3] = {2.5f, 2.5f, std::numeric_limits<float>::quiet_NaN()};
    vector.PackFloats(constant, 1, 4, 3, 16, false);
    vector.UnpackFloats(out, 1, 4, 0, -1);
    for (float value : out)
        EXPECT_EQ(value, 2.5f);
}

TEST(PackedFloatVectorTest, AdjustedBitSizesFollowTheRange)
{
    struct Case
    {
        float low, high;
        int bits;
    };
    // With adjustment on, 10 bits apply to a range of 1, and each doubling of the range adds one
    // bit: 4 gives 12 and 0.5 gives 9.
    for (const Case& c : {Case{0, 1, 10}, Case{0, 4, 12}, Case{0, 0.5f, 9}})
    {
        const float values[2] = {c.low, c.high};
        PackedFloatVector vector;
        vector.PackFloats(values, 2, 8, 1, 10, true);
        EXPECT_EQ(vector.m_BitSize, c.bits) << c.high;
    }
    // A tiny range still gets one bit.
    const float tiny[2] = {0, 1.0f / 4096};
    PackedFloatVector vector;
    // The range is 2 to the power -12, so the rule would give 8 - 12 = -4 bits; the result is held
    // at 1.
    vector.PackFloats(tiny, 2, 8, 1, 8, true);
    EXPECT_EQ(vector.m_BitSize, 1);
}

TEST(PackedIntVectorTest, BitLengthOfTheLargestValue)
{
    PackedIntVector vector;
    const uint32_t zeros[4] = {0, 0, 0, 0};
    vector.PackInts(zeros, 4);
    EXPECT_EQ(vector.m_BitSize, 0);
    EXPECT_TRUE(vector.m_Data.empty());
    // Seeded with nines to show that unpacking at zero bits still writes every item.
    uint32_t out[4] = {9, 9, 9, 9};
    vector.UnpackInts(out);
    for (uint32_t value : out)
        EXPECT_EQ(value, 0u);

    // The top bit is set, so the full 32 bits are needed, the widest size allowed.
    const uint32_t colours[2] = {0x80000000u, 0x12345678u};
    vector.PackInts(colours, 2);
    EXPECT_EQ(vector.m_BitSize, 32);
    vector.UnpackInts(out);
    EXPECT_EQ(out[0], 0x80000000u);
    EXPECT_EQ(out[1], 0x12345678u);
}

TEST(PackedBitVectorTest, VectorsThatCannotHoldTheirItemsAreInconsistent)
{
    PackedIntVector ints;
    ints.m_NumItems = 9;
    ints.m_BitSize = 8;
    // Nine items of 8 bits need 9 bytes, so 8 is one short and 9 just enough.
    ints.m_Data.resize(8);
    EXPECT_FALSE(ints.IsConsistent()) << "short data";
    ints.m_Data.resize(9);
    EXPECT_TRUE(ints.IsConsistent());
    ints.m_BitSize = 33;
    EXPECT_FALSE(ints.IsConsistent()) << "bit size above 32";

    PackedFloatVector floats;
    floats.m_NumItems = 3;
    floats.m_BitSize = 40;
    // 3 * 40 = 120 bits fit exactly in 15 bytes, so the bit size alone makes this vector
    // inconsistent.
    floats.m_Data.resize(15);
    EXPECT_FALSE(floats.IsConsistent());
}

TEST(PackColorChannelsTest, ClampsRoundsAndZeroesNaN)
{
    const float colour[4] = {1.5f, -0.2f, 0.5f, std::nanf("")};
    uint8_t out[4];
    PackColorChannels(out, colour);
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[1], 0);
    // 0.5 * 255 = 127.5 rounds up to 128, where truncation would give 127.
    EXPECT_EQ(out[2], 128);
    EXPECT_EQ(out[3], 0);
}
