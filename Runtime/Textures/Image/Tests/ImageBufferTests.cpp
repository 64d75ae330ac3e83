/*
 * Covers the storage side of images: the size and format queries, views that point into someone
 * else's pixels, buffers that own and reshape their memory, edge padding, and copies of compressed
 * blocks. Expected sizes and offsets are worked out by hand from pixel or block sizes. Several
 * inputs sit at the limits of int or have a zero size, because the clipping must hold there as
 * well.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Textures/Image/CompressedBlocks.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace imagebuffertests
{
TEST(TextureFormatQueries, SizesMipCountsAndPerFormatRules)
{
    // The largest dimension sets the count, halving with truncation down to 1. 256 takes nine
    // levels, 255 takes eight (255, 127, 63, 31, 15, 7, 3, 1), and a depth of 16 outweighs a 4 x 4
    // face with five.
    EXPECT_EQ(CalculateMipMapCount3D(256, 1, 1), 9);
    EXPECT_EQ(CalculateMipMapCount3D(255, 2, 1), 8);
    EXPECT_EQ(CalculateMipMapCount3D(1, 1, 1), 1);
    EXPECT_EQ(CalculateMipMapCount3D(4, 4, 16), 5);
    EXPECT_EQ(ComputeMipmapSize(0, 16, 4, 5), 0u);
    // Four bytes per pixel over levels 4 x 2, 2 x 1 and 1 x 1 is 32 + 8 + 4 = 44. No levels or no
    // width gives 0.
    EXPECT_EQ(ComputeMipmapSize(4, 2, 4, 3), 44u);
    EXPECT_EQ(ComputeMipmapSize(4, 2, 4, 0), 0u);
    // The 2 x 2 and 1 x 1 levels still occupy a whole 8-byte block each.
    EXPECT_EQ(ComputeFullMipmapSize(4, 4, kTexFormatDXT1), 8u + 8u + 8u);
    // RGB24 is counted at four bytes per pixel for upload, 16 instead of 12, whereas RGB565 stays
    // at two.
    EXPECT_EQ(ComputeTextureUploadSize(2, 2, kTexFormatRGB24), 16u);
    EXPECT_EQ(ComputeTextureUploadSize(2, 2, kTexFormatRGB565), 8u);

    // Unassigned values lie between valid ones, so a plain range test would not be enough.
    EXPECT_FALSE(IsValidTextureFormat(15));
    EXPECT_FALSE(IsValidTextureFormat(37));
    EXPECT_FALSE(IsValidTextureFormat(60));
    EXPECT_TRUE(IsValidTextureFormat(39));
    EXPECT_EQ(GetBytesFromTextureFormat(6), 16);
    EXPECT_EQ(GetBytesFromTextureFormat(10), 0);
    EXPECT_EQ(GetTextureSizeAlignment(kTexFormatETC2_RGBA8), 4);
    EXPECT_EQ(GetTextureSizeAlignment(kTexFormatPVRTC_RGB4), 1);
    EXPECT_EQ(GetMinimumTextureMipSizeForFormat(kTexFormatPVRTC_RGBA2), 16);
    EXPECT_EQ(GetMinimumTextureMipSizeForFormat(kTexFormatPVRTC_RGB4), 8);
    EXPECT_EQ(GetMinimumTextureMipSizeForFormat(kTexFormatDXT5), 4);
    EXPECT_EQ(GetMinimumTextureMipSizeForFormat(kTexFormatASTC_RGB_4x4), 1);
    EXPECT_TRUE(IsDepthRTFormat(3));
    EXPECT_FALSE(IsDepthRTFormat(2));
    EXPECT_TRUE(IsFilterRestrictedRTFormat(15));
    EXPECT_FALSE(IsFilterRestrictedRTFormat(0));
}

TEST(ImageBuffer, HoldsPixelsOnlyInImageFormatsWithAPositiveSize)
{
    uint8_t pixels[64] = {};
    struct Case
    {
        int width, height, format;
        uint8_t* pixels;
        bool holds;
    };
    // A compressed or unassigned format, a zero or negative size, or a null pointer each suffices
    // to leave the image without pixels.
    const Case cases[] = {
        { 2, 2, kTexFormatDXT1, pixels, false },  { 2, 2, 0, pixels, false },   { 2, 2, 15, pixels, false },
        { 0, 2, kTexFormatRGBA32, pixels, false }, { 2, 2, kTexFormatRGBA32, nullptr, false },
        { 2, 2, kTexFormatRGBAHalf, pixels, true }, { 2, -1, kTexFormatRGBA32, pixels, false },
    };
    for (const Case& c : cases)
    {
        const ImageBuffer image(c.width, c.height, 16, c.format, c.pixels);
        EXPECT_EQ(image.HasPixels(), c.holds) << c.format << " " << c.width;
        // Size and format are reported as given even when no pixels are held, so callers must test
        // HasPixels and not the width.
        EXPECT_EQ(image.GetWidth(), c.width);
        EXPECT_EQ(image.GetFormat(), c.format);
    }
}

TEST(ImageBuffer, SubImagesClipToTheBuffer)
{
    std::vector<uint8_t> pixels(4 * 4 * 4);
    const ImageBuffer image(4, 4, 16, kTexFormatRGBA32, pixels.data());
    // The span from -3 to 7 is cut to 0 to 4, and rows 2 to 12 are cut to 2 to 4. The view shares
    // memory with its parent and starts two 16-byte rows in.
    const ImageBuffer view = image.GetSubImage(-3, 2, 10, 10);
    EXPECT_EQ(view.GetWidth(), 4);
    EXPECT_EQ(view.GetHeight(), 2);
    EXPECT_EQ(view.GetImageData(), pixels.data() + 2 * 16);
    EXPECT_FALSE(image.GetSubImage(5, 0, 1, 1).HasPixels());
    // Start plus size would overflow here, so clipping has to compare without that sum. The corner
    // view below has the same hazard, yet still has one pixel to return.
    EXPECT_FALSE(image.GetSubImage(2147483647, 2147483647, 2147483647, 2147483647).HasPixels());
    const ImageBuffer corner = image.GetSubImage(3, 3, 2147483647, 2147483647);
    EXPECT_EQ(corner.GetWidth(), 1);
    EXPECT_EQ(corner.GetHeight(), 1);
    EXPECT_FALSE(ImageBuffer().GetSubImage(0, 0, 1, 1).HasPixels());
}

TEST(OwnedImageBuffer, ReformatKeepsOrReplacesItsMemory)
{
    OwnedImageBuffer image(8, 8, kTexFormatRGBA32);
    uint8_t* first = image.GetImageData();
    // The smaller image fits the existing allocation, so the pointer stays the same while the row
    // size is recomputed as 4 x 4 bytes.
    image.Reformat(4, 4, kTexFormatRGBA32, false);
    EXPECT_EQ(image.GetImageData(), first);
    EXPECT_EQ(image.GetRowBytes(), 16);
    // Just a non-null pointer is required here, so callers must fetch the data pointer again after
    // such a call.
    image.Reformat(4, 4, kTexFormatRGB24, true);
    EXPECT_NE(image.GetImageData(), nullptr);
    EXPECT_EQ(image.GetRowBytes(), 12);
    image.Reformat(0, 4, kTexFormatRGB24, false);
    EXPECT_FALSE(image.HasPixels());

    // ReformatFrom itself converts and scales its own pixels.
    image.Reformat(2, 1, kTexFormatRGBA32, true);
    const uint8_t pixels[8] = { 10, 20, 30, 40, 50, 60, 70, 80 };
    std::memcpy(image.GetImageData(), pixels, 8);
    // Size is unchanged, so this isolates the format change: bytes 0 and 2 of each pixel trade
    // places.
    image.ReformatInPlace(2, 1, kTexFormatBGRA32, kBlitNone);
    const std::vector<uint8_t> swapped(image.GetImageData(), image.GetImageData() + 8);
    EXPECT_EQ(swapped, std::vector<uint8_t>({ 30, 20, 10, 40, 70, 60, 50, 80 }));
}

TEST(ImageBuffer, PadImageEdgesRepeatsTheUsedEdge)
{
    std::vector<uint8_t> pixels(8 * 8, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            pixels[y * 8 + x] = uint8_t(10 * y + x + 1);
    // The used 5 x 3 corner holds values from 1 up and the rest is zero, so a pixel left unpadded
    // cannot pass. The far corner (7, 7) must repeat the used corner: 10 * 2 + 4 + 1 = 25.
    PadImageEdges(ImageBuffer(8, 8, 8, kTexFormatAlpha8, pixels.data()), 5, 3);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(pixels[y * 8 + x], 10 * std::min(y, 2) + std::min(x, 4) + 1) << x << "," << y;
}

TEST(CompressedBlocks, PaddedCopiesAndExpandedDXT1)
{
    std::vector<uint8_t> source(2 * 2 * 8);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint8_t(i + 1);
    std::vector<uint8_t> grid(2 * 16, 0xEE);
    // A 6 x 6 image rounds up to 2 x 2 blocks, the same grid as 8 x 8, so this is a plain copy of
    // 32 bytes.
    CopyCompressedBlocksPadded(kTexFormatDXT1, source.data(), 6, 6, grid.data(), 8, 8, true);
    EXPECT_EQ(grid, source);
    std::vector<uint8_t> wide(2 * 32, 0xEE);
    // Sixteen pixels are four blocks, or 32 bytes, per row: two blocks from the source, then two
    // of zeros.
    CopyCompressedBlocksPadded(kTexFormatDXT1, source.data(), 6, 6, wide.data(), 16, 8, true);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ(wide[row * 32 + i], i < 16 ? source[row * 16 + i] : 0) << row << "," << i;
    std::vector<uint8_t> tall(4 * 16, 0xEE);
    // With the last argument false, the block rows below the source keep their previous contents.
    CopyCompressedBlocksPadded(kTexFormatDXT1, source.data(), 6, 6, tall.data(), 8, 16, false);
    EXPECT_EQ(std::vector<uint8_t>(tall.begin() + 32, tall.end()), std::vector<uint8_t>(32, 0xEE));

    std::vector<uint8_t> expanded(2 * 3 * 16, 0xEE);
    // Each 8-byte block grows to 16: eight 0xFF bytes, then the original block. A destination 12
    // pixels wide has three blocks per row, so rows start 48 bytes apart.
    ExpandDXT1Blocks(source.data(), 8, 8, expanded.data(), 12);
    for (int block = 0; block < 4; ++block)
    {
        uint8_t* to = expanded.data() + (block / 2) * 48 + (block % 2) * 16;
        EXPECT_EQ(std::vector<uint8_t>(to, to + 8), std::vector<uint8_t>(8, 0xFF));
        EXPECT_EQ(std::memcmp(to + 8, source.data() + block * 8, 8), 0);
    }
    // Byte 32 begins the third block of the first row, which has no source block and must stay
    // untouched.
    EXPECT_EQ(expanded[32], 0xEE);
}
}
