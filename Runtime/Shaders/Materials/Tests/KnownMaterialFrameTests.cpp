// A small frame rendered headless on Mesa through the OpenGL ES 2.0 device with
// materials made from shader text: a quad clear of part of the viewport through
// the built-in clear shader, a fixed-function material combining a texture with
// the vertex colour under alpha blending, one "!!GLES" pass in two keyword
// variants chosen by two materials' keywords, and a grab pass sampled by a
// later pass. The pixels read back are compared with values worked out by hand.

#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/CurrentCameraSource.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/Shaders/Materials/Tests/MaterialTestEnvironment.h"
#include "Runtime/Shaders/Tintforge/Pass.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/GraphicsHelper.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/TemporaryRenderTexturePool.h"
#include "Runtime/Textures/Texture2D.h"
#include "TestSupport/GL/HeadlessGLContext.h"
#include "TestSupport/RequireGL.h"

namespace materialtest
{
namespace knownmaterialframe
{
// Clip space from -1 to 1 spans 32 pixels, so half a unit is 8 rows and the bands below end
// exactly on pixel edges.
const int kSize = 32;

// The combine multiplies alpha as well as colour, so the vertex alpha becomes the source alpha of
// the blend.
const char* const kTexturedShader = R"(Shader "Known/Textured" {
    Properties { _MainTex ("Base", 2D) = "white" {} }
    SubShader { Pass {
        ZTest Always ZWrite Off Cull Off Lighting Off
        Blend SrcAlpha OneMinusSrcAlpha
        BindChannels { Bind "Vertex", vertex Bind "Color", color Bind "TexCoord", texcoord }
        SetTexture [_MainTex] { combine texture * primary }
    } }
})";

// The two variants differ only in keyword and output colour, so the colour of a pixel tells which
// one was chosen. The position is passed through unchanged, as the quads are already in clip
// coordinates.
const char* const kVariantShader = R"(Shader "Known/Variants" {
    SubShader { Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" {
            SubProgram "gles " { Keywords { "KNOWN_RED" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }
#endif
" }
            SubProgram "gles " { Keywords { "KNOWN_BLUE" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }
#endif
" }
        }
    } }
})";

// The grab counts as pass 0 and the drawing pass as pass 1. The constant halves the colour and
// leaves alpha alone.
const char* const kGrabShader = R"(Shader "Known/Grab" {
    SubShader {
        GrabPass { }
        Pass {
            ZTest Always ZWrite Off Cull Off Lighting Off
            SetTexture [_GrabTexture] { constantColor (0.5, 0.5, 0.5, 1) combine texture * constant }
        }
    }
})";

struct Rgb
{
    int r, g, b;
};

// Reports the full frame both as camera rectangle and as window, matching the viewport set in
// SetUp.
class FullFrameCamera : public CurrentCameraSource
{
public:
    bool GetCurrentCamera(CurrentCameraState& state) override
    {
        state.pixelRect = Rectf(0, 0, kSize, kSize);
        return true;
    }
    RectInt GetWindowViewport() override { return RectInt(0, 0, kSize, kSize); }
};
}

class KnownMaterialFrame : public MaterialTest
{
protected:
    bool InstallDevice() override
    {
        // The context is made before the device, which needs a GL context to work with. On failure
        // m_Device stays null, which SetUp and TearDown test for.
        testsupport::HeadlessGLContext::Options options;
        options.clientVersion = 2;
        options.width = options.height = knownmaterialframe::kSize;
        m_Context = std::make_unique<testsupport::HeadlessGLContext>(options);
        if (!m_Context->IsValid())
            return false;
        m_Device = CreateGfxDeviceGLES20();
        if (m_Device == nullptr)
            return false;
        SetGfxDevice(m_Device);
        GetDeviceCaps().npotSupport = 1;
        return true;
    }

    void SetUp() override
    {
        MaterialTest::SetUp();
        // Stops before anything below uses the missing device; TearDown then skips the same steps.
        if (m_Device == nullptr)
            STOP_WITHOUT_GL() << "no EGL display for a headless OpenGL ES context";
        CreateTemporaryRenderTexturePool();
        SetCurrentCameraSource(&m_Camera);
        m_Device->SetViewport(0, 0, knownmaterialframe::kSize, knownmaterialframe::kSize);
        // With identity matrices, the coordinates given to DrawQuad are clip coordinates.
        const Matrix4x4f identity;
        m_Device->SetWorldMatrix(identity);
        m_Device->SetViewMatrix(identity);
        m_Device->SetProjectionMatrix(identity);
    }

    void TearDown() override
    {
        if (m_Device != nullptr)
        {
            // Grab textures and pooled render textures are released while the device and its
            // context still exist.
            Tintforge::ReleaseGrabTextures();
            if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
                pool->DestroyAll();
            DestroyTemporaryRenderTexturePool();
            Tintforge::ResetGrabTextures();
            SetCurrentCameraSource(nullptr);
            UninstallShaderRuntimeHooks();
            // Forgets the test's clear shader, so its ID does not carry over into the next test.
            AdoptClearShader(nullptr);
        }
        MaterialTest::TearDown();
        // The base class cleans up its objects first, as they may hold device resources. The
        // device goes next, and the context it draws through goes last.
        if (m_Device != nullptr)
            DeleteObject(m_Device, kMemGfxDevice);
        m_Context.reset();
    }

    // A quad in clip coordinates with the vertex colour and texture coordinates 0 to 1, or
    // the clip coordinates themselves (what the grab texture's matrix maps to the screen position).
    void DrawQuad(float x0, float y0, float x1, float y1, const ColorRGBA& color, bool clipTexCoords = false)
    {
        m_Device->ImmediateBegin(kPrimitiveQuads);
        // Set once before the corners, so all four share it.
        m_Device->ImmediateColor(color.r, color.g, color.b, color.a);
        // For a quad from x -1 to 1, u runs from 0 to 1 normally and from -1 to 1 with
        // clipTexCoords.
        const float u0 = clipTexCoords ? x0 : 0, u1 = clipTexCoords ? x1 : 1;
        const float v0 = clipTexCoords ? y0 : 0, v1 = clipTexCoords ? y1 : 1;
        // The corners go round the edge, starting at (x0, y0); a crossing order would not give a
        // filled rectangle.
        const float corners[4][4] = { { x0, y0, u0, v0 }, { x0, y1, u0, v1 }, { x1, y1, u1, v1 }, { x1, y0, u1, v0 } };
        for (const auto& corner : corners)
        {
            m_Device->ImmediateTexCoordAll(corner[2], corner[3], 0);
            m_Device->ImmediateVertex(corner[0], corner[1], 0);
        }
        m_Device->ImmediateEnd();
    }

    std::unique_ptr<testsupport::HeadlessGLContext> m_Context;
    GfxDevice* m_Device = nullptr;
    knownmaterialframe::FullFrameCamera m_Camera;
};

TEST_F(KnownMaterialFrame, MatchesTheFrameWorkedOutByHand)
{
    using namespace knownmaterialframe;
    // Must come before ClearWithQuad, which reaches the clear shader through the installed setter.
    InstallShaderRuntimeHooks();
    Shader* clear = MakeShader(GetBuiltinClearShaderText());
    ASSERT_TRUE(clear->IsSupported());
    // Makes GetClearShader return this shader, parsed from the built-in text, instead of fetching
    // the resource.
    AdoptClearShader(clear);

    // Black, then the left half cleared by a quad in (0.2, 0.4, 0.6).
    m_Device->Clear(kClearColor | kClearDepth, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    // The quad fills the viewport, so halving its width limits the clear to columns 0 to 15.
    m_Device->SetViewport(0, 0, kSize / 2, kSize);
    GraphicsHelper::ClearWithQuad(*m_Device, kClearColor, ColorRGBA(0.2f, 0.4f, 0.6f, 1.0f));
    // The full width is needed again, because every band below crosses both halves.
    m_Device->SetViewport(0, 0, kSize, kSize);

    // Rows 0 to 7: an orange texture times half-transparent white, blended.
    Texture2D* texture = Keep(static_cast<Texture2D*>(
        Object::CreateByClassID(kTexture2DClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 0));
    // Green is exactly 128 of 255, so it is stored in eight bits without rounding.
    const std::vector<ColorRGBA> orange(4, ColorRGBA(1.0f, 128 / 255.0f, 0.0f, 1.0f));
    texture->SetPixels(0, 0, 2, 2, 4, orange.data(), 0, 0);
    texture->Apply(false, false);
    Material* textured = MakeMaterial(*MakeShader(kTexturedShader));
    textured->SetTexture(Tintforge::GetPropertyID("_MainTex"), texture);
    ASSERT_NE(textured->SetPass(0), nullptr);
    // Clip y from -1 to -0.5 covers rows 0 to 7, and alpha 0.5 gives an even mix with what is
    // there.
    DrawQuad(-1, -1, 1, -0.5f, ColorRGBA(1, 1, 1, 0.5f));

    // Rows 8 to 15 red, 16 to 23 blue: one pass, the variant chosen by each material's keywords.
    Shader* variants = MakeShader(kVariantShader);
    ASSERT_TRUE(variants->IsSupported());
    Material* red = MakeMaterial(*variants);
    red->SetShaderKeywords({ "KNOWN_RED" });
    Material* blue = MakeMaterial(*variants);
    blue->SetShaderKeywords({ "KNOWN_BLUE" });
    // Both materials share one shader and pass, so this checks that each SetPass picks its variant
    // anew from the material's keywords.
    ASSERT_NE(red->SetPass(0), nullptr);
    DrawQuad(-1, -0.5f, 1, 0, ColorRGBA(1, 1, 1, 1));
    ASSERT_NE(blue->SetPass(0), nullptr);
    DrawQuad(-1, 0, 1, 0.5f, ColorRGBA(1, 1, 1, 1));

    // Rows 24 to 31: what was there, grabbed and drawn back at half brightness.
    Material* grab = MakeMaterial(*MakeShader(kGrabShader));
    ASSERT_EQ(grab->GetPassCount(), 2);
    // This pass takes the grab, so it has to run before pass 1 samples it. Rows 24 to 31 still
    // hold the cleared colour on the left and black on the right.
    grab->SetPass(0);
    ASSERT_NE(grab->SetPass(1), nullptr);
    // Clip coordinates as texture coordinates make each pixel sample its own place in the grabbed
    // picture.
    DrawQuad(-1, 0.5f, 1, 1, ColorRGBA(1, 1, 1, 1), true);

    // Row 0 is the bottom of the frame, at clip y -1, so the bands are tested in the order they
    // were drawn.
    const std::vector<uint8_t> frame = m_Context->ReadPixels(0, 0, kSize, kSize);
    ASSERT_EQ(frame.size(), size_t(kSize * kSize * 4));
    int mismatches = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const bool left = x < kSize / 2;
            Rgb expected{};
            int tolerance = 0;
            if (y < 8)
            {
                // Half the texture times white over half the cleared colour (or black).
                expected = left ? Rgb{ 153, 115, 77 } : Rgb{ 128, 64, 0 };
                // Values such as 76.5 may be rounded either way, so one step of difference is
                // allowed; the pure red and blue bands must match exactly.
                tolerance = 1;
            }
            else if (y < 16)
                expected = { 255, 0, 0 };
            else if (y < 24)
                expected = { 0, 0, 255 };
            else
            {
                // Half of (51, 102, 153) is (25.5, 51, 76.5), and half of black is black.
                expected = left ? Rgb{ 26, 51, 77 } : Rgb{ 0, 0, 0 };
                tolerance = 1;
            }
            // Four bytes per pixel, row by row: x 1, y 2 starts at byte (2 * 32 + 1) * 4 = 260.
            // Alpha is read but not compared.
            const uint8_t* pixel = &frame[(size_t(y) * kSize + size_t(x)) * 4];
            const int got[3] = { pixel[0], pixel[1], pixel[2] };
            const int want[3] = { expected.r, expected.g, expected.b };
            bool ok = true;
            for (int c = 0; c < 3; ++c)
                ok = ok && std::abs(got[c] - want[c]) <= tolerance;
            // Every bad pixel is counted, but only the first six are printed, so a wholly wrong
            // frame does not flood the output.
            if (!ok && ++mismatches <= 6)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << got[0] << "," << got[1] << "," << got[2]
                              << ", expected " << want[0] << "," << want[1] << "," << want[2];
        }
    EXPECT_EQ(mismatches, 0);
}
}
