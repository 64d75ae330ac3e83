/*
 * Draws one frame through two vertex paths and compares the pixels read back with an image
 * computed on the CPU. Three checkers in uncompressed formats and one flat PVRTC texture are drawn
 * as tinted quadrants into a render texture through the dynamic vertex buffer. That texture is
 * then drawn over the whole back buffer with immediate-mode quads and read back. Expected computes
 * each pixel from the same colour and tint tables that the test uploads and draws, so the order of
 * the formats and tints must agree in both places.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GLES/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/GLES/TextureCombinersGLES.h"
#include "Runtime/GfxDevice/GLES/Tests/GLESTestFixtures.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace knownimagetests
{
using glestests::MesaDeviceTest;

// Channels run from 0 to 255 but are ints, so widening can multiply them and a difference from a
// pixel may go below zero.
struct Colour
{
    int r, g, b;
};

const Colour kDark = { 200, 100, 50 };
const Colour kLight = { 40, 220, 160 };
// The flat PVRTC colour A: 5-bit red 20, green 10, 4-bit blue 6, opaque.
const uint32_t kPvrtcWord = 0x80000000u | 0x8000u | (20u << 10) | (10u << 5) | (6u << 1);
// Five bits widen by repeating the top bits: 20 gives 20 * 8 + 5 = 165 and 10 gives 80 + 2 = 82.
// Four-bit blue first becomes five bits, 6 to 12, and then 96 + 3 = 99.
const Colour kPvrtc = { 165, 82, 99 }; // by the decoder's widening: 20 -> 165, 10 -> 82, 6 -> 99
// Vertex colours of the four quadrants (bottom left, bottom right, top left, top right).
const float kTints[4][3] = { { 1, 1, 1 }, { 1, 0.5f, 1 }, { 0.5f, 1, 1 }, { 1, 1, 0.5f } };

// A 4 x 4 checker in one of the three uncompressed formats.
std::vector<uint8_t> Checker(int format)
{
    std::vector<uint8_t> texels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const Colour c = (x + y) % 2 == 0 ? kDark : kLight;
            if (format == kTexFormatRGBA32)
                texels.insert(texels.end(), { uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255 });
            else
            {
                // Channels are cut to their top bits, red highest. kDark becomes 0xCB26 in RGB565
                // (25, 25, 6) and 0xC63F in RGBA4444 (12, 6, 3, with alpha full). The low byte is
                // stored first, as a little-endian 16-bit texel.
                const uint16_t word = format == kTexFormatRGB565
                    ? uint16_t(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3))
                    : uint16_t(((c.r >> 4) << 12) | ((c.g >> 4) << 8) | ((c.b >> 4) << 4) | 0xF);
                texels.insert(texels.end(), { uint8_t(word & 0xFF), uint8_t(word >> 8) });
            }
        }
    return texels;
}

// What the GL makes of a channel stored with that many bits.
int Widen(int value, int bits)
{
    const int stored = value >> (8 - bits);
    // Adding half the divisor rounds to the nearest value. For 200 in 5 bits, stored is 25 and
    // (6375 + 15) / 31 gives 206.
    return (stored * 255 + ((1 << bits) - 1) / 2) / ((1 << bits) - 1);
}

Colour Quantised(const Colour& c, int format)
{
    if (format == kTexFormatRGB565)
        return { Widen(c.r, 5), Widen(c.g, 6), Widen(c.b, 5) };
    if (format == kTexFormatRGBA4444)
        return { Widen(c.r, 4), Widen(c.g, 4), Widen(c.b, 4) };
    return c;
}

// The frame by hand: each quadrant shows its texture over 16 x 16 pixels (4 x 4 per texel), tinted.
Colour Expected(int x, int y)
{
    static const int kFormats[3] = { kTexFormatRGBA32, kTexFormatRGB565, kTexFormatRGBA4444 };
    // Quadrants count from the bottom left, two to a row, so x and y must stay below 32 to index
    // kTints. Pixel (20, 5) is in quadrant 1 at texel (1, 1), which is kDark in RGB565: 206, 101,
    // 49. Halving green gives 206, 51, 49.
    const int quadrant = (y / 16) * 2 + x / 16;
    Colour texel = kPvrtc;
    if (quadrant < 3)
    {
        const int tx = (x % 16) / 4, ty = (y % 16) / 4;
        texel = Quantised((tx + ty) % 2 == 0 ? kDark : kLight, kFormats[quadrant]);
    }
    const float* tint = kTints[quadrant];
    return { int(float(texel.r) * tint[0] + 0.5f), int(float(texel.g) * tint[1] + 0.5f),
             int(float(texel.b) * tint[2] + 0.5f) };
}

// Copied byte for byte into the dynamic chunk, so the field order must follow the channels of the
// mask: position, colour, texture coordinate. It takes 12 + 4 + 8 = 24 bytes without padding.
struct ChunkVertex
{
    float x, y, z;
    uint8_t r, g, b, a;
    float u, v;
};

// The stage set from StageFor belongs to the caller. The sheet has a single texture property,
// which each call points at another texture, so the test deletes one set before it asks for the
// next.
class KnownImage : public MesaDeviceTest
{
protected:
    TextureCombiners* StageFor(TextureID texture)
    {
        Tintforge::ParserTextureStage stage;
        stage.textureProperty = Tintforge::GetPropertyID("_KnownImageTexture");
        stage.colorCombiner = stage.alphaCombiner = 0x01010103u; // texture x vertex colour
        Tintforge::TexEnv& env = m_Sheet.GetOrCreateTexEnv(stage.textureProperty);
        env.SetTexture(texture, kTexDim2D, nullptr, nullptr);
        m_Device->SetTextureParams(texture, kTexDim2D, 0, 1, 1, false);
        TextureCombiners* combiners = m_Device->CreateTextureCombiners(1, &stage, &m_Sheet, true, false);
        m_Device->SetTextureCombiners(combiners, &m_Sheet);
        return combiners;
    }
    Tintforge::PropertySheet m_Sheet;
};

TEST_F(KnownImage, MatchesTheImageComputedByHand)
{
    UseClipSpace();
    m_Device->BeginFrame();

    const int formats[3] = { kTexFormatRGBA32, kTexFormatRGB565, kTexFormatRGBA4444 };
    TextureID textures[4];
    for (int i = 0; i < 3; ++i)
    {
        const std::vector<uint8_t> texels = Checker(formats[i]);
        textures[i] = m_Device->CreateTextureID();
        m_Device->UploadTexture2D(textures[i], kTexDim2D, texels.data(), int(texels.size()), 4, 4, formats[i], 1, 0,
                                  0, 0, 0);
    }
    // PVRTC at 4 bits per pixel stores at least 2 x 2 blocks of 8 bytes, so even a 4 x 4 image
    // needs 32 bytes. The first four bytes of each block, the modulation bits, stay zero and
    // select colour A everywhere.
    std::vector<uint8_t> pvrtc(32);
    for (size_t b = 0; b < 4; ++b)
        std::memcpy(&pvrtc[b * 8 + 4], &kPvrtcWord, 4);
    textures[3] = m_Device->CreateTextureID();
    m_Device->UploadTexture2D(textures[3], kTexDim2D, pvrtc.data(), 32, 4, 4, kTexFormatPVRTC_RGB4, 1, 0, 0, 0, 0);

    // Into a render texture: four quadrants through the dynamic buffer.
    const TextureID target = m_Device->CreateTextureID();
    RenderSurfaceHandle color = m_Device->CreateRenderColorSurface(target, kSize, kSize, 1, 0, kTexDim2D, kRTFormatARGB32, 0);
    RenderSurfaceHandle depth = m_Device->CreateRenderDepthSurface(0, kSize, kSize, 1, kTexDim2D, kDepthFormat24, 0);
    ASSERT_NE(color, nullptr);
    m_Device->SetRenderTargets(1, &color, depth, 0, -1);
    m_Device->Clear(kClearColor | kClearDepth, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    VertexChannelBinding binding;
    binding.Bind(kVertexChannelVertex, 1);
    binding.Bind(kVertexChannelColor, 2);
    binding.Bind(kVertexChannelTexCoord0, 5);
    const uint32_t mask = (1u << kVertexChannelVertex) | (1u << kVertexChannelColor) | (1u << kVertexChannelTexCoord0);
    DynamicVBO& dynamic = m_Device->GetDynamicVBO();
    for (int quadrant = 0; quadrant < 4; ++quadrant)
    {
        TextureCombiners* combiners = StageFor(textures[quadrant]);
        // Each quad is one unit wide in clip space: quadrant 0 starts at (-1, -1) and quadrant 3
        // at (0, 0).
        const float x0 = float(quadrant % 2) - 1, y0 = float(quadrant / 2) - 1;
        const uint8_t r = uint8_t(kTints[quadrant][0] * 255 + 0.5f), g = uint8_t(kTints[quadrant][1] * 255 + 0.5f),
                      b = uint8_t(kTints[quadrant][2] * 255 + 0.5f);
        const ChunkVertex quad[4] = { { x0, y0, 0, r, g, b, 255, 0, 0 }, { x0, y0 + 1, 0, r, g, b, 255, 0, 1 },
                                      { x0 + 1, y0 + 1, 0, r, g, b, 255, 1, 1 }, { x0 + 1, y0, 0, r, g, b, 255, 1, 0 } };
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(dynamic.GetChunk(mask, 4, 0, kDrawQuads, &vertices, &indices));
        std::memcpy(vertices, quad, sizeof(quad));
        dynamic.ReleaseChunk(4, 0);
        dynamic.DrawChunk(binding);
        m_Device->DeleteTextureCombiners(combiners);
    }

    // The render texture onto the back buffer through immediate-mode quads.
    RenderSurfaceHandle back = m_Device->GetBackBufferColorSurface();
    // The target has to change before the render texture is sampled, since GL leaves reading a
    // texture undefined while it is being drawn into.
    m_Device->SetRenderTargets(1, &back, m_Device->GetBackBufferDepthSurface(), 0, -1);
    TextureCombiners* combiners = StageFor(target);
    m_Device->ImmediateBegin(kImmediateQuads);
    m_Device->ImmediateColor(1, 1, 1, 1);
    const float corners[4][4] = { { -1, -1, 0, 0 }, { -1, 1, 0, 1 }, { 1, 1, 1, 1 }, { 1, -1, 1, 0 } };
    for (const auto& corner : corners)
    {
        m_Device->ImmediateTexCoordAll(corner[2], corner[3], 0);
        m_Device->ImmediateVertex(corner[0], corner[1], 0);
    }
    m_Device->ImmediateEnd();
    m_Device->DeleteTextureCombiners(combiners);

    std::vector<uint8_t> frame(size_t(kSize) * kSize * 4);
    ASSERT_TRUE(m_Device->ReadbackImage(0, 0, kSize, kSize, frame.data()));
    m_Device->EndFrame();
    int mismatches = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const uint8_t* pixel = &frame[(size_t(y) * kSize + size_t(x)) * 4];
            const Colour expected = Expected(x, y);
            // One step of tolerance covers rounding: a tint of 0.5 is drawn as the byte 128,
            // slightly more than half, while Expected uses exactly 0.5. Alpha is not compared.
            // Every mismatch counts, but only the first five are printed.
            if (std::abs(pixel[0] - expected.r) > 1 || std::abs(pixel[1] - expected.g) > 1
                || std::abs(pixel[2] - expected.b) > 1)
                if (++mismatches <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(pixel[0]) << "," << int(pixel[1]) << ","
                                  << int(pixel[2]) << ", expected " << expected.r << "," << expected.g << ","
                                  << expected.b;
        }
    EXPECT_EQ(mismatches, 0);
    m_Device->DestroyRenderSurface(color);
    m_Device->DestroyRenderSurface(depth);
}
}
