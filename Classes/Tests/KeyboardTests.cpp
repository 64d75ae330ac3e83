// The on-screen keyboard: requests through the shell's keyboard interface and
// the script keyboard's calls, driven by the scripted system keyboard and by
// the backend's text events, on a headless application.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/ShellServicesLinux.h"
#include "Classes/Tests/ShellInputTestSupport.h"
#include "Classes/Tests/ShellTestScripts.h"
#include "Classes/UI/Keyboard.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/HeadlessBackend.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/SystemKeyboard.h"
#include "Platform/UIKit/TextEditor.h"
#include "Platform/UIKit/Window.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/OnScreenKeyboard.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/ScriptingCalls/TouchScreenKeyboardCalls.h"

namespace keyboardtests
{
inline constexpr const char* kImage = "KeyboardTestScripts.dll";

// Stands in for the script-level keyboard object: its native keyboard in the first field.
class ScriptKeyboard : public managed::Object
{
    MANAGED_CLASS(ScriptKeyboard, managed::Object)
public:
    void* native = nullptr;
};
}  // namespace keyboardtests

MANAGED_REGISTER(keyboardtests::ScriptKeyboard, keyboardtests::kImage, "KeyboardTests", "ScriptKeyboard")
{
    MANAGED_FIELD(native).Private();
}

namespace keyboardtests
{
class NoDelegate : public uikit::ApplicationDelegate
{
public:
    bool DidFinishLaunching(uikit::Application&) override { return true; }
};

class KeyboardTest : public shelltestscripts::ShellScriptsTest
{
protected:
    KeyboardTest() : m_Application(m_Backend, m_Delegate), m_Window(uikit::Rect{0.0, 0.0, 320.0, 480.0})
    {
        std::string error;
        EXPECT_TRUE(m_Backend.Start(error));
        m_Application.SetKeyWindow(&m_Window);
        m_Application.SetWindowTitle("Game");
        uikit::SystemKeyboard::Shared().SetHeight(200.0);
        SetKeyboardShell(&GetShellKeyboard());
        KeyboardDelegate::Initialize();
    }
    ~KeyboardTest() override
    {
        KeyboardDelegate::Destroy();
        SetKeyboardShell(nullptr);
        uikit::SystemKeyboard::Shared().SetHeight(216.0);
        m_Application.SetKeyWindow(nullptr);
        m_Backend.Stop();
    }

    // The queued focus change happens.
    void Turn() { m_Application.GetRunLoop().RunOnce(); }

    void Show(int type, bool multiline, const char* text)
    {
        KeyboardShow(type, true, multiline, false, false, text, "name");
        Turn();
    }

    std::string Text()
    {
        std::string text;
        KeyboardGetText(text);
        return text;
    }

    void SendKey(uikit::EditingKey key, bool control = false)
    {
        uikit::BackendEvent event;
        event.type = uikit::BackendEvent::kEditingKey;
        event.key = key;
        event.control = control;
        m_Application.HandleEvent(event);
    }

    void SendText(uikit::BackendEvent::Type type, const std::string& text)
    {
        uikit::BackendEvent event;
        event.type = type;
        event.text = text;
        m_Application.HandleEvent(event);
    }

    uikit::HeadlessBackend m_Backend;
    NoDelegate m_Delegate;
    uikit::Application m_Application;
    uikit::Window m_Window;
};

TEST_F(KeyboardTest, ANullTextStartsEmptyAndCancellingReadsTheStartingText)
{
    Show(0, false, nullptr);
    EXPECT_TRUE(KeyboardIsActive());
    EXPECT_TRUE(m_Backend.IsTextInputActive());
    EXPECT_EQ(Text(), "");
    uikit::SystemKeyboard::Shared().PressCancel();
    EXPECT_EQ(Text(), "");
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_TRUE(KeyboardWasCanceled());
    EXPECT_FALSE(KeyboardIsActive());
    EXPECT_FALSE(m_Backend.IsTextInputActive());

    Show(0, false, "abc");
    uikit::SystemKeyboard::Shared().InsertText("def");
    EXPECT_EQ(Text(), "abcdef");
    EXPECT_EQ(m_Backend.GetWindowTitle(), "Game: abcdef") << "the edited text shows in the title";
    uikit::SystemKeyboard::Shared().PressCancel();
    EXPECT_EQ(Text(), "abc");
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_TRUE(KeyboardWasCanceled());
    EXPECT_EQ(m_Backend.GetWindowTitle(), "Game");
}

TEST_F(KeyboardTest, TypingReturnAndBackspaceEditAndEndTheRequest)
{
    Show(0, false, nullptr);
    SendText(uikit::BackendEvent::kTextInput, "hé");
    SendKey(uikit::kEditingKeyBackspace);
    SendText(uikit::BackendEvent::kTextInput, "i");
    EXPECT_EQ(Text(), "hi");
    SendKey(uikit::kEditingKeyReturn);
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardWasCanceled());
    EXPECT_EQ(Text(), "hi");

    Show(0, true, "one");
    SendKey(uikit::kEditingKeyReturn);
    SendText(uikit::BackendEvent::kTextInput, "two");
    EXPECT_FALSE(KeyboardIsDone()) << "Return starts a new line in several lines";
    SendKey(uikit::kEditingKeyReturn, true);
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_EQ(Text(), "one\ntwo");

    Show(0, true, "x");
    SendKey(uikit::kEditingKeyEscape);
    EXPECT_TRUE(KeyboardWasCanceled());
    EXPECT_EQ(Text(), "x");
}

TEST_F(KeyboardTest, TheCompositionTextReachesTheInputManager)
{
    shellinputtest::InputManagerScope input;
    Show(0, false, nullptr);
    SendText(uikit::BackendEvent::kTextEditing, "ka");
    EXPECT_EQ(input.Input().GetCompositionString(), "ka");
    KeyboardHide();
    EXPECT_EQ(input.Input().GetCompositionString(), "") << "composition ends with the keyboard";
}

TEST_F(KeyboardTest, HiddenInputKeepsThePadsVisibleAndShowsDoneForTheOthers)
{
    KeyboardSetInputHidden(true);
    Show(4, false, nullptr);
    KeyboardDelegate& keyboard = KeyboardDelegate::Instance();
    ASSERT_EQ(keyboard.GetEditView(), &keyboard.GetFieldToolbar());
    EXPECT_FALSE(keyboard.GetFieldToolbar().IsHidden());
    EXPECT_EQ(keyboard.GetTextField().returnKeyType, 0);

    Show(0, false, nullptr);
    EXPECT_TRUE(keyboard.GetFieldToolbar().IsHidden());
    EXPECT_EQ(keyboard.GetTextField().returnKeyType, 9);

    // A change during a request applies at once.
    KeyboardSetInputHidden(false);
    EXPECT_FALSE(keyboard.GetFieldToolbar().IsHidden());
    EXPECT_EQ(keyboard.GetTextField().returnKeyType, 0);
}

TEST_F(KeyboardTest, TheEditorSitsOnTheAreaAndAnAreaMovedOffScreenCountsAsHiding)
{
    Show(0, false, nullptr);
    KeyboardDelegate& keyboard = KeyboardDelegate::Instance();
    EXPECT_EQ(keyboard.GetFieldToolbar().GetFrame(), (uikit::Rect{0.0, 280.0 - 48.0, 320.0, 48.0}));
    EXPECT_EQ(keyboard.GetTextField().GetFrame().width, 320.0 - 154.0);
    EXPECT_EQ(keyboard.QueryArea(), (uikit::Rect{0.0, 232.0, 320.0, 248.0})) << "area and field together";

    uikit::SystemKeyboard::Shared().MoveTo(uikit::Rect{0.0, 300.0, 320.0, 180.0});
    EXPECT_EQ(keyboard.GetFieldToolbar().GetFrame().y, 300.0 - 48.0);
    uikit::SystemKeyboard::Shared().MoveTo(uikit::Rect{0.0, 480.0, 320.0, 180.0});
    EXPECT_EQ(keyboard.QueryArea(), uikit::Rect());
    EXPECT_TRUE(keyboard.GetFieldToolbar().IsHidden());
}

TEST_F(KeyboardTest, ANewRequestCompletesTheActiveOneAndLevelLoadingHidesTheKeyboard)
{
    Show(0, false, "old");
    int hides = 0;
    uikit::NotificationCenter::Default().AddObserver(this, uikit::kKeyboardWillHideNotification,
                                                     [&hides](const uikit::Notification&) { ++hides; });
    KeyboardShow(0, true, true, false, false, "new", nullptr);
    EXPECT_EQ(hides, 1) << "the old request ended first";
    EXPECT_FALSE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardWasCanceled());
    Turn();
    EXPECT_TRUE(KeyboardIsActive());
    EXPECT_EQ(Text(), "new");
    uikit::NotificationCenter::Default().RemoveObserver(this);

    ShellServicesLinux shell;
    shell.KeyboardHide();
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardIsActive());
}

template <class F>
F* Call(const char* signature)
{
    F* function = reinterpret_cast<F*>(ResolveInternalCallChecked(signature, typeid(F)));
    EXPECT_NE(function, nullptr) << signature;
    return function;
}

TEST_F(KeyboardTest, TheScriptKeyboardReadsNothingAfterDestroyWhileTheKeyboardStaysUp)
{
    auto* construct =
        Call<void(managed::Object*, TouchScreenKeyboardConstructorArguments*, managed::String*, managed::String*)>(
            "ZelvoEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper(ZelvoEngine."
            "TouchScreenKeyboard_InternalConstructorHelperArguments&,System.String,System.String)");
    auto* destroy = Call<void(managed::Object*)>("ZelvoEngine.TouchScreenKeyboard::Destroy()");
    auto* getText = Call<managed::Ref<managed::String>(managed::Object*)>("ZelvoEngine.TouchScreenKeyboard::get_text()");
    auto* setText =
        Call<void(managed::Object*, managed::String*)>("ZelvoEngine.TouchScreenKeyboard::set_text(System.String)");
    auto* setHideInput = Call<void(bool)>("ZelvoEngine.TouchScreenKeyboard::set_hideInput(System.Boolean)");
    auto* getActive = Call<bool(managed::Object*)>("ZelvoEngine.TouchScreenKeyboard::get_active()");
    auto* setActive = Call<void(managed::Object*, bool)>("ZelvoEngine.TouchScreenKeyboard::set_active(System.Boolean)");
    auto* getDone = Call<bool(managed::Object*)>("ZelvoEngine.TouchScreenKeyboard::get_done()");
    auto* getCanceled = Call<bool(managed::Object*)>("ZelvoEngine.TouchScreenKeyboard::get_wasCanceled()");

    managed::Ref<ScriptKeyboard> script = managed::New<ScriptKeyboard>();
    ASSERT_EQ(reinterpret_cast<char*>(&script->native) - reinterpret_cast<char*>(script.Get()), 16);
    TouchScreenKeyboardConstructorArguments arguments{4, 1, 0, 0, 0};
    construct(script.Get(), &arguments, CreateScriptingString("42").Get(), nullptr);
    ASSERT_NE(script->native, nullptr);
    Turn();
    EXPECT_TRUE(getActive(script.Get()));
    EXPECT_EQ(KeyboardDelegate::Instance().GetTextField().keyboardType, 4);
    setText(script.Get(), CreateScriptingString("43").Get());
    EXPECT_EQ(ScriptingStringToCpp(getText(script.Get()).Get()), "43");

    // Shown again with no text and the stored settings.
    setActive(script.Get(), false);
    EXPECT_TRUE(getDone(script.Get()));
    setActive(script.Get(), true);
    Turn();
    EXPECT_EQ(ScriptingStringToCpp(getText(script.Get()).Get()), "");
    EXPECT_FALSE(getCanceled(script.Get()));

    destroy(script.Get());
    EXPECT_EQ(script->native, nullptr);
    EXPECT_TRUE(KeyboardIsActive()) << "the keyboard on screen stays";
    EXPECT_FALSE(getActive(script.Get()));
    EXPECT_FALSE(getDone(script.Get()));
    EXPECT_EQ(ScriptingStringToCpp(getText(script.Get()).Get()), "");
    setText(script.Get(), CreateScriptingString("ignored").Get());
    EXPECT_EQ(Text(), "");

    // The hide-input setting works without any keyboard object.
    setHideInput(true);
    Show(0, false, nullptr);
    EXPECT_TRUE(KeyboardDelegate::Instance().GetFieldToolbar().IsHidden());
}
}  // namespace keyboardtests
