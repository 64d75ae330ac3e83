/*
 * Runs the generated shaders on a GL implementation. The first test compiles and links a wide
 * table of keys in headless contexts of its own, for version 200, 300 and 300 with uniform blocks.
 * The others draw through the device, in a fixture run once per GL version, and read single pixels
 * back. State such as lights, fog and combiners carries over from one draw to the next within a
 * test, so the order of steps matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GLES/FixedFunctionProgram.h"
#include "Runtime/GfxDevice/GLES/FixedFunctionShaderGenerator.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GLES/TextureCombinersGLES.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/GfxDevice/GLES/Tests/GLESTestFixtures.h"
#include "Runtime/GfxDevice/VertexLight.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/RequireGL.h"

namespace ffmesatests
{

// Ints, so a computed channel value can go into a braced list without a narrowing error. Expected
// lists may stop at three entries, since ExpectNear ignores alpha.
typedef std::vector<int> RGBA;

// Keys of many shapes: every one must compile and link.
std::vector<FixedFunctionKey> WideKeyTable()
{
    // Unlit keys take the four fog modes, lit ones just 0 and 3, which makes 4 stage counts * 6
    // modes * (4 + 2) = 144 keys.
    std::vector<FixedFunctionKey> keys;
    for (int lighting = 0; lighting < 2; ++lighting)
        for (int stages = 0; stages <= 3; ++stages)
            for (int texGen = 0; texGen <= 5; ++texGen)
                for (int fog = 0; fog <= 3; fog += lighting ? 3 : 1)
                {
                    FixedFunctionKey key;
                    // Mode 5 doubles as the case for points and constant colour, so those flags
                    // are covered without another loop.
                    key.flags = uint16_t((lighting ? kFFLighting | kFFSpecular | kFFColorMaterialAmbientDiffuse : 0)
                                         | (texGen == 5 ? kFFPoints | kFFNoVertexColor : 0));
                    key.lightCount = uint8_t(lighting ? 3 : 0);
                    // Lights 0, 1 and 2 get the types 0, 1 and 2, one nibble each, so a lit key
                    // mixes the three.
                    key.lightTypes = 0xFFFFF210u;
                    key.stageCount = uint8_t(stages);
                    key.cubeMapMask = uint8_t(texGen >= 4 ? 1 : 0);
                    key.textureMatrixBits = 0;
                    key.fogMode = int8_t(fog);
                    key.alphaTestFunction = uint8_t(texGen + 2);
                    for (int s = 0; s < kFFMaxStages; ++s)
                    {
                        // Stage 0 takes the mode under test, stages 1 and 2 take modes 1 and 2,
                        // and unused stages get 0.
                        key.texGenModes[s] = s < stages ? (s == 0 ? texGen : s) : 0;
                        if (s < stages && (key.texGenModes[s] > 0 || s == 2))
                            key.textureMatrixBits |= 1u << (2 * s);
                        // The high bit of the pair makes stage 2 projective. With three stages and
                        // texGen 2 the bits come to 1 + 4 + 16 + 32 = 0x35.
                        if (s == 2)
                            key.textureMatrixBits |= 2u << (2 * s);
                        key.colorCombiners[s] = 0x01010100u + uint32_t(s);
                        // Stage 1's alpha word differs from its colour word, which calls for
                        // separate colour and alpha statements. In the stages in use, 0 to 2, the
                        // added s picks source B: previous stage, texture, constant.
                        key.alphaCombiners[s] = s == 1 ? 0x02010003u : 0x01010100u + uint32_t(s);
                    }
                    keys.push_back(key);
                }
    return keys;
}

TEST(FixedFunctionCompile, EveryKeyOfAWideTableCompilesAndLinks)
{
    for (int version : { 200, 300 })
        for (bool blocks : { false, true })
        {
            // Uniform blocks came with GLSL ES 3.00, so this pairing has no valid shader.
            if (version == 200 && blocks)
                continue;
            testsupport::HeadlessGLContext::Options options;
            options.clientVersion = version == 200 ? 2 : 3;
            testsupport::HeadlessGLContext context(options);
            if (!context.IsValid())
                STOP_WITHOUT_GL() << context.Error();
            // Taken after the context check, so leaving the test there has no caps to restore.
            const DeviceCaps saved = GetDeviceCaps();
            GetDeviceCaps().useUniformBlocks = blocks;
            int compiled = 0;
            for (const FixedFunctionKey& key : WideKeyTable())
            {
                std::string log;
                const std::string vertex = GenerateFixedFunctionVertexSource(key, version);
                const std::string fragment = GenerateFixedFunctionFragmentSource(key, version);
                if (context.CompileAndLink(vertex, fragment, log))
                    ++compiled;
                else
                    ADD_FAILURE() << "version " << version << (blocks ? " with blocks" : "") << ": " << log << "\n"
                                  << vertex << "\n" << fragment;
                // HasFailure covers the whole test so far, so one bad key ends the loop instead of
                // printing shader text for many. It is a break and not a return, because the caps
                // below must still be put back.
                if (HasFailure())
                    break;
            }
            GetDeviceCaps() = saved;
            EXPECT_EQ(compiled, int(WideKeyTable().size()));
        }
}

class FixedFunctionDraws : public glestests::MesaDeviceTestByVersion
{
protected:
    // The base SetUp may leave m_Device null, and then nothing here may touch it. The clear to
    // opaque black gives the tests a known background.
    void SetUp() override
    {
        MesaDeviceTestByVersion::SetUp();
        if (m_Device == nullptr)
            return;
        UseClipSpace();
        m_Device->BeginFrame();
        m_Device->Clear(kClearColor | kClearDepth, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    }

    // A quad of clip rectangle [x0, x1] x [y0, y1] at depth z with one colour and texture coordinates 0..1.
    void Quad(float x0, float y0, float x1, float y1, float z, const ColorRGBA& color)
    {
        m_Device->ImmediateBegin(kImmediateQuads);
        // Colour and normal are set once and hold for the four vertices that follow. The lit draws
        // depend on the normal (0, 0, 1).
        m_Device->ImmediateColor(color.r, color.g, color.b, color.a);
        m_Device->ImmediateNormal(0, 0, 1);
        // The corners run round the rectangle: bottom left, top left, top right, bottom right. A
        // crossed order would fold the quad.
        const float corners[4][4] = { { x0, y0, 0, 0 }, { x0, y1, 0, 1 }, { x1, y1, 1, 1 }, { x1, y0, 1, 0 } };
        for (const auto& corner : corners)
        {
            // Must come before ImmediateVertex, which completes a vertex with the coordinates
            // current at that moment.
            m_Device->ImmediateTexCoordAll(corner[2], corner[3], 0);
            m_Device->ImmediateVertex(corner[0], corner[1], z);
        }
        m_Device->ImmediateEnd();
    }

    // Reads one pixel; y counts upwards from the bottom row, as in GL.
    RGBA At(int x, int y)
    {
        std::vector<uint8_t> rgba(4);
        m_Device->ReadbackImage(x, y, 1, 1, rgba.data());
        return { rgba[0], rgba[1], rgba[2], rgba[3] };
    }

    void ExpectNear(const RGBA& got, const RGBA& expected, int tolerance, const char* what)
    {
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[size_t(i)], expected[size_t(i)], tolerance) << what << " channel " << i;
    }

    // Replaces the lighting setup with a single light. The material is white in diffuse and zero
    // elsewhere, and ambient is zero, so the result is the light's colour times N.L and
    // attenuation. Lighting stays on for later draws.
    void Light(int type, const Vector3f& position, const ColorRGBA& color)
    {
        const float white[4] = { 1, 1, 1, 1 }, black[4] = { 0, 0, 0, 0 };
        m_Device->SetLightingFlags(true, false, 0);
        m_Device->SetMaterial(black, white, black, black, 0.0f);
        m_Device->SetAmbient(black);
        m_Device->SetLightCount(1);
        VertexLight light;
        light.type = type;
        light.position = position;
        light.color = color;
        m_Device->SetLight(0, light);
    }
};

TEST_P(FixedFunctionDraws, VertexColourAndLights)
{
    // 0.5 * 255 is 127.5, which may round either way, hence the tolerance of 1.
    Quad(-1, -1, 1, 1, 0, ColorRGBA(1, 0.5f, 0, 1));
    ExpectNear(At(16, 16), { 255, 127, 0 }, 1, "vertex colour");

    // A directional light straight onto the quad: its colour times the diffuse material.
    Light(kVertexLightDirectional, Vector3f(0, 0, -1), ColorRGBA(0.5f, 0.25f, 1, 1));
    // The vertices are black, so whatever shows up comes from the light.
    Quad(-1, -1, 1, 1, 0, ColorRGBA(0, 0, 0, 1));
    ExpectNear(At(5, 20), { 128, 64, 255 }, 1, "directional light");

    // A point light one unit in front of the centre: each corner sees it at sqrt(3), lit by 1/sqrt(3).
    Light(kVertexLightPoint, Vector3f(0, 0, 1), ColorRGBA(1, 1, 1, 1));
    Quad(-1, -1, 1, 1, 0, ColorRGBA(0, 0, 0, 1));
    // Lighting is computed per vertex. N.L is 1 / sqrt(3) at the corners, and interpolating four
    // equal values keeps 255 / 1.732 = 147 at the centre, where lighting per pixel would give 255.
    const int lit = int(std::lround(255.0 / std::sqrt(3.0)));
    ExpectNear(At(16, 16), { lit, lit, lit }, 1, "point light");
}

TEST_P(FixedFunctionDraws, TextureStageCombinerFogAndAlphaTest)
{
    // A 2 x 2 texture: red, green / blue, white (bottom row first), sampled with point filtering.
    const uint8_t texels[16] = { 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255 };
    const TextureID texture = m_Device->CreateTextureID();
    m_Device->UploadTexture2D(texture, kTexDim2D, texels, 16, 2, 2, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    m_Device->SetTextureParams(texture, kTexDim2D, 0, 1, 1, false);

    Tintforge::ParserTextureStage stage;
    // This property id links the stage to the sheet entry that holds the texture.
    stage.textureProperty = Tintforge::GetPropertyID("_MainTex");
    stage.colorCombiner = stage.alphaCombiner = 0x01010103u; // texture x vertex colour
    Tintforge::PropertySheet sheet;
    Tintforge::TexEnv& main = sheet.GetOrCreateTexEnv(stage.textureProperty);
    main.SetTexture(texture, kTexDim2D, nullptr, nullptr);
    TextureCombiners* combiners = m_Device->CreateTextureCombiners(1, &stage, &sheet, true, false);
    ASSERT_NE(combiners, nullptr);
    m_Device->SetTextureCombiners(combiners, &sheet);
    Quad(-1, -1, 1, 1, 0, ColorRGBA(1, 0.5f, 1, 1));
    ExpectNear(At(4, 4), { 255, 0, 0 }, 1, "red texel");
    // Pixel 28 lies at u = 28.5 / 32 = 0.89 and pixel 4 at v = 4.5 / 32 = 0.14: column 1, row 0,
    // the green texel. The vertex colour's 0.5 then halves 255 to 127.
    ExpectNear(At(28, 4), { 0, 127, 0 }, 1, "green texel, halved");
    ExpectNear(At(28, 28), { 255, 127, 255 }, 1, "white texel");
    m_Device->DeleteTextureCombiners(combiners);

    // Back to no stages: linear fog from 0 to 1 at depth 0.25 leaves three quarters of red.
    TextureCombiners* none = m_Device->CreateTextureCombiners(0, nullptr, &sheet, true, false);
    m_Device->SetTextureCombiners(none, &sheet);
    GfxFogParams fog;
    fog.mode = 1;
    fog.color = ColorRGBA(0, 0, 1, 1);
    fog.start = 0.0f;
    fog.end = 1.0f;
    m_Device->SetFog(fog);
    // The factor is (1 - 0.25) / (1 - 0) = 0.75, so red is 0.75 * 255 = 191 and the blue fog adds
    // 0.25 * 255 = 64.
    Quad(-1, -1, 1, 1, 0.25f, ColorRGBA(1, 0, 0, 1));
    ExpectNear(At(16, 16), { 191, 0, 64 }, 1, "linear fog");
    m_Device->DisableFog();

    // Alpha test "greater than 0.5": the left quad (alpha 0.25) is discarded.
    GfxBlendState alphaTested;
    alphaTested.alphaTest = kFuncGreater;
    m_Device->SetBlendState(m_Device->CreateBlendState(alphaTested), 0.5f);
    Quad(-1, -1, 0, 1, 0, ColorRGBA(0, 1, 0, 0.25f));
    Quad(0, -1, 1, 1, 0, ColorRGBA(0, 1, 0, 0.75f));
    // The fogged colour of the earlier quad still shows, so the discarded quad wrote nothing here.
    ExpectNear(At(8, 16), { 191, 0, 64 }, 1, "discarded");
    ExpectNear(At(24, 16), { 0, 255, 0 }, 1, "kept");
    m_Device->DeleteTextureCombiners(none);
}

// One texture stage drawn with three texture matrices in turn: two that share a program (only their
// values differ) and then none. Each draw samples through its own matrix, not the last one's.
TEST_P(FixedFunctionDraws, EachDrawSamplesThroughItsOwnTextureMatrix)
{
    // A 2 x 2 texture: red, green / blue, white (bottom row first), sampled with point filtering.
    const uint8_t texels[16] = { 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255 };
    const TextureID texture = m_Device->CreateTextureID();
    m_Device->UploadTexture2D(texture, kTexDim2D, texels, 16, 2, 2, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    m_Device->SetTextureParams(texture, kTexDim2D, 0, 1, 1, false);
    Tintforge::ParserTextureStage stage;
    stage.textureProperty = Tintforge::GetPropertyID("_MainTex");
    stage.colorCombiner = stage.alphaCombiner = 0x01010103u; // texture x vertex colour

    struct Case
    {
        // Applied to both axes as uv * scale + offset. With 0.5 and 0.5, pixel 4 samples at 0.14 *
        // 0.5 + 0.5 = 0.57 and pixel 28 at 0.95, both inside the white texel.
        float scale, offset;
        RGBA bottomLeft, topRight;
        const char* what;
    };
    const Case table[] = { { 0.5f, 0.0f, { 255, 0, 0 }, { 255, 0, 0 }, "the bottom left quarter: red" },
                           { 0.5f, 0.5f, { 255, 255, 255 }, { 255, 255, 255 }, "the top right quarter: white" },
                           { 1.0f, 0.0f, { 255, 0, 0 }, { 255, 255, 255 }, "no matrix: all four texels" } };
    for (const Case& c : table)
    {
        Tintforge::PropertySheet sheet;
        sheet.GetOrCreateTexEnv(stage.textureProperty).SetTexture(texture, kTexDim2D, nullptr, nullptr);
        // Scale and offset go into the sheet before the combiners are created and set from it.
        sheet.SetTextureScale(stage.textureProperty, c.scale, c.scale);
        sheet.SetTextureOffset(stage.textureProperty, c.offset, c.offset);
        TextureCombiners* combiners = m_Device->CreateTextureCombiners(1, &stage, &sheet, true, false);
        ASSERT_NE(combiners, nullptr);
        m_Device->SetTextureCombiners(combiners, &sheet);
        Quad(-1, -1, 1, 1, 0, ColorRGBA(1, 1, 1, 1));
        ExpectNear(At(4, 4), c.bottomLeft, 1, c.what);
        ExpectNear(At(28, 28), c.topRight, 1, c.what);
        m_Device->DeleteTextureCombiners(combiners);
    }
}

TEST_P(FixedFunctionDraws, ImmediateBatchesSplitPast2043VerticesWithoutLosingPrimitives)
{
    struct Case
    {
        int mode;
        int filler; // degenerate vertices before the visible primitives
    };
    // The list fillers are whole primitives, 682 triangles, 511 quads or 1022 lines, so the
    // visible vertices start on a primitive boundary. With those added, totals run from 2046 to
    // 2052, past the limit once but not twice, hence two draw calls below.
    const Case table[] = { { kImmediateTriangles, 2046 }, { kImmediateTriangleStrip, 2046 },
                           { kImmediateQuads, 2044 }, { kImmediateLines, 2044 } };
    for (const Case& c : table)
    {
        // Wipes the previous mode's white, which would otherwise satisfy the checks.
        m_Device->Clear(kClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        const int draws = m_Device->GetFrameStats().counters.drawCalls;
        m_Device->ImmediateBegin(c.mode);
        m_Device->ImmediateColor(1, 1, 1, 1);
        for (int i = 0; i < c.filler; ++i)
            m_Device->ImmediateVertex(-1, -1, 0);
        // The centre of pixel row 16 in a target 32 rows high, 16.5 / 32 * 2 - 1 = 0.03125, so the
        // line does not run along the edge between two rows.
        const float y = (16.5f / 32.0f) * 2 - 1;
        switch (c.mode)
        {
        case kImmediateTriangles:
            // The two triangles share the diagonal from bottom left to top right, so the two
            // pixels sampled below fall in different triangles.
            for (const float* v : { (const float[]) { -1, -1 }, (const float[]) { -1, 1 }, (const float[]) { 1, 1 },
                                    (const float[]) { -1, -1 }, (const float[]) { 1, 1 }, (const float[]) { 1, -1 } })
                m_Device->ImmediateVertex(v[0], v[1], 0);
            break;
        case kImmediateTriangleStrip:
            // The last two filler vertices start the strip: (-1,-1) (-1,-1) then the quad.
            for (const float* v : { (const float[]) { -1, 1 }, (const float[]) { 1, -1 }, (const float[]) { 1, 1 } })
                m_Device->ImmediateVertex(v[0], v[1], 0);
            break;
        case kImmediateQuads:
            for (const float* v : { (const float[]) { -1, -1 }, (const float[]) { -1, 1 }, (const float[]) { 1, 1 },
                                    (const float[]) { 1, -1 } })
                m_Device->ImmediateVertex(v[0], v[1], 0);
            break;
        default:
            m_Device->ImmediateVertex(-1, y, 0);
            m_Device->ImmediateVertex(1, y, 0);
            break;
        }
        m_Device->ImmediateEnd();
        EXPECT_EQ(m_Device->GetFrameStats().counters.drawCalls - draws, 2) << "mode " << c.mode;
        if (c.mode == kImmediateLines)
            ExpectNear(At(20, 16), { 255, 255, 255 }, 0, "line");
        else
        {
            ExpectNear(At(3, 28), { 255, 255, 255 }, 0, "top left");
            ExpectNear(At(28, 3), { 255, 255, 255 }, 0, "bottom right");
        }
    }
    LogMessageCapture log;
    m_Device->ImmediateTexCoord(8, 0, 0, 0);
    EXPECT_TRUE(log.Contains("Invalid unit for texcoord"));
}

TEST_P(FixedFunctionDraws, ConstantColourPassDrawsADynamicStripWhoseColoursItLeavesUnbound)
{
    // A pass with a constant colour and no texture stage: the strip carries white vertex colours
    // and texture coordinates, as a line renderer's does, but binds only positions.
    struct StripVertex
    {
        // Must match the vertex layout that the mask gives, because the strip is copied in as one
        // block: 12 bytes of position, 4 of colour and 8 of coordinates, 24 per vertex.
        float x, y, z;
        uint8_t r, g, b, a;
        float u, v;
    };
    const uint32_t mask = (1u << kVertexChannelVertex) | (1u << kVertexChannelColor) | (1u << kVertexChannelTexCoord0);
    // Covers the lower half of the target, y from -1 to 0, so the upper half keeps the background.
    const StripVertex strip[4] = { { -1, -1, 0, 255, 255, 255, 255, 0, 0 }, { -1, 0, 0, 255, 255, 255, 255, 0, 1 },
                                   { 1, -1, 0, 255, 255, 255, 255, 1, 0 }, { 1, 0, 0, 255, 255, 255, 255, 1, 1 } };
    VertexChannelBinding positionsOnly;
    positionsOnly.Bind(kVertexChannelVertex, 1);

    Tintforge::PropertySheet sheet;
    TextureCombiners* none = m_Device->CreateTextureCombiners(0, nullptr, &sheet, false, false);
    ASSERT_NE(none, nullptr);
    m_Device->SetTextureCombiners(none, &sheet);
    m_Device->SetLightingFlags(false, false, 0);
    const float red[4] = { 1, 0, 0, 1 };
    // Red against the strip's white vertices tells the two colour sources apart.
    m_Device->SetColor(red);

    // Returns a bool because the ASSERT macros need a function returning void, so the caller
    // asserts instead. Vertices are written between GetChunk and ReleaseChunk, which is told 4
    // vertices and 0 indices, and the draw comes after.
    auto draw = [&](const VertexChannelBinding& binding) {
        DynamicVBO& dynamic = m_Device->GetDynamicVBO();
        void* vertices = nullptr;
        void* indices = nullptr;
        if (!dynamic.GetChunk(mask, 4, 0, kDrawTriangleStrip, &vertices, &indices))
            return false;
        std::memcpy(vertices, strip, sizeof(strip));
        dynamic.ReleaseChunk(4, 0);
        dynamic.DrawChunk(binding);
        return true;
    };
    ASSERT_TRUE(draw(positionsOnly));
    ExpectNear(At(16, 8), { 255, 0, 0 }, 0, "strip in the constant colour");
    ExpectNear(At(16, 24), { 0, 0, 0 }, 0, "above the strip");

    // The same strip bound with its colours draws them: the two programs do not mix up.
    VertexChannelBinding withColours = positionsOnly;
    // The red constant is still set, so white pixels must come from the vertex colours.
    withColours.Bind(kVertexChannelColor, 2);
    ASSERT_TRUE(draw(withColours));
    ExpectNear(At(16, 8), { 255, 255, 255 }, 0, "strip in its vertex colours");
    m_Device->DeleteTextureCombiners(none);
}

INSTANTIATE_TEST_SUITE_P(Devices, FixedFunctionDraws, ::testing::Values(2, 3), glestests::VersionName);
}
