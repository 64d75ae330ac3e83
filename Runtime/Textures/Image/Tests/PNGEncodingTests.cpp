/*
 * Round-trips small images: each test fills an ImageBuffer pixel by pixel, encodes it with
 * ConvertImageToPNG, and reads the result back through the test decoder to compare size, alpha and
 * pixels. Image row 0 is the bottom row, so PNG row y holds image row height - 1 - y. The decoder
 * hands back four channels per pixel whether or not the file has alpha. The remaining cases check
 * that a refused image leaves the caller's output as it was, and that the string variant yields
 * identical bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/PNGEncoding.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "TestSupport/PNG/DecodedPNG.h"

namespace
{
// The value is in the format's own byte order and must hold at least one pixel's worth of bytes;
// further bytes are ignored.
void SetPixel(ImageBuffer& image, int x, int y, std::vector<uint8_t> value)
{
    const int size = GetBytesFromTextureFormat(image.GetFormat());
    for (int i = 0; i < size; ++i)
        image.GetRow(y)[x * size + i] = value[size_t(i)];
}
}  // namespace

TEST(PNGEncodingTest, RowsAreWrittenTopFirstWithAlpha)
{
    OwnedImageBuffer image(2, 2, kTexFormatRGBA32);
    SetPixel(image, 0, 0, {255, 0, 0, 255});
    SetPixel(image, 1, 0, {0, 255, 0, 128});
    SetPixel(image, 0, 1, {0, 0, 255, 255});
    SetPixel(image, 1, 1, {255, 255, 255, 0});

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ConvertImageToPNG(image, bytes));
    testsupport::DecodedPNG png;
    std::string error;
    ASSERT_TRUE(testsupport::DecodePNG(bytes, png, &error)) << error;
    EXPECT_EQ(png.width, 2);
    EXPECT_EQ(png.height, 2);
    EXPECT_TRUE(png.hasAlpha);
    EXPECT_EQ(png.Pixel(0, 0), (std::vector<uint8_t>{0, 0, 255, 255}));
    // White with alpha 0 comes back as white, so colour is not multiplied by alpha on the way.
    EXPECT_EQ(png.Pixel(1, 0), (std::vector<uint8_t>{255, 255, 255, 0}));
    EXPECT_EQ(png.Pixel(0, 1), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(png.Pixel(1, 1), (std::vector<uint8_t>{0, 255, 0, 128}));
}

TEST(PNGEncodingTest, RGBImagesStayWithoutAlphaAndOtherFormatsGainIt)
{
    OwnedImageBuffer rgb(3, 1, kTexFormatRGB24);
    SetPixel(rgb, 2, 0, {10, 20, 30});
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ConvertImageToPNG(rgb, bytes));
    testsupport::DecodedPNG png;
    ASSERT_TRUE(testsupport::DecodePNG(bytes, png));
    EXPECT_FALSE(png.hasAlpha);
    // The 255 is supplied on decoding, as the file itself stores three channels.
    EXPECT_EQ(png.Pixel(2, 0), (std::vector<uint8_t>{10, 20, 30, 255}));

    OwnedImageBuffer argb(1, 1, kTexFormatARGB32);
    // ARGB32 keeps alpha in its first byte: 40 is the alpha and moves behind 1, 2, 3 in the file.
    SetPixel(argb, 0, 0, {40, 1, 2, 3});
    bytes.clear();
    ASSERT_TRUE(ConvertImageToPNG(argb, bytes));
    ASSERT_TRUE(testsupport::DecodePNG(bytes, png));
    EXPECT_TRUE(png.hasAlpha);
    EXPECT_EQ(png.Pixel(0, 0), (std::vector<uint8_t>{1, 2, 3, 40}));
}

// An image already in the file's layout is written from its own rows: a part of a wider image keeps
// only its columns.
TEST(PNGEncodingTest, APartOfAWiderImageWritesOnlyItsOwnPixels)
{
    OwnedImageBuffer whole(4, 2, kTexFormatRGB24);
    // Red encodes the column and green the row, so a pixel taken from the wrong place shows up in
    // its value.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            SetPixel(whole, x, y, {uint8_t(10 * x), uint8_t(100 + y), 7});
    std::vector<uint8_t> bytes;
    // Columns 1 and 2 give red 10 and 20. Row 1 is the top of the file, hence 101 before 100 in
    // the checks below.
    ASSERT_TRUE(ConvertImageToPNG(whole.GetSubImage(1, 0, 2, 2), bytes));
    testsupport::DecodedPNG png;
    ASSERT_TRUE(testsupport::DecodePNG(bytes, png));
    ASSERT_EQ(png.width, 2);
    ASSERT_EQ(png.height, 2);
    EXPECT_FALSE(png.hasAlpha);
    EXPECT_EQ(png.Pixel(0, 0), (std::vector<uint8_t>{10, 101, 7, 255}));
    EXPECT_EQ(png.Pixel(1, 0), (std::vector<uint8_t>{20, 101, 7, 255}));
    EXPECT_EQ(png.Pixel(0, 1), (std::vector<uint8_t>{10, 100, 7, 255}));
    EXPECT_EQ(png.Pixel(1, 1), (std::vector<uint8_t>{20, 100, 7, 255}));
}

TEST(PNGEncodingTest, ImagesWithoutPixelsGiveNothing)
{
    // Filled beforehand to prove that neither refusal clears or overwrites the output.
    std::vector<uint8_t> bytes = {1, 2, 3};
    OwnedImageBuffer empty(0, 4, kTexFormatRGBA32);
    EXPECT_FALSE(ConvertImageToPNG(empty, bytes));
    OwnedImageBuffer compressed(4, 4, kTexFormatDXT1);
    EXPECT_FALSE(ConvertImageToPNG(compressed, bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));
}

TEST(PNGEncodingTest, StringEncodingHoldsTheSameBytes)
{
    OwnedImageBuffer image(2, 2, kTexFormatRGBA32);
    SetPixel(image, 0, 0, {255, 0, 0, 255});
    SetPixel(image, 1, 0, {0, 255, 0, 255});
    SetPixel(image, 0, 1, {0, 0, 255, 255});
    SetPixel(image, 1, 1, {255, 255, 255, 255});
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ConvertImageToPNG(image, bytes));
    std::string text = "kept on failure";
    ASSERT_TRUE(ConvertImageToPNGString(image, text));
    EXPECT_EQ(text, std::string(bytes.begin(), bytes.end()));
    // Colour type 6 in the header.
    EXPECT_EQ(uint8_t(text[25]), 6);

    std::string unchanged = "kept on failure";
    EXPECT_FALSE(ConvertImageToPNGString(ImageBuffer(), unchanged));
    EXPECT_EQ(unchanged, "kept on failure");
}
