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
#include "Runtime/Mono/ScriptingObjects.h"
#include "ScriptApi/IMGUI/TouchScreenKeyboard.h"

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

TEST_F(KeyboardTest, TheScriptKeyboardReadsNothingAfterDestroyWhileTheKeyboardStaysUp)
{
    using ZelvoEngine::TouchScreenKeyboard;
    // The short form: not secure, no alert, an empty placeholder.
    managed::Ref<TouchScreenKeyboard> keyboard = TouchScreenKeyboard::Open(CreateScriptingString("42"), 4, true, false);
    ASSERT_NE(keyboard->keyboardPtr, nullptr);
    Turn();
    EXPECT_TRUE(keyboard->get_active());
    EXPECT_EQ(KeyboardDelegate::Instance().GetTextField().keyboardType, 4);
    EXPECT_EQ(ScriptingStringToCpp(keyboard->get_text().Get()), "42");
    keyboard->set_text(CreateScriptingString("43"));
    EXPECT_EQ(ScriptingStringToCpp(keyboard->get_text().Get()), "43");

    // Shown again with no text and the stored settings.
    keyboard->set_active(false);
    EXPECT_TRUE(keyboard->get_done());
    keyboard->set_active(true);
    Turn();
    EXPECT_EQ(ScriptingStringToCpp(keyboard->get_text().Get()), "");
    EXPECT_FALSE(keyboard->get_wasCanceled());

    keyboard->Destroy();
    EXPECT_EQ(keyboard->keyboardPtr, nullptr);
    EXPECT_TRUE(KeyboardIsActive()) << "the keyboard on screen stays";
    EXPECT_FALSE(keyboard->get_active());
    EXPECT_FALSE(keyboard->get_done());
    EXPECT_EQ(ScriptingStringToCpp(keyboard->get_text().Get()), "");
    keyboard->set_text(CreateScriptingString("ignored"));
    EXPECT_EQ(Text(), "");

    // A keyboard dropped without Destroy is destroyed by its finalizer, and the keyboard stays up.
    managed::Ref<TouchScreenKeyboard> dropped = TouchScreenKeyboard::Open(CreateScriptingString("x"), 0, false, false, true);
    ASSERT_NE(dropped->keyboardPtr, nullptr);
    Turn();
    dropped = nullptr;
    EXPECT_TRUE(KeyboardIsActive());

    // The hide-input setting works without any keyboard object.
    TouchScreenKeyboard::set_hideInput(true);
    Show(0, false, nullptr);
    EXPECT_TRUE(KeyboardDelegate::Instance().GetFieldToolbar().IsHidden());
}
}  // namespace keyboardtests
