/*
 * Checks the PVRTC helpers against hand-computed values: block numbering, colour unpacking and
 * interpolation. Numbering is tested on small grids and then by collecting every block number of
 * several sizes. The colour tests cover both the opaque and the translucent layout and both block
 * widths, with inputs whose rounding can be followed by hand.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "Runtime/Utilities/PVRTCBlocks.h"

namespace
{
// Adding works like a bitwise or here, because the row and column shares have no bit in common.
uint32_t BlockNumber(uint32_t blocksY, uint32_t blocksX, uint32_t row, uint32_t column)
{
    return PVRTCTwiddleRow(blocksY, blocksX, row) + PVRTCTwiddleColumn(blocksY, blocksX, column);
}

// The first four bytes are arbitrary filler for the modulation word; they would disturb the
// results if unpacking read them.
void UnpackWord(uint32_t colorWord, int32_t out[8])
{
    const uint8_t block[8] = {0xAA, 0xBB, 0xCC, 0xDD, uint8_t(colorWord), uint8_t(colorWord >> 8),
                              uint8_t(colorWord >> 16), uint8_t(colorWord >> 24)};
    PVRTCUnpackBlockColors(block, out);
}
}  // namespace

TEST(PVRTCBlocksTest, BlocksOfASquareTextureInterleaveRowAndColumnBits)
{
    const uint32_t row0[] = {0, 2, 8, 10};
    const uint32_t row1[] = {1, 3, 9, 11};
    for (uint32_t column = 0; column < 4; ++column)
    {
        EXPECT_EQ(BlockNumber(4, 4, 0, column), row0[column]);
        EXPECT_EQ(BlockNumber(4, 4, 1, column), row1[column]);
    }
    // Row 3 gives bits 0 and 2, which is 5, and column 2 gives bit 3, which is 8.
    EXPECT_EQ(BlockNumber(4, 4, 3, 2), 13u);
}

TEST(PVRTCBlocksTest, TheLongerSideKeepsItsHighBitsAsAPlainNumber)
{
    EXPECT_EQ(PVRTCTwiddleRow(2, 8, 1), 1u);
    // The shorter side of 2 interleaves one bit: column 5 gives 2 for its low bit, and the
    // remaining 2 moves up to 8.
    EXPECT_EQ(PVRTCTwiddleColumn(2, 8, 5), 10u);
    EXPECT_EQ(PVRTCTwiddleRow(8, 2, 5), 9u);
    EXPECT_EQ(PVRTCTwiddleColumn(8, 2, 1), 2u);

    // Every block of a non-square texture gets its own number, and the numbers fill the range.
    for (const auto& size : {std::pair<uint32_t, uint32_t>{2, 8}, {8, 4}, {16, 16}, {4, 32}})
    {
        std::set<uint32_t> numbers;
        for (uint32_t row = 0; row < size.first; ++row)
            for (uint32_t column = 0; column < size.second; ++column)
                numbers.insert(BlockNumber(size.first, size.second, row, column));
        // As many distinct numbers as blocks, with the largest one below that count, means that
        // every number from 0 up is used exactly once.
        EXPECT_EQ(numbers.size(), size.first * size.second);
        EXPECT_EQ(*numbers.rbegin(), size.first * size.second - 1);
    }
    // Extreme sizes and coordinates stay defined.
    EXPECT_EQ(PVRTCTwiddleRow(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu) & PVRTCTwiddleColumn(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu), 0u);
}

TEST(PVRTCBlocksTest, ColorsUnpackFromBothLayouts)
{
    struct Case
    {
        uint32_t word;
        int32_t expected[8];
    };
    // In the last case, A's red 9 becomes 18 | 1 = 19, its three-bit blue 5 becomes 20 | 2 = 22
    // and its alpha 2 becomes 4. B's blue has four bits, so 6 becomes 12.
    const Case cases[] = {
        {0xFFFFFFFFu, {31, 31, 31, 15, 31, 31, 31, 15}},
        {0x7FFF7FFFu, {31, 31, 31, 14, 31, 31, 31, 14}},
        // Opaque A: red 14-10, green 9-5, blue 4-1 (bit 0 the mode flag); opaque B with blue 4-0.
        {(0x8000u | (3u << 10) | (17u << 5) | (5u << 1) | 1u) | ((0x8000u | (9u << 10) | (1u << 5) | 6u) << 16),
         {3, 17, 10, 15, 9, 1, 6, 15}},
        // Translucent: alpha 14-12, red 11-8, green 7-4, blue 3-1 (A) or 3-0 (B).
        {((2u << 12) | (0x9u << 8) | (0x3u << 4) | (0x5u << 1)) | (((7u << 12) | (0x1u << 8) | (0xCu << 4) | 0x6u) << 16),
         {19, 6, 22, 4, 2, 25, 12, 14}},
    };
    for (const Case& c : cases)
    {
        int32_t out[8];
        UnpackWord(c.word, out);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(out[i], c.expected[i]) << std::hex << c.word << " channel " << i;
    }
}

TEST(PVRTCBlocksTest, InterpolationWidensAtTheCentreAndBlendsBetweenBlocks)
{
    const int32_t zero[4] = {0, 0, 0, 0};
    int32_t out[4];

    const int32_t p[4] = {16, 31, 0, 8};
    PVRTCInterpolateColors2bpp(p, zero, zero, zero, 0, 0, out);
    // At the centre, red 16 is scaled by 32 to 512, shifted to 128, and gains 128 >> 5 = 4. Alpha
    // 8 gives 128 + 8 in the same way.
    EXPECT_EQ(out[0], 132);
    EXPECT_EQ(out[1], 255);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 136);
    const int32_t full[4] = {31, 31, 31, 15};
    PVRTCInterpolateColors4bpp(full, zero, zero, zero, 0, 0, out);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(out[n], 255);

    // Halfway between a black and a white block, in both block sizes.
    PVRTCInterpolateColors2bpp(zero, full, zero, full, 4, 0, out);
    // Colour: 4 * 31 * 4 = 496, shifted to 124, plus 3. Alpha: 4 * 15 * 4 = 240, shifted to 120,
    // plus 7. Both reach 127.
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(out[n], 127);
    // The midpoint is x = 2 here, since these blocks are only four pixels wide.
    PVRTCInterpolateColors4bpp(zero, full, zero, full, 2, 0, out);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(out[n], 127);

    // Vertically: a quarter of the way from black (upper) to white (lower) blocks.
    PVRTCInterpolateColors4bpp(zero, zero, full, zero, 0, 1, out);
    // The lower row weighs 4 * 31 = 124, taken once for y = 1; shifted to 62, plus 1, it gives 63.
    EXPECT_EQ(out[0], 63);
    EXPECT_EQ(out[3], 63);
}
