#include <gtest/gtest.h>

#include <climits>

#include "Runtime/IMGUI/GlyphClip.h"

TEST(GlyphClipTest, KeepsOnlyThePartInsideTheTexture)
{
    const struct
    {
        int32_t x, y, width, rows;
        bool inside;
        GlyphClip expected;
    } cases[] = {
        {2, 3, 4, 5, true, {2, 3, 4, 5, 0, 0}},           // wholly inside
        {-2, -1, 4, 5, true, {0, 0, 2, 4, 2, 1}},         // over the top-left corner
        {14, 13, 4, 5, true, {14, 13, 2, 3, 0, 0}},       // over the bottom-right corner of 16 x 16
        {16, 0, 4, 5, false, {}},                         // just right of the texture
        {0, -5, 4, 5, false, {}},                         // just above it
        {0, 0, 0, 5, false, {}},                          // empty
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, false, {}},  // no wrap past the int limits
        {INT_MIN, 0, INT_MAX, 1, false, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.width << " x " << c.rows);
        GlyphClip clip;
        ASSERT_EQ(c.inside, ClipGlyphToTexture(c.x, c.y, c.width, c.rows, 16, 16, clip));
        if (!c.inside)
            continue;
        EXPECT_EQ(c.expected.x, clip.x);
        EXPECT_EQ(c.expected.y, clip.y);
        EXPECT_EQ(c.expected.width, clip.width);
        EXPECT_EQ(c.expected.rows, clip.rows);
        EXPECT_EQ(c.expected.sourceX, clip.sourceX);
        EXPECT_EQ(c.expected.sourceY, clip.sourceY);
    }
}

TEST(GlyphClipTest, CopiesTheClippedRowsOfTheBitmap)
{
    // A 4 x 3 bitmap numbered row by row, cut to its right 2 columns and bottom 2 rows.
    const uint8_t pixels[] = {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23};
    GlyphClip clip;
    ASSERT_TRUE(ClipGlyphToTexture(-2, -1, 4, 3, 8, 8, clip));
    EXPECT_EQ((std::vector<uint8_t>{12, 13, 22, 23}), CopyClippedGlyph(pixels, 4, clip));
}
