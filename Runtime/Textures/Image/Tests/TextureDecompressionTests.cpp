/*
 * Tests the ETC, PVRTC and ASTC decoders with data whose result can be worked out by hand. ETC
 * blocks are assembled bit field by bit field and go straight to DecodeETCBlock; whole images go
 * through Decode, which calls DecompressImage on an output prefilled with 0xAB so that untouched
 * bytes can be recognised. PVRTC blocks are built from a modulation word and a colour word, while
 * ASTC input comes from the astcenc encoder. Refused formats and sizes must leave the output
 * unchanged.
 */
#include <gtest/gtest.h>

#include <astcenc.h>

#include <array>
#include <cstring>
#include <vector>

#include "Runtime/Textures/Image/ETCDecoder.h"
#include "Runtime/Textures/Image/TextureDecompression.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace decompressiontests
{
typedef std::array<uint8_t, 4> RGBA;

// ETC blocks are stored with bits 63 to 56 in the first byte, so the 64-bit values built here need
// this order on every platform.
void PutBigEndian(uint64_t value, uint8_t* out)
{
    for (int i = 0; i < 8; ++i)
        out[i] = uint8_t(value >> (56 - 8 * i));
}

// The value is not masked: one too wide for its field spills into the field above.
uint64_t Field(uint64_t value, int low)
{
    return value << low;
}

// Pixel indices, column-major (i = x * 4 + y), into the low 32 bits of a block.
uint64_t Indices(const int index[16])
{
    // The two bits of an index lie 16 apart, high bit in the upper half. Pixel (1, 1) is i = 5, so
    // index 3 sets bits 21 and 5.
    uint64_t bits = 0;
    for (int i = 0; i < 16; ++i)
        bits |= Field(uint64_t(index[i] >> 1), 16 + i) | Field(uint64_t(index[i] & 1), i);
    return bits;
}

// Index 1 gives 0x0000FFFF and index 2 gives 0xFFFF0000.
uint64_t SameIndex(int index)
{
    int all[16];
    for (int& i : all)
        i = index;
    return Indices(all);
}

// 16 RGBA pixels of one decoded block, row-major.
std::vector<RGBA> DecodeBlock(uint64_t block, bool punchThrough)
{
    uint8_t rgb[48], alpha[16];
    // Without punch-through the decoder gets no alpha pointer, so the opaque value has to be in
    // place already.
    std::memset(alpha, 255, sizeof(alpha));
    DecodeETCBlock(block, rgb, punchThrough ? alpha : nullptr, punchThrough);
    std::vector<RGBA> pixels;
    for (int i = 0; i < 16; ++i)
        pixels.push_back({ rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], alpha[i] });
    return pixels;
}

// Decoded pixels are row-major, unlike the column-major index arrays: (2, 0) is pixel 2 here but
// index 8 there.
RGBA At(const std::vector<RGBA>& pixels, int x, int y)
{
    return pixels[size_t(y) * 4 + size_t(x)];
}

TEST(ETCBlock, IndividualModeAddsTheIntensityModifiers)
{
    // Both halves red 0xF, green 0, blue 8; table 0 (2, 8); pixel (1, 1) uses index 3 (-8).
    int index[16] = {};
    index[1 * 4 + 1] = 3;
    // Each 4-bit channel is doubled into 8 bits, so blue 8 is 0x88 = 136. Index 0 adds 2: 257
    // clamps to 255, and blue is 138. Index 3 subtracts 8: 247, -8 clamped to 0, and 128.
    const uint64_t block = Field(0xF, 60) | Field(0xF, 56) | Field(8, 44) | Field(8, 40) | Indices(index);
    const std::vector<RGBA> pixels = DecodeBlock(block, false);
    EXPECT_EQ(At(pixels, 0, 0), (RGBA { 255, 2, 138, 255 }));
    EXPECT_EQ(At(pixels, 1, 1), (RGBA { 247, 0, 128, 255 }));
}

TEST(ETCBlock, DifferentialModeSplitsTheBlockByTheFlipBit)
{
    // Red 16 (+1), green 0, blue 31 (-1); left half and right half differ.
    const uint64_t base = Field(16, 59) | Field(1, 56) | Field(31, 43) | Field(7, 40) | Field(1, 33);
    const std::vector<RGBA> columns = DecodeBlock(base | SameIndex(0), false);
    EXPECT_EQ(At(columns, 1, 3), (RGBA { 134, 2, 255, 255 }));
    EXPECT_EQ(At(columns, 2, 0), (RGBA { 142, 2, 249, 255 }));
    // Bit 32 is the flip bit: the halves are now the upper and lower two rows, so (3, 1) belongs
    // to the first.
    const std::vector<RGBA> rows = DecodeBlock(base | Field(1, 32) | SameIndex(0), false);
    EXPECT_EQ(At(rows, 3, 1), (RGBA { 134, 2, 255, 255 }));
    EXPECT_EQ(At(rows, 0, 2), (RGBA { 142, 2, 249, 255 }));
}

TEST(ETCBlock, TModePaintsFromTwoColoursAndADistance)
{
    // Red overflows (30 + 2): colour 1 red 0xA, colour 2 white, distance 3.
    int index[16] = {};
    index[1 * 4 + 1] = 3;
    index[2 * 4 + 0] = 1;
    // Red's base is 7 << 2 | 2 = 30. Colour 1 takes its red from the two low bits of the base and
    // of the delta, 10 and 10, making 0xA = 170. Index 1 is white plus 3, clamped to 255, and
    // index 3 is white minus 3, 252.
    const uint64_t block = Field(7, 61) | Field(2, 59) | Field(2, 56) | Field(0xF, 44) | Field(0xF, 40)
        | Field(0xF, 36) | Field(1, 33) | Indices(index);
    const std::vector<RGBA> pixels = DecodeBlock(block, false);
    EXPECT_EQ(At(pixels, 0, 0), (RGBA { 170, 0, 0, 255 }));
    EXPECT_EQ(At(pixels, 1, 1), (RGBA { 252, 252, 252, 255 }));
    EXPECT_EQ(At(pixels, 2, 0), (RGBA { 255, 255, 255, 255 }));
}

TEST(ETCBlock, HModePaintsAroundBothColours)
{
    // Green underflows (0 - 4): colour 1 black, colour 2 white, distance 3.
    int index[16] = {};
    index[3 * 4 + 3] = 2;
    index[0 * 4 + 1] = 3;
    // Bit 50 alone makes green's delta -4 and belongs to neither colour. Indices 0 and 1 surround
    // colour 1, 2 and 3 colour 2: black + 3 is 3, white + 3 clamps to 255, white - 3 is 252.
    const uint64_t block = Field(1, 50) | Field(0xF, 43) | Field(0xF, 39) | Field(0xF, 35) | Field(1, 33) | Indices(index);
    const std::vector<RGBA> pixels = DecodeBlock(block, false);
    EXPECT_EQ(At(pixels, 0, 0), (RGBA { 3, 3, 3, 255 }));
    EXPECT_EQ(At(pixels, 3, 3), (RGBA { 255, 255, 255, 255 }));
    EXPECT_EQ(At(pixels, 0, 1), (RGBA { 252, 252, 252, 255 }));
}

TEST(ETCBlock, PlanarModeInterpolatesAcrossTheBlock)
{
    // Blue underflows: red 32 (6 bits) everywhere, green 0 at the origin and 127 (7 bits) at the right.
    const uint64_t block = Field(32, 57) | Field(1, 42) | Field(1, 33) | Field(16, 34) | Field(127, 25) | Field(32, 13);
    const std::vector<RGBA> pixels = DecodeBlock(block, false);
    // Green 127 widens to 255, and column x gets (255 * x + 2) >> 2: 0, 64, 128, 191.
    const int green[4] = { 0, 64, 128, 191 };
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(At(pixels, x, y), (RGBA { 130, uint8_t(green[x]), 0, 255 })) << x << "," << y;
}

TEST(ETCBlock, PunchThroughIndexTwoIsTransparentBlack)
{
    // Here bit 33 means opaque, and leaving it clear allows transparency. The base colour is not
    // black, so the zeros can only come from index 2.
    const uint64_t transparent = Field(20, 59) | Field(9, 51) | SameIndex(2);
    for (const RGBA& pixel : DecodeBlock(transparent, true))
        EXPECT_EQ(pixel, (RGBA { 0, 0, 0, 0 }));
    // Index 0 of a transparent-capable block takes no modifier; the opaque bit keeps the table.
    const uint64_t plain = Field(16, 59) | SameIndex(0);
    EXPECT_EQ(DecodeBlock(plain, true)[0], (RGBA { 132, 0, 0, 255 }));
    EXPECT_EQ(DecodeBlock(plain | Field(1, 33), true)[0], (RGBA { 134, 2, 2, 255 }));
}

std::vector<uint8_t> Decode(int format, int width, int height, const std::vector<uint8_t>& data, int outWidth,
                            int outHeight, bool* ok)
{
    // The output is exactly outWidth x outHeight RGBA pixels without row padding, which lets
    // callers find pixels from outWidth alone.
    std::vector<uint8_t> pixels(size_t(outWidth) * size_t(outHeight) * 4, 0xAB);
    *ok = DecompressImage(format, width, height, data.data(), outWidth, outHeight, pixels.data());
    return pixels;
}

TEST(ETC2Image, AlphaBlockWithMultiplierZeroGivesItsBaseAndOnlyTheDestinationIsWritten)
{
    // An 8 x 8 RGBA8 image of four blocks decoded into a 6 x 6 destination.
    std::vector<uint8_t> data(64);
    for (int b = 0; b < 4; ++b)
    {
        // The alpha half comes first, then the colour half. Its fields are base 200, multiplier 0
        // and table 3; every index is 7, yet a multiplier of 0 cancels the modifier and leaves
        // 200.
        PutBigEndian(Field(200, 56) | Field(0, 52) | Field(3, 48) | 0x0000FFFFFFFFFFFFull, &data[size_t(b) * 16]);
        // Index 1 adds 8 to red 255, green 0 and blue 0, so red clamps and the others become 8.
        PutBigEndian(Field(0xF, 60) | Field(0xF, 56) | SameIndex(1), &data[size_t(b) * 16 + 8]);
    }
    bool ok = false;
    // The right and lower blocks are cut to two columns or rows, since the output has room for 6 x
    // 6 only.
    const std::vector<uint8_t> pixels = Decode(kTexFormatETC2_RGBA8, 8, 8, data, 6, 6, &ok);
    ASSERT_TRUE(ok);
    for (size_t p = 0; p < 36; ++p)
        EXPECT_EQ((RGBA { pixels[p * 4], pixels[p * 4 + 1], pixels[p * 4 + 2], pixels[p * 4 + 3] }),
                  (RGBA { 255, 8, 8, 200 }));
}

TEST(ETC2Image, LevelsTheDecoderCannotReadWhollyAreRefused)
{
    struct Case
    {
        int format, width, height;
        bool decodes;
    };
    // ETC2_RGB at 6 x 6 needs four whole blocks, 32 bytes, more than its size rule grants. PVRTC
    // refuses 6 and 12 because they are not powers of two, while ETC2 takes a width of 12 as three
    // blocks.
    const Case table[] = {
        { kTexFormatDXT1, 4, 4, false },        { kTexFormatETC_RGB4, 4, 4, false },
        { kTexFormatEAC_R, 4, 4, false },       { kTexFormatATC_RGB4, 4, 4, false },
        { kTexFormatETC2_RGB, 6, 6, false },    { kTexFormatETC2_RGB, 2, 2, true },
        { kTexFormatETC2_RGBA1, 1, 1, true },   { kTexFormatETC2_RGBA8, 12, 4, true },
        { kTexFormatPVRTC_RGB4, 6, 8, false },  { kTexFormatPVRTC_RGBA2, 16, 12, false },
        { kTexFormatPVRTC_RGBA4, 2, 2, true },  { kTexFormatRGBA32, 4, 4, false },
    };
    for (const Case& c : table)
    {
        // The input is just as long as the size rule says, because that is all a decoder may rely
        // on.
        const std::vector<uint8_t> data(ComputeTextureImageSize(c.width, c.height, c.format), 0x5A);
        bool ok = true;
        const int outWidth = std::max(c.width, 4), outHeight = std::max(c.height, 4);
        const std::vector<uint8_t> pixels = Decode(c.format, c.width, c.height, data, outWidth, outHeight, &ok);
        EXPECT_EQ(ok, c.decodes) << "format " << c.format << " " << c.width << "x" << c.height;
        if (!c.decodes)
        {
            // A refusal has to come before the first write.
            EXPECT_EQ(pixels, std::vector<uint8_t>(pixels.size(), 0xAB)) << "format " << c.format;
        }
    }
}

// Opaque PVRTC colours: A has 5, 5, 4 bits, B 5, 5, 5. Bit 0 of the word is the mode.
uint32_t OpaqueColours(unsigned ar, unsigned ag, unsigned ab4, unsigned br, unsigned bg, unsigned bb, bool mode)
{
    // A's blue has only 4 bits because bit 0 of its half holds the mode. Arguments are not masked
    // and must fit their widths. A (31, 0, 8) and B (0, 31, 0) with mode off give 0x83E0FC10.
    const uint32_t a = 0x8000u | (ar << 10) | (ag << 5) | (ab4 << 1) | (mode ? 1u : 0u);
    const uint32_t b = 0x8000u | (br << 10) | (bg << 5) | bb;
    return a | (b << 16);
}

// The address counts 8-byte blocks. Both words are little-endian, modulation first.
void PutBlock(std::vector<uint8_t>& data, size_t address, uint32_t modulation, uint32_t colours)
{
    for (int i = 0; i < 4; ++i)
    {
        data[address * 8 + size_t(i)] = uint8_t(modulation >> (8 * i));
        data[address * 8 + 4 + size_t(i)] = uint8_t(colours >> (8 * i));
    }
}

// The width is that of the output rows, which may be wider than the image.
RGBA PixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y)
{
    const size_t p = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return { pixels[p], pixels[p + 1], pixels[p + 2], pixels[p + 3] };
}

TEST(PVRTCImage, WeightZeroTakesColourAAndWeightEightColourB)
{
    // 8 x 8 at 4 bits per pixel: 2 x 2 blocks, all alike.
    for (uint32_t modulation : { 0u, 0xFFFFFFFFu })
    {
        std::vector<uint8_t> data(32);
        for (size_t b = 0; b < 4; ++b)
            PutBlock(data, b, modulation, OpaqueColours(31, 0, 8, 0, 31, 0, false));
        bool ok = false;
        const std::vector<uint8_t> pixels = Decode(kTexFormatPVRTC_RGB4, 8, 8, data, 8, 8, &ok);
        ASSERT_TRUE(ok);
        // A's blue 8 widens in two steps, from 4 bits to 17 of 31 and then to 140.
        const RGBA expected = modulation == 0 ? RGBA { 255, 0, 140, 255 } : RGBA { 0, 255, 0, 255 };
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(PixelAt(pixels, 8, x, y), expected) << x << "," << y;
    }
}

TEST(PVRTCImage, ColoursBlendBetweenBlockCentresAndWrapAtTheEdges)
{
    // 4 x 4 still addresses 2 x 2 blocks; only block (0, 0) has red. Morton order:
    // block (x, y) lies at address y | x << 1.
    std::vector<uint8_t> data(32);
    // Modulation 0 leaves only colour A visible, so the output shows the interpolated colours
    // directly.
    PutBlock(data, 0, 0, OpaqueColours(31, 0, 0, 0, 0, 0, false));
    for (size_t b = 1; b < 4; ++b)
        PutBlock(data, b, 0, OpaqueColours(0, 0, 0, 0, 0, 0, false));
    bool ok = false;
    const std::vector<uint8_t> pixels = Decode(kTexFormatPVRTC_RGBA4, 4, 4, data, 4, 4, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(PixelAt(pixels, 4, 2, 2)[0], 255); // the block's centre
    // Half the weight on each axis leaves a quarter of red: 255 / 4 gives 63. The neighbours to
    // the left and above are reached by wrapping.
    EXPECT_EQ(PixelAt(pixels, 4, 0, 0)[0], 63);  // half way to three black neighbours
}

TEST(PVRTCImage, PunchThroughModeMakesIndexTwoTransparent)
{
    std::vector<uint8_t> data(32);
    // 0xAAAAAAAA is index 2 for all 16 pixels. Both colours are opaque white, so zero alpha can
    // only come from the punch-through mode.
    for (size_t b = 0; b < 4; ++b)
        PutBlock(data, b, 0xAAAAAAAAu, OpaqueColours(31, 31, 15, 31, 31, 31, true));
    bool ok = false;
    const std::vector<uint8_t> pixels = Decode(kTexFormatPVRTC_RGBA4, 8, 8, data, 8, 8, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(PixelAt(pixels, 8, 3, 5)[3], 0);
}

TEST(PVRTCImage, TwoBitsPerPixelInterpolatesUnstoredWeights)
{
    // 16 x 8: 2 x 2 blocks of 8 x 4. Colour A black, B white. Block (0, 0) is in
    // the interpolated mode with one stored weight of 8 at (2, 0); the rest weigh 0.
    std::vector<uint8_t> data(32);
    PutBlock(data, 0, 0x0000000Cu, OpaqueColours(0, 0, 0, 31, 31, 31, true));
    for (size_t b = 1; b < 4; ++b)
        PutBlock(data, b, 0, OpaqueColours(0, 0, 0, 31, 31, 31, false));
    bool ok = false;
    const std::vector<uint8_t> pixels = Decode(kTexFormatPVRTC_RGB2, 16, 8, data, 16, 8, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(PixelAt(pixels, 16, 0, 0)[0], 0);
    EXPECT_EQ(PixelAt(pixels, 16, 2, 0)[0], 255);
    // A weight of 2 eighths between black and white is 255 * 2 / 8, cut to 63. The neighbour above
    // (1, 0) wraps round to the bottom row.
    EXPECT_EQ(PixelAt(pixels, 16, 1, 0)[0], 63); // (0 + 8 + 0 + 0 + 2) / 4 = 2 eighths
    // The one-bit mode: every set bit weighs 8.
    PutBlock(data, 0, 0xFFFFFFFFu, OpaqueColours(0, 0, 0, 31, 31, 31, false));
    const std::vector<uint8_t> ones = Decode(kTexFormatPVRTC_RGB2, 16, 8, data, 16, 8, &ok);
    EXPECT_EQ(PixelAt(ones, 16, 5, 3)[0], 255);
}

// An ASTC image made by the codec's own encoder.
std::vector<uint8_t> EncodeASTC(int side, int width, int height, const std::vector<uint8_t>& rgba)
{
    astcenc_config config;
    // EXPECT is used since a fatal ASSERT needs a function returning void.
    EXPECT_EQ(astcenc_config_init(ASTCENC_PRF_LDR, unsigned(side), unsigned(side), 1, ASTCENC_PRE_MEDIUM, 0, &config),
              ASTCENC_SUCCESS);
    astcenc_context* context = nullptr;
    EXPECT_EQ(astcenc_context_alloc(&config, 1, &context), ASTCENC_SUCCESS);
    // The encoder's image struct takes non-const pointers, hence the copy.
    std::vector<uint8_t> pixels = rgba;
    void* slices[1] = { pixels.data() };
    astcenc_image image = { unsigned(width), unsigned(height), 1, ASTCENC_TYPE_U8, slices };
    const astcenc_swizzle swizzle = { ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A };
    // Partial blocks count as whole ones: a 2 x 2 image takes one 16-byte block at side 4 and at
    // side 12 alike.
    std::vector<uint8_t> blocks(size_t((width + side - 1) / side) * size_t((height + side - 1) / side) * 16);
    EXPECT_EQ(astcenc_compress_image(context, &image, &swizzle, blocks.data(), blocks.size(), 0), ASTCENC_SUCCESS);
    astcenc_context_free(context);
    return blocks;
}

TEST(ASTCImage, DecodesWhatTheEncoderMadeIntoPaddedRows)
{
    const std::vector<uint8_t> flat = { 200, 100, 50, 128, 200, 100, 50, 128, 200, 100, 50, 128, 200, 100, 50, 128 };
    struct Case
    {
        int format, side;
        RGBA expected;
    };
    // Format 48 must report alpha 255 although the encoded pixels carry 128.
    const Case table[] = {
        { 54, 4, { 200, 100, 50, 128 } },  // RGBA 4x4
        { 48, 4, { 200, 100, 50, 255 } },  // RGB 4x4 is opaque
        { 59, 12, { 200, 100, 50, 128 } }, // RGBA 12x12
    };
    for (const Case& c : table)
    {
        const std::vector<uint8_t> blocks = EncodeASTC(c.side, 2, 2, flat);
        // DecompressImage derives the input length from the size rule, so the encoder's output has
        // to match it.
        ASSERT_EQ(blocks.size(), ComputeTextureImageSize(2, 2, c.format));
        bool ok = false;
        const std::vector<uint8_t> pixels = Decode(c.format, 2, 2, blocks, 4, 4, &ok);
        ASSERT_TRUE(ok) << c.format;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
            {
                const RGBA got = PixelAt(pixels, 4, x, y);
                // ASTC is lossy, so each channel may be off by one.
                for (int i = 0; i < 4; ++i)
                    EXPECT_NEAR(got[size_t(i)], c.expected[size_t(i)], 1) << c.format << " " << x << "," << y;
            }
        // Column 3 lies beyond the 2-pixel image but inside the 4-pixel row.
        EXPECT_EQ(PixelAt(pixels, 4, 3, 0), (RGBA { 0xAB, 0xAB, 0xAB, 0xAB })) << "padding untouched";
    }
}
}
