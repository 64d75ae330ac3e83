// Input fields on a canvas with a box-glyph font and a scripted on-screen keyboard: the content type
// rules, the character checks of each validation mode, activation, the keyboard's text pulled and
// checked character by character, a cancelled keyboard restoring the text of the activation; with
// the keyboard turned off, editing in place from queued key events; the label's window, mask and
// placeholder, and the caret and selection quads; under a stepped clock, the caret's blinking and
// the selection moving on while a drag stays outside the label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/IMGUI/Font.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameTimeSource.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/ProcessState/CopyBuffer.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/GUIEventQueue.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/DestroyObject.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/IMGUI/Tests/FakeKeyboard.h"
#include "ScriptApi/IMGUI/TouchScreenKeyboard.h"
#include "ScriptApi/UI/BaseEventData.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/InputField.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/Text.h"
#include "ScriptApi/UI/Tests/CanvasUITestScripts.h"
#include "TestSupport/IMGUI/GUIDrawingSetup.h"

namespace uitest
{
namespace
{
using managed::Ref;
using ZelvoEngine::EventAction;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector2;
using ZelvoEngine::UI::EventSystem;
using ZelvoEngine::UI::InputButton;
using ZelvoEngine::UI::InputField;
using ZelvoEngine::UI::PointerEventData;
using ZelvoEngine::UI::Text;
using ContentType = InputField::ContentType;
using LineType = InputField::LineType;
using Validation = InputField::CharacterValidation;

Ref<managed::String> Str(const char* text) { return managed::String::FromUtf8(text); }

// Also keeps what the last opening asked for.
class CancellingKeyboard : public FakeKeyboard
{
public:
    void Show(const KeyboardRequest& request) override
    {
        FakeKeyboard::Show(request);
        last = request;
        last.text = last.placeholder = nullptr;
    }
    bool WasCanceled() override { return canceled; }
    void SetInputHidden(bool hidden) override { inputHidden = hidden; }
    bool canceled = false;
    bool inputHidden = true;
    KeyboardRequest last;
};

class InputFieldTest : public CanvasUITest
{
protected:
    void SetUp() override
    {
        SetKeyboardShell(&m_Keyboard);
        m_System = Add<EventSystem>(MakeObject("events"));
        m_Canvas = MakeCanvas("canvas", 0);
    }
    void TearDown() override
    {
        InputField::s_Keyboard = nullptr;
        InputField::s_OnScreenKeyboardTurnedOff = false;
        DestroyMade();
        for (int id : m_Fonts)
            DestroySingleObject(::Object::IDToPointer(id));
        SetKeyboardShell(nullptr);
    }
    // A field whose text component has a font, its events recorded as "change:<text>" and "end:<text>".
    // Its label is `width` wide and `height` high; each glyph is a box 10 units wide and 8 high, and
    // a line is 10 high.
    Ref<InputField> MakeField(bool withFont = true, float width = 200, float height = 30)
    {
        Ref<InputField> field = Add<InputField>(MakeRect("field", m_Canvas));
        Ref<Text> text = MakeGraphicOf<Text>("label", m_Canvas, Vector2(0, 0), Vector2(width, height));
        text->set_alignment(ZelvoEngine::TextAnchor::UpperLeft);
        text->set_fontSize(10);
        if (withFont)
        {
            ::Font* font = MakeBoxGlyphFont(128, 10, 8, 10);
            font->SetFontSize(10);
            m_Fonts.push_back(font->GetInstanceID());
            text->set_font(managed::As<ZelvoEngine::Font>(Ref<managed::Object>(ObjectToScriptingWrapper(font))));
        }
        field->set_textComponent(text);
        field->get_onValueChange()->AddHandler(EventAction<Ref<managed::String>>::FromCallable(
            field.Get(), [this](Ref<managed::String> value) { m_Events.push_back("change:" + value->ToUtf8()); }));
        field->get_onEditEnd()->AddHandler(EventAction<Ref<managed::String>>::FromCallable(
            this, [this](Ref<managed::String> value) { m_Events.push_back("end:" + value->ToUtf8()); }));
        return field;
    }
    // A left click, then the late update that focuses the field and opens the keyboard.
    void Activate(const Ref<InputField>& field)
    {
        Ref<PointerEventData> click = managed::New<PointerEventData>(m_System);
        click->button = InputButton::Left;
        field->OnPointerClick(click);
        field->LateUpdate();
    }
    static std::string Typed(const Ref<InputField>& field, const char* keyboardText, CancellingKeyboard& keyboard)
    {
        keyboard.text = keyboardText;
        field->LateUpdate();
        return field->m_Text->ToUtf8();
    }

    CancellingKeyboard m_Keyboard;
    Ref<EventSystem> m_System;
    Ref<GameObject> m_Canvas;
    std::vector<std::string> m_Events;
    std::vector<int> m_Fonts;
};

TEST_F(InputFieldTest, ContentTypesSetTheirRulesAndLaterChangesMakeThemCustom)
{
    Ref<InputField> field = MakeField();
    field->set_lineType(LineType::MultiLineNewline);
    field->set_contentType(ContentType::Pin);
    EXPECT_EQ(field->get_lineType(), LineType::SingleLine);
    EXPECT_EQ(field->get_inputType(), InputField::InputType::Password);
    EXPECT_EQ(field->get_keyboardType(), 4);
    EXPECT_EQ(field->get_characterValidation(), Validation::Integer);

    field->set_contentType(ContentType::IntegerNumber);
    field->set_lineType(LineType::MultiLineSubmit);
    EXPECT_EQ(field->get_contentType(), ContentType::Custom);
    EXPECT_TRUE(field->get_multiLine());

    // Autocorrected text may have several lines; a password may not.
    field->set_contentType(ContentType::Autocorrected);
    EXPECT_EQ(field->get_lineType(), LineType::MultiLineSubmit);
    field->set_lineType(LineType::MultiLineNewline);
    EXPECT_EQ(field->get_contentType(), ContentType::Autocorrected);
    EXPECT_EQ(field->get_inputType(), InputField::InputType::AutoCorrect);
    field->set_contentType(ContentType::Password);
    EXPECT_FALSE(field->get_multiLine());

    // The validation or keyboard of a typed field changed by hand leaves the type's rules.
    field->set_contentType(ContentType::EmailAddress);
    EXPECT_EQ(field->get_keyboardType(), 7);
    field->set_keyboardType(7);
    EXPECT_EQ(field->get_contentType(), ContentType::EmailAddress);
    field->set_characterValidation(Validation::None);
    EXPECT_EQ(field->get_contentType(), ContentType::Custom);
}

TEST_F(InputFieldTest, ValidateChecksEachCharacterByMode)
{
    Ref<InputField> field = MakeField();
    struct Case
    {
        Validation mode;
        const char* text;
        int32_t pos;
        char16_t c;
        char16_t expected;
    };
    const Case cases[] = {
        {Validation::Integer, "5", 0, u'-', u'-'},   {Validation::Integer, "-5", 0, u'1', 0},
        {Validation::Integer, "-5", 0, u'-', 0},     {Validation::Integer, "5", 1, u'-', 0},
        {Validation::Integer, "5", 1, u'.', 0},      {Validation::Decimal, "15", 2, u'.', u'.'},
        {Validation::Decimal, "1.5", 3, u'.', 0},    {Validation::Decimal, "1", 1, u'x', 0},
        {Validation::Alphanumeric, "a", 1, u'Z', u'Z'}, {Validation::Alphanumeric, "a", 1, u'_', 0},
        {Validation::PersonName, "", 0, u'j', u'J'}, {Validation::PersonName, "J", 1, u'O', u'o'},
        {Validation::PersonName, "O'", 2, u'B', u'B'}, {Validation::PersonName, "O'b", 3, u'\'', 0},
        {Validation::PersonName, "Jo ", 3, u' ', 0}, {Validation::PersonName, "Jo", 0, u' ', 0},
        {Validation::PersonName, "Jo", 2, u'1', 0},  {Validation::EmailAddress, "a@b", 3, u'@', 0},
        {Validation::EmailAddress, "ab", 2, u'@', u'@'}, {Validation::EmailAddress, "a.", 2, u'.', 0},
        {Validation::EmailAddress, "a.b", 1, u'.', 0}, {Validation::EmailAddress, "a", 1, u'+', u'+'},
        {Validation::EmailAddress, "a", 1, u' ', 0}, {Validation::None, "", 0, u'\t', u'\t'},
    };
    for (const Case& c : cases)
    {
        field->m_CharacterValidation = c.mode;
        EXPECT_EQ(static_cast<int>(field->Validate(Str(c.text), c.pos, c.c)), static_cast<int>(c.expected))
            << static_cast<int>(c.mode) << " \"" << c.text << "\" at " << c.pos << " char " << static_cast<int>(c.c);
    }
    // A disabled field checks nothing.
    field->m_CharacterValidation = Validation::Integer;
    field->set_enabled(false);
    EXPECT_EQ(field->Validate(Str(""), 0, u'x'), u'x');
}

TEST_F(InputFieldTest, TheKeyboardsTextIsCheckedCharacterByCharacterAndLimited)
{
    Ref<InputField> field = MakeField();
    field->set_contentType(ContentType::PersonName);
    Activate(field);
    ASSERT_TRUE(field->get_isFocused());
    EXPECT_EQ(m_Keyboard.shown, 1);
    EXPECT_EQ(m_System->get_currentSelectedGameObject(), field->get_gameObject());

    // While the keyboard is open the field reads its text, checked or not.
    m_Keyboard.text = "john smith";
    EXPECT_EQ(field->get_text()->ToUtf8(), "john smith");
    EXPECT_EQ(Typed(field, "john smith", m_Keyboard), "John Smith");
    // The keyboard is told the checked text.
    EXPECT_EQ(m_Keyboard.text, "John Smith");
    EXPECT_EQ(Typed(field, "JOHN", m_Keyboard), "John");
    EXPECT_EQ(Typed(field, "o''b  c", m_Keyboard), "O'b C");
    EXPECT_EQ(m_Events, (std::vector<std::string>{"change:John Smith", "change:John", "change:O'b C"}));
    EXPECT_EQ(field->get_caretPosition(), 5);

    field->set_contentType(ContentType::IntegerNumber);
    field->set_characterLimit(3);
    EXPECT_EQ(Typed(field, "-12a34", m_Keyboard), "-12");
    EXPECT_EQ(Typed(field, "5-", m_Keyboard), "5");
    field->set_contentType(ContentType::DecimalNumber);
    EXPECT_EQ(Typed(field, "1.2.", m_Keyboard), "1.2");

    // Nothing new on the keyboard: no event.
    m_Events.clear();
    field->LateUpdate();
    EXPECT_TRUE(m_Events.empty());
}

TEST_F(InputFieldTest, ACancelledKeyboardRestoresTheTextOfTheActivation)
{
    Ref<InputField> field = MakeField();
    field->set_text(Str("start"));
    m_Events.clear();
    Activate(field);
    Typed(field, "changed", m_Keyboard);
    m_Keyboard.canceled = true;
    m_Keyboard.done = true;
    field->LateUpdate();
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_TRUE(field->get_wasCanceled());
    EXPECT_EQ(field->get_text()->ToUtf8(), "start");
    EXPECT_EQ(m_Events, (std::vector<std::string>{"change:changed", "change:start", "end:start"}));

    // Cancelled without a change: only the end of the edit is told.
    m_Events.clear();
    m_Keyboard.canceled = m_Keyboard.done = false;
    Activate(field);
    ASSERT_TRUE(field->get_isFocused());
    m_Keyboard.canceled = m_Keyboard.done = true;
    field->LateUpdate();
    EXPECT_EQ(m_Events, (std::vector<std::string>{"end:start"}));

    // A keyboard done without cancelling keeps the typed text.
    m_Events.clear();
    m_Keyboard.canceled = m_Keyboard.done = false;
    Activate(field);
    m_Keyboard.done = true;
    Typed(field, "kept", m_Keyboard);
    EXPECT_FALSE(field->get_wasCanceled());
    EXPECT_EQ(m_Events, (std::vector<std::string>{"change:kept", "end:kept"}));
}

TEST_F(InputFieldTest, ALineFeedEndsAMultiLineSubmitFieldAndFieldsWithoutAFontNeverFocus)
{
    Ref<InputField> field = MakeField();
    field->set_lineType(LineType::MultiLineSubmit);
    Activate(field);
    EXPECT_EQ(Typed(field, "ab\rcd", m_Keyboard), "ab");
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_EQ(m_Events, (std::vector<std::string>{"end:ab"}));

    Ref<InputField> bare = MakeField(false);
    Activate(bare);
    bare->LateUpdate();
    EXPECT_FALSE(bare->get_isFocused());
    bare->set_text(Str("set anyway"));
    EXPECT_EQ(bare->get_text()->ToUtf8(), "set anyway");
}

TEST_F(InputFieldTest, TheKeyboardOpensAsTheContentTypeAsks)
{
    struct Case
    {
        ContentType type;
        LineType line;
        bool hideMobileInput;
        KeyboardRequest expected;
        bool hidden;
    };
    const Case cases[] = {
        {ContentType::Password, LineType::SingleLine, false, {0, false, false, true}, false},
        {ContentType::Autocorrected, LineType::MultiLineNewline, true, {0, true, true, false}, true},
        {ContentType::EmailAddress, LineType::SingleLine, false, {7, false, false, false}, false},
    };
    for (const Case& c : cases)
    {
        Ref<InputField> field = MakeField();
        field->set_contentType(c.type);
        field->set_lineType(c.line);
        field->set_hideMobileInput(c.hideMobileInput);
        Activate(field);
        ASSERT_TRUE(field->get_isFocused());
        EXPECT_EQ(m_Keyboard.last.keyboardType, c.expected.keyboardType) << static_cast<int>(c.type);
        EXPECT_EQ(m_Keyboard.last.autocorrection, c.expected.autocorrection) << static_cast<int>(c.type);
        EXPECT_EQ(m_Keyboard.last.multiline, c.expected.multiline) << static_cast<int>(c.type);
        EXPECT_EQ(m_Keyboard.last.secure, c.expected.secure) << static_cast<int>(c.type);
        EXPECT_EQ(m_Keyboard.inputHidden, c.hidden) << static_cast<int>(c.type);
        field->DeactivateInputField();
        EXPECT_FALSE(field->get_isFocused());
    }
}

TEST_F(InputFieldTest, WithoutAnOnScreenKeyboardActivationSelectsAllTheText)
{
    InputField::s_OnScreenKeyboardTurnedOff = true;
    Ref<InputField> field = MakeField();
    field->set_text(Str("abcd"));
    Activate(field);
    ASSERT_TRUE(field->get_isFocused());
    EXPECT_EQ(m_Keyboard.shown, 0);
    EXPECT_TRUE(InputField::s_Keyboard.IsNull());
    EXPECT_EQ(field->get_selectionAnchorPosition(), 4);
    EXPECT_EQ(field->get_selectionFocusPosition(), 0);
    // Nothing is pulled: the field stays focused with its text.
    field->LateUpdate();
    EXPECT_TRUE(field->get_isFocused());
    field->OnDeselect(nullptr);
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_EQ(field->get_caretPosition(), 0);
    EXPECT_EQ(m_Events, (std::vector<std::string>{"change:abcd", "end:abcd"}));

    // A submit focuses the field in the next late update, unless it is not interactable.
    field->OnSubmit(managed::New<ZelvoEngine::UI::BaseEventData>(m_System));
    EXPECT_FALSE(field->get_isFocused());
    field->LateUpdate();
    EXPECT_TRUE(field->get_isFocused());
    field->DeactivateInputField();
    field->set_interactable(false);
    field->OnSubmit(managed::New<ZelvoEngine::UI::BaseEventData>(m_System));
    field->LateUpdate();
    EXPECT_FALSE(field->get_isFocused());
}

TEST_F(InputFieldTest, PositionsAreClampedToTheText)
{
    Ref<InputField> field = MakeField();
    field->set_text(Str("abc"));
    field->set_caretPosition(10);
    EXPECT_EQ(field->get_selectionAnchorPosition(), 3);
    field->set_selectionFocusPosition(-4);
    EXPECT_EQ(field->get_caretPosition(), 0);
    field->SelectAll();
    EXPECT_EQ(field->get_selectionAnchorPosition(), 3);
    EXPECT_EQ(field->get_selectionFocusPosition(), 0);
    field->set_text(Str("a"));
    EXPECT_EQ(field->get_selectionAnchorPosition(), 1);
    EXPECT_EQ(field->get_selectionFocusPosition(), 1);
}

// Editing in place: the field is focused with the on-screen keyboard turned off, and key events go
// through the GUI event queue to the update-selected handler.
class InPlaceEditingTest : public InputFieldTest
{
protected:
    void SetUp() override
    {
        InputFieldTest::SetUp();
        InputField::s_OnScreenKeyboardTurnedOff = true;
        GetGUIEventQueue().Clear();
        SetCopyBuffer("");
    }
    void TearDown() override
    {
        GetGUIEventQueue().Clear();
        SetCopyBuffer("");
        if (m_Input != nullptr)
        {
            SetManagerInContext(ManagerContext::kInputManager, nullptr);
            DestroySingleObject(m_Input);
        }
        InputFieldTest::TearDown();
    }
    // A focused field holding the text, with all of it selected.
    Ref<InputField> Focused(const char* text, LineType line = LineType::SingleLine, float width = 200, float height = 30)
    {
        Ref<InputField> field = MakeField(true, width, height);
        field->set_lineType(line);
        field->set_text(Str(text));
        Activate(field);
        m_Events.clear();
        return field;
    }
    static void Queue(int32_t keyCode, char16_t character = 0, int32_t modifiers = 0)
    {
        InputEvent event;
        event.SetType(4);
        event.keyCode = static_cast<uint16_t>(keyCode);
        event.character = character;
        event.modifiers = modifiers;
        GetGUIEventQueue().QueueEvent(event);
    }
    static void Type(const char* characters)
    {
        for (const char* c = characters; *c != 0; ++c)
            Queue(0, static_cast<char16_t>(*c));
    }
    void Send(const Ref<InputField>& field) { field->OnUpdateSelected(managed::New<ZelvoEngine::UI::BaseEventData>(m_System)); }
    void Compose(const char* text)
    {
        if (m_Input == nullptr)
        {
            m_Input = static_cast<::InputManager*>(CreateManagerFromCode(kInputManagerClassID));
            SetManagerInContext(ManagerContext::kInputManager, m_Input);
        }
        m_Input->SetCompositionString(text);
    }
    static std::string Label(const Ref<InputField>& field) { return field->get_textComponent()->get_text()->ToUtf8(); }
    // After a canvas update, which lays out the label before the caret is drawn.
    int CaretVertices(const Ref<InputField>& field)
    {
        field->UpdateLabel();
        RunCanvasUpdate();
        if (field->get_caretRenderer().IsNull())
            return -1;
        return static_cast<::CanvasRenderer*>(field->get_caretRenderer()->cachedPtr)->GetVertexCount();
    }

    static constexpr int32_t kCtrl = ZelvoEngine::Event::kControl;
    static constexpr int32_t kShift = ZelvoEngine::Event::kShift;
    ::InputManager* m_Input = nullptr;
};

TEST_F(InPlaceEditingTest, TypingReplacesTheSelectionAndReturnEndsTheEdit)
{
    Ref<InputField> field = Focused("abcd");
    Type("xy");
    Queue(0, u'\u00e9');  // a character the font lacks
    Queue(0, 127);
    Queue(8);        // Backspace
    Queue(276);      // Left
    Type("a");
    Queue(278);      // Home
    Queue(127);      // Delete
    Queue(0, u'\t');  // a tab in a single-line field
    Send(field);
    EXPECT_EQ(field->get_text()->ToUtf8(), "x");
    EXPECT_EQ(field->get_caretPosition(), 0);
    EXPECT_EQ(Label(field), "x");
    EXPECT_EQ(m_Events, (std::vector<std::string>{"change:x", "change:xy", "change:x", "change:ax", "change:x"}));

    m_Events.clear();
    Queue(13, u'\r');
    Type("lost");
    Send(field);
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_EQ(m_Events, (std::vector<std::string>{"end:x"}));
    // What followed the Return is still queued.
    EXPECT_EQ(GetGUIEventQueue().GetEventCount(), 4);
}

TEST_F(InPlaceEditingTest, EscapeRestoresTheTextOfTheActivationAndReturnBreaksAMultiLineField)
{
    Ref<InputField> field = Focused("keep");
    Type("gone");
    Queue(27);
    Send(field);
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_EQ(field->get_text()->ToUtf8(), "keep");
    EXPECT_EQ(m_Events.back(), "end:keep");

    Ref<InputField> lines = Focused("", LineType::MultiLineNewline);
    Type("a");
    Queue(13, u'\r');
    Queue(0, u'\t');
    Type("b");
    Send(lines);
    EXPECT_TRUE(lines->get_isFocused());
    EXPECT_EQ(lines->get_text()->ToUtf8(), "a\n\tb");
}

TEST_F(InPlaceEditingTest, ALimitRefusesCharactersUnlessTheyReplaceASelection)
{
    Ref<InputField> field = Focused("abcde");
    field->set_characterLimit(5);
    Type("z");
    Send(field);
    EXPECT_EQ(field->get_text()->ToUtf8(), "z");
    field->set_text(Str("abcde"));
    field->MoveTextEnd(false);
    Type("q");
    Send(field);
    EXPECT_EQ(field->get_text()->ToUtf8(), "abcde");

    // Validation and the field's own check run on typed characters too.
    Ref<InputField> number = Focused("5");
    number->set_contentType(ContentType::IntegerNumber);
    number->MoveTextStart(false);
    Type("-x");
    Send(number);
    EXPECT_EQ(number->get_text()->ToUtf8(), "-5");
    Type("1");
    number->MoveTextStart(false);
    Send(number);
    EXPECT_EQ(number->get_text()->ToUtf8(), "-5");
}

TEST_F(InPlaceEditingTest, TheClipboardCopiesCutsAndPastesWithoutControlCharacters)
{
    Ref<InputField> field = Focused("hello world", LineType::MultiLineNewline);
    Queue(99, u'c', kCtrl);
    Send(field);
    EXPECT_EQ(GetCopyBuffer(), "hello world");
    EXPECT_EQ(field->get_text()->ToUtf8(), "hello world");

    // Ctrl with shift is no shortcut: the key types its character.
    field->SelectAll();
    Queue(120, u'X', kCtrl | kShift);
    Send(field);
    EXPECT_EQ(field->get_text()->ToUtf8(), "X");

    field->set_text(Str("cut me"));
    field->SelectAll();
    Queue(120, u'x', kCtrl);
    Send(field);
    EXPECT_EQ(GetCopyBuffer(), "cut me");
    EXPECT_EQ(field->get_text()->ToUtf8(), "");

    SetCopyBuffer("one\ntwo\tthree\r");
    Queue(118, u'v', kCtrl);
    Send(field);
    EXPECT_EQ(field->get_text()->ToUtf8(), "onetwothree");
    EXPECT_EQ(field->get_caretPosition(), 11);

    // A very long paste stops at the limit.
    field->set_text(Str(""));
    field->set_characterLimit(100);
    SetCopyBuffer(std::string(100000, 'w'));
    Queue(118, u'v', kCtrl);
    Send(field);
    EXPECT_EQ(field->get_text()->get_Length(), 100);
}

TEST_F(InPlaceEditingTest, TheCaretMovesByCharacterWordLineAndEnd)
{
    Ref<InputField> field = Focused("one two, three");
    struct Step
    {
        int32_t key;
        int32_t modifiers;
        int32_t anchor;
        int32_t focus;
    };
    const Step steps[] = {
        {279, 0, 14, 14},       // End
        {276, kCtrl, 9, 9},     // Ctrl+Left: the start of "three"
        {276, kCtrl, 8, 8},     // after the comma, a separator of its own
        {276, kCtrl, 4, 4},     // the start of "two,"
        {275, kCtrl, 8, 8},     // Ctrl+Right: after the next separator
        {276, kShift, 8, 7},    // Shift+Left selects one character
        {275, 0, 8, 8},         // Right without shift collapses to the larger end
        {278, kShift, 8, 0},    // Shift+Home
        {276, 0, 0, 0},         // Left collapses to the smaller end
        {276, 0, 0, 0},         // and stays at the start
        {274, 0, 14, 14},       // Down in one line: the end
        {273, kShift, 14, 0},   // Shift+Up in one line: the start
    };
    for (const Step& step : steps)
    {
        Queue(step.key, 0, step.modifiers);
        Send(field);
        EXPECT_EQ(field->get_selectionAnchorPosition(), step.anchor) << step.key << " " << step.modifiers;
        EXPECT_EQ(field->get_selectionFocusPosition(), step.focus) << step.key << " " << step.modifiers;
    }

    // Lines of four characters and a line feed: up and down keep the column.
    Ref<InputField> lines = Focused("abcd\nefgh\nijkl", LineType::MultiLineNewline, 200, 100);
    lines->set_caretPosition(7);
    const Step vertical[] = {
        {273, 0, 2, 2},           // Up from the "g" to the "c"
        {273, 0, 0, 0},           // Up on the first line: the first character
        {274, 0, 5, 5},           // Down to the "e"
        {274, kShift, 5, 10},     // Shift+Down to the "i"
        {274, 0, 14, 14},         // Down on the last line: the end
    };
    for (const Step& step : vertical)
    {
        Queue(step.key, 0, step.modifiers);
        Send(lines);
        EXPECT_EQ(lines->get_selectionAnchorPosition(), step.anchor) << step.key << " " << step.modifiers;
        EXPECT_EQ(lines->get_selectionFocusPosition(), step.focus) << step.key << " " << step.modifiers;
    }
}

TEST_F(InPlaceEditingTest, DeletionStaysInsideTheTextWhileACompositionIsShown)
{
    Ref<InputField> field = Focused("ab");
    field->MoveTextEnd(false);
    Compose("xyz");
    EXPECT_EQ(field->get_caretPosition(), 5);
    field->UpdateLabel();
    EXPECT_EQ(Label(field), "abxyz");

    // The caret counts the composition, which the text does not hold.
    Queue(127);
    Send(field);
    EXPECT_EQ(field->get_text()->ToUtf8(), "ab");
    Queue(8);
    Send(field);
    EXPECT_EQ(field->get_text()->ToUtf8(), "a");
    EXPECT_EQ(field->get_caretPosition(), 4);

    // A key without a character refreshes the shown composition.
    Compose("q");
    Queue(0);
    Send(field);
    EXPECT_EQ(Label(field), "aq");
    Compose("");
    EXPECT_EQ(field->get_caretPosition(), 1);

    // While a composition is shown the caret stays where it is, and the composition shows at it.
    field->set_text(Str("abcd"));
    field->MoveTextEnd(false);
    field->set_caretPosition(1);
    field->UpdateLabel();
    Compose("xy");
    field->set_caretPosition(0);
    field->set_selectionAnchorPosition(0);
    EXPECT_EQ(field->get_caretPosition(), 3);
    EXPECT_EQ(field->get_selectionAnchorPosition(), 3);
    field->UpdateLabel();
    EXPECT_EQ(Label(field), "axybcd");
    Compose("");
    field->set_caretPosition(0);
    EXPECT_EQ(field->get_caretPosition(), 0);
}

TEST_F(InPlaceEditingTest, ANarrowFieldShowsTheWindowThatHoldsTheCaret)
{
    Ref<InputField> field = Focused("abcdefghij", LineType::SingleLine, 40, 30);
    field->MoveTextEnd(false);
    EXPECT_EQ(Label(field), "ghij");
    EXPECT_EQ(field->get_drawStart(), 6);
    Queue(276);
    Queue(276);
    Queue(276);
    Send(field);
    EXPECT_EQ(Label(field), "ghij");
    field->MoveTextStart(false);
    EXPECT_EQ(Label(field), "abcd");
    EXPECT_EQ(field->get_drawEnd(), 4);

    // Unfocused, the window starts again from the whole text and holds the caret, which the end of
    // the edit put at the start.
    field->MoveTextEnd(false);
    field->DeactivateInputField();
    field->UpdateLabel();
    EXPECT_EQ(field->get_drawStart(), 0);
    EXPECT_EQ(Label(field), "abcd");

    // A password shows one mask character per character.
    field->set_contentType(ContentType::Password);
    field->set_text(Str("hid"));
    EXPECT_EQ(Label(field), "***");
}

TEST_F(InPlaceEditingTest, AnEmptyTextShowsThePlaceholder)
{
    Ref<InputField> field = MakeField();
    Ref<ZelvoEngine::UI::Graphic> placeholder = MakeGraphic("placeholder", m_Canvas, Vector2(0, 0), Vector2(10, 10));
    field->set_placeholder(placeholder);
    field->UpdateLabel();
    EXPECT_TRUE(placeholder->get_enabled());
    field->set_text(Str("a"));
    EXPECT_FALSE(placeholder->get_enabled());
    field->set_text(Str(""));
    EXPECT_TRUE(placeholder->get_enabled());
    EXPECT_EQ(Label(field), "");
}

TEST_F(InPlaceEditingTest, TheCaretIsOneQuadAndASelectionOneQuadPerLine)
{
    Ref<InputField> field = Focused("abcd\nefgh\nijkl", LineType::MultiLineNewline, 200, 100);
    // On this platform the keyboard shows its own input box unless the field hides it.
    EXPECT_EQ(CaretVertices(field), -1);
    field->set_hideMobileInput(true);
    field->set_caretBlinkRate(0);
    field->set_caretPosition(3);
    EXPECT_EQ(CaretVertices(field), 4);
    EXPECT_TRUE(field->get_caretVisible());
    field->set_selectionAnchorPosition(2);
    field->set_selectionFocusPosition(12);
    EXPECT_EQ(CaretVertices(field), 12);
    field->DeactivateInputField();
    EXPECT_EQ(CaretVertices(field), 0);
}

TEST_F(InPlaceEditingTest, APressPlacesTheCaretAtTheNearestCharacterEdgeAndADragSelects)
{
    // The label's rect is 200 x 30 round the middle of the 1024 x 768 screen: its text starts at
    // screen x 412, one glyph every 10.
    Ref<InputField> field = Focused("abcdef");
    RunCanvasUpdate();
    Ref<PointerEventData> press = managed::New<PointerEventData>(m_System);
    press->button = InputButton::Left;
    press->position = Vector2(412 + 27, 394);  // nearer the end of "c" than its start
    field->OnPointerDown(press);
    EXPECT_EQ(field->get_selectionAnchorPosition(), 3);
    EXPECT_EQ(field->get_caretPosition(), 3);

    field->OnBeginDrag(press);
    press->position = Vector2(412 + 51, 394);
    field->OnDrag(press);
    EXPECT_EQ(field->get_selectionAnchorPosition(), 3);
    EXPECT_EQ(field->get_selectionFocusPosition(), 5);
    // Past the end of the text: the end.
    press->position = Vector2(412 + 95, 394);
    field->OnDrag(press);
    EXPECT_EQ(field->get_selectionFocusPosition(), 6);
    field->OnEndDrag(press);

    // Other buttons neither place nor drag.
    press->button = InputButton::Right;
    press->position = Vector2(412, 394);
    field->OnPointerDown(press);
    EXPECT_EQ(field->get_selectionAnchorPosition(), 3);
}

// Frames of a clock that advances by a fixed step: the time manager's unscaled time is what the
// caret blinks by, and its game time is what coroutines waiting for seconds wait on.
class SteppedEditingTest : public InPlaceEditingTest
{
protected:
    struct ContextClock final : GameTimeSource
    {
        double GetCurTime() const override { return GetTimeManager()->GetCurTime(); }
        int GetFrameCount() const override { return GetTimeManager()->GetFrameCount(); }
    };

    void SetUp() override
    {
        InPlaceEditingTest::SetUp();
        m_Time = static_cast<::TimeManager*>(CreateManagerFromCode(kTimeManagerClassID));
        SetManagerInContext(ManagerContext::kTimeManager, m_Time);
        m_Delayed = static_cast<DelayedCallManager*>(CreateManagerFromCode(kDelayedCallManagerClassID));
        SetManagerInContext(ManagerContext::kDelayedCallManager, m_Delayed);
        SetGameTimeSource(&m_Clock);
    }
    void TearDown() override
    {
        m_Delayed->ClearAll();
        SetGameTimeSource(nullptr);
        SetManagerInContext(ManagerContext::kDelayedCallManager, nullptr);
        DestroySingleObject(m_Delayed);
        SetManagerInContext(ManagerContext::kTimeManager, nullptr);
        DestroySingleObject(m_Time);
        InPlaceEditingTest::TearDown();
    }
    // Steps of exactly representable seconds, so that the times compared are exact; the clock's
    // first frames are run before the test starts.
    void UseStep(double seconds)
    {
        m_Time->SetFixedDeltaMode(true, seconds);
        Frame();
        Frame();
    }
    // One frame: the clock steps, then the coroutine steps due after the update run.
    void Frame()
    {
        m_Time->Update();
        m_Delayed->Update(kRunAfterUpdate);
    }
    // The caret's vertices as the next canvas update draws them.
    int DrawnCaretVertices(const Ref<InputField>& field)
    {
        RunCanvasUpdate();
        return static_cast<::CanvasRenderer*>(field->get_caretRenderer()->cachedPtr)->GetVertexCount();
    }

    ::TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Delayed = nullptr;
    ContextClock m_Clock;
};

TEST_F(SteppedEditingTest, TheCaretIsShownForTheFirstHalfOfEachBlinkAndShownAgainByAKey)
{
    UseStep(0.125);
    Ref<InputField> field = MakeField();
    field->set_hideMobileInput(true);
    field->set_caretBlinkRate(2);  // a blink every 0.5 s: shown for 0.25 s, then hidden for 0.25 s
    field->set_text(Str("abc"));
    Activate(field);
    field->MoveTextEnd(false);
    ASSERT_TRUE(field->get_caretVisible());
    ASSERT_EQ(DrawnCaretVertices(field), 4);

    // Seconds since the blink started, after each frame: 0.125 shown, 0.25 and 0.375 hidden, 0.5
    // and 0.625 shown, 0.75 hidden.
    const bool expected[] = {true, false, false, true, true, false};
    for (size_t frame = 0; frame < std::size(expected); ++frame)
    {
        Frame();
        EXPECT_EQ(field->get_caretVisible(), expected[frame]) << "frame " << frame + 1;
        EXPECT_EQ(DrawnCaretVertices(field), expected[frame] ? 4 : 0) << "frame " << frame + 1;
    }

    // A key shows the caret at once and the blink starts over from it.
    Type("d");
    Send(field);
    EXPECT_TRUE(field->get_caretVisible());
    EXPECT_EQ(DrawnCaretVertices(field), 4);
    Frame();
    EXPECT_TRUE(field->get_caretVisible());
    Frame();
    EXPECT_FALSE(field->get_caretVisible());

    // Out of focus the blinking ends: no caret is drawn however the time goes on.
    field->DeactivateInputField();
    for (int frame = 0; frame < 4; ++frame)
    {
        Frame();
        EXPECT_EQ(DrawnCaretVertices(field), 0) << "frame " << frame + 1;
    }
}

TEST_F(SteppedEditingTest, ADragOutsideTheLabelMovesTheSelectionOnAtItsPaceUntilItComesBack)
{
    // Steps of 1/32 s: a single-line field moves on every 0.05 s, so once every second frame.
    UseStep(1.0 / 32);
    // The label's rect is 50 x 30 round the middle of the 1024 x 768 screen: its text starts at
    // screen x 487, one glyph every 10, and shows 5 of the 12 characters.
    Ref<InputField> field = Focused("abcdefghijkl", LineType::SingleLine, 50);
    RunCanvasUpdate();
    Ref<PointerEventData> pointer = managed::New<PointerEventData>(m_System);
    pointer->button = InputButton::Left;
    pointer->position = Vector2(488, 394);
    field->OnPointerDown(pointer);
    ASSERT_EQ(field->get_selectionAnchorPosition(), 0);
    field->OnBeginDrag(pointer);

    // Right of the label: the selection reaches the last glyph shown and at once one further.
    pointer->position = Vector2(600, 394);
    field->OnDrag(pointer);
    EXPECT_EQ(field->get_selectionFocusPosition(), 6);
    const int expected[] = {6, 7, 7, 8, 8, 9};
    for (size_t frame = 0; frame < std::size(expected); ++frame)
    {
        Frame();
        EXPECT_EQ(field->get_selectionFocusPosition(), expected[frame]) << "frame " << frame + 1;
    }
    // It stops at the end of the text, showing its tail.
    for (int frame = 0; frame < 12; ++frame)
        Frame();
    EXPECT_EQ(field->get_selectionFocusPosition(), 12);
    EXPECT_EQ(Label(field), "hijkl");
    EXPECT_EQ(field->get_selectionAnchorPosition(), 0);

    // Back over the label: the glyph under the pointer, and no more moving on.
    pointer->position = Vector2(487 + 12, 394);
    field->OnDrag(pointer);
    const int placed = field->get_selectionFocusPosition();
    EXPECT_EQ(placed, 8);
    for (int frame = 0; frame < 6; ++frame)
        Frame();
    EXPECT_EQ(field->get_selectionFocusPosition(), placed);

    // Out again, the moving on starts over; ending the drag stops it.
    pointer->position = Vector2(400, 394);
    field->OnDrag(pointer);
    const int left = field->get_selectionFocusPosition();
    field->OnEndDrag(pointer);
    for (int frame = 0; frame < 6; ++frame)
        Frame();
    EXPECT_EQ(field->get_selectionFocusPosition(), left);
}

TEST_F(SteppedEditingTest, AMultiLineFieldMovesTheSelectionByLinesEveryTenthOfASecond)
{
    UseStep(1.0 / 32);
    // Two of the six lines show in the 200 x 20 label; the pointer goes below it.
    Ref<InputField> field = Focused("a\nb\nc\nd\ne\nf", LineType::MultiLineNewline, 200, 20);
    field->set_caretPosition(0);
    RunCanvasUpdate();
    Ref<PointerEventData> pointer = managed::New<PointerEventData>(m_System);
    pointer->button = InputButton::Left;
    pointer->position = Vector2(413, 500);
    field->OnBeginDrag(pointer);
    pointer->position = Vector2(413, 300);
    field->OnDrag(pointer);
    const int first = field->get_selectionFocusPosition();
    // 0.1 s is four frames of 1/32 s after each move.
    const int lines[] = {0, 0, 0, 1, 1, 1, 1, 2};
    for (size_t frame = 0; frame < std::size(lines); ++frame)
    {
        Frame();
        EXPECT_EQ(field->get_selectionFocusPosition(), first + 2 * lines[frame]) << "frame " << frame + 1;
    }
    field->OnEndDrag(pointer);
}
}  // namespace
}  // namespace uitest
