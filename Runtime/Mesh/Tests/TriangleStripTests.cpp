/*
 * Pins the strip and list conversions on small hand-written index arrays, comparing exact index
 * order so that winding is checked along with coverage. ToList16 sizes its output with the
 * counting function before converting, so the 16-bit cases exercise both together. The
 * single-strip test checks counts and emptiness instead of exact indices, leaving the strip's
 * order open.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/Mesh/TriangleStrips.h"

namespace trianglestriptests
{
std::vector<uint16_t> ToList16(const std::vector<uint16_t>& strip)
{
    std::vector<uint16_t> list(size_t(CountStripTriangles(strip.data(), int(strip.size()))) * 3);
    StripToTriangles16(strip.data(), int(strip.size()), list.data());
    return list;
}

TEST(TriangleStrips, StripsBecomeListsWithAlternatingWindingAndNoDegenerates)
{
    struct Case
    {
        std::vector<uint16_t> strip;
        std::vector<uint16_t> list;
    };
    // In { 0, 1, 2, 2, 3, 4 } the triples at positions 1 and 2 repeat index 2 and vanish but still
    // count as positions, so (2, 3, 4) at odd position 3 becomes 3, 2, 4.
    const Case cases[] = {
        { { 0, 1, 2, 3 }, { 0, 1, 2, 2, 1, 3 } },
        { { 0, 1, 2, 2, 3, 4 }, { 0, 1, 2, 3, 2, 4 } },
        { { 0, 1 }, {} },
        { {}, {} },
        { { 5, 5, 5 }, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToList16(c.strip), c.list);
}

TEST(TriangleStrips, DestripifyAppendsWidenedTrianglesAfterExistingOnes)
{
    const std::vector<uint16_t> strip = { 0, 1, 2, 2, 3, 60000 };
    std::vector<uint32_t> list = { 7 };
    Destripify(strip.data(), int(strip.size()), list);
    EXPECT_EQ(list, (std::vector<uint32_t> { 7, 0, 1, 2, 3, 2, 60000 }));
    Destripify(strip.data(), 2, list);
    EXPECT_EQ(list.size(), 7u);
}

TEST(TriangleStrips, BuildSingleStripCoversAConnectedListAndRefusesTwoPieces)
{
    // Two triangles sharing an edge form one strip.
    const std::vector<uint32_t> quad = { 0, 1, 2, 2, 1, 3 };
    std::vector<uint32_t> strip = { 99 };
    ASSERT_TRUE(BuildSingleStrip(quad.data(), int(quad.size()), strip));
    std::vector<uint16_t> strip16(strip.begin(), strip.end());
    EXPECT_EQ(CountStripTriangles(strip16.data(), int(strip16.size())), 2);
    // The standard makes shrink_to_fit a request only, so this also depends on the library
    // honouring it.
    EXPECT_EQ(strip.capacity(), strip.size());

    // Two triangles with no shared vertex need two strips.
    const std::vector<uint32_t> apart = { 0, 1, 2, 3, 4, 5 };
    // The stale 99 proves that a refusal clears earlier contents.
    strip = { 99 };
    EXPECT_FALSE(BuildSingleStrip(apart.data(), int(apart.size()), strip));
    EXPECT_TRUE(strip.empty());
    strip = { 99 };
    EXPECT_FALSE(BuildSingleStrip(apart.data(), 0, strip));
    EXPECT_TRUE(strip.empty());
}
}
