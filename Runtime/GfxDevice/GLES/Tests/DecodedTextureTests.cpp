/*
 * Uploads PVRTC, ETC2 and ASTC levels as 2D and cube textures, samples them through a one-stage
 * combiner and compares the pixels drawn with colours decoded on the CPU or worked out by hand.
 * The builders at the top produce the compressed blocks. In the fixture, Sample selects a texture
 * and rebuilds the combiners, after which Draw or DrawTexel paints a quadrant with one texture
 * coordinate and reads back its middle. Sample must therefore come before any drawing. The cube
 * result is compared with the 2D result for the same texel, so both upload paths have to agree.
 */
#include <gtest/gtest.h>

#include <astcenc.h>

#include <vector>

#include "Runtime/GfxDevice/GLES/TextureCombinersGLES.h"
#include "Runtime/GfxDevice/GLES/Tests/GLESTestFixtures.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/Image/TextureDecompression.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace decodedtexturetests
{
typedef std::vector<uint8_t> RGBA;

// A 2 x 2 PVRTC 4-bit image (its 2 x 2 blocks) whose four pixels differ.
std::vector<uint8_t> PvrtcTwoByTwo()
{
    // Four blocks of 8 bytes, the smallest PVRTC image, even though the level itself is just 2 x 2
    // pixels.
    std::vector<uint8_t> data(32);
    // The low half of each word is the block's first colour: red, green, blue and white. Blue is
    // 30 rather than 31 and the last word ends in E because bit 0 is the modulation mode, not
    // colour, and stays clear.
    const uint32_t colours[4] = { 0x80008000u | (31u << 10), 0x80008000u | (31u << 5), 0x80008000u | 30u,
                                  0xFFFFFFFEu };
    for (size_t b = 0; b < 4; ++b)
        for (int i = 0; i < 4; ++i)
        {
            // Zero modulation bits select the first colour throughout. The colour word follows in
            // little-endian order: the red block's 0x8000FC00 is stored as 00 FC 00 80.
            data[b * 8 + size_t(i)] = 0;
            data[b * 8 + 4 + size_t(i)] = uint8_t(colours[b] >> (8 * i));
        }
    return data;
}

// One ETC2 block of a single colour. The 4-bit values are widened by repeating them, so 0xF
// becomes 255, 0x8 becomes 136 and 0 stays 0; adding 2 and clamping gives 255, 138, 2, the colour
// the test table expects.
std::vector<uint8_t> Etc2Flat()
{
    // Individual mode, both halves red 0xF green 0x8 blue 0, table 0, index 0 (+2).
    const uint64_t block = (uint64_t(0xF) << 60) | (uint64_t(0xF) << 56) | (uint64_t(8) << 52) | (uint64_t(8) << 48);
    std::vector<uint8_t> data(8);
    // ETC2 blocks are stored with the highest byte first, so this one starts FF 88 and the rest is
    // zero.
    for (int i = 0; i < 8; ++i)
        data[size_t(i)] = uint8_t(block >> (56 - 8 * i));
    return data;
}

// Compresses sixteen equal pixels into one ASTC block with the encoder library. A flat colour
// survives even the fastest preset closely enough for the test's tolerance of 1.
std::vector<uint8_t> AstcFlat()
{
    astcenc_config config;
    astcenc_config_init(ASTCENC_PRF_LDR, 4, 4, 1, ASTCENC_PRE_FASTEST, 0, &config);
    astcenc_context* context = nullptr;
    astcenc_context_alloc(&config, 1, &context);
    std::vector<uint8_t> pixels(4 * 4 * 4);
    for (size_t p = 0; p < 16; ++p)
        pixels[p * 4] = 40, pixels[p * 4 + 1] = 160, pixels[p * 4 + 2] = 220, pixels[p * 4 + 3] = 255;
    void* slices[1] = { pixels.data() };
    astcenc_image image = { 4, 4, 1, ASTCENC_TYPE_U8, slices };
    const astcenc_swizzle swizzle = { ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A };
    // An ASTC block takes 16 bytes whatever its footprint.
    std::vector<uint8_t> block(16);
    astcenc_compress_image(context, &image, &swizzle, block.data(), block.size(), 0);
    astcenc_context_free(context);
    return block;
}

class DecodedTextures : public glestests::MesaDeviceTestByVersion
{
protected:
    void SetUp() override
    {
        MesaDeviceTestByVersion::SetUp();
        if (m_Device == nullptr)
            return;
        UseClipSpace();
        // The stage has to be filled in before Sample, which looks up the texture slot by this
        // property and builds the combiners from the stage.
        m_Stage.textureProperty = Tintforge::GetPropertyID("_Decoded");
        m_Stage.colorCombiner = m_Stage.alphaCombiner = 0x01010000u; // the texture alone
    }
    void TearDown() override
    {
        // The combiners are released through the device, so this comes before the base class's
        // TearDown. The pointer is still null if Sample never ran.
        if (m_Device != nullptr)
            m_Device->DeleteTextureCombiners(m_Combiners);
        MesaDeviceTestByVersion::TearDown();
    }
    void Sample(TextureID texture, int dimension)
    {
        // The texture goes into the sheet before the combiners are created, because they are built
        // from the stage and the sheet together.
        Tintforge::TexEnv& env = m_Sheet.GetOrCreateTexEnv(m_Stage.textureProperty);
        env.SetTexture(texture, dimension, nullptr, nullptr);
        m_Device->SetTextureParams(texture, TextureDimension(dimension), 0, 1, 1, false);
        // Frees the combiners of the previous call, so switching textures repeatedly within a test
        // keeps one set alive; on the first call the pointer is null.
        m_Device->DeleteTextureCombiners(m_Combiners);
        m_Combiners = m_Device->CreateTextureCombiners(1, &m_Stage, &m_Sheet, true, false);
        m_Device->SetTextureCombiners(m_Combiners, &m_Sheet);
    }
    // A quadrant (0..3: bottom left, bottom right, top left, top right) with one texture coordinate.
    RGBA Draw(int quadrant, float s, float t, float r)
    {
        // Quadrant 2, for example, gives the corner (-1, 0) and is read back at pixel (8, 24).
        const float x0 = (quadrant % 2) - 1.0f, y0 = (quadrant / 2) - 1.0f;
        m_Device->ImmediateBegin(kImmediateQuads);
        // Set once before the vertices, so all four corners share the coordinate and the quadrant
        // comes out in one colour.
        m_Device->ImmediateTexCoordAll(s, t, r);
        for (const float* v : { (const float[]) { 0, 0 }, (const float[]) { 0, 1 }, (const float[]) { 1, 1 },
                                (const float[]) { 1, 0 } })
            m_Device->ImmediateVertex(x0 + v[0], y0 + v[1], 0);
        m_Device->ImmediateEnd();
        return Pixel(quadrant % 2 * 16 + 8, quadrant / 2 * 16 + 8);
    }
    // The texel (u, v) of a 2 x 2 image: 2D coordinates, or the +X face direction.
    RGBA DrawTexel(int u, int v, bool cube)
    {
        // Texel centres of a 2 x 2 image lie at 0.25 and 0.75, where neighbouring texels do not
        // blend in.
        const float s = 0.25f + 0.5f * float(u), t = 0.25f + 0.5f * float(v);
        // On the +X face s runs against z and t against y. Texel (1, 0) has s 0.75 and t 0.25,
        // which gives the direction (1, 0.5, -0.5). The texel also picks the quadrant, so the four
        // results do not overwrite one another.
        return cube ? Draw(v * 2 + u, 1.0f, -(2 * t - 1), -(2 * s - 1)) : Draw(v * 2 + u, s, t, 0);
    }

    Tintforge::ParserTextureStage m_Stage;
    Tintforge::PropertySheet m_Sheet;
    TextureCombiners* m_Combiners = nullptr;
};

TEST_P(DecodedTextures, NarrowPvrtcLevelsSampleTheDecodedPixelsIn2DAndCube)
{
    const std::vector<uint8_t> level = PvrtcTwoByTwo();
    // The decoder writes into a 4 x 4 image, so a row is 4 pixels long although the level has 2:
    // texel (0, 1) starts at byte 16.
    std::vector<uint8_t> decoded(4 * 4 * 4);
    ASSERT_TRUE(DecompressImage(kTexFormatPVRTC_RGBA4, 2, 2, level.data(), 4, 4, decoded.data()));
    auto expected = [&](int u, int v) {
        const size_t p = (size_t(v) * 4 + size_t(u)) * 4;
        return RGBA{ decoded[p], decoded[p + 1], decoded[p + 2], decoded[p + 3] };
    };
    ASSERT_NE(expected(0, 0), expected(0, 1)) << "rows that differ, so a shear shows";

    const TextureID flat = m_Device->CreateTextureID();
    m_Device->UploadTexture2D(flat, kTexDim2D, level.data(), int(level.size()), 2, 2, kTexFormatPVRTC_RGBA4, 1, 0, 0,
                              0, 0);
    std::vector<uint8_t> faces;
    // All six faces get the same level, so the +X face that is sampled holds the same pixels as
    // the 2D texture. The size passed to the upload is that of one face, not of the whole buffer.
    for (int f = 0; f < 6; ++f)
        faces.insert(faces.end(), level.begin(), level.end());
    const TextureID cube = m_Device->CreateTextureID();
    m_Device->UploadTextureCube(cube, faces.data(), int(level.size()), 2, kTexFormatPVRTC_RGBA4, 1, 0, 0);
    for (int v = 0; v < 2; ++v)
        for (int u = 0; u < 2; ++u)
        {
            // Both textures use the same property in the sheet, so each has to be selected again
            // before it is drawn.
            Sample(flat, kTexDim2D);
            const RGBA in2D = DrawTexel(u, v, false);
            EXPECT_EQ(in2D, expected(u, v)) << "2D texel " << u << "," << v;
            Sample(cube, kTexDimCube);
            EXPECT_EQ(DrawTexel(u, v, true), in2D) << "cube texel " << u << "," << v;
        }

    // A 1 x 1 level.
    std::vector<uint8_t> single(4 * 4 * 4);
    // The same 32 bytes serve as a 1 x 1 level, of which just the first decoded pixel counts; it
    // is sampled at its centre, 0.5.
    ASSERT_TRUE(DecompressImage(kTexFormatPVRTC_RGBA4, 1, 1, level.data(), 4, 4, single.data()));
    const TextureID one = m_Device->CreateTextureID();
    m_Device->UploadTexture2D(one, kTexDim2D, level.data(), int(level.size()), 1, 1, kTexFormatPVRTC_RGBA4, 1, 0, 0, 0, 0);
    Sample(one, kTexDim2D);
    EXPECT_EQ(Draw(0, 0.5f, 0.5f, 0), (RGBA{ single[0], single[1], single[2], single[3] }));
}

TEST_P(DecodedTextures, Etc2AndAstcLevelsAreDecodedIn2DAndCube)
{
    struct Case
    {
        int format;
        std::vector<uint8_t> level;
        RGBA expected;
    };
    const Case table[] = { { kTexFormatETC2_RGB, Etc2Flat(), { 255, 138, 2, 255 } },
                           { kTexFormatASTC_RGBA_4x4, AstcFlat(), { 40, 160, 220, 255 } } };
    for (const Case& c : table)
    {
        const TextureID flat = m_Device->CreateTextureID();
        m_Device->UploadTexture2D(flat, kTexDim2D, c.level.data(), int(c.level.size()), 4, 4, c.format, 1, 0, 0, 0, 0);
        Sample(flat, kTexDim2D);
        // In a 4 x 4 image this coordinate falls on a corner between texels, which does no harm
        // because the whole block has one colour.
        const RGBA in2D = DrawTexel(1, 0, false);
        // A difference of 1 is allowed for rounding in the encoder or decoder, whereas the cube
        // below must match the 2D pixel exactly.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(in2D[size_t(i)], c.expected[size_t(i)], 1) << "format " << c.format;
        std::vector<uint8_t> faces;
        for (int f = 0; f < 6; ++f)
            faces.insert(faces.end(), c.level.begin(), c.level.end());
        const TextureID cube = m_Device->CreateTextureID();
        m_Device->UploadTextureCube(cube, faces.data(), int(c.level.size()), 4, c.format, 1, 0, 0);
        Sample(cube, kTexDimCube);
        EXPECT_EQ(DrawTexel(1, 0, true), in2D) << "format " << c.format;
    }
}

// Runs the tests above once with parameter 2 and once with 3, the versions the base fixture makes
// its device for.
INSTANTIATE_TEST_SUITE_P(Devices, DecodedTextures, ::testing::Values(2, 3), glestests::VersionName);
}
