/*
 * Exercises the per-pixel image operations on raw memory: building mip chains, reading single and
 * filtered pixels, and reading or writing rectangles of float colours. Failed reads of one pixel
 * return opaque white, while failed rectangle calls return false; both report through the log. A
 * LogMessageCapture therefore has to exist before the call whose message is checked.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace imageoperationstests
{
const char* const kUnsupportedRead = "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT";

// Distinct bytes make each position recognisable; the values would repeat after 256 bytes, more
// than the tests here ask for.
std::vector<uint8_t> Counting(size_t bytes)
{
    std::vector<uint8_t> pixels(bytes);
    for (size_t i = 0; i < bytes; ++i)
        pixels[i] = uint8_t(i);
    return pixels;
}

TEST(ImageOperations, CreateMipMapAveragesSquaresAndSlices)
{
    // Levels lie back to back in one buffer, so they start at bytes 0, 8 and 10.
    std::vector<uint8_t> flat = { 10, 21, 30, 40, 100, 101, 102, 103 };
    flat.resize(4 * 2 + 2 + 1, 0xCD);  // levels 4 x 2, 2 x 1 and 1 x 1
    // The first square goes 31 >> 1 = 15, 201 >> 1 = 100, then 115 >> 1 = 57. Averaging the four
    // values at once would give 58, so the order of the steps is part of the result.
    CreateMipMap(flat.data(), 4, 2, 1, kTexFormatAlpha8);
    // Each 2 x 2 square: rows averaged, then the two results, truncating each time.
    EXPECT_EQ(flat[8], (((10 + 21) >> 1) + ((100 + 101) >> 1)) >> 1);
    EXPECT_EQ(flat[9], (((30 + 40) >> 1) + ((102 + 103) >> 1)) >> 1);
    EXPECT_EQ(flat[10], (flat[8] + flat[9]) >> 1);

    // 4 x 4 x 4 volume, one byte per voxel: 2 x 2 x 2 then 1 x 1 x 1.
    std::vector<uint8_t> volume = Counting(64 + 8 + 1);
    CreateMipMap(volume.data(), 4, 4, 4, kTexFormatAlpha8);
    // Reduces one square of one slice in the order used for flat images. A slice is 16 bytes and a
    // row 4, so y * 8 skips two rows.
    auto reduce = [&](int slice, int x, int y) {
        const uint8_t* s = volume.data() + slice * 16;
        const int top = (s[y * 8 + x * 2] + s[y * 8 + x * 2 + 1]) >> 1;
        const int bottom = (s[y * 8 + 4 + x * 2] + s[y * 8 + 4 + x * 2 + 1]) >> 1;
        return (top + bottom) >> 1;
    };
    for (int j = 0; j < 2; ++j)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(volume[64 + j * 4 + y * 2 + x], (reduce(2 * j, x, y) + reduce(2 * j + 1, x, y)) >> 1);
    const uint8_t* level1 = volume.data() + 64;
    const int a = (((level1[0] + level1[1]) >> 1) + ((level1[2] + level1[3]) >> 1)) >> 1;
    const int b = (((level1[4] + level1[5]) >> 1) + ((level1[6] + level1[7]) >> 1)) >> 1;
    EXPECT_EQ(volume[72], (a + b) >> 1);
}

TEST(ImageOperations, PixelReadsWrapAndFollowTheChannelTable)
{
    std::vector<uint8_t> rgba = Counting(4 * 4 * 4);
    // Multiplying by 0x01010101 copies the pixel's first byte into four places and the constant
    // adds 0 to 3, rebuilding its consecutive bytes. Pixel (3, 1) starts at byte 28 and gives 28,
    // 29, 30, 31; no value is high enough to carry.
    auto pixel = [&](int x, int y) { return ColorRGBA32::FromUInt32(uint32_t(rgba[(y * 4 + x) * 4]) * 0x01010101u + 0x03020100u); };
    // Without clamping, -1 wraps to 3 and 5 wraps to 1. With clamping they stop at the edges, 0
    // and 3.
    EXPECT_EQ(GetImagePixel(rgba.data(), 4, 4, kTexFormatRGBA32, false, -1, 5), pixel(3, 1));
    EXPECT_EQ(GetImagePixel(rgba.data(), 4, 4, kTexFormatRGBA32, true, -1, 5), pixel(0, 3));

    struct Case
    {
        int format;
        std::vector<uint8_t> bytes;
        ColorRGBA32 colour;
    };
    // A full nibble does not read evenly in the 4-bit formats: one in the upper half of a byte
    // gives 240, one in the lower half gives 255. Alpha8 reads as white with the stored alpha,
    // unlike the black that a blit produces.
    const Case cases[] = {
        { kTexFormatARGB4444, { 0xFF, 0xFF }, ColorRGBA32(255, 240, 255, 240) },
        { kTexFormatRGBA4444, { 0xFF, 0xFF }, ColorRGBA32(240, 255, 240, 255) },
        { kTexFormatRGB565, { 0x00, 0xF8 }, ColorRGBA32(255, 0, 0, 255) },
        { kTexFormatAlpha8, { 7 }, ColorRGBA32(255, 255, 255, 7) },
        { kTexFormatARGB32, { 1, 2, 3, 4 }, ColorRGBA32(2, 3, 4, 1) },
        { kTexFormatBGRA32, { 1, 2, 3, 4 }, ColorRGBA32(3, 2, 1, 4) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetImagePixel(c.bytes.data(), 1, 1, c.format, true, 0, 0), c.colour) << c.format;

    LogMessageCapture log;
    std::vector<uint8_t> floats(16, 0);
    EXPECT_EQ(GetImagePixel(floats.data(), 1, 1, kTexFormatARGBFloat, true, 0, 0), ColorRGBA32(255, 255, 255, 255));
    EXPECT_TRUE(log.Contains(kUnsupportedRead));
}

// DXT reads go through the block decoder, which has no DXT: opaque white or a refusal, never stale scratch.
TEST(ImageOperations, DXTReadsGiveWhiteOrRefuse)
{
    LogMessageCapture log;
    // An 8 x 8 DXT1 image is four 8-byte blocks. Zeroed blocks stand for black, so white cannot
    // have come from decoding them.
    std::vector<uint8_t> blocks(4 * 8, 0x00);
    EXPECT_EQ(GetImagePixel(blocks.data(), 8, 8, kTexFormatDXT1, true, 5, 6), ColorRGBA32(255, 255, 255, 255));
    ColorRGBA out[4];
    EXPECT_FALSE(GetImagePixelBlock(blocks.data(), 8, 8, kTexFormatDXT1, 1, 1, 2, 2, out));
    EXPECT_TRUE(log.Contains(kUnsupportedRead));
    EXPECT_EQ(GetImagePixelBilinear(blocks.data(), 8, 8, kTexFormatDXT1, true, 0.3f, 0.3f), ColorRGBA(1, 1, 1, 1));
}

TEST(ImageOperations, BilinearSamples)
{
    const std::vector<uint8_t> rgba = { 0, 0, 0, 0, 40, 80, 120, 160, 80, 160, 240, 255, 120, 240, 0, 255 };
    // Coordinates are multiplied by the size without a half-pixel shift. 0.25 x 2 = 0.5 lies
    // midway between the texels and weighs all four equally, while 0.5 x 2 = 1 lands exactly on
    // texel (1, 1).
    const ColorRGBA quarter = GetImagePixelBilinear(rgba.data(), 2, 2, kTexFormatRGBA32, true, 0.25f, 0.25f);
    EXPECT_FLOAT_EQ(quarter.r, (0 + 40 + 80 + 120) / 4.0f / 255.0f);
    EXPECT_FLOAT_EQ(quarter.a, (0 + 160 + 255 + 255) / 4.0f / 255.0f);
    EXPECT_EQ(GetImagePixelBilinear(rgba.data(), 2, 2, kTexFormatRGBA32, true, 0.5f, 0.5f),
              ColorRGBA(120 / 255.0f, 240 / 255.0f, 0, 1));
    LogMessageCapture log;
    // RGB565 can be read one pixel at a time but not filtered.
    EXPECT_EQ(GetImagePixelBilinear(rgba.data(), 2, 2, kTexFormatRGB565, true, 0.5f, 0.5f), ColorRGBA(1, 1, 1, 1));
    EXPECT_TRUE(log.Contains(kUnsupportedRead));
}

TEST(ImageOperations, BlockReadAndWriteRefuseBadRectanglesWithTheLastMessage)
{
    std::vector<uint8_t> pixels(4 * 4 * 4, 0x5A);
    const std::vector<uint8_t> before = pixels;
    std::vector<ColorRGBA> colours(16, ColorRGBA(1, 0, 0, 1));
    LogMessageCapture log;
    // The rectangle breaks both the left and the right edge; the last message reports the right
    // one. A find result of 0 means the message starts with the text.
    EXPECT_FALSE(GetImagePixelBlock(pixels.data(), 4, 4, kTexFormatRGBA32, -1, 0, 6, 1, colours.data()));
    EXPECT_EQ(log.Messages().back().find("Texture rectangle is out of bounds (-1 + 6 > 4)"), 0u);
    EXPECT_FALSE(GetImagePixelBlock(pixels.data(), 4, 4, kTexFormatRGBA32, 0, -2, 1, 1, colours.data()));
    EXPECT_EQ(log.Messages().back().find("Texture rectangle is out of bounds (-2 < 0)"), 0u);
    EXPECT_FALSE(GetImagePixelBlock(pixels.data(), 4, 4, kTexFormatRGBA32, 0, 0, 0, 1, colours.data()));
    EXPECT_EQ(log.Messages().back().find("Width and height must be positive"), 0u);

    // Widths near the largest int must not wrap past the edge test.
    EXPECT_FALSE(SetImagePixelBlock(pixels.data(), 4, 4, kTexFormatRGBA32, 2, 0, INT_MAX, 1, INT_MAX, colours.data()));
    EXPECT_EQ(log.Messages().back().find("Texture rectangle is out of bounds"), 0u);
    EXPECT_FALSE(GetImagePixelBlock(pixels.data(), 4, 4, kTexFormatRGBA32, 2, 0, INT_MAX, 1, colours.data()));
    // 65536 x 65536 is 2^32, which becomes 0 in 32 bits and would then pass as fitting an array of
    // 16. The size complaint must still come out last.
    EXPECT_FALSE(SetImagePixelBlock(pixels.data(), 4, 4, kTexFormatRGBA32, 0, 0, 65536, 65536, 16, colours.data()));
    EXPECT_EQ(log.Messages().back().find("Array size must be at least width*height"), 0u);
    EXPECT_FALSE(SetImagePixelBlock(pixels.data(), 4, 4, kTexFormatRGBA32, 0, 0, 2, 2, 3, colours.data()));
    // BGRA32 is refused for writing although single reads accept it.
    EXPECT_FALSE(SetImagePixelBlock(pixels.data(), 4, 4, kTexFormatBGRA32, 0, 0, 1, 1, 1, colours.data()));
    EXPECT_EQ(log.Messages().back().find("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"), 0u);
    EXPECT_FALSE(SetImagePixelBlock(pixels.data(), 4, 4, kTexFormatDXT5, 0, 0, 1, 1, 1, colours.data()));
    // Checked after the whole series, so no refused write may have changed even one byte.
    EXPECT_EQ(pixels, before);
}

TEST(ImageOperations, BlockWritesClampAndRound)
{
    std::vector<uint8_t> rgba(2 * 2 * 4, 0);
    // Components are clamped to 0 to 1 before scaling, and 0.5 x 255 = 127.5 rounds up to 128.
    const ColorRGBA colour(1.2f, -0.5f, 0.5f, 1.0f);
    ASSERT_TRUE(SetImagePixelBlock(rgba.data(), 2, 2, kTexFormatRGBA32, 1, 1, 1, 1, 1, &colour));
    EXPECT_EQ(std::vector<uint8_t>(rgba.begin() + 12, rgba.end()), std::vector<uint8_t>({ 255, 0, 128, 255 }));
    EXPECT_EQ(std::vector<uint8_t>(rgba.begin(), rgba.begin() + 12), std::vector<uint8_t>(12, 0));

    std::vector<uint8_t> word(2, 0);
    // Rounding happens at each channel's own width: red is 31, green 0, and blue 0.5 x 31 = 15.5
    // becomes 16.
    ASSERT_TRUE(SetImagePixelBlock(word.data(), 1, 1, kTexFormatRGB565, 0, 0, 1, 1, 1, &colour));
    EXPECT_EQ(uint32_t(word[0]) | (uint32_t(word[1]) << 8), (31u << 11) | (0u << 5) | 16u);

    ColorRGBA back[4];
    ASSERT_TRUE(GetImagePixelBlock(rgba.data(), 2, 2, kTexFormatRGBA32, 0, 0, 2, 2, back));
    // Blocks are stored row by row, so index 3 is pixel (1, 1). Its blue returns as 128 / 255, not
    // the 0.5 that was written.
    EXPECT_EQ(back[3], ColorRGBA(1, 0, 128 / 255.0f, 1));
}
}
