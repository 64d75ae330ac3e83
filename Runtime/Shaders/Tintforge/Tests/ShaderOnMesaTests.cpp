// A shader text with "!!GLES" variants converted for the OpenGL ES 2.0 device
// on a headless Mesa context: the material's keywords choose the variant that
// draws, fog modes get their own parameter sets from the device, and the
// device destroys the variants with the shader. And the demo's terrain surface
// shader, one pass with programs for every device, drawn on the OpenGL ES 2.0 and
// 3.0 devices and through our Metal layer; the demo's line sprite shader, whose
// lines fade with their vertex colour's alpha, on both OpenGL ES devices.

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GLES/Tests/ColoredVertex.h"
#include "Runtime/GfxDevice/GLES/Tests/GLESTestFixtures.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/Programs/SubProgram.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Tintforge/Pass.h"
#include "Runtime/Shaders/Tintforge/Program.h"
#include "Runtime/Shaders/Tintforge/ShaderRuntimeState.h"
#include "Runtime/Shaders/Tintforge/SubShader.h"
#include "Platform/Metal/Bundle.h"
#include "Platform/Metal/GL/ExecutingBackend.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalFrame.h"
#include "Runtime/GfxDevice/Metal/MetalShellHooks.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/VertexData/VertexData.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/RequireGL.h"
#include "TestSupport/TempDirectory.h"
#include "TintforgeTestSupport.h"

namespace
{
// Both "gles " variants hold their two stages in one text, parted by VERTEX and FRAGMENT, so a
// "vp" program is enough. The first paints a constant red, the second the _Tint property, whose
// default is green: the colour drawn tells which variant ran. Positions are passed on as clip
// coordinates, so no matrices are needed.
const char kShader[] = R"(Shader "Mesa/Variants" {
    Properties { _Tint ("Tint", Color) = (0, 1, 0, 1) }
    SubShader { Pass {
        ZTest Always Cull Off
        Program "vp" {
            SubProgram "gles " { Keywords { "MESA_TINT_OFF" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }
#endif
" }
            SubProgram "gles " { Keywords { "MESA_TINT_ON" } "!!GLES
varying lowp vec4 vTint;
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform lowp vec4 _Tint;
void main() { vTint = _Tint; gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vTint; }
#endif
" }
            SubProgram "d3d9 " { "not for this device" }
        }
    } }
})";
}

class ShaderOnMesa : public glestests::MesaDeviceTest
{
protected:
    void TearDown() override
    {
        // The enabled keywords and the runtime state are global and would leak into the next test.
        // They are reset before the base fixture's own teardown.
        GetGlobalShaderKeywords() = ShaderKeywordSet();
        Tintforge::ResetShaderRuntimeState();
        glestests::MesaDeviceTest::TearDown();
    }

    // Applies the pass, draws a quad over the whole clip space and returns one pixel from inside
    // it. The quad is a single colour, so any covered pixel would do.
    std::vector<uint8_t> Draw(Tintforge::Pass& pass, const Tintforge::PropertySheet& sheet)
    {
        const VertexChannelBinding* channels = pass.ApplyPass(0, &sheet, 1);
        // An EXPECT, since ASSERT can't be used in a function that returns a value. The null check
        // before the draw takes its place.
        EXPECT_NE(channels, nullptr);
        // The vertices are black, and neither variant reads their colour, so red, green or blue in
        // the result can only come from the shader.
        std::vector<glestests::Vertex> quad = {{-1, -1, 0, 0, 0, 0, 255}, {-1, 1, 0, 0, 0, 0, 255},
                                               {1, 1, 0, 0, 0, 0, 255}, {1, -1, 0, 0, 0, 0, 255}};
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        VBO* vbo = m_Device->CreateVBO();
        vbo->UpdateVertexData(glestests::MakeVertexData(quad));
        vbo->UpdateIndexData({indices, 6});
        if (channels != nullptr)
            vbo->DrawVBO(*channels, 0, 6, kPrimitiveTriangles, 0, 4);
        m_Device->DeleteVBO(vbo);
        return Pixel(16, 16);
    }
};

TEST_F(ShaderOnMesa, KeywordsChooseTheVariantAndFogModesGetTheirOwnParameters)
{
    ShaderErrorList errors;
    auto shader = TintforgeTest::Convert(kShader, errors, nullptr, kGfxRendererOpenGLES20);
    ASSERT_NE(shader, nullptr) << (errors.Size() > 0 ? errors.GetEntries().begin()->message : "");
    EXPECT_FALSE(errors.HasErrors());
    // Comes before the passes are asked for their programs and before anything is drawn.
    shader->PostLoad();
    Tintforge::Pass& pass = *shader->GetSubShader(0).GetPass(0);
    Tintforge::Program* vertex = pass.renderState.GetProgram(Tintforge::kProgramTypeVertex);
    ASSERT_NE(vertex, nullptr);
    ASSERT_EQ(vertex->GetVariantCount(), 2); // the d3d9 variant is not for this device
    Tintforge::PropertySheet* sheet = shader->MakeProperties();

    GetGlobalShaderKeywords().Enable(GetShaderKeywordIndex("MESA_TINT_OFF"));
    EXPECT_EQ(Draw(pass, *sheet), (std::vector<uint8_t>{255, 0, 0, 255}));
    // Replaces the whole set, so that MESA_TINT_OFF isn't still enabled beside MESA_TINT_ON.
    GetGlobalShaderKeywords() = ShaderKeywordSet();
    GetGlobalShaderKeywords().Enable(GetShaderKeywordIndex("MESA_TINT_ON"));
    // Green is the default from the Properties block, which MakeProperties put into the sheet.
    EXPECT_EQ(Draw(pass, *sheet), (std::vector<uint8_t>{0, 255, 0, 255}));
    // With the variant unchanged, blue shows that a new value in the sheet reaches the uniform at
    // the next ApplyPass.
    sheet->SetVector(Tintforge::GetPropertyID("_Tint"), Vector4f(0, 0, 1, 1));
    EXPECT_EQ(Draw(pass, *sheet), (std::vector<uint8_t>{0, 0, 255, 255}));

    // Looks the variant up by the same global mask that the draws used, so it is the one that has
    // just drawn the tint.
    Tintforge::SubProgram* tinted = vertex->GetVariant(GetGlobalShaderKeywords().mask, nullptr);
    ASSERT_NE(tinted, nullptr);
    EXPECT_TRUE(tinted->HasPerFogParams());
    // The draws so far ran without fog mode 1, so its parameter set is still unfilled. It is
    // filled on demand by the first draw in that mode.
    EXPECT_FALSE(tinted->IsFogParamsFilled(1));
    // Both modes have to be in place before the next Draw, because that draw is what fills the
    // set.
    Tintforge::SetGlobalFogMode(1);
    pass.renderState.fogMode = -1;
    Draw(pass, *sheet);
    EXPECT_TRUE(tinted->IsFogParamsFilled(1));
    // A filled set must also be a usable one: _Tint has to be found in the parameters of fog mode
    // 1.
    EXPECT_NE(tinted->GetParams(1).FindValueParam(Tintforge::GetPropertyID("_Tint").index, nullptr), nullptr);
    sheet->Release();
}

// The demo's terrain surface shader on every device: four one-colour layers blended by a control
// texture of four nodes, one layer each (red, green, blue and alpha weigh layers 0 to 3). The
// strip's node coordinate runs from -1/16 to 3 15/16 across the 32 columns of the target, so
// columns 0, 8, 16 and 24 sit on the nodes and columns 4 and 20 halfway between two.
namespace terrainsurface
{
// Makes a texture one texel high. The rows hold four bytes per texel, so the caller must pass
// width times 4 bytes: 16 for the four nodes of the control texture, 4 for a layer.
TextureID Texture(GfxDevice& device, const std::vector<uint8_t>& rgba, int width)
{
    const TextureID texture = device.CreateTextureID();
    device.UploadTexture2D(texture, kTexDim2D, rgba.data(), int(rgba.size()), width, 1, kTexFormatRGBA32, 1, 0, 0, 0,
                           0);
    device.SetTextureParams(texture, kTexDim2D, 1, 1, 1, false);
    return texture;
}

// Draws the strip over the whole clip space (identity matrices) with the shader converted for the
// device, and checks the pass runs there with a quiet console.
void DrawStrip(GfxDevice& device)
{
    std::string text;
    // The ASSERTs in here return from this function only; callers have to wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(testsupport::ReadFileBytes(DEMO_DATA_DIR "/TerrainSurface.shader", text));
    ShaderErrorList errors;
    auto shader = TintforgeTest::Convert(text, errors, nullptr, device.GetRenderer());
    ASSERT_NE(shader, nullptr) << (errors.Size() > 0 ? errors.GetEntries().begin()->message : "");
    EXPECT_FALSE(errors.HasErrors());
    // Starts to listen after the conversion, so the count at the end covers loading, applying and
    // drawing.
    LogMessageCapture log;
    shader->PostLoad();
    Tintforge::Pass& pass = *shader->GetSubShader(0).GetPass(0);
    ASSERT_TRUE(pass.IsSupported(nullptr)) << "the one subshader runs on this device";

    Tintforge::PropertySheet* sheet = shader->MakeProperties();
    auto texture = [&](const char* name, TextureID id) {
        sheet->GetOrCreateTexEnv(Tintforge::GetPropertyID(name)).SetTexture(id, kTexDim2D, nullptr, nullptr);
    };
    // Each of the four texels has 255 in one channel and 0 in the others, so exactly one layer
    // shows at a node and a mix of two neighbours halfway.
    texture("_Control", Texture(device, {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255}, 4));
    texture("_Layer0", Texture(device, {200, 0, 0, 255}, 1));
    texture("_Layer1", Texture(device, {0, 200, 0, 255}, 1));
    texture("_Layer2", Texture(device, {0, 0, 200, 255}, 1));
    // Grey, where the other layers each have a channel to themselves: it adds to all three and so
    // can't be mistaken for one of them.
    texture("_Layer3", Texture(device, {100, 100, 100, 255}, 1));
    // For a texture four texels wide: 1/4 is the step from node to node and 1/8 half a texel. The
    // centre of texel n lies at n * 0.25 + 0.125, which puts node 2 at 0.625.
    sheet->SetFloat(Tintforge::GetPropertyID("_ControlInvWidth"), 0.25f);
    sheet->SetFloat(Tintforge::GetPropertyID("_ControlHalfTexel"), 0.125f);

    struct StripVertex
    {
        float x, y, z, u, node, length, across;
    };
    // Four nodes' length over 32 columns is 1/8 per column, and a pixel is sampled at its centre,
    // half a column or 1/16 in. Starting at -1/16 puts the centre of column 0 on 0, that of column
    // 4 on 0.5 and that of column 8 on 1.
    const float first = -1.0f / 16, last = 4 - 1.0f / 16;
    const StripVertex strip[4] = {{-1, -1, 0, 0, first, 0, 0}, {-1, 1, 0, 0, first, 0, 1},
                                  {1, 1, 0, 4, last, 4, 1}, {1, -1, 0, 4, last, 4, 0}};
    ChannelInfo channels[kVertexChannelCount] = {};
    // The offsets follow StripVertex: three floats of position take 12 bytes, and the two
    // coordinate pairs start at 12 and 20. A change to the struct has to be repeated here.
    channels[kVertexChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    channels[kVertexChannelTexCoord0] = {0, 12, kChannelFormatFloat, 2};
    channels[kVertexChannelTexCoord1] = {0, 20, kChannelFormatFloat, 2};
    StreamInfo streams[kMaxVertexStreams] = {};
    // Must name the same channels as the table above; a channel without its bit isn't part of the
    // stream.
    streams[0].channelMask =
        (1u << kVertexChannelVertex) | (1u << kVertexChannelTexCoord0) | (1u << kVertexChannelTexCoord1);
    streams[0].stride = sizeof(StripVertex);
    VertexData data;
    // The view is given the address of the local array, which stays alive until the draw is done.
    data.SetView(channels, streams, 4, reinterpret_cast<const uint8_t*>(strip));
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};

    const Matrix4x4f identity;
    device.SetViewMatrix(identity);
    device.SetProjectionMatrix(identity);
    device.SetWorldMatrix(identity);
    // Cleared to black, so a strip that isn't drawn fails at node 0 already.
    device.Clear(kClearColor | kClearDepth, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    const VertexChannelBinding* binding = pass.ApplyPass(0, sheet, 1);
    ASSERT_NE(binding, nullptr);
    VBO* vbo = device.CreateVBO();
    vbo->UpdateVertexData(data);
    vbo->UpdateIndexData({indices, 6});
    vbo->DrawVBO(*binding, 0, 6, kPrimitiveTriangles, 0, 4);
    device.DeleteVBO(vbo);
    EXPECT_EQ(log.Count(), 0u) << "the console stays quiet";
    // The sheet came from MakeProperties and is given back here, after the draw that used it.
    sheet->Release();
}

// The colours of row 16, read by the device's own read-back.
void ExpectBlend(GfxDevice& device)
{
    struct Expected
    {
        int column;
        int r, g, b;
        const char* what;
    };
    // Halfway each layer counts half: column 4 gets 100 from red and 100 from green, and column 20
    // gets 50 of grey in each channel plus 100 of blue, so 50, 50, 150. Column 31 lies at node
    // 3.875, beyond the last texel centre, where a wrapping texture would mix in the red of node
    // 0.
    const Expected table[] = {{0, 200, 0, 0, "node 0: layer 0"},       {8, 0, 200, 0, "node 1: layer 1"},
                              {16, 0, 0, 200, "node 2: layer 2"},      {24, 100, 100, 100, "node 3: layer 3"},
                              {4, 100, 100, 0, "halfway: layers 0 and 1"}, {20, 50, 50, 150, "halfway: layers 2 and 3"},
                              {31, 100, 100, 100, "past the last node: clamped to it"}};
    for (const Expected& expected : table)
    {
        uint8_t pixel[4] = {};
        ASSERT_TRUE(device.ReadbackImage(expected.column, 16, 1, 1, pixel));
        // One step of tolerance for the rounding to 8 bits. Alpha is read but not compared.
        EXPECT_NEAR(pixel[0], expected.r, 1) << expected.what;
        EXPECT_NEAR(pixel[1], expected.g, 1) << expected.what;
        EXPECT_NEAR(pixel[2], expected.b, 1) << expected.what;
    }
}
}  // namespace terrainsurface

class TerrainSurfaceOnMesa : public glestests::MesaDeviceTestByVersion
{
protected:
    // Runtime state is shared between tests, so it is reset before the base class takes its own
    // down.
    void TearDown() override
    {
        Tintforge::ResetShaderRuntimeState();
        MesaDeviceTestByVersion::TearDown();
    }
};

TEST_P(TerrainSurfaceOnMesa, TheControlTextureBlendsTheFourLayersNodeByNode)
{
    // Without the wrapper a failed ASSERT in DrawStrip would only leave the helper, and the
    // read-back would then report wrong colours on top of the real cause.
    ASSERT_NO_FATAL_FAILURE(terrainsurface::DrawStrip(*m_Device));
    terrainsurface::ExpectBlend(*m_Device);
}

// Runs the test once for OpenGL ES 2 and once for ES 3, each converting the shader for its own
// renderer.
INSTANTIATE_TEST_SUITE_P(Devices, TerrainSurfaceOnMesa, ::testing::Values(2, 3), glestests::VersionName);

// The same strip through our Metal layer, replayed on OpenGL ES: its own programs of the pass.
class TerrainSurfaceOnMetal : public ::testing::Test
{
protected:
    // Builds things in the order in which they depend on each other: Metal device, queue, the
    // hooks that hand both out, the graphics device, the two targets, and at last the frame that
    // draws go into.
    void SetUp() override
    {
        std::string error;
        s_Device = mtl::CreateExecutingDevice(error);
        if (!s_Device)
            STOP_WITHOUT_GL() << error;
        s_Queue = s_Device.NewCommandQueue();
        MetalShellHooks hooks;
        // The lambdas capture nothing and can do so only because the device and the queue are
        // static members.
        hooks.getMetalDevice = [] { return s_Device; };
        hooks.getMainCommandQueue = [] { return s_Queue; };
        SetMetalShellHooks(hooks);
        // Kept so that TearDown can put back whichever device was current before the test.
        m_Previous = GetGfxDevice();
        m_Gfx = std::make_unique<GfxDeviceMetal>(s_Device);
        SetGfxDevice(m_Gfx.get());
        mtl::Class textures = mtl::Bundle::Framework().ClassNamed("MTLTextureDescriptor");
        m_Color.texture = s_Device.NewTexture(
            mtl::TextureDescriptor::Texture2D(textures, mtl::kPixelFormatRGBA8Unorm, kSize, kSize, false));
        m_Depth.texture = s_Device.NewTexture(
            mtl::TextureDescriptor::Texture2D(textures, mtl::kPixelFormatDepth32Float, kSize, kSize, false));
        // These fields describe the textures made just above and have to agree with them in size
        // and sample count.
        m_Color.width = m_Color.height = m_Depth.width = m_Depth.height = kSize;
        m_Color.samples = m_Depth.samples = 1;
        // The frame has to be open before the viewport is set and the strip is drawn.
        StartFrameMTL(&m_Color, &m_Depth, 1);
        m_Gfx->SetViewport(0, 0, kSize, kSize);
    }
    void TearDown() override
    {
        Tintforge::ResetShaderRuntimeState();
        if (!m_Gfx)
            return;
        // Takes down in reverse: the render pass ends while its device still exists, and the hooks
        // are replaced before the statics they return are emptied.
        EndRenderPassMTL();
        m_Gfx.reset();
        SetGfxDevice(m_Previous);
        SetMetalShellHooks(MetalShellHooks());
        s_Queue = mtl::CommandQueue();
        s_Device = mtl::Device();
    }

    // ExpectBlend reads columns up to 31 and row 16, and its nodes are worked out for 32 columns,
    // so this size can't change alone.
    static constexpr int kSize = 32;
    static inline mtl::Device s_Device;
    static inline mtl::CommandQueue s_Queue;
    GfxDevice* m_Previous = nullptr;
    std::unique_ptr<GfxDeviceMetal> m_Gfx;
    RenderSurfaceMetal m_Color, m_Depth;
};

TEST_F(TerrainSurfaceOnMetal, TheControlTextureBlendsTheFourLayersNodeByNode)
{
    // The same helper as on OpenGL ES. Only the renderer it asks the device for differs, and with
    // it the programs that the conversion keeps.
    ASSERT_NO_FATAL_FAILURE(terrainsurface::DrawStrip(*m_Gfx));
    terrainsurface::ExpectBlend(*m_Gfx);
}

// The demo's line sprite shader: a quad over the whole target, its four vertices of one colour,
// samples a one-texel drawing and blends the texel times that colour over a cleared blue by the
// product's alpha.
namespace linesprite
{
// One texel, one vertex colour and the colour expected over the blue background; the last member
// names the row in a failure message.
struct Case
{
    uint8_t texel[4];
    uint8_t colour[4];
    int r, g, b;
    const char* what;
};

// Converts the shader anew, draws one case and checks the centre pixel. Nothing is carried over
// from the case before, so the rows can stand in any order.
void ExpectDrawn(GfxDevice& device, const Case& c)
{
    std::string text;
    ASSERT_TRUE(testsupport::ReadFileBytes(DEMO_DATA_DIR "/LineSprite.shader", text));
    ShaderErrorList errors;
    auto shader = TintforgeTest::Convert(text, errors, nullptr, device.GetRenderer());
    ASSERT_NE(shader, nullptr) << (errors.Size() > 0 ? errors.GetEntries().begin()->message : "");
    EXPECT_FALSE(errors.HasErrors());
    LogMessageCapture log;
    shader->PostLoad();
    Tintforge::Pass& pass = *shader->GetSubShader(0).GetPass(0);
    Tintforge::PropertySheet* sheet = shader->MakeProperties();
    // A single texel gives the same sample at each coordinate, so neither filtering nor the quad's
    // texture coordinates can shift the result.
    const TextureID drawing = terrainsurface::Texture(device, {c.texel[0], c.texel[1], c.texel[2], c.texel[3]}, 1);
    sheet->GetOrCreateTexEnv(Tintforge::GetPropertyID("_MainTex")).SetTexture(drawing, kTexDim2D, nullptr, nullptr);

    struct LineVertex
    {
        float x, y, z;
        uint8_t colour[4];
        float u, v;
    };
    const auto vertex = [&](float x, float y, float u, float v) {
        return LineVertex{x, y, 0, {c.colour[0], c.colour[1], c.colour[2], c.colour[3]}, u, v};
    };
    const LineVertex quad[4] = {vertex(-1, -1, 0, 0), vertex(-1, 1, 0, 1), vertex(1, 1, 1, 1), vertex(1, -1, 1, 0)};
    ChannelInfo channels[kVertexChannelCount] = {};
    channels[kVertexChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    // The colour is four bytes between two groups of floats: it starts at 12 and pushes the
    // texture coordinates to 16, for a stride of 24.
    channels[kVertexChannelColor] = {0, 12, kChannelFormatColor, 4};
    channels[kVertexChannelTexCoord0] = {0, 16, kChannelFormatFloat, 2};
    StreamInfo streams[kMaxVertexStreams] = {};
    streams[0].channelMask = (1u << kVertexChannelVertex) | (1u << kVertexChannelColor) | (1u << kVertexChannelTexCoord0);
    streams[0].stride = sizeof(LineVertex);
    VertexData data;
    data.SetView(channels, streams, 4, reinterpret_cast<const uint8_t*>(quad));
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};

    const Matrix4x4f identity;
    device.SetViewMatrix(identity);
    device.SetProjectionMatrix(identity);
    device.SetWorldMatrix(identity);
    // The blue background is part of the expected values: where the product's alpha is below full,
    // it shows through.
    device.Clear(kClearColor | kClearDepth, ColorRGBA(0, 0, 1, 1), 1.0f, 0);
    const VertexChannelBinding* binding = pass.ApplyPass(0, sheet, 1);
    ASSERT_NE(binding, nullptr);
    VBO* vbo = device.CreateVBO();
    vbo->UpdateVertexData(data);
    vbo->UpdateIndexData({indices, 6});
    vbo->DrawVBO(*binding, 0, 6, kPrimitiveTriangles, 0, 4);
    device.DeleteVBO(vbo);
    EXPECT_EQ(log.Count(), 0u) << "the console stays quiet";
    sheet->Release();

    uint8_t pixel[4] = {};
    ASSERT_TRUE(device.ReadbackImage(16, 16, 1, 1, pixel));
    // One step of tolerance, as the half-faded row doesn't come out in whole numbers.
    EXPECT_NEAR(pixel[0], c.r, 1) << c.what;
    EXPECT_NEAR(pixel[1], c.g, 1) << c.what;
    EXPECT_NEAR(pixel[2], c.b, 1) << c.what;
}
}  // namespace linesprite

class LineSpriteOnMesa : public glestests::MesaDeviceTestByVersion
{
protected:
    void TearDown() override
    {
        // Reset after each version's run, so the second device doesn't start with state left by
        // the first.
        Tintforge::ResetShaderRuntimeState();
        MesaDeviceTestByVersion::TearDown();
    }
};

TEST_P(LineSpriteOnMesa, TheTexelTimesTheLinesColourBlendsByItsAlpha)
{
    // The half-faded row in numbers: alpha is 128/255, about 0.502, so red is 200 * 0.502 = 100,
    // green 50, and blue 50 * 0.502 + 255 * 0.498 = 152. In the last row the alpha of 0 comes from
    // the texel instead of the vertices, so both factors of the product are covered.
    const linesprite::Case cases[] = {
        {{200, 100, 50, 255}, {255, 255, 255, 255}, 200, 100, 50, "white at full alpha: the drawing as it is"},
        {{200, 100, 50, 255}, {255, 0, 255, 255}, 200, 0, 50, "times the line's colour"},
        {{200, 100, 50, 255}, {255, 255, 255, 128}, 100, 50, 152, "half faded: half over the blue behind"},
        {{200, 100, 50, 255}, {255, 255, 255, 0}, 0, 0, 255, "faded out: only the blue behind"},
        {{0, 0, 0, 0}, {255, 255, 255, 255}, 0, 0, 255, "the drawing's clear parts leave what is behind"},
    };
    // A fatal failure ends the loop, while a wrong colour is only noted and the remaining cases
    // still run.
    for (const linesprite::Case& c : cases)
        ASSERT_NO_FATAL_FAILURE(linesprite::ExpectDrawn(*m_Device, c));
}

INSTANTIATE_TEST_SUITE_P(Devices, LineSpriteOnMesa, ::testing::Values(2, 3), glestests::VersionName);
