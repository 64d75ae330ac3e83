/*
 * Packs known field values into 32-bit words with shifts and checks that DecodeTextureCombiner
 * returns the same fields. Bit 15 separates the two layouts: when set, a two-bit index picks the
 * operation and a third argument is present; when clear, the operation is stored directly.
 */
#include "Runtime/GfxDevice/TextureCombiner.h"

#include <gtest/gtest.h>

TEST(TextureCombiner, ThreeArgumentOperationsComeFromTheTable)
{
    // With allow false, index 2 yields 5, the same operation as index 0, instead of 10.
    struct Case { uint32_t index; bool allow; int operation; };
    const Case cases[] = { { 0, true, 5 }, { 1, true, 8 }, { 2, true, 10 }, { 2, false, 5 }, { 3, false, 9 } };
    for (const Case& c : cases)
    {
        // source 2 = 3, bits 10-12 = 0b111 so operand 2 = (7 & 6) | 1 = 7
        const uint32_t packed = 0x8000u | (c.index << 13) | (0x7u << 10) | (0x3u << 8);
        // Index 2 packs to 0xDF00. The -1 start values expose outputs that were never written.
        int operation = -1, scale = -1, sources[3] = {}, operands[3] = {};
        DecodeTextureCombiner(packed, operation, sources, operands, scale, c.allow);
        EXPECT_EQ(operation, c.operation) << c.index << " " << c.allow;
        EXPECT_EQ(sources[2], 3);
        EXPECT_EQ(operands[2], 7);
    }
}

TEST(TextureCombiner, TwoArgumentFieldsAreUnpacked)
{
    // scale 4, operand 0 = 0x2A, source 0 = 2, operation 0x41, operand 1 = 0x15, source 1 = 1
    const uint32_t packed = (4u << 24) | (0x2Au << 18) | (2u << 16) | (0x41u << 8) | (0x15u << 2) | 1u;
    // The word is 0x04AA4155. Starting the arrays at -1 proves that the unused third source and
    // operand are actively set to 0.
    int operation = -1, scale = -1, sources[3] = { -1, -1, -1 }, operands[3] = { -1, -1, -1 };
    DecodeTextureCombiner(packed, operation, sources, operands, scale, true);
    EXPECT_EQ(operation, 0x41);
    EXPECT_EQ(scale, 4);
    EXPECT_EQ(sources[0], 2);
    EXPECT_EQ(operands[0], 0x2A);
    EXPECT_EQ(sources[1], 1);
    EXPECT_EQ(operands[1], 0x15);
    EXPECT_EQ(sources[2], 0);
    EXPECT_EQ(operands[2], 0);
}
