// Text fields edited through the on-screen keyboard and their editing state: opening on a press inside,
// taking the keyboard's text at repaint within the maximum length, changed once when the keyboard is
// done, the first field's keyboard dropped when a second is pressed, password masking, and the
// editor's selection, copy and paste.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/IMGUI/GUIScriptingCalls/GUIScriptingCalls.h"
#include "Runtime/ProcessState/CopyBuffer.h"
#include "Runtime/Utilities/ControlIDList.h"
#include "Runtime/Utilities/GUIState.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "ScriptApi/IMGUI/TextFieldEditor.h"
#include "ScriptApi/IMGUI/Tests/FakeKeyboard.h"
#include "ScriptApi/IMGUI/Tests/IMGUITestEngine.h"

namespace
{
using ZelvoEngine::GUI;
using ZelvoEngine::GUIContent;
using ZelvoEngine::TextFieldEditor;

managed::Ref<managed::String> Utf8(const char* text) { return managed::String::FromUtf8(text); }

// Every test runs inside one open OnGUI pass with the fake standing in for the platform's
// keyboard. The fake and the control list are members, so they exist before the constructor body
// hands them out and are destroyed only after the destructor body has unhooked the keyboard.
class TextFieldScriptTest : public ::testing::Test
{
protected:
    TextFieldScriptTest()
    {
        StartIMGUITestEngineOnce();
        SetKeyboardShell(&keyboard);
        GetGUIState().BeginOnGUI(controls);
        // This is static and would carry over from an earlier test; -1 matches none of the control
        // IDs used here.
        GUI::s_HotTextField = -1;
    }
    ~TextFieldScriptTest() override
    {
        // The GUI state outlives the fixture, so focus, hot control and the changed flag are put
        // back to zero, or the next test would start with a focused field.
        GetGUIState().EndOnGUI();
        GetGUIState().keyboardControl = 0;
        GetGUIState().persistent->hotControl = 0;
        GetGUIState().changed = 0;
        SetKeyboardShell(nullptr);
    }

    // One event for one field; the content's text afterwards.
    std::string Field(int type, float x, float y, int32_t id, managed::Ref<GUIContent> content, int32_t maxLength = -1,
                      managed::Ref<managed::String> secure = nullptr)
    {
        // The current event is changed in place, because DoTextField takes no event argument.
        // Assigning a fresh one first removes what the previous call left, such as the used type
        // after a press.
        InputEvent& event = GetGUIState().GetCurrentEvent();
        event = InputEvent();
        event.SetType(type);
        event.mousePosition = Vector2f(x, y);
        // The rectangle covers x from 10 to 110 and y from 10 to 30; the presses in the tests are
        // chosen against these edges.
        GUI::DoTextField(ZelvoEngine::Rect{10, 10, 100, 20}, id, content, false, maxLength,
                         ZelvoEngine::GUIStyle::get_none(), secure, u'*');
        return content->get_text()->ToUtf8();
    }

    FakeKeyboard keyboard;
    ControlIDList controls;
};

TEST_F(TextFieldScriptTest, APressInsideOpensTheKeyboardWhoseTextArrivesAtRepaint)
{
    managed::Ref<GUIContent> content = GUIContent::Create(Utf8("start"));
    // The right and bottom edges are outside.
    Field(GUIState::kMouseDown, 110, 15, 501, content);
    Field(GUIState::kMouseDown, 15, 30, 501, content);
    EXPECT_EQ(keyboard.shown, 0);
    // The left and top edges belong to the field, so its very corner opens the keyboard.
    Field(GUIState::kMouseDown, 10, 10, 501, content);
    EXPECT_EQ(keyboard.shown, 1);
    EXPECT_EQ(keyboard.text, "start");
    EXPECT_EQ(GetGUIState().keyboardControl, 501);
    EXPECT_EQ(GetGUIState().GetCurrentEvent().GetType(), GUIState::kUsed);

    keyboard.text = "typed text";
    // The layout event leaves the content alone; the repaint after it takes the keyboard's text
    // and cuts "typed text" to its first five characters.
    EXPECT_EQ(Field(GUIState::kLayout, 0, 0, 501, content, 5), "start");
    EXPECT_EQ(Field(GUIState::kRepaint, 0, 0, 501, content, 5), "typed");
    // The content is already different, but the flag waits until the keyboard reports done.
    EXPECT_EQ(GetGUIState().changed, 0);
    keyboard.done = true;
    EXPECT_EQ(Field(GUIState::kRepaint, 0, 0, 501, content, -1), "typed text");
    EXPECT_EQ(GetGUIState().changed, 1);
    // The keyboard is let go once done: later text no longer arrives.
    keyboard.text = "later";
    EXPECT_EQ(Field(GUIState::kRepaint, 0, 0, 501, content, -1), "typed text");
    // A maximum of 0 empties the text even with no keyboard open, whereas -1 sets no limit.
    EXPECT_EQ(Field(GUIState::kRepaint, 0, 0, 501, content, 0), "");
}

TEST_F(TextFieldScriptTest, PressingASecondFieldDropsTheFirstFieldsKeyboard)
{
    managed::Ref<GUIContent> first = GUIContent::Create(Utf8("one"));
    managed::Ref<GUIContent> second = GUIContent::Create(Utf8("two"));
    Field(GUIState::kMouseDown, 20, 20, 601, first);
    // Both fields share one rectangle and one fake keyboard, so only the control ID decides which
    // of them receives "new".
    Field(GUIState::kMouseDown, 20, 20, 602, second);
    keyboard.text = "new";
    EXPECT_EQ(Field(GUIState::kRepaint, 0, 0, 601, first), "one");
    EXPECT_EQ(Field(GUIState::kRepaint, 0, 0, 602, second), "new");
}

TEST_F(TextFieldScriptTest, PasswordsAreMaskedOnlyInRepaintAndMouseDown)
{
    managed::Ref<managed::String> secret = Utf8("abc");
    for (auto [type, shown] : {std::pair{GUIState::kRepaint, "***"}, std::pair{GUIState::kMouseDown, "***"},
                               std::pair{GUIState::kLayout, "abc"}, std::pair{GUIState::kKeyDown, "abc"}})
    {
        GetGUIState().GetCurrentEvent().SetType(type);
        EXPECT_EQ(GUI::PasswordFieldGetStrToShow(secret, u'*')->ToUtf8(), shown) << type;
    }
    // Drawing never changes the stored text.
    managed::Ref<GUIContent> content = GUIContent::Create(Utf8("abc"));
    EXPECT_EQ(Field(GUIState::kRepaint, 0, 0, 701, content, -1, secret), "abc");
}

TEST_F(TextFieldScriptTest, TheEditorReplacesSelectionsAndCopiesAndPastes)
{
    managed::Ref<TextFieldEditor> editor = managed::New<TextFieldEditor>();
    editor->content->set_text(Utf8("hello"));
    editor->cursorIndex = 1;
    editor->selectIndex = 3;
    // Indexes 1 and 3 select "el"; "h" + "XY" + "lo" remains and the cursor lands at 1 + 2 = 3.
    editor->InsertAtSelection(Utf8("XY"));
    EXPECT_EQ(editor->content->get_text()->ToUtf8(), "hXYlo");
    EXPECT_EQ(editor->cursorIndex, 3);
    EXPECT_EQ(editor->selectIndex, 3);

    // The copy buffer is shared beyond this test, so its text is saved here and restored at the
    // end.
    const std::string saved = GetCopyBuffer();
    SetCopyBuffer("kept");
    // The cursor is still at 3, so this selects "hXY" with the selection's end before the cursor.
    editor->selectIndex = 0;
    editor->isPassword = true;
    editor->CopyToClipboard();
    EXPECT_EQ(GetCopyBuffer(), "kept");
    editor->isPassword = false;
    editor->CopyToClipboard();
    EXPECT_EQ(GetCopyBuffer(), "hXY");
    SetCopyBuffer("");
    // The refused paste must keep the selection, since the next paste replaces "hXY" with "!".
    EXPECT_FALSE(editor->PasteFromClipboard());
    SetCopyBuffer("!");
    EXPECT_TRUE(editor->PasteFromClipboard());
    EXPECT_EQ(editor->content->get_text()->ToUtf8(), "!lo");
    SetCopyBuffer(saved);
}
}  // namespace
