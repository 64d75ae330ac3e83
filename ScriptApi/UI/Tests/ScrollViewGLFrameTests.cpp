// What a user sees: a scroll view holding a column of 20 buttons on a screen-space overlay canvas
// of scale 1, drawn headless on Mesa through the OpenGL ES 2.0 device with the UI shader. Touches
// go in through the shell's touch hooks to the touch input module, the graphic raycaster and the
// scroll view; each frame is read back and compared with the image worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/ShellTouchHooks.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/UI/CanvasManager.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/UI/Button.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/GraphicRaycaster.h"
#include "ScriptApi/UI/LayoutElement.h"
#include "ScriptApi/UI/ScrollRect.h"
#include "ScriptApi/UI/TouchInputModule.h"
#include "ScriptApi/UI/VerticalLayoutGroup.h"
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

constexpr int kWidth = 64;
constexpr int kHeight = 256;
constexpr int kButtons = 20;
constexpr float kRow = 40;

std::vector<::Touch>& ShellTouches()
{
    static std::vector<::Touch> s_Touches;
    return s_Touches;
}

// Button i's colour: red rises and green falls down the column; blue tells odd from even.
Color ButtonColor(int i) { return Color(i / 19.0f, 1 - i / 19.0f, (i % 2) != 0 ? 1.0f : 0.0f, 1); }

class ScrollViewGLFrameTest : public CanvasUITest
{
protected:
    void SetUp() override
    {
        testsupport::HeadlessGLContext::Options options;
        options.clientVersion = 2;
        options.width = kWidth;
        options.height = kHeight;
        m_Context = std::make_unique<testsupport::HeadlessGLContext>(options);
        if (!m_Context->IsValid())
            STOP_WITHOUT_GL() << "no EGL display for a headless OpenGL ES context: " << m_Context->Error();
        m_SavedCaps = GetDeviceCaps();
        m_Device = CreateGfxDeviceGLES20();
        ASSERT_NE(nullptr, m_Device);
        SetGfxDevice(m_Device);
        m_Device->SetViewport(0, 0, kWidth, kHeight);
        GetShellScreenState().currentWidth = kWidth;
        GetShellScreenState().currentHeight = kHeight;
        InitializeShaderRuntime();
        m_Shader = static_cast<::Shader*>(::Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
        m_Shader->SetScript(kUIDefaultShaderText);
        ASSERT_TRUE(m_Shader->IsSupported());
        m_Material = ::Material::CreateMaterial(*m_Shader, 0);
        m_ScriptMaterial = managed::As<ZelvoEngine::Material>(Ref<managed::Object>(ObjectToScriptingWrapper(m_Material)));
        m_WhiteTexture = static_cast<::Texture2D*>(::Object::CreateByClassID(kTexture2DClassID, 0, kMemTexture, kCreateObjectDefault));
        m_WhiteTexture->Reset();
        m_WhiteTexture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 0);
        m_WhiteTexture->SetFilterMode(0);
        std::fill(m_WhiteTexture->GetRawImageData(), m_WhiteTexture->GetRawImageData() + 16, uint8_t(255));
        m_WhiteTexture->Apply(false, false);
        m_White = managed::As<ZelvoEngine::Texture>(Ref<managed::Object>(ObjectToScriptingWrapper(m_WhiteTexture)));

        m_Input = static_cast<::InputManager*>(CreateManagerFromCode(kInputManagerClassID));
        SetManagerInContext(ManagerContext::kInputManager, m_Input);
        m_Time = static_cast<::TimeManager*>(CreateManagerFromCode(kTimeManagerClassID));
        SetManagerInContext(ManagerContext::kTimeManager, m_Time);
        m_Time->SetFixedDeltaMode(true, 1.0 / 60);
        s_UnscaledDeltaTime = 1.0f / 60;
        ShellTouches().clear();
        SetShellTouchHooks({[] { return static_cast<unsigned>(ShellTouches().size()); },
                            [](unsigned index, ::Touch& output) {
                                if (index >= ShellTouches().size())
                                    return false;
                                output = ShellTouches()[index];
                                return true;
                            }});
        BuildScene();
    }

    void TearDown() override
    {
        if (m_Device == nullptr)
            return;
        DestroyMade();
        SetShellTouchHooks({});
        SetManagerInContext(ManagerContext::kTimeManager, nullptr);
        DestroySingleObject(m_Time);
        SetManagerInContext(ManagerContext::kInputManager, nullptr);
        DestroySingleObject(m_Input);
        s_UnscaledDeltaTime = 0;
        m_ScriptMaterial = nullptr;
        m_White = nullptr;
        DestroySingleObject(m_WhiteTexture);
        DestroySingleObject(m_Material);
        DestroySingleObject(m_Shader);
        SetGfxDevice(nullptr);
        DeleteObject(m_Device, kMemGfxDevice);
        GetDeviceCaps() = m_SavedCaps;
    }

    // The view covers the canvas; its content, pinned to the view's top, is a column of buttons
    // 40 high laid out by a vertical group.
    void BuildScene()
    {
        Ref<GameObject> canvas = MakeCanvas("overlay", 0);
        Add<ZelvoEngine::UI::GraphicRaycaster>(canvas);
        Ref<GameObject> view = MakeRect("view", canvas);
        RectOf(view)->set_anchorMin(Vector2(0, 0));
        RectOf(view)->set_anchorMax(Vector2(1, 1));
        RectOf(view)->set_sizeDelta(Vector2(0, 0));
        Ref<GameObject> content = MakeRect("content", view);
        m_Content = RectOf(content);
        m_Content->set_anchorMin(Vector2(0, 1));
        m_Content->set_anchorMax(Vector2(1, 1));
        m_Content->set_pivot(Vector2(0.5f, 1));
        m_Content->set_sizeDelta(Vector2(0, kButtons * kRow));
        m_Content->set_anchoredPosition(Vector2(0, 0));
        Ref<ZelvoEngine::UI::VerticalLayoutGroup> column = Add<ZelvoEngine::UI::VerticalLayoutGroup>(content);
        column->set_childForceExpandHeight(false);
        for (int i = 0; i < kButtons; ++i)
        {
            Ref<TexturedGraphic> graphic = MakeGraphicOf<TexturedGraphic>("button", content, Vector2(0, 0), Vector2(10, 10));
            graphic->m_Texture = m_White;
            graphic->set_material(m_ScriptMaterial);
            graphic->set_color(ButtonColor(i));
            Add<ZelvoEngine::UI::Button>(graphic->get_gameObject())->set_transition(ZelvoEngine::UI::SelectableTransition::None);
            Add<ZelvoEngine::UI::LayoutElement>(graphic->get_gameObject())->set_preferredHeight(kRow);
        }
        m_Scroll = Add<ZelvoEngine::UI::ScrollRect>(view);
        m_Scroll->set_content(m_Content);
        m_Scroll->set_horizontal(false);
        Ref<GameObject> systemObject = MakeRect("events");
        m_System = Add<ZelvoEngine::UI::EventSystem>(systemObject);
        Add<ZelvoEngine::UI::TouchInputModule>(systemObject);
        Frame();
    }

    // One frame: time and input, the event system's update, the scroll view's late update, then
    // the canvas drawn and read back.
    std::vector<uint8_t> Frame()
    {
        m_Time->Update();
        m_Input->UpdateAxes();
        m_System->Update();
        m_Scroll->LateUpdate();
        m_Input->EndFrame();
        m_Device->Clear(7, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        RunCanvasUpdate();
        GetCanvasManagerPtr()->DrawOverlayCanvases();
        return m_Context->ReadPixels(0, 0, kWidth, kHeight);
    }

    void Touch(float y, int phase)
    {
        ::Touch touch;
        touch.fingerId = 0;
        touch.position = Vector2f(kWidth / 2.0f, y);
        touch.phase = phase;
        ShellTouches() = {touch};
    }

    // The pixel rows (from the bottom) of each button with the content's top `scrolled` above the
    // view's top: button i spans [256 + scrolled - 40 (i + 1), 256 + scrolled - 40 i).
    static void ExpectImage(const std::vector<uint8_t>& pixels, float scrolled)
    {
        for (int y = 2; y < kHeight; y += 4)
        {
            const int button = int((kHeight + scrolled - y) / kRow);
            const float intoRow = std::fmod(kHeight + scrolled - float(y), kRow);
            if (intoRow < 2 || intoRow > kRow - 2 || button >= kButtons)
                continue;  // edges are left to rasterisation
            const Color expected = ButtonColor(button);
            const uint8_t* p = pixels.data() + (y * kWidth + kWidth / 2) * 4;
            EXPECT_NEAR(p[0], expected.r * 255, 1.5) << "row " << y << ", button " << button;
            EXPECT_NEAR(p[1], expected.g * 255, 1.5) << "row " << y << ", button " << button;
            EXPECT_NEAR(p[2], expected.b * 255, 1.5) << "row " << y << ", button " << button;
        }
    }

    std::unique_ptr<testsupport::HeadlessGLContext> m_Context;
    GfxDevice* m_Device = nullptr;
    DeviceCaps m_SavedCaps;
    ::Shader* m_Shader = nullptr;
    ::Material* m_Material = nullptr;
    Ref<ZelvoEngine::Material> m_ScriptMaterial;
    ::Texture2D* m_WhiteTexture = nullptr;
    Ref<ZelvoEngine::Texture> m_White;
    ::InputManager* m_Input = nullptr;
    ::TimeManager* m_Time = nullptr;
    Ref<ZelvoEngine::RectTransform> m_Content;
    Ref<ZelvoEngine::UI::ScrollRect> m_Scroll;
    Ref<ZelvoEngine::UI::EventSystem> m_System;
};

TEST_F(ScrollViewGLFrameTest, ADragOf200PixelsUpShowsTheContent200HigherAndReleasePastTheEndSpringsBack)
{
    ExpectImage(Frame(), 0);

    Touch(100, kTouchBegan);
    Frame();
    Touch(120, kTouchMoved);  // past the drag threshold: the drag starts here
    Frame();
    Touch(320, kTouchMoved);  // 200 up
    const std::vector<uint8_t> dragged = Frame();
    EXPECT_FLOAT_EQ(m_Content->get_anchoredPosition().y, 200);
    ExpectImage(dragged, 200);

    // On past the end (544 of content is hidden): the elastic edge gives way.
    Touch(1020, kTouchMoved);
    Frame();
    const float overshoot = m_Content->get_anchoredPosition().y - 544;
    EXPECT_GT(overshoot, 0);
    EXPECT_LT(overshoot, 256 - 100);  // never the full 356 past: the band stretches less
    Touch(1020, kTouchStationary);  // held still until the drag's velocity has died down
    for (int frame = 0; frame < 60; ++frame)
        Frame();
    EXPECT_NEAR(m_Content->get_anchoredPosition().y - 544, overshoot, 1e-3f);
    Touch(1020, kTouchEnded);
    float previous = m_Content->get_anchoredPosition().y;
    for (int frame = 0; frame < 90; ++frame)
    {
        Frame();
        const float y = m_Content->get_anchoredPosition().y;
        EXPECT_LE(y, previous + 1e-3f) << "frame " << frame;
        EXPECT_GE(y, 544 - 0.5f) << "frame " << frame;
        previous = y;
        ShellTouches().clear();
    }
    EXPECT_NEAR(previous, 544, 0.5f);
    ExpectImage(Frame(), 544);
}
}  // namespace
}  // namespace uitest
