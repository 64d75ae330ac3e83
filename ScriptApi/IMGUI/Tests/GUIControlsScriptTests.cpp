// Skins and controls of script code: style lookups by name regardless of case, custom styles hiding
// built-in ones, the error style for unknown names, and a button driven through the GUI pass that
// answers once, at the release inside it.
#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/IMGUI/BehaviourGUIStates.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIScriptingCalls/GUIScriptingCalls.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/BehaviourHooks.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Utilities/GUIState.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUISkin.h"
#include "ScriptApi/IMGUI/Tests/IMGUITestEngine.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace
{
using ZelvoEngine::GUI;
using ZelvoEngine::GUISkin;
using ZelvoEngine::GUIStyle;

managed::Ref<managed::String> Str(const char* text) { return managed::String::FromUtf8(text); }

// Draws one button and counts the calls that answered true.
class ButtonPanel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ButtonPanel, ZelvoEngine::MonoBehaviour)
public:
    static int s_Clicks;
    void OnGUI()
    {
        if (GUI::Button(ZelvoEngine::Rect{10, 10, 80, 20}, ZelvoEngine::GUIContent::Temp(Str("OK")),
                        GUIStyle::get_none()))
            ++s_Clicks;
    }
};
int ButtonPanel::s_Clicks = 0;

std::vector<std::string> g_Calls;

// Shows a window whose function draws one button inside it; records the order of the calls.
class WindowPanel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(WindowPanel, ZelvoEngine::MonoBehaviour)
public:
    static managed::Ref<GUISkin> s_Skin;
    static int s_Clicks;
    static void Body(int32_t id)
    {
        g_Calls.push_back("window" + std::to_string(id) + ":" +
                          std::to_string(GetGUIState().GetCurrentEvent().GetType()));
        if (GUI::Button(ZelvoEngine::Rect{5, 5, 50, 20}, ZelvoEngine::GUIContent::Temp(Str("In")), GUIStyle::get_none()))
            ++s_Clicks;
    }
    void OnGUI()
    {
        GUI::set_skin(s_Skin);
        g_Calls.push_back("panel:" + std::to_string(GetGUIState().GetCurrentEvent().GetType()));
        GUI::Window(3, ZelvoEngine::Rect{100, 100, 200, 100}, GUI::WindowFunction::FromFunction(&Body), Str("Title"));
    }
};
managed::Ref<GUISkin> WindowPanel::s_Skin;
int WindowPanel::s_Clicks = 0;

class GUIControlsScriptTest : public ::testing::Test
{
protected:
    GUIControlsScriptTest()
    {
        StartIMGUITestEngineOnce();
    }

    LogMessageCapture log;
};

TEST_F(GUIControlsScriptTest, StylesAreFoundByNameRegardlessOfCaseAndCustomStylesHideBuiltInOnes)
{
    managed::Ref<GUISkin> skin = managed::New<GUISkin>();
    // A new skin has one custom entry, null, which is skipped.
    ASSERT_EQ(skin->get_customStyles()->GetLength(), 1);
    EXPECT_TRUE((*skin->get_customStyles())[0].IsNull());
    skin->Apply();
    EXPECT_EQ(skin->FindStyle(Str("BUTTON")).Get(), skin->get_button().Get());
    EXPECT_EQ(skin->GetStyle(Str("Label")).Get(), skin->get_label().Get());

    managed::Ref<GUIStyle> custom = managed::New<GUIStyle>();
    custom->set_name(Str("Button"));
    auto styles = managed::Array<managed::Ref<GUIStyle>>::New(1);
    (*styles)[0] = custom;
    skin->set_customStyles(styles);
    EXPECT_EQ(skin->FindStyle(Str("button")).Get(), custom.Get());
    EXPECT_NE(skin->get_button().Get(), custom.Get());

    // An unknown name gives the red, stretching error style and a warning.
    managed::Ref<GUIStyle> missing = skin->GetStyle(Str("nothing"));
    EXPECT_EQ(missing.Get(), GUISkin::get_error().Get());
    EXPECT_TRUE(missing->get_stretchHeight());
    EXPECT_EQ(static_cast<::GUIStyle*>(missing->nativePtr)->states[0].textColor, ColorRGBA(1, 0, 0, 1));
    EXPECT_TRUE(log.Contains("nothing"));
    EXPECT_TRUE(skin->FindStyle(Str("nothing")).IsNull());
    DestroyObjectHighLevel(ScriptingWrapperToObject(skin.Get(), kMonoBehaviourClassID), true);
}

TEST_F(GUIControlsScriptTest, ASkinEnumeratesItsStylesInOrderAndNamesTurnIntoTheCurrentSkinsStyles)
{
    managed::Ref<GUISkin> skin = managed::New<GUISkin>();
    managed::Ref<GUIStyle> custom = managed::New<GUIStyle>();
    custom->set_name(Str("Panel"));
    auto styles = managed::Array<managed::Ref<GUIStyle>>::New(1);
    (*styles)[0] = custom;
    skin->set_customStyles(styles);

    std::vector<managed::Object*> seen;
    managed::IEnumerator walk = skin->GetEnumerator();
    while (walk->MoveNext())
        seen.push_back(walk->get_Current().Get());
    // Every built-in slot once, then the custom style.
    ASSERT_EQ(seen.size(), static_cast<size_t>(GUISkin::kBuiltinStyleCount + 1));
    for (int slot = 1; slot <= GUISkin::kBuiltinStyleCount; ++slot)
        EXPECT_EQ(std::count(seen.begin(), seen.end() - 1, skin->Slot(slot).Get()), 1) << slot;
    EXPECT_EQ(seen.back(), custom.Get());

    // Without a current skin a name gives the error style and an error; with one, its style.
    managed::Ref<GUISkin> previous = GUISkin::current;
    GUISkin::current = managed::Ref<GUISkin>();
    EXPECT_EQ(GUIStyle::op_Implicit(Str("panel")).Get(), GUISkin::get_error().Get());
    EXPECT_TRUE(log.Contains("no GUI skin"));
    skin->MakeCurrent();
    EXPECT_EQ(GUIStyle::op_Implicit(Str("PANEL")).Get(), custom.Get());
    EXPECT_EQ(GUIStyle::op_Implicit(Str("Button")).Get(), skin->Slot(2).Get());
    EXPECT_EQ(GUIStyle::op_Implicit(Str("missing")).Get(), GUISkin::get_error().Get());
    GUISkin::current = previous;
    DestroyObjectHighLevel(ScriptingWrapperToObject(skin.Get(), kMonoBehaviourClassID), true);
}

TEST_F(GUIControlsScriptTest, TexturesAreDrawnInRepaintEventsOnly)
{
    const int32_t saved = GetGUIState().GetCurrentEvent().GetType();
    for (int32_t type : {GUIState::kLayout, GUIState::kMouseDown, GUIState::kRepaint})
    {
        GetGUIState().GetCurrentEvent().SetType(type);
        LogMessageCapture drawLog;
        GUI::DrawTextureWithTexCoords(ZelvoEngine::Rect{0, 0, 10, 10}, managed::Ref<ZelvoEngine::Texture>(),
                                      ZelvoEngine::Rect{0, 0, 1, 1});
        // A missing texture reaches the engine's drawing, which names it, in repaint only.
        EXPECT_EQ(drawLog.Contains("DrawGUITexture: texture is null"), type == GUIState::kRepaint) << type;
    }
    GetGUIState().GetCurrentEvent().SetType(saved);
}

TEST_F(GUIControlsScriptTest, AButtonAnswersOnceAtTheReleaseInsideIt)
{
    InstallBehaviourGUIHooks();
    GUIManager::Create();
    GameObject& gameObject = CreateGameObjectWithComponents("Panel", {"Transform"});
    ASSERT_NE(AddComponentByScriptClass(gameObject, kMonoBehaviourClassID, ToScriptingClass(ButtonPanel::StaticClass()),
                                        nullptr),
              nullptr);
    ButtonPanel::s_Clicks = 0;
    auto send = [](int type, float x, float y) {
        InputEvent event;
        event.SetType(type);
        event.mousePosition = Vector2f(x, y);
        GetGUIManager().DoGUIEvent(event, true);
        return event.GetType();
    };
    EXPECT_EQ(send(GUIState::kMouseDown, 20, 20), GUIState::kUsed);
    EXPECT_TRUE(GetGUIManager().IsMouseUsed());
    EXPECT_EQ(ButtonPanel::s_Clicks, 0);
    EXPECT_EQ(send(GUIState::kMouseUp, 21, 21), GUIState::kUsed);
    EXPECT_EQ(ButtonPanel::s_Clicks, 1);
    // A second release answers nothing; a press and a release outside neither.
    send(GUIState::kMouseUp, 21, 21);
    send(GUIState::kMouseDown, 20, 20);
    send(GUIState::kMouseUp, 200, 200);
    EXPECT_EQ(ButtonPanel::s_Clicks, 1);
    EXPECT_EQ(GetGUIState().persistent->hotControl, 0);
    DestroyObjectHighLevel(&gameObject, true);
    GUIManager::Destroy();
    SetBehaviourGUIHooks(BehaviourGUIHooks());
}
TEST_F(GUIControlsScriptTest, WindowFunctionsRunAfterTheBehaviourWithTheirControlsInsideTheWindow)
{
    InstallImmediateModeGUI();
    InstallBehaviourGUIHooks();
    GUIManager::Create();
    WindowPanel::s_Skin = managed::New<GUISkin>();
    WindowPanel::s_Clicks = 0;
    g_Calls.clear();
    GameObject& gameObject = CreateGameObjectWithComponents("Windows", {"Transform"});
    ASSERT_NE(AddComponentByScriptClass(gameObject, kMonoBehaviourClassID, ToScriptingClass(WindowPanel::StaticClass()),
                                        nullptr),
              nullptr);
    GetGUIManager().Repaint();
    // Laid out, then painted: the window's function after the behaviour that showed it.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"panel:8", "window3:8", "panel:7", "window3:7"}));

    // A click on the button inside the window (at 105 + 5, 105 + 5 in the window's space).
    auto send = [](int type, float x, float y) {
        InputEvent event;
        event.SetType(type);
        event.mousePosition = Vector2f(x, y);
        GetGUIManager().DoGUIEvent(event, true);
    };
    send(GUIState::kMouseDown, 110, 110);
    send(GUIState::kMouseUp, 111, 111);
    EXPECT_EQ(WindowPanel::s_Clicks, 1);
    // The same point outside the window's space hits nothing.
    send(GUIState::kMouseDown, 10, 10);
    send(GUIState::kMouseUp, 10, 10);
    EXPECT_EQ(WindowPanel::s_Clicks, 1);

    DestroyObjectHighLevel(&gameObject, true);
    DestroyObjectHighLevel(ScriptingWrapperToObject(WindowPanel::s_Skin.Get(), kMonoBehaviourClassID), true);
    WindowPanel::s_Skin = nullptr;
    GUIManager::Destroy();
    SetGUIWindowCalls(GUIWindowCalls());
    SetBehaviourGUIHooks(BehaviourGUIHooks());
}
}  // namespace

MANAGED_REGISTER(WindowPanel, kIMGUITestScripts, "", "WindowPanel")
{
    MANAGED_METHOD(OnGUI);
}

MANAGED_REGISTER(ButtonPanel, kIMGUITestScripts, "", "ButtonPanel")
{
    MANAGED_METHOD(OnGUI);
}
