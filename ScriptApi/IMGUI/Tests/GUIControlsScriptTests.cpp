// Skins and controls of script code: style lookups by name regardless of case, custom styles hiding
// built-in ones, the error style for unknown names, and a button driven through the GUI pass that
// answers once, at the release inside it.
#include <gtest/gtest.h>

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

class GUIControlsScriptTest : public ::testing::Test
{
protected:
    GUIControlsScriptTest()
    {
        StartIMGUITestEngineOnce();
        static bool s_Registered = [] {
            RegisterGUIInternalCalls();
            return true;
        }();
        (void)s_Registered;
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
}  // namespace

MANAGED_REGISTER(ButtonPanel, kIMGUITestScripts, "", "ButtonPanel")
{
    MANAGED_METHOD(OnGUI);
}
