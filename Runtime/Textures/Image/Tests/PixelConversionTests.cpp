/*
 * Checks BlitFrom between pixel formats and the byte sizes that ComputeTextureImageSize gives.
 * Conversions run from a table, one pixel each, through Convert, which wraps plain byte vectors in
 * ImageBuffers; a further test blits rows with padding. Expected values are written as bytes in
 * memory order, not as packed words.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace pixelconversiontests
{
// The vectors' lengths also serve as the row sizes in Convert, so each must be exactly one pixel
// of its format.
struct Conversion
{
    int from;
    std::vector<uint8_t> source;
    int to;
    std::vector<uint8_t> expected;
};

// One pixel through BlitFrom.
std::vector<uint8_t> Convert(const Conversion& c)
{
    std::vector<uint8_t> source = c.source;
    // The 0xCD fill makes a byte that BlitFrom fails to write differ from the expected value.
    std::vector<uint8_t> destination(c.expected.size(), 0xCD);
    ImageBuffer from(1, 1, int(source.size()), c.from, source.data());
    ImageBuffer to(1, 1, int(destination.size()), c.to, destination.data());
    to.BlitFrom(from, kBlitNone);
    return destination;
}

TEST(PixelConversion, ChannelsAlignOnTheirTopBitsAndMissingAlphaIsOpaque)
{
    // Widening fills the low bits with zeros: red 31 of 5 bits becomes 0xF8, not 0xFF. Narrowing
    // drops low bits: 0xFF, 0x80, 0x40 become 31, 32 and 8, the word 0xFC08, stored as 0x08, 0xFC.
    // Alpha8 has no colour, so its colour channels read as 0.
    const Conversion table[] = {
        // RGB565 words are little-endian.
        { kTexFormatRGB565, { 0x00, 0xF8 }, kTexFormatRGBA32, { 0xF8, 0, 0, 0xFF } },
        { kTexFormatRGB565, { 0xE0, 0x07 }, kTexFormatRGBA32, { 0, 0xFC, 0, 0xFF } },
        { kTexFormatRGB565, { 0x1F, 0x00 }, kTexFormatBGRA32, { 0xF8, 0, 0, 0xFF } },
        { kTexFormatRGBA32, { 0xFF, 0x80, 0x40, 0x10 }, kTexFormatRGB565, { 0x08, 0xFC } },
        { kTexFormatRGBA32, { 1, 2, 3, 4 }, kTexFormatBGR24, { 3, 2, 1 } },
        { kTexFormatRGBA32, { 1, 2, 3, 4 }, kTexFormatBGRA32, { 3, 2, 1, 4 } },
        { kTexFormatBGRA32, { 1, 2, 3, 4 }, kTexFormatRGBA32, { 3, 2, 1, 4 } },
        { kTexFormatBGRA32, { 1, 2, 3, 4 }, kTexFormatARGB32, { 4, 3, 2, 1 } },
        { kTexFormatBGR24, { 1, 2, 3 }, kTexFormatARGB32, { 0xFF, 3, 2, 1 } },
        { kTexFormatBGR24, { 1, 2, 3 }, kTexFormatRGB24, { 3, 2, 1 } },
        { kTexFormatAlpha8, { 0x7F }, kTexFormatBGRA32, { 0, 0, 0, 0x7F } },
        { kTexFormatBGRA32, { 1, 2, 3, 0x44 }, kTexFormatAlpha8, { 0x44 } },
        { kTexFormatRGB24, { 0xFF, 0xFF, 0xFF }, kTexFormatRGB565, { 0xFF, 0xFF } },
    };
    for (const Conversion& c : table)
        EXPECT_EQ(Convert(c), c.expected) << "format " << c.from << " to " << c.to;
}

TEST(PixelConversion, RowsHonourTheirOwnRowBytes)
{
    // A 2 x 2 RGBA32 image in rows of 12 bytes into a tightly packed RGB565 image.
    std::vector<uint8_t> source(24, 0xEE);
    const uint8_t pixels[4][4] = { { 255, 0, 0, 255 }, { 0, 255, 0, 255 }, { 0, 0, 255, 255 }, { 255, 255, 255, 255 } };
    // Each copy takes two pixels, 8 bytes, and leaves the last 4 bytes of the row at 0xEE.
    // Stepping by 8 instead of 12 would pull that padding into the second row.
    std::memcpy(&source[0], pixels[0], 8);
    std::memcpy(&source[12], pixels[2], 8);
    std::vector<uint8_t> destination(8, 0);
    ImageBuffer from(2, 2, 12, kTexFormatRGBA32, source.data());
    ImageBuffer to(2, 2, 4, kTexFormatRGB565, destination.data());
    to.BlitFrom(from, kBlitNone);
    const std::vector<uint8_t> expected = { 0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF };
    EXPECT_EQ(destination, expected);
}

TEST(TextureImageSize, FollowsTheBlockAndBitsPerPixelRules)
{
    struct Case
    {
        int width, height, format;
        size_t bytes;
    };
    // Some worked sizes: 5 x 5 in format 10 rounds up to 2 x 2 blocks of 8 bytes, 32. Format 34
    // counts bits instead: 25 pixels of 4 bits are 100 bits, rounded up to 13 bytes. Formats 30
    // and 32 have a minimum of 32 bytes even for one pixel. A zero width gives 0.
    const Case table[] = {
        { 5, 5, 10, 32 },  { 5, 5, 34, 13 },  { 1, 1, 30, 32 },   { 1, 1, 32, 32 },  { 17, 17, 55, 256 },
        { 3, 7, 3, 63 },   { 8, 8, 39, 0 },   { 1024, 1024, 33, 524288 }, { 2, 2, 47, 16 }, { 12, 12, 53, 16 },
        { 4, 4, 7, 32 },   { 3, 1, 8, 9 },    { 2, 2, 14, 16 },   { 16, 8, 31, 32 }, { 0, 4, 4, 0 },
    };
    for (const Case& c : table)
        EXPECT_EQ(ComputeTextureImageSize(c.width, c.height, c.format), c.bytes)
            << c.width << "x" << c.height << " format " << c.format;
}
}
