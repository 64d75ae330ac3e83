// PNG and JPEG files made by the image libraries themselves (tools/Writers/Images), decoded.

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "Platform/ImageDecoding/ImageDecoding.h"
#include "tools/Writers/Images/ImageFileWriters.h"

namespace
{
using imagedecoding::DecodedImage;

bool Decode(const std::vector<uint8_t>& file, DecodedImage& image, std::string& error, int maxSide = 8192)
{
    return imagedecoding::DecodeImage(file.data(), file.size(), maxSide, image, error);
}

std::vector<uint8_t> PixelAt(const DecodedImage& image, int x, int y)
{
    const size_t at = (static_cast<size_t>(y) * image.width + x) * 4;
    return std::vector<uint8_t>(image.rgba.begin() + at, image.rgba.begin() + at + 4);
}

imagefiles::PNGFileDescription Png(int width, int height, int colorType, int bitDepth, std::vector<uint8_t> sample)
{
    imagefiles::PNGFileDescription png;
    png.width = width;
    png.height = height;
    png.colorType = colorType;
    png.bitDepth = bitDepth;
    for (int y = 0; y < height; ++y)
    {
        png.rows.emplace_back();
        for (int x = 0; x < width; ++x)
            png.rows.back().insert(png.rows.back().end(), sample.begin(), sample.end());
    }
    return png;
}

// The file with the size its header gives changed, its checksum made good again.
std::vector<uint8_t> WithHeaderSize(std::vector<uint8_t> png, uint32_t width, uint32_t height)
{
    for (int i = 0; i < 4; ++i)
    {
        png[16 + i] = uint8_t(width >> (24 - 8 * i));
        png[20 + i] = uint8_t(height >> (24 - 8 * i));
    }
    const uLong crc = crc32(0, png.data() + 12, 17);
    for (int i = 0; i < 4; ++i)
        png[29 + i] = uint8_t(crc >> (24 - 8 * i));
    return png;
}
}  // namespace

TEST(ImageDecodingTest, PngFilesOfEachKindBecomeRgbaTopRowFirst)
{
    struct Case
    {
        const char* name;
        imagefiles::PNGFileDescription png;
        std::vector<uint8_t> pixel;
    };
    imagefiles::PNGFileDescription rows = Png(2, 2, 2, 8, {0, 0, 0});
    rows.rows[0] = {255, 0, 0, 255, 0, 0};
    imagefiles::PNGFileDescription gamma = Png(1, 1, 0, 8, {128});
    gamma.gamma = 1 / 2.2;
    const Case cases[] = {
        {"RGB, its top row", rows, {255, 0, 0, 255}},
        {"grey with alpha", Png(1, 1, 4, 8, {90, 128}), {90, 90, 90, 128}},
        {"RGBA", Png(1, 1, 6, 8, {1, 2, 3, 4}), {1, 2, 3, 4}},
        {"16-bit samples, read as sRGB", Png(1, 1, 2, 16, {0x80, 0x80, 0x40, 0x40, 0xFF, 0xFF}), {128, 64, 255, 255}},
        {"a file gamma near sRGB's", gamma, {128, 128, 128, 255}},
    };
    for (const Case& c : cases)
    {
        DecodedImage image;
        std::string error;
        ASSERT_TRUE(Decode(imagefiles::WritePNGFile(c.png), image, error)) << c.name << ": " << error;
        EXPECT_EQ(image.width, c.png.width) << c.name;
        EXPECT_EQ(image.height, c.png.height) << c.name;
        const std::vector<uint8_t> pixel = PixelAt(image, 0, 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(pixel[i], c.pixel[i], 1) << c.name << " channel " << i;
    }
}

TEST(ImageDecodingTest, JpegFilesDecodeAndGreyIsSpreadOverTheChannels)
{
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(Decode(imagefiles::WriteJPEGFile(8, 8, 1, std::vector<uint8_t>(64, 90)), image, error)) << error;
    EXPECT_EQ(PixelAt(image, 3, 3), (std::vector<uint8_t>{90, 90, 90, 255}));
    std::vector<uint8_t> rgb;
    for (int i = 0; i < 64; ++i)
        rgb.insert(rgb.end(), {200, 40, 20});
    ASSERT_TRUE(Decode(imagefiles::WriteJPEGFile(8, 8, 3, rgb, 100), image, error)) << error;
    const std::vector<uint8_t> pixel = PixelAt(image, 4, 4);
    EXPECT_NEAR(pixel[0], 200, 3);
    EXPECT_NEAR(pixel[1], 40, 3);
    EXPECT_NEAR(pixel[2], 20, 3);
}

TEST(ImageDecodingTest, BadFilesAndSizesPastTheLimitsAreRefused)
{
    std::vector<uint8_t> detail;
    for (int i = 0; i < 64 * 64; ++i)
        detail.insert(detail.end(), {uint8_t(i * 37), uint8_t(i * 11), uint8_t(i / 16)});
    const std::vector<uint8_t> jpeg = imagefiles::WriteJPEGFile(64, 64, 3, detail);
    const std::vector<uint8_t> png = imagefiles::WritePNGFile(Png(64, 64, 2, 8, {10, 20, 30}));
    struct Case
    {
        const char* name;
        std::vector<uint8_t> file;
        int maxSide;
        const char* reason;
    };
    const Case cases[] = {
        {"a JPEG cut short", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(jpeg.size() * 3 / 4)),
         8192, ""},
        {"a PNG cut short", std::vector<uint8_t>(png.begin(), png.end() - 20), 8192, ""},
        {"a PNG without its end chunk", std::vector<uint8_t>(png.begin(), png.end() - 12), 8192, "ends before"},
        {"a JPEG wider than allowed", jpeg, 63, "out of range"},
        {"a PNG wider than allowed", png, 63, "out of range"},
        {"a PNG whose header claims more than its bytes hold", WithHeaderSize(png, 8000, 8000), 8192, "cannot be held"},
        {"a CMYK JPEG", imagefiles::WriteJPEGFile(8, 8, 4, std::vector<uint8_t>(256, 100)), 8192, ""},
        {"neither", {'G', 'I', 'F', '8', '9', 'a'}, 8192, "neither"},
        {"nothing", {}, 8192, "neither"},
    };
    for (const Case& c : cases)
    {
        DecodedImage image;
        std::string error;
        EXPECT_FALSE(Decode(c.file, image, error, c.maxSide)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(image.rgba.empty()) << c.name;
    }
}

namespace
{
// Every colour type at each of its depths, with and without tRNS (palettes) and a gAMA chunk:
// 13 x 7 pixels of noise from a fixed seed.
std::vector<imagefiles::PNGFileDescription> EveryKindOfPng()
{
    const struct
    {
        int colorType;
        int channels;
        std::vector<int> depths;
    } kinds[] = {{0, 1, {1, 2, 4, 8, 16}}, {2, 3, {8, 16}}, {3, 1, {1, 2, 4, 8}}, {4, 2, {8, 16}}, {6, 4, {8, 16}}};
    std::vector<imagefiles::PNGFileDescription> files;
    uint32_t seed = 7;
    const auto next = [&seed]() { return uint8_t((seed = seed * 1103515245u + 12345u) >> 23); };
    for (const auto& kind : kinds)
        for (int depth : kind.depths)
            for (double gamma : {0.0, 1 / 2.2, 1.0, 0.7})
                for (bool transparency : {false, true})
                {
                    if (transparency && kind.colorType != 3)
                        continue;
                    imagefiles::PNGFileDescription png{
                        .width = 13, .height = 7, .bitDepth = depth, .colorType = kind.colorType, .gamma = gamma};
                    if (kind.colorType == 3)
                    {
                        for (int entry = 0; entry < (1 << depth) * 3; ++entry)
                            png.palette.push_back(next());
                        if (transparency)
                            png.paletteAlpha = {0, 128, next()};
                    }
                    const size_t rowBytes = (size_t(png.width) * size_t(kind.channels * depth) + 7) / 8;
                    for (int y = 0; y < png.height; ++y)
                    {
                        png.rows.emplace_back();
                        for (size_t i = 0; i < rowBytes; ++i)
                            png.rows.back().push_back(next());
                    }
                    files.push_back(png);
                }
    return files;
}

// What the library's own simplified reader makes of the file, as image viewers read it.
std::vector<uint8_t> ReadBySimplifiedReader(const std::vector<uint8_t>& file)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return {};
    image.format = PNG_FORMAT_RGBA;
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {};
    return pixels;
}
}  // namespace

// The views' PNG pixels are those of the library's simplified reader, for every kind of file, and
// an interlaced file's are those of the same pixels stored plain. (The simplified reader itself
// gets 16-bit interlaced files wrong: it is not asked about interlaced ones.)
TEST(ImageDecodingTest, PngFilesReadAsTheLibrarysSimplifiedReaderReadsThem)
{
    for (imagefiles::PNGFileDescription png : EveryKindOfPng())
    {
        SCOPED_TRACE(testing::Message() << "colour type " << png.colorType << ", " << png.bitDepth << " bits, gamma "
                                        << png.gamma << (png.paletteAlpha.empty() ? "" : ", tRNS"));
        const std::vector<uint8_t> expected = ReadBySimplifiedReader(imagefiles::WritePNGFile(png));
        ASSERT_FALSE(expected.empty());
        for (bool interlaced : {false, true})
        {
            png.interlaced = interlaced;
            const std::vector<uint8_t> file = imagefiles::WritePNGFile(png);
            DecodedImage image;
            std::string error;
            ASSERT_TRUE(imagedecoding::DecodePNG(file.data(), file.size(), 64, image, error)) << error;
            EXPECT_EQ(image.rgba, expected) << (interlaced ? "interlaced" : "plain");
        }
    }
}
