// PNG and JPEG bytes loaded into textures: the colour transformations, rows
// bottom-up, when the texture is reinitialised, the error image, and files that
// are refused (too large, past the decode budget, cut short, CMYK).

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Textures/Image/ImageDecodeBudget.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Tests/TextureTestEnvironment.h"
#include "tools/Writers/Images/ImageFileWriters.h"

namespace texturetest
{
using imagefiles::PNGFileDescription;
using Bytes = std::vector<uint8_t>;

// Tests write a PNG or JPEG into memory, load it into a texture and compare single pixels. The
// helpers address pixels from the top, as the source images do, and hide that the texture stores
// its rows from the bottom up.
class ImageFileLoadingTest : public TextureTest
{
protected:
    // The bytes of pixel x in row y counted from the top of the image.
    static Bytes PixelFromTop(const Texture2D& texture, int x, int y)
    {
        // The size follows the texture's format, so the same helper serves ARGB32 (4 bytes) and
        // RGB24 (3 bytes).
        const int size = GetBytesFromTextureFormat(texture.GetTextureFormat());
        // Row y from the top is stored row height - 1 - y. In a 16 x 16 RGB24 texture, y = 2 is
        // stored row 13 and starts at byte 13 * 16 * 3 = 624. Neither x nor y is range checked,
        // and the texture must still have its data in memory.
        const uint8_t* row =
            texture.GetRawImageData() + size_t(texture.GetDataHeight() - 1 - y) * size_t(texture.GetDataWidth()) * size_t(size);
        return Bytes(row + x * size, row + (x + 1) * size);
    }

    // Rows are packed without padding, so two results of equal width can be joined into one taller
    // image.
    static Bytes Solid(int width, int height, Bytes pixel)
    {
        Bytes out;
        for (int i = 0; i < width * height; ++i)
            out.insert(out.end(), pixel.begin(), pixel.end());
        return out;
    }

    static void ExpectNear(const Bytes& actual, const Bytes& expected, int tolerance)
    {
        // Unequal sizes end the helper here, before the loop could index past the end of expected.
        // The ASSERT returns from this function only, so the calling test carries on.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], tolerance) << "byte " << i;
    }

    bool LoadPNG(Texture2D& texture, const Bytes& file) { return LoadPNGIntoTexture(texture, file.data(), file.size()); }
    bool LoadJPEG(Texture2D& texture, const Bytes& file) { return LoadJPEGIntoTexture(texture, file.data(), file.size()); }
};

// Filled by position in the table below, so the order of the fields matters.
struct PNGCase
{
    const char* name;
    PNGFileDescription file;
    // ARGB of the first two pixels of the top row.
    Bytes first;
    Bytes second;
    // Largest difference allowed per byte. It is 0 where the conversion is exact and 1 for the
    // gamma case, where the result is rounded.
    int tolerance;
};

TEST_F(ImageFileLoadingTest, PNGColourTypesAllBecomeARGB32)
{
    // One byte holds all eight pixels, highest bit first: 0x80 makes the first pixel white and the
    // other seven black.
    PNGFileDescription grey1{.width = 8, .height = 1, .bitDepth = 1, .colorType = 0, .rows = {{0x80}}};
    // The alpha list is shorter than the palette. Entry 0 (red) gets alpha 0 and keeps its colour,
    // while entry 1 (green) has no alpha given and is opaque.
    PNGFileDescription palette{.width = 2, .height = 1, .bitDepth = 8, .colorType = 3,
                               .palette = {255, 0, 0, 0, 255, 0}, .paletteAlpha = {0}, .rows = {{0, 1}}};
    // Each sample takes two bytes and the high one is kept: 0x1234 becomes 0x12, 0x0001 becomes
    // 0x00 and 0x8000 becomes 0x80.
    PNGFileDescription deep{.width = 2, .height = 1, .bitDepth = 16, .colorType = 2,
                            .rows = {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xFF, 0x00, 0x01, 0x80, 0x00}}};
    // Samples come as grey then alpha. The pair 100, 50 therefore turns into alpha 50 followed by
    // three times 100.
    PNGFileDescription greyAlpha{.width = 2, .height = 1, .bitDepth = 8, .colorType = 4, .rows = {{100, 50, 7, 255}}};
    // A file gamma of 1 against the screen gamma of 2 takes the square root.
    PNGFileDescription gamma{.width = 2, .height = 1, .bitDepth = 8, .colorType = 2, .gamma = 1.0,
                             .rows = {{64, 64, 64, 255, 0, 0}}};
    // In the gamma case 64 becomes 255 * sqrt(64 / 255), about 127.7, hence 128 with a tolerance
    // of 1. The ends of the range, 0 and 255, do not move.
    const PNGCase cases[] = {
        {"1-bit grey", grey1, {255, 255, 255, 255}, {255, 0, 0, 0}, 0},
        {"palette with tRNS", palette, {0, 255, 0, 0}, {255, 0, 255, 0}, 0},
        {"16-bit RGB", deep, {255, 0x12, 0x56, 0x9A}, {255, 0xFF, 0x00, 0x80}, 0},
        {"grey with alpha", greyAlpha, {50, 100, 100, 100}, {255, 7, 7, 7}, 0},
        {"gAMA", gamma, {255, 128, 128, 128}, {255, 255, 0, 0}, 1},
    };
    for (const PNGCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new texture for each case, so the format and width checked below come from this load
        // and not from an earlier one.
        Texture2D* texture = Make<Texture2D>();
        ASSERT_TRUE(LoadPNG(*texture, imagefiles::WritePNGFile(c.file)));
        EXPECT_EQ(texture->GetTextureFormat(), kTexFormatARGB32);
        EXPECT_EQ(texture->GetDataWidth(), c.file.width);
        ExpectNear(PixelFromTop(*texture, 0, 0), c.first, c.tolerance);
        ExpectNear(PixelFromTop(*texture, 1, 0), c.second, c.tolerance);
    }
}

TEST_F(ImageFileLoadingTest, InterlacedPNGRowsLandBottomUp)
{
    // An interlaced file delivers its pixels in seven passes rather than row by row. Neither 9 nor
    // 7 is a multiple of the 8 x 8 interlace pattern, so incomplete blocks at the edges are
    // covered as well.
    PNGFileDescription file{.width = 9, .height = 7, .bitDepth = 8, .colorType = 6, .interlaced = true};
    for (int y = 0; y < file.height; ++y)
    {
        // Each pixel's bytes are derived from its position, so a misplaced pixel is noticed. The
        // largest values are 160, 180, 14 and 208, and all fit in a byte.
        Bytes row;
        for (int x = 0; x < file.width; ++x)
            row.insert(row.end(), {uint8_t(x * 20), uint8_t(y * 30), uint8_t(x + y), uint8_t(200 + x)});
        file.rows.push_back(row);
    }
    Texture2D* texture = Make<Texture2D>();
    ASSERT_TRUE(LoadPNG(*texture, imagefiles::WritePNGFile(file)));
    // The file stores RGBA and the texture ARGB, so the alpha of 200 + x is expected first.
    for (int y = 0; y < file.height; ++y)
        for (int x = 0; x < file.width; ++x)
            ASSERT_EQ(PixelFromTop(*texture, x, y),
                      (Bytes{uint8_t(200 + x), uint8_t(x * 20), uint8_t(y * 30), uint8_t(x + y)}))
                << x << ", " << y;
    // The file's top row is the texture's last.
    EXPECT_EQ(texture->GetRawImageData()[size_t(6) * 9 * 4 + 2], 0);
}

TEST_F(ImageFileLoadingTest, JPEGLoadsAsRGB24WithGreyReplicated)
{
    // Red fills the upper eight rows and blue the lower eight, which together make the 16 x 16
    // image written below.
    Bytes samples = Solid(16, 8, {250, 10, 10});
    const Bytes blue = Solid(16, 8, {10, 10, 250});
    samples.insert(samples.end(), blue.begin(), blue.end());
    Texture2D* texture = Make<Texture2D>();
    ASSERT_TRUE(LoadJPEG(*texture, imagefiles::WriteJPEGFile(16, 16, 3, samples)));
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
    // Rows 2 and 13 lie well away from the colour edge at row 8, where compression can blend the
    // two. The tolerance covers the loss that remains. With the rows upside down, row 2 would be
    // blue.
    ExpectNear(PixelFromTop(*texture, 3, 2), {250, 10, 10}, 4);
    ExpectNear(PixelFromTop(*texture, 3, 13), {10, 10, 250}, 4);

    // A ramp from 0 to 63 * 4 = 252, which still fits in a byte.
    Bytes grey(8 * 8);
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = uint8_t(i * 4);
    ASSERT_TRUE(LoadJPEG(*texture, imagefiles::WriteJPEGFile(8, 8, 1, grey)));
    // Only the equality of the three channels is checked, not their value, so the loss from
    // compression does not matter here. The source samples of row 5 run from 160 to 188.
    for (int x = 0; x < 8; ++x)
    {
        const Bytes pixel = PixelFromTop(*texture, x, 5);
        EXPECT_EQ(pixel[0], pixel[1]);
        EXPECT_EQ(pixel[1], pixel[2]);
    }
}

TEST_F(ImageFileLoadingTest, TruncatedJPEGAndCMYKAreRefused)
{
    const Bytes full = imagefiles::WriteJPEGFile(32, 64, 3, Solid(32, 64, {20, 200, 20}), 90);
    // Cut inside the scan data, after its first lines: the rows it lacks would be made up.
    size_t scanStart = 0;
    // Looks for the start-of-scan marker, 0xFF 0xDA. Zero means not found yet, which is
    // unambiguous because a JPEG begins with another marker. The first hit ends the loop.
    for (size_t i = 0; i + 1 < full.size() && scanStart == 0; ++i)
        scanStart = full[i] == 0xFF && full[i + 1] == 0xDA ? i : 0;
    ASSERT_GT(scanStart, 0u);
    // Keeps the headers and half of what follows from the marker on. With the marker at 600 in a
    // file of 1000 bytes, 800 bytes remain.
    const Bytes cut(full.begin(), full.begin() + long(scanStart + (full.size() - scanStart) / 2));
    Texture2D* texture = Make<Texture2D>();
    std::string refusal;
    // The direct loader reports failure and gives its reason through the string.
    EXPECT_FALSE(LoadJPEGIntoTexture(*texture, cut.data(), cut.size(), &refusal));
    EXPECT_EQ(refusal, "JPEG data ends before the image does");
    // This entry point returns true although the file is refused, because it puts the 8 x 8 error
    // image into the texture and logs the reason instead.
    EXPECT_TRUE(LoadImageIntoTexture(*texture, cut.data(), cut.size(), false, false));
    EXPECT_EQ(log.CountContaining("The image is refused: JPEG data ends before the image does"), 1u);
    EXPECT_EQ(texture->GetDataWidth(), 8) << "the error image";
    // The same texture then takes the whole file, so the refusal left nothing behind that blocks a
    // later load. Row 63 is the last one, which the cut file could not supply.
    ASSERT_TRUE(LoadJPEG(*texture, full));
    EXPECT_EQ(texture->GetDataHeight(), 64);
    ExpectNear(PixelFromTop(*texture, 0, 63), {20, 200, 20}, 4);

    Texture2D* kept = Make<Texture2D>();
    // Differs from the refused file in size (4 against 8) and from the usual JPEG result in
    // format, so a change to either would be seen.
    ASSERT_TRUE(kept->InitTexture(4, 4, kTexFormatARGB32, 0, 1, 0));
    EXPECT_FALSE(LoadJPEG(*kept, imagefiles::WriteJPEGFile(8, 8, 4, Solid(8, 8, {0, 0, 0, 0}))));
    EXPECT_EQ(kept->GetDataWidth(), 4);
    EXPECT_EQ(kept->GetTextureFormat(), kTexFormatARGB32);
}

// PNG chunk checksums, so that a test can change a header.
uint32_t Crc32(const uint8_t* data, size_t size)
{
    // The register starts with all bits set and is inverted at the end, as the PNG checksum
    // requires.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        // Works bit by bit. The term 0u - (crc & 1u) is either zero or all ones, so the constant
        // is mixed in only when the lowest bit was set, without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Overwrites count bytes in place, highest first: 10000 is 0x2710 and in two bytes becomes 0x27,
// 0x10. The caller makes sure that the range lies inside the vector and that the value fits in
// count bytes.
void PutBigEndian(Bytes& bytes, size_t at, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[at + size_t(i)] = uint8_t(value >> (8 * (count - 1 - i)));
}

// The file with its header claiming another size (the data stays that of the file).
Bytes ClaimingSize(Bytes file, uint32_t width, uint32_t height, bool png)
{
    // The file is taken by value, so the caller's bytes stay as they were and can be used for
    // several claims.
    if (png)
    {
        // IHDR: length at 8, type at 12, width at 16, height at 20, CRC over type and data at 29.
        PutBigEndian(file, 16, width, 4);
        PutBigEndian(file, 20, height, 4);
        // Must follow both size fields, as the checksum covers them: 4 type bytes plus 13 data
        // bytes are the 17 bytes from offset 12. With a stale checksum the file could be refused
        // for that instead of for its size.
        PutBigEndian(file, 29, Crc32(file.data() + 12, 17), 4);
        return file;
    }
    // The bound i + 8 keeps the last byte written, at i + 8, inside the file. JPEG headers carry
    // no checksum, so the two fields are all that changes.
    for (size_t i = 0; i + 8 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xC0)
        {
            // SOF0: length, precision, height, width.
            PutBigEndian(file, i + 5, height, 2);
            PutBigEndian(file, i + 7, width, 2);
            break;
        }
    // Reached with the file unchanged if no such marker was found.
    return file;
}

TEST_F(ImageFileLoadingTest, AHeaderClaimingMorePixelsThanTheBudgetIsRefusedBeforeAnythingIsMade)
{
    PNGFileDescription tiny{.width = 1, .height = 1, .bitDepth = 8, .colorType = 2, .rows = {{1, 2, 3}}};
    const Bytes png = imagefiles::WritePNGFile(tiny);
    const Bytes jpeg = imagefiles::WriteJPEGFile(8, 8, 3, Solid(8, 8, {9, 9, 9}));
    // Two limits are covered for each format. 10000 x 10000 is 100000000 pixels and exceeds the
    // budget of 67108864. 4000 x 4000 is 16000000 and within it, but far more than so few bytes
    // could encode.
    const struct
    {
        const char* name;
        Bytes file;
        const char* reason;
    } cases[] = {
        {"JPEG of 10000 x 10000 in a few hundred bytes", ClaimingSize(jpeg, 10000, 10000, false),
         "JPEG image of 10000 x 10000 pixels is larger than the largest image allowed (67108864 pixels)"},
        {"JPEG of 4000 x 4000 in a few hundred bytes", ClaimingSize(jpeg, 4000, 4000, false),
         "JPEG image of 4000 x 4000 pixels cannot be held in a file of"},
        {"PNG of 10000 x 10000", ClaimingSize(png, 10000, 10000, true),
         "PNG image of 10000 x 10000 pixels is larger than the largest image allowed (67108864 pixels)"},
        {"PNG of 4000 x 4000 in a few dozen bytes", ClaimingSize(png, 4000, 4000, true),
         "PNG image of 4000 x 4000 pixels cannot be held in a file of"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The log is emptied for each case, so the count of 1 below belongs to this file.
        log.Clear();
        Texture2D* texture = Make<Texture2D>();
        ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
        std::string refusal;
        // When the JPEG loader returns false, || goes on to the PNG loader, so both see the file.
        // The string is read after both, and must then still hold the reason from the loader that
        // knows the format.
        EXPECT_FALSE(LoadJPEGIntoTexture(*texture, c.file.data(), c.file.size(), &refusal) ||
                     LoadPNGIntoTexture(*texture, c.file.data(), c.file.size(), &refusal));
        // Position 0 means that the text starts with the reason. Some reasons in the table stop
        // before the file size that the message goes on to name.
        EXPECT_EQ(refusal.find(c.reason), 0u) << refusal;
        EXPECT_EQ(texture->GetDataWidth(), 4) << "nothing made for the claim";
        EXPECT_TRUE(LoadImageIntoTexture(*texture, c.file.data(), c.file.size(), false, false));
        EXPECT_EQ(log.CountContaining(std::string("The image is refused: ") + c.reason), 1u);
    }

    // The largest image is a setting.
    PNGFileDescription small{.width = 16, .height = 16, .bitDepth = 8, .colorType = 2};
    small.rows.assign(16, Bytes(16 * 3, 200));
    const Bytes file = imagefiles::WritePNGFile(small);
    Texture2D* texture = Make<Texture2D>();
    // The limit is shared by the whole process, so it is remembered here and put back at the end.
    const uint64_t largest = GetLargestDecodedImagePixels();
    // The image has 16 * 16 = 256 pixels. A limit of 255 refuses it and 256 accepts it, so the
    // limit itself is still allowed.
    SetLargestDecodedImagePixels(255);
    EXPECT_FALSE(LoadPNG(*texture, file));
    SetLargestDecodedImagePixels(256);
    EXPECT_TRUE(LoadPNG(*texture, file));
    SetLargestDecodedImagePixels(largest);
}

TEST_F(ImageFileLoadingTest, TextureIsReinitialisedOnlyForAnotherSizeOrFormat)
{
    PNGFileDescription file{.width = 256, .height = 128, .bitDepth = 8, .colorType = 6};
    file.rows.assign(128, Bytes(256 * 4, 77));
    const Bytes png = imagefiles::WritePNGFile(file);

    Texture2D* same = Make<Texture2D>();
    ASSERT_TRUE(same->InitTexture(256, 128, kTexFormatARGB32, kTextureInitMipMaps, 1, 0));
    // The address of the pixel data serves as the sign of reinitialisation: unchanged here, where
    // size and format already match the file.
    const uint8_t* before = same->GetRawImageData();
    ASSERT_TRUE(LoadPNG(*same, png));
    EXPECT_EQ(same->GetRawImageData(), before);
    // All four channels hold 77, so this shows that the old buffer received the new pixels,
    // whatever the channel order.
    EXPECT_EQ(PixelFromTop(*same, 5, 5), (Bytes{77, 77, 77, 77}));

    Texture2D* other = Make<Texture2D>();
    // Only the format differs from the file's result. The largest level needs 256 * 128 * 4 =
    // 131072 bytes instead of 98304, so a new buffer is needed.
    ASSERT_TRUE(other->InitTexture(256, 128, kTexFormatRGB24, kTextureInitMipMaps, 1, 0));
    before = other->GetRawImageData();
    ASSERT_TRUE(LoadPNG(*other, png));
    EXPECT_NE(other->GetRawImageData(), before);
    EXPECT_EQ(other->GetTextureFormat(), kTexFormatARGB32);
    // The mip-map setting is kept.
    EXPECT_TRUE(other->HasMipMap());
}

TEST_F(ImageFileLoadingTest, OversizedAndCutShortFilesLeaveTheTextureAsItWas)
{
    // One pixel too wide, yet only 10001 pixels in total. This is the limit on the side length,
    // not the budget for the whole image.
    PNGFileDescription wide{.width = 10001, .height = 1, .bitDepth = 8, .colorType = 0};
    wide.rows = {Bytes(10001, 9)};
    PNGFileDescription small{.width = 16, .height = 16, .bitDepth = 8, .colorType = 2};
    small.rows.assign(16, Bytes(16 * 3, 200));
    const Bytes whole = imagefiles::WritePNGFile(small);
    // The closing IEND chunk is only 12 bytes long, so removing 30 reaches into what comes before
    // it.
    const Bytes cut(whole.begin(), whole.end() - 30);
    // 33 bytes are the 8-byte signature and the IHDR chunk: 4 for the length, 4 for the type, 13
    // of data and 4 of checksum.
    const Bytes headerOnly(whole.begin(), whole.begin() + 33);

    const std::pair<const char*, Bytes> files[] = {
        {"PNG wider than 10000", imagefiles::WritePNGFile(wide)},
        {"JPEG wider than 10000", imagefiles::WriteJPEGFile(10001, 1, 1, Bytes(10001, 50))},
        {"PNG with its image data cut", cut},
        {"PNG with a header only", headerOnly},
        {"PNG signature only", Bytes(whole.begin(), whole.begin() + 8)},
        {"nothing", Bytes()},
    };
    for (const auto& [name, bytes] : files)
    {
        SCOPED_TRACE(name);
        Texture2D* texture = Make<Texture2D>();
        ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
        const uint8_t* before = texture->GetRawImageData();
        // Both loaders have to refuse each file, since || stops only at the first success.
        EXPECT_FALSE(LoadPNG(*texture, bytes) || LoadJPEG(*texture, bytes));
        // Nothing was resized to the file's claim.
        EXPECT_EQ(texture->GetRawImageDataSize(), texture->GetCompleteImageSize() * size_t(1));
        // The cut file has a valid header with an acceptable size, so its buffer and width are not
        // compared. The name is wrapped in a string because comparing two char pointers would
        // compare addresses.
        if (std::string(name) != "PNG with its image data cut")
        {
            EXPECT_EQ(texture->GetRawImageData(), before);
            EXPECT_EQ(texture->GetDataWidth(), 4);
        }
    }
}

TEST_F(ImageFileLoadingTest, BytesThatAreNoImageGiveTheQuestionMark)
{
    const std::string text = "certainly not an image file";
    Texture2D* texture = Make<Texture2D>();
    // Starts as true, so the false expected below can only have been written by the call.
    bool decoded = true;
    // Returns true even for plain text, as the texture does get an image. Only the decoded flag
    // tells the error image from a real one.
    EXPECT_TRUE(LoadImageIntoTexture(*texture, reinterpret_cast<const uint8_t*>(text.data()), text.size(), true, false,
                                     &decoded));
    EXPECT_FALSE(decoded);
    EXPECT_EQ(log.CountContaining("not a PNG or JPEG image"), 1u);
    EXPECT_EQ(texture->GetDataWidth(), 8);
    EXPECT_EQ(texture->GetDataHeight(), 8);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
    const Bytes red{255, 0, 0}, white{255, 255, 255};
    // Written from the top row down, matching PixelFromTop: X is red and a dot is white.
    const char* picture[8] = {"..XXXX..", ".XX..XX.", ".XX..XX.", "....XX..",
                              "...XX...", "........", "...XX...", "...XX..."};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(PixelFromTop(*texture, x, y), picture[y][x] == 'X' ? red : white) << x << ", " << y;
    EXPECT_GE(CountFor("UploadTexture2D", *texture), 1u);
}

// Each file goes to its own decoder: the JPEG decoder, which prints what it cannot read, never sees
// a PNG; a JPEG still loads.
TEST_F(ImageFileLoadingTest, ImagesAreDecodedByTheirContentAndAPNGNeverReachesTheJPEGDecoder)
{
    PNGFileDescription file{.width = 4, .height = 2, .bitDepth = 8, .colorType = 2};
    file.rows.assign(2, Bytes(4 * 3, 30));
    const Bytes png = imagefiles::WritePNGFile(file);
    const Bytes jpeg = imagefiles::WriteJPEGFile(8, 8, 3, Solid(8, 8, {20, 200, 20}), 90);
    Texture2D* texture = Make<Texture2D>();
    bool decoded = false;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(LoadImageIntoTexture(*texture, png.data(), png.size(), false, false, &decoded));
    // Ends the capture before the JPEG is loaded, so the text holds only what was printed while
    // the PNG was decoded.
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(decoded);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatARGB32);
    EXPECT_EQ(printed.find("JPEG"), std::string::npos) << printed;
    EXPECT_TRUE(LoadImageIntoTexture(*texture, jpeg.data(), jpeg.size(), false, false, &decoded));
    EXPECT_TRUE(decoded);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
}

TEST_F(ImageFileLoadingTest, LoadedImageIsUploadedAndCanBeMadeNonReadable)
{
    PNGFileDescription file{.width = 4, .height = 2, .bitDepth = 8, .colorType = 2};
    file.rows.assign(2, Bytes(4 * 3, 30));
    const Bytes png = imagefiles::WritePNGFile(file);
    Texture2D* texture = Make<Texture2D>();
    bool decoded = false;
    // The fifth argument asks for a texture that is no longer readable: its pixels are uploaded
    // once and then dropped from main memory, so the data pointer is null afterwards.
    EXPECT_TRUE(LoadImageIntoTexture(*texture, png.data(), png.size(), false, true, &decoded));
    EXPECT_TRUE(decoded);
    EXPECT_EQ(CountFor("UploadTexture2D", *texture), 1u);
    EXPECT_FALSE(texture->IsReadable());
    EXPECT_TRUE(texture->IsUnreloadable());
    EXPECT_EQ(texture->GetRawImageData(), nullptr);
    EXPECT_EQ(log.CountContaining("not a PNG or JPEG image"), 0u);
}
}
