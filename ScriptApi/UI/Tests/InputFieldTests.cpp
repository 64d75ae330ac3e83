// Input fields on a canvas with a box-glyph font and a scripted on-screen keyboard: the content type
// rules, the character checks of each validation mode, activation, the keyboard's text pulled and
// checked character by character, and a cancelled keyboard restoring the text of the activation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/IMGUI/Font.h"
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
    Ref<InputField> MakeField(bool withFont = true)
    {
        Ref<InputField> field = Add<InputField>(MakeRect("field", m_Canvas));
        Ref<Text> text = MakeGraphicOf<Text>("label", m_Canvas, Vector2(0, 0), Vector2(200, 30));
        if (withFont)
        {
            ::Font* font = MakeBoxGlyphFont(128, 10, 8, 10);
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
}  // namespace
}  // namespace uitest
