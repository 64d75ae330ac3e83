// The script-level GUI utility: orderly exits recognised by their exact class, the end of the
// engine's side of a pass, and the state objects kept per control ID.
#include <gtest/gtest.h>

#include "Platform/Managed/RuntimeType.h"
#include "Runtime/IMGUI/BehaviourGUIStates.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIScriptingCalls/GUIScriptingCalls.h"
#include "Runtime/Mono/BehaviourHooks.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Utilities/ControlIDList.h"
#include "Runtime/Utilities/GUIState.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "ScriptApi/IMGUI/Tests/IMGUITestEngine.h"
#include "TestSupport/ManagedExceptions.h"

namespace
{
using ZelvoEngine::ExitGUIException;
using ZelvoEngine::GUIUtility;

// Exists to fail the class check: it is an ExitGUIException by inheritance, yet
// EndGUIFromException must answer false for it.
class DerivedExit : public ExitGUIException
{
    MANAGED_CLASS(DerivedExit, ExitGUIException)
};

// Instance IDs reported to the log observer. It is a global because the observer is a lambda
// without captures.
std::vector<int> g_Logged;

// Leaves its GUI call early, or throws an ordinary exception.
class ExitingGUI : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ExitingGUI, ZelvoEngine::MonoBehaviour)
public:
    static bool s_Orderly;
    void OnGUI()
    {
        GUIState& state = GetGUIState();
        // Nothing here pops this clip. Both ways out of the method are exceptions, so the stack
        // returns to depth 0 only if the engine's side of the call unwinds it.
        GetGUIClipStack().Push(state.GetCurrentEvent(), Rectf(0, 0, 5, 5), Vector2f(0, 0), Vector2f(0, 0), false);
        if (s_Orderly)
            GUIUtility::ExitGUI();
        // Reached only when s_Orderly is false, since ExitGUI throws and does not return.
        managed::Throw<managed::ArgumentException>("not orderly");
    }
};
bool ExitingGUI::s_Orderly = true;

// Brings up the engine alone. The test that needs a GUI manager, hooks and a log observer installs
// them itself and takes them down again.
class GUIUtilityScriptTest : public ::testing::Test
{
protected:
    GUIUtilityScriptTest()
    {
        StartIMGUITestEngineOnce();
    }
};

TEST_F(GUIUtilityScriptTest, OnlyTheExactExitClassIsAnOrderlyExit)
{
    managed::Ref<managed::Exception> exit = managed::New<ExitGUIException>();
    managed::Ref<managed::Exception> wrapping =
        managed::New<managed::Exception>(managed::String::FromUtf8("outer"), exit);
    EXPECT_TRUE(GUIUtility::EndGUIFromException(exit));
    // The outer exception is of an ordinary class, so the true answer comes from the exit it
    // carries as its inner exception.
    EXPECT_TRUE(GUIUtility::EndGUIFromException(wrapping));
    EXPECT_FALSE(GUIUtility::EndGUIFromException(managed::New<DerivedExit>()));
    EXPECT_FALSE(GUIUtility::EndGUIFromException(managed::New<managed::Exception>(managed::String::FromUtf8("x"))));
    // An empty reference is accepted and counts as no exit.
    EXPECT_FALSE(GUIUtility::EndGUIFromException({}));
    EXPECT_EQ(testsupport::ThrownClass([] { GUIUtility::ExitGUI(); }), ExitGUIException::StaticClass());
}

TEST_F(GUIUtilityScriptTest, EndingAPassEmptiesTheTemporaryContents)
{
    managed::Ref<ZelvoEngine::GUIContent> temp = ZelvoEngine::GUIContent::Temp(managed::String::FromUtf8("kept"));
    ControlIDList controls;
    // The calls nest: the state's BeginOnGUI encloses the utility's BeginGUI and EndGUI, and
    // EndOnGUI closes it last. The control list is declared outside the pair so that it lives
    // through the whole pass.
    GetGUIState().BeginOnGUI(controls);
    GUIUtility::BeginGUI(0, 42, 0);
    // The owner is the second argument of BeginGUI.
    EXPECT_EQ(GUIUtility::s_OwnerID, 42);
    // EndGUI is what empties the shared content: the text set before the pass began is null
    // afterwards.
    GUIUtility::EndGUI(0);
    GetGUIState().EndOnGUI();
    EXPECT_TRUE(temp->get_text().IsNull());
    // Outside a GUI call the GUI functions are refused.
    EXPECT_EQ(testsupport::ThrownClass([] { GUIUtility::CheckOnGUI(); }), managed::ClassOf<managed::ArgumentException>());
}

TEST_F(GUIUtilityScriptTest, AStateObjectOfAnotherTypeForAControlIsReplaced)
{
    managed::Object* styleType = managed::TypeObjectOf<ZelvoEngine::GUIStyle>();
    managed::Object* contentType = managed::TypeObjectOf<ZelvoEngine::GUIContent>();
    // The first request for control 7 makes the object, and a second one with the same type
    // returns it again.
    managed::Ref<managed::Object> first = GUIUtility::GetStateObject(managed::Ref<managed::Object>(styleType), 7);
    EXPECT_EQ(first.Get(), GUIUtility::GetStateObject(managed::Ref<managed::Object>(styleType), 7).Get());
    managed::Ref<managed::Object> other = GUIUtility::GetStateObject(managed::Ref<managed::Object>(contentType), 7);
    EXPECT_EQ(other->GetClass(), ZelvoEngine::GUIContent::StaticClass());
    // Made with its parameterless constructor.
    EXPECT_EQ(static_cast<ZelvoEngine::GUIContent*>(other.Get())->get_text()->ToUtf8(), "");
    // An ID keeps one object, not one per type. The content took the place of the first style, so
    // asking for a style again makes a new one.
    EXPECT_NE(GUIUtility::GetStateObject(managed::Ref<managed::Object>(styleType), 7).Get(), first.Get());
}
TEST_F(GUIUtilityScriptTest, AnOrderlyExitFromOnGUIIsNotLoggedAndLeavesTheStateBalanced)
{
    // The hooks, the manager and the observer outlast this test unless it removes them, so the end
    // of the test undoes each one.
    InstallBehaviourGUIHooks();
    GUIManager::Create();
    SetScriptingExceptionLogObserver([](managed::Exception*, int instanceID, const std::string&, const std::string&) {
        g_Logged.push_back(instanceID);
    });
    GameObject& gameObject = CreateGameObjectWithComponents("Exiting", {"Transform"});
    Component* added = AddComponentByScriptClass(gameObject, kMonoBehaviourClassID,
                                                 ToScriptingClass(ExitingGUI::StaticClass()), nullptr);
    ASSERT_NE(added, nullptr);
    // The same component runs both ways, so the only difference between the rounds is the kind of
    // exception that leaves OnGUI.
    for (bool orderly : {true, false})
    {
        g_Logged.clear();
        ExitingGUI::s_Orderly = orderly;
        GetGUIManager().Repaint();
        // Both balances must hold after either exception, not just after the orderly one.
        EXPECT_EQ(GetGUIState().onGUIDepth, 0);
        EXPECT_EQ(GetGUIClipStack().GetDepth(), 0u);
        // Layout and repaint: nothing logged for the orderly exit, each call for the other.
        EXPECT_EQ(g_Logged.size(), orderly ? 0u : 2u) << orderly;
    }
    SetScriptingExceptionLogObserver(nullptr);
    // The game object goes while the GUI manager still exists, and the hooks are reset to empty
    // ones after both are gone.
    DestroyObjectHighLevel(&gameObject, true);
    GUIManager::Destroy();
    SetBehaviourGUIHooks(BehaviourGUIHooks());
}
}  // namespace

// OnGUI is listed so that the engine can find the method by name on the script class.
MANAGED_REGISTER(ExitingGUI, kIMGUITestScripts, "", "ExitingGUI")
{
    MANAGED_METHOD(OnGUI);
}

// No methods are listed, because the test needs only a distinct class deriving from the exit
// class.
MANAGED_REGISTER(DerivedExit, kIMGUITestScripts, "", "DerivedExit") {}
