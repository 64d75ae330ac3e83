// What a user sees: script graphics on a screen-space overlay canvas drawn headless on Mesa through
// the OpenGL ES 2.0 device with the UI shader, read back and compared with colours worked out by
// hand; then a touch on the overlap reaches the front graphic's handler alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/UI/CanvasManager.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/UI/EventDispatch.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/GraphicRaycaster.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/Tests/CanvasUITestScripts.h"
#include "TestSupport/GL/HeadlessGLContext.h"

// Generated at configure time from the shader files.
#include "TestSupport/RequireGL.h"
#include "UIShaderTexts.inc"

namespace uitest
{
namespace
{
using managed::Ref;
using ZelvoEngine::Color;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector2;

// Draws flat quads through the canvas system into a 32 by 32 headless surface and reads the pixels
// back. SetUp builds the chain from GL context to device, shader, material and white texture, and
// TearDown takes it apart with the scene objects first. The shell's screen size equals the
// surface, so one canvas unit is one pixel and each expected colour follows from a quad's corners.
// The touch test draws a frame as well, then raycasts at the same quads and sends a click to the
// first hit.
constexpr int kSize = 32;

// Plain ints, so that EXPECT_NEAR can take differences below zero. Alpha is not kept.
struct Pixel
{
    int r, g, b;
};

class GraphicGLFrameTest : public CanvasUITest
{
protected:
    void SetUp() override
    {
        testsupport::HeadlessGLContext::Options options;
        options.clientVersion = 2;
        options.width = options.height = kSize;
        m_Context = std::make_unique<testsupport::HeadlessGLContext>(options);
        // GoogleTest still calls TearDown after a stop in SetUp. At this point m_Device is null,
        // which is how TearDown knows there is nothing to undo.
        if (!m_Context->IsValid())
            STOP_WITHOUT_GL() << "no EGL display for a headless OpenGL ES context: " << m_Context->Error();
        // The capabilities are global, so they are copied before the device is created and put
        // back once it is gone.
        m_SavedCaps = GetDeviceCaps();
        m_Device = CreateGfxDeviceGLES20();
        ASSERT_NE(nullptr, m_Device);
        SetGfxDevice(m_Device);
        m_Device->SetViewport(0, 0, kSize, kSize);
        // The canvas takes its size from this state; any other size would break the one unit to
        // one pixel rule the expected values rest on.
        GetShellScreenState().currentWidth = kSize;
        GetShellScreenState().currentHeight = kSize;
        InitializeShaderRuntime();
        m_Shader = static_cast<::Shader*>(::Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
        m_Shader->SetScript(kUIDefaultShaderText);
        ASSERT_TRUE(m_Shader->IsSupported());
        m_Material = ::Material::CreateMaterial(*m_Shader, 0);
        // Script graphics take the managed wrapper, while the native pointer is kept for
        // destroying the material later.
        m_ScriptMaterial = managed::As<ZelvoEngine::Material>(Ref<managed::Object>(ObjectToScriptingWrapper(m_Material)));
        ASSERT_FALSE(m_ScriptMaterial.IsNull());
        m_WhiteTexture = static_cast<::Texture2D*>(::Object::CreateByClassID(kTexture2DClassID, 0, kMemTexture, kCreateObjectDefault));
        m_WhiteTexture->Reset();
        m_WhiteTexture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 0);
        m_WhiteTexture->SetFilterMode(0);
        // Two by two texels of 4 bytes make 16 bytes. White leaves the graphic's colour unchanged
        // when the two are multiplied, so the quads come out in exactly the colour they were
        // given.
        std::fill(m_WhiteTexture->GetRawImageData(), m_WhiteTexture->GetRawImageData() + 16, uint8_t(255));
        m_WhiteTexture->Apply(false, false);
        m_White = managed::As<ZelvoEngine::Texture>(Ref<managed::Object>(ObjectToScriptingWrapper(m_WhiteTexture)));
        ASSERT_FALSE(m_White.IsNull());
    }

    void TearDown() override
    {
        if (m_Device == nullptr)
            return;
        // The graphics refer to the material and the texture, so they go first. The wrappers are
        // dropped next, then the native objects, and all of this happens while the device is still
        // set.
        DestroyMade();
        m_ScriptMaterial = nullptr;
        m_White = nullptr;
        DestroySingleObject(m_WhiteTexture);
        DestroySingleObject(m_Material);
        DestroySingleObject(m_Shader);
        // The global pointer is cleared before the device is deleted, so it never points at freed
        // memory.
        SetGfxDevice(nullptr);
        DeleteObject(m_Device, kMemGfxDevice);
        GetDeviceCaps() = m_SavedCaps;
    }

    // A flat quad over canvas-space (x, y, w, h), the canvas origin at the screen centre.
    Ref<TexturedGraphic> Quad(const Ref<GameObject>& parent, const char* name, Color color, float x, float y, float w, float h)
    {
        // The helper places a rect by its centre, so half the size is added to the corner: (-16,
        // -16, 16, 32) becomes centre (-8, 0) with size 16 by 32.
        Ref<TexturedGraphic> graphic = MakeGraphicOf<TexturedGraphic>(name, parent, Vector2(x + w / 2, y + h / 2), Vector2(w, h));
        graphic->m_Texture = m_White;
        graphic->set_material(m_ScriptMaterial);
        graphic->set_color(color);
        return graphic;
    }

    // The clear keeps the last frame from showing through, and the canvas update comes before the
    // draw so that changes made since then are in the geometry.
    std::vector<uint8_t> DrawFrame()
    {
        m_Device->Clear(7, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        RunCanvasUpdate();
        GetCanvasManagerPtr()->DrawOverlayCanvases();
        return m_Context->ReadPixels(0, 0, kSize, kSize);
    }

    // Rows follow each other at 4 bytes a pixel, with row 0 at the bottom: (2, 20) starts at byte
    // (20 * 32 + 2) * 4 = 2568. Both x and y must lie within 0 to 31.
    static Pixel At(const std::vector<uint8_t>& pixels, int x, int y)
    {
        const uint8_t* p = pixels.data() + (y * kSize + x) * 4;
        return {p[0], p[1], p[2]};
    }

    // Declared before the other members and so destroyed after them; the context still exists
    // while TearDown releases the device.
    std::unique_ptr<testsupport::HeadlessGLContext> m_Context;
    GfxDevice* m_Device = nullptr;
    DeviceCaps m_SavedCaps;
    ::Shader* m_Shader = nullptr;
    ::Material* m_Material = nullptr;
    Ref<ZelvoEngine::Material> m_ScriptMaterial;
    ::Texture2D* m_WhiteTexture = nullptr;
    Ref<ZelvoEngine::Texture> m_White;
};

TEST_F(GraphicGLFrameTest, FlatQuadsBlendsAndANestedCanvasMatchTheHandWorkedImage)
{
    Ref<GameObject> canvas = MakeCanvas("overlay", 0);
    Ref<TexturedGraphic> red = Quad(canvas, "red", Color(1, 0, 0, 1), -16, -16, 16, 32);
    // Covers pixel columns 8 to 23 in rows 0 to 15, so half of it blends with the red and half
    // with the clear colour.
    Quad(canvas, "halfBlue", Color(0, 0, 1, 0.5f), -8, -16, 16, 16);  // over the red's right half, below
    Ref<GameObject> nested = MakeCanvas("nested", 2, canvas);         // a nested canvas takes its root's mode
    Quad(nested, "green", Color(0, 1, 0, 1), 0, 0, 16, 16);

    const std::vector<uint8_t> first = DrawFrame();
    // Screen pixel (px, py) is canvas point (px - 16, py - 16).
    const struct
    {
        int x, y;
        Pixel expected;
    } cases[] = {
        {2, 20, {255, 0, 0}},      // red alone
        {12, 4, {128, 0, 128}},    // half blue over red
        {20, 4, {0, 0, 128}},      // half blue over the black clear colour
        {24, 24, {0, 255, 0}},     // green in the nested canvas
        {20, 20, {0, 255, 0}},
        {28, 10, {0, 0, 0}},       // nothing
    };
    // The tolerance of 1 is for the blended values: half of 255 is 127.5, which may read back as
    // 127 or 128.
    for (const auto& c : cases)
    {
        const Pixel p = At(first, c.x, c.y);
        EXPECT_NEAR(p.r, c.expected.r, 1) << c.x << "," << c.y;
        EXPECT_NEAR(p.g, c.expected.g, 1) << c.x << "," << c.y;
        EXPECT_NEAR(p.b, c.expected.b, 1) << c.x << "," << c.y;
    }
    EXPECT_EQ(At(first, 2, 20).r, 255);  // flat colours exact
    EXPECT_EQ(At(first, 24, 24).g, 255);

    // Red turns yellow, so green at (2, 20) goes from 0 to 255, provided the second frame rebuilt
    // the quad.
    red->set_color(Color(1, 1, 0, 1));
    const std::vector<uint8_t> second = DrawFrame();
    EXPECT_EQ(At(second, 2, 20).g, 255);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            // Inside the left half green changes rightly, also under the blue, where it goes from
            // 0 to about 128. Outside it the redraw must leave the image alone, and green is the
            // only channel the new colour altered.
            const bool inRed = x < 16;  // the red quad covers the left half
            if (!inRed)
            {
                ASSERT_EQ(At(first, x, y).g, At(second, x, y).g) << x << "," << y;
            }
        }
}

TEST_F(GraphicGLFrameTest, ATouchOnTheOverlapReachesTheFrontGraphicsHandlerOnly)
{
    Ref<GameObject> canvas = MakeCanvas("overlay", 0);
    Ref<ZelvoEngine::UI::GraphicRaycaster> raycaster = Add<ZelvoEngine::UI::GraphicRaycaster>(canvas);
    // This quad spans -16 to 4 on both axes and the next one -4 to 16, so they overlap from -4 to
    // 4.
    Ref<TexturedGraphic> back = Quad(canvas, "back", Color(1, 0, 0, 1), -16, -16, 20, 20);
    Ref<TexturedGraphic> front = Quad(canvas, "front", Color(0, 1, 0, 1), -4, -4, 20, 20);
    Add<EventRecorder>(back->get_gameObject());
    Add<EventRecorder>(front->get_gameObject());
    // Graphics get their depth from a canvas update, and the raycaster needs it to order the two
    // quads.
    DrawFrame();

    Ref<GameObject> systemObject = MakeRect("events");
    Ref<ZelvoEngine::UI::EventSystem> system = Add<ZelvoEngine::UI::EventSystem>(systemObject);
    auto data = managed::New<ZelvoEngine::UI::PointerEventData>(system);
    data->position = Vector2(16, 16);  // canvas point (0, 0): inside both
    auto hits = managed::New<managed::List<ZelvoEngine::UI::RaycastResult>>();
    system->RaycastAll(data, hits);
    ASSERT_GE(hits->get_Count(), 2);
    ASSERT_EQ(hits->get_Item(0).gameObject->get_name()->ToUtf8(), "front");

    // The call list is static and shared by both recorders, so it has to be empty before the
    // click.
    EventRecorder::s_Calls.clear();
    using ZelvoEngine::UI::EventDispatch;
    // The search for a handler starts at the hit object and climbs its parents. The back quad is a
    // sibling and not a parent, so the click cannot get to it.
    EventDispatch::ExecuteUpwards<ZelvoEngine::UI::IPointerClickHandler>(hits->get_Item(0).gameObject, data,
                                                                         EventDispatch::get_pointerClickHandler());
    EXPECT_EQ(EventRecorder::s_Calls, (std::vector<std::string>{"front:click"}));
}
}  // namespace
}  // namespace uitest
