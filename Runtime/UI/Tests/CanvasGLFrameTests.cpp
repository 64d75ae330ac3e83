// Overlay canvases drawn headless on Mesa through the OpenGL ES 2.0 and 3.0 devices with the UI
// shader: pixel-aligned quads of point-sampled flat-coloured textures, read back and compared exactly.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/Tests/UITestEnvironment.h"
#include "TestSupport/GL/HeadlessGLContext.h"

// Generated at configure time from the shader files.
#include "TestSupport/RequireGL.h"
#include "UIShaderTexts.inc"

namespace canvasglframetests
{
// With the origin at the centre, canvas coordinates run from -16 to 16, and canvas (x, y) falls on
// pixel (x + 16, y + 16).
const int kSize = 32;

struct Pixel
{
    int r, g, b;
};
}

using namespace canvasglframetests;

// The parameter is the OpenGL ES major version of the context and the device.
class CanvasGLFrameTest : public UITest, public ::testing::WithParamInterface<int>
{
protected:
    // The order matters: context, saved caps, device, screen size, then the shader and the
    // material made from it.
    void SetUp() override
    {
        UITest::SetUp();
        testsupport::HeadlessGLContext::Options options;
        options.clientVersion = GetParam();
        options.width = options.height = kSize;
        m_Context = std::make_unique<testsupport::HeadlessGLContext>(options);
        if (!m_Context->IsValid())
            STOP_WITHOUT_GL() << "no EGL display for a headless OpenGL ES context: " << m_Context->Error();
        // The caps are shared global state. They are copied before a device exists so that
        // TearDown can put them back for the next test.
        m_SavedCaps = GetDeviceCaps();
        m_Device = GetParam() == 3 ? CreateGfxDeviceGLES30() : CreateGfxDeviceGLES20();
        ASSERT_NE(nullptr, m_Device);
        SetGfxDevice(m_Device);
        m_Device->SetViewport(0, 0, kSize, kSize);
        // Root canvases take their size from this state, so it has to match the surface for quads
        // to land on whole pixels.
        GetShellScreenState().currentWidth = kSize;
        GetShellScreenState().currentHeight = kSize;
        InitializeShaderRuntime();
        m_Shader = Keep(static_cast<Shader*>(Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault)));
        m_Shader->SetScript(kUIDefaultShaderText);
        ASSERT_TRUE(m_Shader->IsSupported());
        m_Material = Keep(Material::CreateMaterial(*m_Shader, 0));
    }
    void TearDown() override
    {
        // Scene objects go first, then the kept ones in reverse order of creation: textures, the
        // material and last the shader it uses. The device outlives them all, and the context
        // outlives the device because it is a member of the fixture.
        UITest::TearDown();
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (Object* object = Object::IDToPointer(*it))
                DestroySingleObject(object);
        // The device is null if set-up ended before creating one, and then there are no caps to
        // restore either.
        if (m_Device != nullptr)
        {
            // The global device is unset before deletion, so nothing is left pointing at a deleted
            // device.
            SetGfxDevice(nullptr);
            DeleteObject(m_Device, kMemGfxDevice);
            GetDeviceCaps() = m_SavedCaps;
        }
    }
    template <class T>
    T* Keep(T* object)
    {
        // Instance IDs are stored instead of pointers, so TearDown can tell whether an object
        // still exists.
        m_Objects.push_back(object->GetInstanceID());
        return object;
    }
    Texture2D* FlatTexture(uint8_t r, uint8_t g, uint8_t b)
    {
        Texture2D* texture = Keep(
            static_cast<Texture2D*>(Object::CreateByClassID(kTexture2DClassID, 0, kMemTexture, kCreateObjectDefault)));
        texture->Reset();
        texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 0);
        texture->SetFilterMode(0);
        for (int i = 0; i < 4; ++i)
        {
            // Four bytes per texel, 16 in all. With equal texels the sampled colour does not
            // depend on the texture coordinates.
            uint8_t* texel = texture->GetRawImageData() + i * 4;
            texel[0] = r;
            texel[1] = g;
            texel[2] = b;
            texel[3] = 255;
        }
        // The texels must be written before Apply, which sends the image data to the device.
        texture->Apply(false, false);
        return texture;
    }
    // A quad over canvas-space (x, y, w, h), the canvas origin at the screen centre.
    CanvasRenderer& Image(Canvas& canvas, const char* name, Texture2D* texture, float x, float y, float w, float h)
    {
        CanvasRenderer& renderer = CreateRenderer(name, &TransformOf(canvas.GetGameObject()));
        renderer.SetMaterial(m_Material, texture);
        UIVertex quad[4] = {};
        // Each row holds x, y, u and v. The corners go round the quad in the order the batch
        // builder's indices expect.
        const float corners[4][4] = {{x, y, 0, 0}, {x, y + h, 0, 1}, {x + w, y + h, 1, 1}, {x + w, y, 1, 0}};
        for (int v = 0; v < 4; ++v)
        {
            quad[v].position = Vector3f(corners[v][0], corners[v][1], 0);
            quad[v].uv0 = Vector2f(corners[v][2], corners[v][3]);
            // White vertices leave the texture colour unchanged, so exact values can be compared.
            quad[v].color = ColorRGBA32(255, 255, 255, 255);
        }
        renderer.SetVertices(quad, 4);
        return renderer;
    }
    std::vector<uint8_t> DrawFrame()
    {
        // Opaque black makes uncovered pixels read 0 in the three colour channels.
        m_Device->Clear(7, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        // As a frame does: the roots follow the screen first.
        GetCanvasManagerPtr()->UpdateRootCanvasRects();
        GetCanvasManagerPtr()->DrawOverlayCanvases();
        return m_Context->ReadPixels(0, 0, kSize, kSize);
    }
    static Pixel At(const std::vector<uint8_t>& pixels, int x, int y)
    {
        // Rows start at the bottom and pixels take four bytes: (8, 16) begins at byte (16 × 32 +
        // 8) × 4 = 2080.
        const uint8_t* p = pixels.data() + (y * kSize + x) * 4;
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<testsupport::HeadlessGLContext> m_Context;
    GfxDevice* m_Device = nullptr;
    DeviceCaps m_SavedCaps;
    Shader* m_Shader = nullptr;
    Material* m_Material = nullptr;
    std::vector<int> m_Objects;
};

// Each test runs once per version, with the suffix GLES2 or GLES3 in its name.
INSTANTIATE_TEST_SUITE_P(Devices, CanvasGLFrameTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "GLES" + std::to_string(info.param); });

TEST_P(CanvasGLFrameTest, ImagesDrawTheirTexturesAndOnlyAChangedImageChanges)
{
    Canvas& canvas = CreateCanvas("Overlay", Canvas::kScreenSpaceOverlay);
    // The left image covers columns 0 to 15 over the full height; the right one covers columns 16
    // to 31 but only rows 0 to 7.
    CanvasRenderer& left = Image(canvas, "Left", FlatTexture(255, 0, 0), -16, -16, 16, 32);
    Image(canvas, "Right", FlatTexture(0, 255, 0), 0, -16, 16, 8);

    std::vector<uint8_t> first = DrawFrame();
    EXPECT_EQ(255, At(first, 8, 16).r);
    EXPECT_EQ(0, At(first, 8, 16).g);
    EXPECT_EQ(255, At(first, 24, 4).g);
    EXPECT_EQ(0, At(first, 24, 4).r);
    EXPECT_EQ(0, At(first, 24, 20).g); // above the right image: the clear colour

    left.SetColor(ColorRGBA(0.5f, 1, 1, 1));
    std::vector<uint8_t> second = DrawFrame();
    // Half of 255 is 127.5, so the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(128, At(second, 8, 16).r, 1);
    // The loop covers the whole right half, including the clear colour above the image. The
    // assertion stops at the first difference instead of reporting hundreds of pixels.
    for (int y = 0; y < kSize; ++y)
        for (int x = kSize / 2; x < kSize; ++x)
            ASSERT_EQ(At(first, x, y).g, At(second, x, y).g) << x << "," << y;
}
