/*
 * Runs an editable text field: its registration with the managed runtime, its text and settings,
 * the filter for typed characters, and the way into and out of editing. Selecting, clicking or
 * submitting asks for editing through m_ActivateNextUpdate; LateUpdate then calls ActivateNow, and
 * DeactivateInputField ends the edit and reports the text. Where an on-screen keyboard is
 * supported, LateUpdate also has PullKeyboardText copy its text through the filter into m_Text.
 * s_Keyboard is shared by all fields, so KeyboardShowsThisField decides whether its text is this
 * field's. m_CaretPos is the fixed end of the selection, m_SelectPos the moving one.
 */
#include "ScriptApi/UI/InputField.h"

#include <algorithm>
#include <string_view>

#include "Platform/Managed/Text/Char.h"
#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/FormerlySerializedAsAttribute.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/Input.h"
#include "ScriptApi/IMGUI/TouchScreenKeyboard.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Rendering/TextGenerator.h"
#include "ScriptApi/UI/CanvasUpdateRegistry.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/Text.h"

namespace
{
// Adds one attribute per earlier name, so data saved under any of them still loads into the field,
// and hands the field back. Dropping a name from a list would lose the values saved under it.
template <class Field>
Field& Formerly(Field& field, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        field.Attribute(managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8(name)));
    return field;
}
}  // namespace

MANAGED_REGISTER(ZelvoEngine::UI::InputFieldSubmitEvent, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "InputField/SubmitEvent")
{
    builder.Sealed();
    builder.Serializable();
}

MANAGED_REGISTER(ZelvoEngine::UI::InputFieldValueChangeEvent, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "InputField/ValueChangeEvent")
{
    builder.Sealed();
    builder.Serializable();
}

MANAGED_REGISTER(ZelvoEngine::UI::InputField, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "InputField")
{
    using ZelvoEngine::SerializeField;
    builder.template Implements<ZelvoEngine::UI::IUpdateSelectedHandler>();
    builder.template Implements<ZelvoEngine::UI::IBeginDragHandler>();
    builder.template Implements<ZelvoEngine::UI::IDragHandler>();
    builder.template Implements<ZelvoEngine::UI::IEndDragHandler>();
    builder.template Implements<ZelvoEngine::UI::IPointerClickHandler>();
    builder.template Implements<ZelvoEngine::UI::ISubmitHandler>();
    builder.template Implements<ZelvoEngine::UI::ICanvasElement>();
    builder.Attribute(managed::New<ZelvoEngine::ComponentMenuPathAttribute>(managed::String::FromUtf8("UI/Input Field"), 31));
    // The earlier name text belongs to the label component; the string itself, m_Text, was saved
    // as mValue.
    Formerly(MANAGED_FIELD(m_TextComponent).Private().Attribute(managed::New<SerializeField>()), {"text"});
    MANAGED_FIELD(m_Placeholder).Private().Attribute(managed::New<SerializeField>());
    MANAGED_FIELD(m_ContentType).Private().Attribute(managed::New<SerializeField>());
    Formerly(MANAGED_FIELD(m_InputType).Private().Attribute(managed::New<SerializeField>()), {"inputType"});
    Formerly(MANAGED_FIELD(m_AsteriskChar).Private().Attribute(managed::New<SerializeField>()), {"asteriskChar"});
    Formerly(MANAGED_FIELD(m_KeyboardType).Private().Attribute(managed::New<SerializeField>()), {"keyboardType"});
    MANAGED_FIELD(m_LineType).Private().Attribute(managed::New<SerializeField>());
    Formerly(MANAGED_FIELD(m_HideMobileInput).Private().Attribute(managed::New<SerializeField>()), {"hideMobileInput"});
    Formerly(MANAGED_FIELD(m_CharacterValidation).Private().Attribute(managed::New<SerializeField>()), {"validation"});
    Formerly(MANAGED_FIELD(m_CharacterLimit).Private().Attribute(managed::New<SerializeField>()), {"characterLimit"});
    Formerly(MANAGED_FIELD(m_OnEditEnd).Private().Attribute(managed::New<SerializeField>()), {"m_OnSubmit", "onSubmit"});
    Formerly(MANAGED_FIELD(m_OnValueChange).Private().Attribute(managed::New<SerializeField>()), {"onValueChange"});
    Formerly(MANAGED_FIELD(m_OnValidateInput).Private().Attribute(managed::New<SerializeField>()), {"onValidateInput"});
    Formerly(MANAGED_FIELD(m_SelectionColor).Private().Attribute(managed::New<SerializeField>()), {"selectionColor"});
    Formerly(MANAGED_FIELD(m_Text).Private().Attribute(managed::New<SerializeField>()), {"mValue"});
    MANAGED_FIELD(m_CaretBlinkRate).Private().Attribute(managed::New<SerializeField>());
    // From here on the fields carry no SerializeField: they hold the state of the running field,
    // such as positions, focus and coroutines.
    MANAGED_FIELD(m_CaretPos).Private();
    MANAGED_FIELD(m_SelectPos).Private();
    MANAGED_FIELD(m_AllowInput).Private();
    MANAGED_FIELD(m_ActivateNextUpdate).Private();
    MANAGED_FIELD(m_TextAtActivation).Private();
    MANAGED_FIELD(m_WasCanceled).Private();
    MANAGED_FIELD(m_FocusTransitionDone).Private();
    MANAGED_FIELD(m_ProcessingEvent).Private();
    MANAGED_FIELD(m_DrawStart).Private();
    MANAGED_FIELD(m_DrawEnd).Private();
    MANAGED_FIELD(m_InputTextGenerator).Private();
    MANAGED_FIELD(m_PreventFontCallback).Private();
    MANAGED_FIELD(m_CaretRectTransform).Private();
    MANAGED_FIELD(m_CaretRenderer).Private();
    MANAGED_FIELD(m_VertexList).Private();
    MANAGED_NATIVE_FIELD(m_CursorVerts);
    MANAGED_FIELD(m_CursorVertsMade).Private();
    MANAGED_FIELD(m_CaretVisible).Private();
    MANAGED_FIELD(m_BlinkCoroutine).Private();
    MANAGED_FIELD(m_BlinkStartTime).Private();
    MANAGED_FIELD(m_DragActive).Private();
    MANAGED_FIELD(m_DragOutside).Private();
    MANAGED_FIELD(m_DragCoroutine).Private();
    MANAGED_FIELD(m_OnTextVerticesDirty).Private();
    MANAGED_FIELD(m_OnTextVerticesDirtyLabel).Private();
    MANAGED_METHOD(get_text);
    MANAGED_METHOD(set_text);
    MANAGED_METHOD(get_isFocused);
    MANAGED_METHOD(get_caretBlinkRate);
    MANAGED_METHOD(set_caretBlinkRate);
    MANAGED_METHOD(get_textComponent);
    MANAGED_METHOD(set_textComponent);
    MANAGED_METHOD(get_placeholder);
    MANAGED_METHOD(set_placeholder);
    MANAGED_METHOD(get_selectionColor);
    MANAGED_METHOD(set_selectionColor);
    MANAGED_METHOD(get_onEditEnd);
    MANAGED_METHOD(set_onEditEnd);
    MANAGED_METHOD(get_onValueChange);
    MANAGED_METHOD(set_onValueChange);
    MANAGED_METHOD(get_onValidateInput);
    MANAGED_METHOD(set_onValidateInput);
    MANAGED_METHOD(get_characterLimit);
    MANAGED_METHOD(set_characterLimit);
    MANAGED_METHOD(get_asteriskChar);
    MANAGED_METHOD(set_asteriskChar);
    MANAGED_METHOD(get_hideMobileInput);
    MANAGED_METHOD(set_hideMobileInput);
    MANAGED_METHOD(get_contentType);
    MANAGED_METHOD(set_contentType);
    MANAGED_METHOD(get_lineType);
    MANAGED_METHOD(set_lineType);
    MANAGED_METHOD(get_inputType);
    MANAGED_METHOD(set_inputType);
    MANAGED_METHOD(get_keyboardType);
    MANAGED_METHOD(set_keyboardType);
    MANAGED_METHOD(get_characterValidation);
    MANAGED_METHOD(set_characterValidation);
    MANAGED_METHOD(get_multiLine);
    MANAGED_METHOD(get_wasCanceled);
    MANAGED_METHOD(get_caretPosition);
    MANAGED_METHOD(set_caretPosition);
    MANAGED_METHOD(get_selectionAnchorPosition);
    MANAGED_METHOD(set_selectionAnchorPosition);
    MANAGED_METHOD(get_selectionFocusPosition);
    MANAGED_METHOD(set_selectionFocusPosition);
    MANAGED_METHOD(SelectAll);
    MANAGED_METHOD(ActivateInputField);
    MANAGED_METHOD(DeactivateInputField);
    MANAGED_METHOD(Validate).Private();
    // Append has two overloads, so each is picked by its member-pointer type.
    MANAGED_METHOD_OVERLOAD(Append, void (Self::*)(managed::Ref<managed::String>)).Virtual();
    MANAGED_METHOD_OVERLOAD(Append, void (Self::*)(char16_t)).Virtual();
    MANAGED_METHOD(KeyPressed).Private();
    MANAGED_METHOD(ProcessEvent);
    MANAGED_METHOD(MoveTextStart);
    MANAGED_METHOD(MoveTextEnd);
    MANAGED_METHOD(UpdateLabel).Private();
    MANAGED_METHOD(OnUpdateSelected).Virtual();
    MANAGED_METHOD(OnPointerDown).Virtual();
    MANAGED_METHOD(OnBeginDrag).Virtual();
    MANAGED_METHOD(OnDrag).Virtual();
    MANAGED_METHOD(OnEndDrag).Virtual();
    MANAGED_METHOD(Rebuild).Virtual();
    MANAGED_METHOD(get_transform).Virtual();
    MANAGED_METHOD(IsDestroyed).Virtual();
    MANAGED_METHOD(OnSelect).Virtual();
    MANAGED_METHOD(OnDeselect).Virtual();
    MANAGED_METHOD(OnPointerClick).Virtual();
    MANAGED_METHOD(OnSubmit).Virtual();
    MANAGED_METHOD(DoStateTransition).Virtual();
    MANAGED_METHOD(OnEnable).Virtual();
    MANAGED_METHOD(OnDisable).Virtual();
    MANAGED_METHOD(LateUpdate).Virtual();
}

namespace ZelvoEngine::UI
{
// Each enumerator is paired with its name by hand, here and in the tables below, so a new one
// needs an entry of its own.
MANAGED_ENUM(InputField::ContentType, kEngineImage, "ZelvoEngine.UI", "InputField/ContentType")
MANAGED_ENUM_NAMES(InputField::ContentType, {"Standard", InputField::ContentType::Standard},
                   {"Autocorrected", InputField::ContentType::Autocorrected}, {"IntegerNumber", InputField::ContentType::IntegerNumber},
                   {"DecimalNumber", InputField::ContentType::DecimalNumber}, {"Alphanumeric", InputField::ContentType::Alphanumeric},
                   {"PersonName", InputField::ContentType::PersonName}, {"EmailAddress", InputField::ContentType::EmailAddress},
                   {"Password", InputField::ContentType::Password}, {"Pin", InputField::ContentType::Pin},
                   {"Custom", InputField::ContentType::Custom})
MANAGED_ENUM(InputField::InputType, kEngineImage, "ZelvoEngine.UI", "InputField/InputType")
MANAGED_ENUM_NAMES(InputField::InputType, {"Standard", InputField::InputType::Standard},
                   {"AutoCorrect", InputField::InputType::AutoCorrect}, {"Password", InputField::InputType::Password})
MANAGED_ENUM(InputField::LineType, kEngineImage, "ZelvoEngine.UI", "InputField/LineType")
MANAGED_ENUM_NAMES(InputField::LineType, {"SingleLine", InputField::LineType::SingleLine},
                   {"MultiLineSubmit", InputField::LineType::MultiLineSubmit}, {"MultiLineNewline", InputField::LineType::MultiLineNewline})
MANAGED_ENUM(InputField::CharacterValidation, kEngineImage, "ZelvoEngine.UI", "InputField/CharacterValidation")
MANAGED_ENUM_NAMES(InputField::CharacterValidation, {"None", InputField::CharacterValidation::None},
                   {"Integer", InputField::CharacterValidation::Integer}, {"Decimal", InputField::CharacterValidation::Decimal},
                   {"Alphanumeric", InputField::CharacterValidation::Alphanumeric}, {"PersonName", InputField::CharacterValidation::PersonName},
                   {"EmailAddress", InputField::CharacterValidation::EmailAddress})
MANAGED_ENUM(InputField::EditResult, kEngineImage, "ZelvoEngine.UI", "InputField/EditResult")
MANAGED_ENUM_NAMES(InputField::EditResult, {"Continue", InputField::EditResult::Continue}, {"Finish", InputField::EditResult::Finish})

managed::Ref<TouchScreenKeyboard> InputField::s_Keyboard;
// While this is true OnScreenKeyboardSupported answers false whatever the platform says, and
// ActivateNow takes its input-method branch.
bool InputField::s_OnScreenKeyboardTurnedOff = false;

namespace
{
// Accepted in an address besides ASCII letters and digits. '@' and '.' are left out because
// Validate has separate rules for them.
constexpr std::u16string_view kEmailSpecialCharacters = u"!#$%&'*+-/=?^_`{|}~";
constexpr char16_t kLineFeed = u'\n';

managed::Ref<managed::String> Str(std::u16string_view text) { return managed::String::New(text); }
// A dead reference reads as empty text, which spares callers a test. The view borrows the
// characters, so the string must be held for as long as the view is used.
std::u16string_view View(const managed::Ref<managed::String>& text) { return text.IsAlive() ? text->View() : std::u16string_view(); }
bool Same(const managed::Ref<managed::String>& a, const managed::Ref<managed::String>& b) { return View(a) == View(b); }
bool IsAsciiLetterOrDigit(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'); }
}  // namespace

InputField::InputField()
    : m_OnEditEnd(managed::New<SubmitEvent>()), m_OnValueChange(managed::New<ValueChangeEvent>()), m_Text(Str(u"")),
      m_TextAtActivation(Str(u"")), m_ProcessingEvent(managed::New<Event>())
{
}

bool InputField::OnScreenKeyboardSupported()
{
    return !s_OnScreenKeyboardTurnedOff && TouchScreenKeyboard::get_isSupported();
}

// Length, in UTF-16 units, of the text an input method is still composing. The public positions
// include it; m_CaretPos and m_SelectPos do not.
int32_t InputField::CompositionLength()
{
    return static_cast<int32_t>(View(Input::get_compositionString()).size());
}

// The length itself is a valid position, after the last character: a text of 5 allows 0 to 5. The
// length is that of get_text, so of the keyboard's text while it shows this field.
int32_t InputField::ClampPosition(int32_t position)
{
    return std::clamp(position, 0, static_cast<int32_t>(View(get_text()).size()));
}

// The keyboard is shared, so its being active is not enough: this field's object must also be the
// selected one.
bool InputField::KeyboardShowsThisField()
{
    if (!s_Keyboard.IsAlive() || !s_Keyboard->get_active() || !OnScreenKeyboardSupported())
        return false;
    managed::Ref<EventSystem> system = EventSystem::get_current();
    return system.IsAlive() && system->get_currentSelectedGameObject() == get_gameObject();
}

// While the keyboard shows this field its text can be newer than m_Text, which catches up in
// PullKeyboardText.
managed::Ref<managed::String> InputField::get_text()
{
    return KeyboardShowsThisField() ? s_Keyboard->get_text() : m_Text;
}

// Stores the text as given, null as empty; neither Validate nor the character limit is applied. An
// equal text returns early without an event, so a listener that sets the same text again does not
// start a loop.
void InputField::set_text(managed::Ref<managed::String> value)
{
    if (!value.IsAlive())
        value = Str(u"");
    if (Same(get_text(), value))
        return;
    m_Text = value;
    if (s_Keyboard.IsAlive())
        s_Keyboard->set_text(m_Text);
    // A shorter text can leave the caret past its end: going from 8 characters to 3 with
    // m_CaretPos at 6 moves both ends to 3.
    const int32_t length = m_Text->get_Length();
    if (m_CaretPos > length)
        m_CaretPos = m_SelectPos = length;
    // Raised after the text, the keyboard and the caret are set, so a listener reads the new
    // state.
    SendValueChange();
    UpdateLabel();
}

void InputField::SendValueChange()
{
    if (m_OnValueChange.IsAlive())
        m_OnValueChange->Invoke(get_text());
}

void InputField::set_contentType(ContentType value)
{
    if (m_ContentType == value)
        return;
    m_ContentType = value;
    EnforceContentType();
}

// Applies the preset of the content type. It writes the members directly because the setters would
// turn the content type into Custom. Pin, for example, gives a single line, password input,
// keyboard type 4 and integer validation.
void InputField::EnforceContentType()
{
    struct Rule
    {
        bool singleLine;
        InputType input;
        int32_t keyboard;
        CharacterValidation validation;
    };
    Rule rule{};
    switch (m_ContentType)
    {
    case ContentType::Standard: rule = {false, InputType::Standard, 0, CharacterValidation::None}; break;
    case ContentType::Autocorrected: rule = {false, InputType::AutoCorrect, 0, CharacterValidation::None}; break;
    case ContentType::IntegerNumber: rule = {true, InputType::Standard, 4, CharacterValidation::Integer}; break;
    case ContentType::DecimalNumber: rule = {true, InputType::Standard, 2, CharacterValidation::Decimal}; break;
    case ContentType::Alphanumeric: rule = {true, InputType::Standard, 1, CharacterValidation::Alphanumeric}; break;
    case ContentType::PersonName: rule = {true, InputType::Standard, 0, CharacterValidation::PersonName}; break;
    case ContentType::EmailAddress: rule = {true, InputType::Standard, 7, CharacterValidation::EmailAddress}; break;
    case ContentType::Password: rule = {true, InputType::Password, 0, CharacterValidation::None}; break;
    case ContentType::Pin: rule = {true, InputType::Password, 4, CharacterValidation::Integer}; break;
    default: return;  // Custom keeps what it has.
    }
    // Standard and Autocorrected leave the line type alone, which is why set_lineType lets them
    // stay.
    if (rule.singleLine)
        m_LineType = LineType::SingleLine;
    m_InputType = rule.input;
    m_KeyboardType = rule.keyboard;
    m_CharacterValidation = rule.validation;
}

// Called after one setting was changed by itself: a preset that fixes this setting no longer
// describes the field, so the type becomes Custom. Setting inputType to Standard on a Pin field
// does this and leaves its other settings as they were.
void InputField::SetToCustomIfContentTypeIsNot(std::initializer_list<ContentType> allowed)
{
    if (std::find(allowed.begin(), allowed.end(), m_ContentType) == allowed.end())
        m_ContentType = ContentType::Custom;
}

void InputField::set_lineType(LineType value)
{
    if (m_LineType == value)
        return;
    m_LineType = value;
    SetToCustomIfContentTypeIsNot({ContentType::Standard, ContentType::Autocorrected, ContentType::Custom});
}

void InputField::set_inputType(InputType value)
{
    if (m_InputType == value)
        return;
    m_InputType = value;
    SetToCustomIfContentTypeIsNot({ContentType::Custom});
}

void InputField::set_keyboardType(int32_t value)
{
    if (m_KeyboardType == value)
        return;
    m_KeyboardType = value;
    SetToCustomIfContentTypeIsNot({ContentType::Custom});
}

void InputField::set_characterValidation(CharacterValidation value)
{
    if (m_CharacterValidation == value)
        return;
    m_CharacterValidation = value;
    SetToCustomIfContentTypeIsNot({ContentType::Custom});
}

// The caret is the moving end of the selection, placed after any text being composed.
int32_t InputField::get_caretPosition() { return m_SelectPos + CompositionLength(); }

void InputField::set_caretPosition(int32_t value)
{
    set_selectionAnchorPosition(value);
    set_selectionFocusPosition(value);
}

int32_t InputField::get_selectionAnchorPosition() { return m_CaretPos + CompositionLength(); }

void InputField::set_selectionAnchorPosition(int32_t value)
{
    // Ignored during a composition, when public and stored positions differ. Otherwise a value out
    // of range is clamped: -3 becomes 0.
    if (CompositionLength() == 0)
        m_CaretPos = ClampPosition(value);
}

int32_t InputField::get_selectionFocusPosition() { return m_SelectPos + CompositionLength(); }

void InputField::set_selectionFocusPosition(int32_t value)
{
    if (CompositionLength() == 0)
        m_SelectPos = ClampPosition(value);
}

// The fixed end goes to the end of the text and the moving one to the start: for a text of 5,
// m_CaretPos is 5 and m_SelectPos 0, so the caret stands before the first character.
void InputField::SelectAll()
{
    m_CaretPos = ClampPosition(static_cast<int32_t>(View(get_text()).size()));
    m_SelectPos = ClampPosition(0);
}

// Decides what c becomes when it goes in at pos: itself, the same letter in another case, or 0
// when it is refused. A disabled field lets every character through.
char16_t InputField::Validate(managed::Ref<managed::String> text, int32_t pos, char16_t c)
{
    if (m_CharacterValidation == CharacterValidation::None || !get_enabled())
        return c;
    const std::u16string_view chars = View(text);
    pos = std::clamp(pos, 0, static_cast<int32_t>(chars.size()));
    // Past either end a neighbour is made up: a space before the text, so that its first letter
    // counts as the start of a word, and a line feed after it, which matches none of the tests on
    // next.
    const char16_t previous = pos > 0 ? chars[pos - 1] : u' ';
    const char16_t next = pos < static_cast<int32_t>(chars.size()) ? chars[pos] : kLineFeed;
    switch (m_CharacterValidation)
    {
    case CharacterValidation::Integer:
    case CharacterValidation::Decimal:
        // Nothing goes in front of a minus sign.
        if (pos == 0 && !chars.empty() && chars[0] == u'-')
            return 0;
        if (c >= u'0' && c <= u'9')
            return c;
        // A minus sign goes in only at the front, and a decimal field takes a single '.', whatever
        // the user's locale.
        if (c == u'-' && pos == 0)
            return c;
        if (c == u'.' && m_CharacterValidation == CharacterValidation::Decimal && chars.find(u'.') == std::u16string_view::npos)
            return c;
        return 0;
    case CharacterValidation::Alphanumeric: return IsAsciiLetterOrDigit(c) ? c : 0;
    case CharacterValidation::PersonName:
        if (managed::Char::IsLetter(c))
        {
            // Typing john smith gives John Smith. A capital inside a word is lowered, so McDonald
            // becomes Mcdonald, but one after an apostrophe stays, as in O'Brien.
            if (managed::Char::IsLower(c) && previous == u' ')
                return managed::Char::ToUpper(c);
            if (managed::Char::IsUpper(c) && previous != u' ' && previous != u'\'')
                return managed::Char::ToLower(c);
            return c;
        }
        // One apostrophe in the whole text, and not at the start, after a space or before another.
        if (c == u'\'')
            return previous != u' ' && previous != u'\'' && next != u'\'' && chars.find(u'\'') == std::u16string_view::npos ? c : 0;
        if (c == u' ')
            return previous != u' ' && previous != u'\'' && next != u' ' && next != u'\'' ? c : 0;
        return 0;
    case CharacterValidation::EmailAddress:
        if (IsAsciiLetterOrDigit(c))
            return c;
        // A second '@' is refused anywhere. A dot is refused only beside another dot, so a..b
        // cannot be typed.
        if (c == u'@')
            return chars.find(u'@') == std::u16string_view::npos ? c : 0;
        if (kEmailSpecialCharacters.find(c) != std::u16string_view::npos)
            return c;
        if (c == u'.')
            return previous != u'.' && next != u'.' ? c : 0;
        return 0;
    default: return c;
    }
}

// The stored setting counts only on the three platform numbers tested here; elsewhere the answer
// is true.
bool InputField::HideMobileInput() const
{
    const int32_t platform = Application::get_platform();
    const bool mobile = platform == 8 || platform == 11 || platform == 22;
    return !mobile || m_HideMobileInput;
}

// Asks for editing rather than starting it: LateUpdate acts on the flag. Nothing happens without a
// label that has a font, or while the field is inactive or not interactable.
void InputField::ActivateInputField()
{
    if (!m_TextComponent.IsAlive() || m_TextComponent->get_font().IsNull() || !IsActive() || !IsInteractable())
        return;
    // A field can still be focused after its keyboard went inactive; that keyboard is shown again
    // with the current text.
    if (get_isFocused() && s_Keyboard.IsAlive() && !s_Keyboard->get_active())
    {
        s_Keyboard->set_active(true);
        s_Keyboard->set_text(m_Text);
    }
    m_ActivateNextUpdate = true;
}

void InputField::ActivateNow()
{
    // Selection comes first: until this object is the selected one, KeyboardShowsThisField is
    // false and get_text ignores the keyboard opened below.
    managed::Ref<EventSystem> system = EventSystem::get_current();
    if (system.IsAlive() && system->get_currentSelectedGameObject() != get_gameObject())
        system->SetSelectedGameObject(get_gameObject());
    if (OnScreenKeyboardSupported())
    {
        TouchScreenKeyboard::set_hideInput(HideMobileInput());
        s_Keyboard = m_InputType == InputType::Password
                         ? TouchScreenKeyboard::Open(m_Text, m_KeyboardType, false, get_multiLine(), true)
                         : TouchScreenKeyboard::Open(m_Text, m_KeyboardType, m_InputType == InputType::AutoCorrect, get_multiLine());
    }
    else
    {
        // This mode lasts for the edit; DeactivateInputField sets 0 again. Only this branch starts
        // with the whole text selected.
        Input::set_imeCompositionMode(1);
        SelectAll();
    }
    m_AllowInput = true;
    // Kept so that a cancelled edit can go back to it. The cancel mark left by an earlier edit is
    // cleared along with it.
    m_TextAtActivation = get_text();
    m_WasCanceled = false;
    SetCaretVisible();
    UpdateLabel();
}

// Ends the edit. The early return lets OnDeselect and OnDisable both lead here without reporting
// one edit twice.
void InputField::DeactivateInputField()
{
    if (!get_isFocused())
        return;
    m_FocusTransitionDone = false;
    m_AllowInput = false;
    if (m_TextComponent.IsAlive() && IsInteractable())
    {
        // Restoring comes before m_OnEditEnd, so its listeners receive the text from before the
        // edit. If the text differs, set_text raises the value change as well.
        if (m_WasCanceled)
            set_text(m_TextAtActivation);
        if (s_Keyboard.IsAlive())
        {
            s_Keyboard->set_active(false);
            // Dropping the shared reference makes get_text return m_Text for the listeners called
            // below.
            s_Keyboard = nullptr;
        }
        m_CaretPos = m_SelectPos = 0;
        if (m_OnEditEnd.IsAlive())
            m_OnEditEnd->Invoke(m_Text);
        Input::set_imeCompositionMode(0);
    }
    // The caret is drawn only while focused: the rebuild clears it.
    MarkGeometryAsDirty();
}

void InputField::LateUpdate()
{
    // The flag is lowered first, so a request made during ActivateNow waits for the next
    // LateUpdate and is dropped there if the field is focused by then. A keyboard opened by
    // ActivateNow is also first read on that next call.
    if (m_ActivateNextUpdate)
    {
        m_ActivateNextUpdate = false;
        if (!get_isFocused())
        {
            ActivateNow();
            return;
        }
    }
    if (OnScreenKeyboardSupported() && get_isFocused())
        PullKeyboardText();
}

// Brings the keyboard's text into the field. The keyboard holds characters the field has not
// checked yet, so the accepted text is written back to it when the two differ.
void InputField::PullKeyboardText()
{
    AssignPositioningIfNeeded();
    if (!s_Keyboard.IsAlive() || !s_Keyboard->get_active())
    {
        // OnDeselect ends the edit, and m_WasCanceled decides there whether the old text returns,
        // so the mark has to be set before the call.
        if (s_Keyboard.IsAlive() && s_Keyboard->get_wasCanceled())
            m_WasCanceled = true;
        OnDeselect(nullptr);
        return;
    }
    managed::Ref<managed::String> typed = s_Keyboard->get_text();
    if (!Same(m_Text, typed))
    {
        // The whole text is filtered anew, each character as if typed at the end of what was
        // accepted so far. Under integer validation 12a-3 becomes 123: the a is no digit, and the
        // minus is not at the front.
        std::u16string accepted;
        for (char16_t c : View(typed))
        {
            if (c == u'\r' || c == 3)
                c = kLineFeed;
            // A validator set on the field replaces the built-in rules; the two are not combined.
            if (m_OnValidateInput.IsAlive())
                c = m_OnValidateInput->Invoke(Str(accepted), static_cast<int32_t>(accepted.size()), c);
            else if (m_CharacterValidation != CharacterValidation::None)
                c = Validate(Str(accepted), static_cast<int32_t>(accepted.size()), c);
            // With this line type a line feed ends the edit, and what follows it is dropped. The
            // test looks at the character after validation, so a validator that answers 0 for the
            // line feed keeps the field open.
            if (m_LineType == LineType::MultiLineSubmit && c == kLineFeed)
            {
                m_Text = Str(accepted);
                s_Keyboard->set_text(m_Text);
                OnDeselect(nullptr);
                return;
            }
            if (c != 0)
                accepted.push_back(c);
        }
        // A limit of 0 or less means none. Refused characters are already gone and do not count:
        // with limit 5, 1a2b3c4 under integer validation gives 1234 and fits.
        if (m_CharacterLimit > 0 && static_cast<int32_t>(accepted.size()) > m_CharacterLimit)
            accepted.resize(static_cast<std::size_t>(m_CharacterLimit));
        m_Text = Str(accepted);
        m_SelectPos = m_CaretPos = ClampPosition(static_cast<int32_t>(accepted.size()));
        // Once a corrected text is written back, the next call finds both texts equal and raises
        // no second event.
        if (!Same(m_Text, typed))
            s_Keyboard->set_text(m_Text);
        SendValueChange();
        UpdateLabel();
    }
    // Tested again because a listener of the value change may have ended the edit and set
    // s_Keyboard to null. It follows the copy above, so the last typed text is in m_Text before
    // the edit closes.
    if (s_Keyboard.IsAlive() && s_Keyboard->get_done())
    {
        if (s_Keyboard->get_wasCanceled())
            m_WasCanceled = true;
        OnDeselect(nullptr);
    }
}

void InputField::OnSelect(managed::Ref<BaseEventData> eventData)
{
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

// The edit ends before the base class reacts: m_FocusTransitionDone is cleared by then, so a state
// change made by the base is not turned into Highlighted. PullKeyboardText passes null event data.
void InputField::OnDeselect(managed::Ref<BaseEventData> eventData)
{
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnPointerClick(managed::Ref<PointerEventData> eventData)
{
    if (eventData.IsAlive() && eventData->button == InputButton::Left)
        ActivateInputField();
}

// Lets a field that is selected but no longer being edited start again; a focused one is left as
// it is.
void InputField::OnSubmit(managed::Ref<BaseEventData>)
{
    if (IsActive() && IsInteractable() && !get_isFocused())
        m_ActivateNextUpdate = true;
}

// The first Pressed goes through as it is and raises the flag; after that each state is shown as
// Highlighted until DeactivateInputField lowers it. Pressed followed by Normal thus shows Pressed,
// then Highlighted.
void InputField::DoStateTransition(SelectionState state, bool instant)
{
    if (m_FocusTransitionDone)
        state = SelectionState::Highlighted;
    else if (state == SelectionState::Pressed)
        m_FocusTransitionDone = true;
    Selectable::DoStateTransition(state, instant);
}

void InputField::OnEnable()
{
    Selectable::OnEnable();
    if (!m_Text.IsAlive())
        m_Text = Str(u"");
    m_DrawStart = 0;
    m_DrawEnd = m_Text->get_Length();
    if (m_TextComponent.IsAlive())
    {
        // Paired with UnregisterTextCallbacks in OnDisable.
        RegisterTextCallbacks();
        UpdateLabel();
    }
}

void InputField::OnDisable()
{
    // The engine stops the coroutines of a disabled behaviour.
    m_BlinkCoroutine = nullptr;
    m_DragCoroutine = nullptr;
    // Runs while the callbacks are still registered and before the base is disabled, so a
    // cancelled text is restored and m_OnEditEnd raised with the field still set up.
    DeactivateInputField();
    UnregisterTextCallbacks();
    // Has to follow DeactivateInputField, which marks the geometry dirty and may so ask for
    // another rebuild.
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(managed::Ref<ICanvasElement>(this));
    // With the rebuild called off, the caret's vertices are cleared here directly; otherwise the
    // last drawn caret could stay.
    if (m_CaretRenderer.IsAlive())
        m_CaretRenderer->SetVertices(managed::Ref<managed::Array<UIVertex>>(), 0);
    Selectable::OnDisable();
}
}  // namespace ZelvoEngine::UI
