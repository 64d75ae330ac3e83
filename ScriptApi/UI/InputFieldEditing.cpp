// The in-place editing of InputField: key events from the GUI event queue, typed and pasted
// characters, deletion, the clipboard and caret moves by character, word, line and end.
#include <algorithm>
#include <string>
#include <string_view>

#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/TextFieldEditor.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Font.h"
#include "ScriptApi/Rendering/TextGenerator.h"
#include "ScriptApi/UI/BaseEventData.h"
#include "ScriptApi/UI/InputField.h"
#include "ScriptApi/UI/Text.h"

namespace ZelvoEngine::UI
{
namespace
{
// Turns queued key events into changes of m_Text, m_CaretPos and m_SelectPos. OnUpdateSelected
// drains the queue through KeyPressed, which runs a command or passes a character on to Append,
// where validation may alter or reject it before Insert stores it. m_CaretPos is the anchor of a
// selection and m_SelectPos its moving end; equal positions mean no selection. Most moves and
// insertions leave the redraw to the single UpdateLabel call after the queue is empty. Line moves
// rely on the layout that UpdateLabel last put into the input generator.
constexpr int32_t kKeyDownType = 4;
// Word moves stop after these three characters; a tab or a newline does not end a word.
constexpr std::u16string_view kWordSeparators = u" .,";

enum KeyCode : int32_t
{
    kBackspace = 8,
    kReturn = 13,
    kEscape = 27,
    kA = 97,
    kC = 99,
    kV = 118,
    kX = 120,
    kDelete = 127,
    kUpArrow = 273,
    kDownArrow = 274,
    kRightArrow = 275,
    kLeftArrow = 276,
    kKeypadEnter = 271,
    kHome = 278,
    kEnd = 279,
};

std::u16string_view EditedView(const managed::Ref<managed::String>& text) { return text.IsAlive() ? text->View() : std::u16string_view(); }

// The desktop platforms whose shortcut key is the command key.
bool ShortcutIsCommand()
{
    const int32_t platform = Application::get_platform();
    return platform == 0 || platform == 1 || platform == 3;
}
}  // namespace

// Counts UTF-16 units of the text itself, without any composition string, so it can be smaller
// than a caret position during composition.
int32_t InputField::TextLength() { return static_cast<int32_t>(EditedView(get_text()).size()); }

void InputField::OnUpdateSelected(managed::Ref<BaseEventData> eventData)
{
    if (!get_isFocused())
        return;
    bool consumedEvent = false;
    // One event object is refilled for each event popped. Finish leaves the loop at once, and
    // events still queued are not processed here.
    while (Event::PopEvent(m_ProcessingEvent))
    {
        if (m_ProcessingEvent->get_rawType() != kKeyDownType)
            continue;
        consumedEvent = true;
        if (KeyPressed(m_ProcessingEvent) == EditResult::Finish)
        {
            DeactivateInputField();
            break;
        }
    }
    if (consumedEvent)
        UpdateLabel();
    if (eventData.IsAlive())
        eventData->Use();
}

// Commands return early. A key that breaks out of the switch goes on to the character code below,
// which is how a plain "a" is typed although kA also serves select-all.
InputField::EditResult InputField::KeyPressed(managed::Ref<Event> evt)
{
    if (evt.IsNull())
        return EditResult::Continue;
    const int32_t modifiers = evt->get_modifiers();
    const bool ctrl = (modifiers & (ShortcutIsCommand() ? Event::kCommand : Event::kControl)) != 0;
    const bool shift = (modifiers & Event::kShift) != 0;
    const bool alt = (modifiers & Event::kAlt) != 0;
    // The letter shortcuts require the shortcut key alone, so combinations with Alt or Shift are
    // still treated as typing.
    const bool ctrlOnly = ctrl && !alt && !shift;

    switch (evt->get_keyCode())
    {
    case kBackspace: DeleteBackwards(); return EditResult::Continue;
    case kDelete: DeleteForwards(); return EditResult::Continue;
    case kHome: MoveTextStart(shift); return EditResult::Continue;
    case kEnd: MoveTextEnd(shift); return EditResult::Continue;
    case kA:
        if (!ctrlOnly)
            break;
        SelectAll();
        return EditResult::Continue;
    case kC:
        if (!ctrlOnly)
            break;
        CopyToClipboard(SelectedText());
        return EditResult::Continue;
    case kV:
        if (!ctrlOnly)
            break;
        Append(ClipboardText());
        return EditResult::Continue;
    case kX:
        if (!ctrlOnly)
            break;
        CopyToClipboard(SelectedText());
        // DeleteSelection neither reports the change nor redraws, so both are done here. The copy
        // must come first, while the selection still exists.
        DeleteSelection();
        SendValueChange();
        UpdateLabel();
        return EditResult::Continue;
    case kLeftArrow: MoveLeft(shift, ctrl); return EditResult::Continue;
    case kRightArrow: MoveRight(shift, ctrl); return EditResult::Continue;
    case kUpArrow: MoveUp(shift); return EditResult::Continue;
    case kDownArrow: MoveDown(shift); return EditResult::Continue;
    case kReturn:
    case kKeypadEnter:
        // Only a MultiLineNewline field takes Enter as text: it breaks out and the character code
        // inserts the line break. Other line types end editing.
        if (m_LineType != LineType::MultiLineNewline)
            return EditResult::Finish;
        break;
    // The flag is set before returning, because the caller deactivates the field as soon as it
    // sees Finish.
    case kEscape: m_WasCanceled = true; return EditResult::Finish;
    default: break;
    }

    char16_t c = evt->get_character();
    if (!get_multiLine() && c == u'\t')
        return EditResult::Continue;
    // Different codes for Enter are folded into one, so the text holds a single kind of line
    // break.
    if (c == u'\r' || c == 3)
        c = u'\n';
    if (IsValidCharacter(c))
        Append(c);
    // An event without a character may still mean that the composition string changed, and the
    // label has to show it although m_Text did not change.
    if (c == 0 && CompositionLength() > 0)
        UpdateLabel();
    return EditResult::Continue;
}

bool InputField::IsValidCharacter(char16_t c)
{
    if (c == 127)
        return false;
    // Tab and newline are accepted without asking the font; other characters need a live font that
    // has them.
    if (c == u'\t' || c == u'\n')
        return true;
    return m_TextComponent.IsAlive() && m_TextComponent->get_font().IsAlive() && m_TextComponent->get_font()->HasCharacter(c);
}

void InputField::Append(managed::Ref<managed::String> input)
{
    if (!InPlaceEditing())
        return;
    // Copied first: each append replaces the text the input may be.
    const std::u16string characters(EditedView(input));
    // Characters go through the single-character path, so validation and the limit apply to each
    // in turn. Codes below space are left out: "a", tab, "b" arrives as "ab".
    for (char16_t c : characters)
        if (c >= u' ')
            Append(c);
}

void InputField::Append(char16_t input)
{
    if (!InPlaceEditing())
        return;
    // A callback set by script code takes the place of the built-in validation; the two are not
    // combined. Either may substitute another character, or return zero to reject it.
    if (m_OnValidateInput.IsAlive())
        input = m_OnValidateInput->Invoke(get_text(), CaretPositionInternal(), input);
    else if (m_CharacterValidation != CharacterValidation::None)
        input = Validate(get_text(), CaretPositionInternal(), input);
    if (input == 0)
        return;
    Insert(input);
}

void InputField::Insert(char16_t c)
{
    // The selection goes first, so the limit is tested against the shortened text. With a limit of
    // 5 and two of five characters selected, three remain and the new one fits. A limit of zero or
    // less means none.
    DeleteSelection();
    std::u16string text(EditedView(get_text()));
    if (m_CharacterLimit > 0 && static_cast<int32_t>(text.size()) >= m_CharacterLimit)
        return;
    const auto at = static_cast<std::size_t>(std::clamp(m_CaretPos, 0, static_cast<int32_t>(text.size())));
    // Computed before the text is replaced, so the caret ends up just behind the new character.
    const int32_t next = CaretPositionInternal() + 1;
    text.insert(at, 1, c);
    m_Text = managed::String::New(text);
    m_CaretPos = m_SelectPos = ClampPosition(next);
    SendValueChange();
}

// Erases the range between the two ends and collapses the selection at the lower one. With
// "abcdefgh", caret 6 and select 2, the text becomes "abgh" and both positions are 2. Callers
// report the change.
void InputField::DeleteSelection()
{
    if (!HasSelection())
        return;
    std::u16string text(EditedView(get_text()));
    const auto length = static_cast<int32_t>(text.size());
    const int32_t caret = CaretPositionInternal();
    const int32_t select = SelectPositionInternal();
    // The effective positions count the composition string, which the text does not hold.
    const int32_t from = std::clamp(std::min(caret, select), 0, length);
    const int32_t to = std::clamp(std::max(caret, select), 0, length);
    text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    m_Text = managed::String::New(text);
    // Just the higher end needs moving, since the lower one already stands where the gap closed.
    if (caret < select)
        m_SelectPos = ClampPosition(caret);
    else
        m_CaretPos = ClampPosition(select);
}

void InputField::DeleteBackwards()
{
    if (HasSelection())
    {
        DeleteSelection();
    }
    else
    {
        std::u16string text(EditedView(get_text()));
        const int32_t position = std::min(CaretPositionInternal(), static_cast<int32_t>(text.size()));
        // At the start of the text nothing changes, so no value change is sent.
        if (position <= 0)
            return;
        text.erase(static_cast<std::size_t>(position - 1), 1);
        m_Text = managed::String::New(text);
        m_CaretPos = m_SelectPos = ClampPosition(position - 1);
    }
    SendValueChange();
    UpdateLabel();
}

void InputField::DeleteForwards()
{
    if (HasSelection())
    {
        DeleteSelection();
    }
    else
    {
        std::u16string text(EditedView(get_text()));
        const int32_t position = std::max(CaretPositionInternal(), 0);
        if (position >= static_cast<int32_t>(text.size()))
            return;
        // The caret keeps its position, because the characters behind the deleted one move up to
        // it.
        text.erase(static_cast<std::size_t>(position), 1);
        m_Text = managed::String::New(text);
    }
    SendValueChange();
    UpdateLabel();
}

managed::Ref<managed::String> InputField::SelectedText()
{
    if (!HasSelection())
        return managed::String::New(u"");
    // Held in a local because the view below points into this string.
    const managed::Ref<managed::String> current = get_text();
    const std::u16string_view text = EditedView(current);
    const auto length = static_cast<int32_t>(text.size());
    const int32_t from = std::clamp(std::min(CaretPositionInternal(), SelectPositionInternal()), 0, length);
    const int32_t to = std::clamp(std::max(CaretPositionInternal(), SelectPositionInternal()), 0, length);
    return managed::String::New(text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
}

// Borrows a temporary IMGUI text editor for its clipboard access. Its copy works on the editor's
// selection, so the whole content is selected first.
void InputField::CopyToClipboard(managed::Ref<managed::String> text)
{
    managed::Ref<TextFieldEditor> editor = managed::New<TextFieldEditor>();
    editor->content->set_text(std::move(text));
    editor->SelectWholeText();
    editor->CopyToClipboard();
}

managed::Ref<managed::String> InputField::ClipboardText()
{
    managed::Ref<TextFieldEditor> editor = managed::New<TextFieldEditor>();
    editor->PasteFromClipboard();
    return editor->content->get_text();
}

// With shift the anchor m_CaretPos stays and the selection grows or shrinks; without it both ends
// meet at the new position. It does not redraw, which is left to the callers.
void InputField::MoveCaretTo(int32_t position, bool shift)
{
    if (shift)
    {
        m_SelectPos = ClampPosition(position);
    }
    else
    {
        m_CaretPos = ClampPosition(position);
        m_SelectPos = ClampPosition(position);
    }
}

void InputField::MoveLeft(bool shift, bool ctrl)
{
    // Without shift, an existing selection is just collapsed to its left edge, with no further
    // step: caret 2 and select 6 give 2. Ctrl has no effect in that case.
    if (HasSelection() && !shift)
    {
        const int32_t left = std::min(CaretPositionInternal(), SelectPositionInternal());
        m_CaretPos = m_SelectPos = ClampPosition(left);
        return;
    }
    MoveCaretTo(ctrl ? FindPreviousWordBegin() : SelectPositionInternal() - 1, shift);
}

void InputField::MoveRight(bool shift, bool ctrl)
{
    if (HasSelection() && !shift)
    {
        const int32_t right = std::max(CaretPositionInternal(), SelectPositionInternal());
        m_CaretPos = m_SelectPos = ClampPosition(right);
        return;
    }
    MoveCaretTo(ctrl ? FindNextWordBegin() : SelectPositionInternal() + 1, shift);
}

void InputField::MoveUp(bool shift)
{
    // Unlike MoveLeft, this collapses the selection and then still moves, starting from the upper
    // end. In a single-line field the move goes to the start of the text.
    if (HasSelection() && !shift)
        m_CaretPos = m_SelectPos = ClampPosition(std::min(CaretPositionInternal(), SelectPositionInternal()));
    const int32_t target = get_multiLine() ? LineUpCharacterPosition(SelectPositionInternal(), true) : 0;
    MoveCaretTo(target, shift);
}

void InputField::MoveDown(bool shift)
{
    if (HasSelection() && !shift)
        m_CaretPos = m_SelectPos = ClampPosition(std::max(CaretPositionInternal(), SelectPositionInternal()));
    // The counterpart in a single-line field is the end of the text.
    const int32_t target = get_multiLine() ? LineDownCharacterPosition(SelectPositionInternal(), true) : TextLength();
    MoveCaretTo(target, shift);
}

void InputField::MoveTextStart(bool shift)
{
    if (shift)
    {
        m_SelectPos = ClampPosition(0);
    }
    else
    {
        m_CaretPos = ClampPosition(0);
        m_SelectPos = ClampPosition(CaretPositionInternal());
    }
    UpdateLabel();
}

void InputField::MoveTextEnd(bool shift)
{
    const int32_t length = TextLength();
    if (shift)
    {
        m_SelectPos = ClampPosition(length);
    }
    else
    {
        m_CaretPos = ClampPosition(length);
        m_SelectPos = ClampPosition(CaretPositionInternal());
    }
    UpdateLabel();
}

int32_t InputField::FindPreviousWordBegin()
{
    // Starting two back skips the separator directly before the caret, which would otherwise hold
    // it in place. In "one two", position 4 gives 0, and position 7 finds the space at 3 and gives
    // 4.
    const int32_t from = SelectPositionInternal() - 2;
    if (from < 0)
        return 0;
    const managed::Ref<managed::String> current = get_text();
    const std::u16string_view text = EditedView(current);
    if (text.empty())
        return 0;
    const std::size_t found = text.find_last_of(kWordSeparators, std::min<std::size_t>(static_cast<std::size_t>(from), text.size() - 1));
    return found == std::u16string_view::npos ? 0 : static_cast<int32_t>(found) + 1;
}

int32_t InputField::FindNextWordBegin()
{
    const managed::Ref<managed::String> current = get_text();
    const std::u16string_view text = EditedView(current);
    const auto length = static_cast<int32_t>(text.size());
    const int32_t from = SelectPositionInternal() + 1;
    if (from >= length)
        return length;
    const std::size_t found = text.find_first_of(kWordSeparators, static_cast<std::size_t>(std::max(from, 0)));
    // The result is the position after the separator, or the end of the text if there is none. In
    // "one two three", position 4 finds the space at 7 and gives 8.
    return found == std::u16string_view::npos ? length : static_cast<int32_t>(found) + 1;
}

int32_t InputField::LineOf(int32_t charIndex)
{
    if (!get_multiLine())
        return 0;
    managed::Ref<managed::List<UILineInfo>> lines = get_inputTextGenerator()->get_lines();
    const int32_t count = lines->get_Count();
    for (int32_t i = 0; i + 1 < count; ++i)
        if (lines->get_Item(i + 1).startCharIdx > charIndex)
            return i;
    return std::max(count - 1, 0);
}

int32_t InputField::LineStart(int32_t line)
{
    managed::Ref<managed::List<UILineInfo>> lines = get_inputTextGenerator()->get_lines();
    const int32_t count = lines->get_Count();
    if (count == 0)
        return 0;
    return lines->get_Item(std::clamp(line, 0, count - 1)).startCharIdx;
}

// The end is exclusive and equals the start of the following line. The last line, and a line
// number beyond it, end at the generator's visible character count.
int32_t InputField::LineEnd(int32_t line)
{
    managed::Ref<TextGenerator> generator = get_inputTextGenerator();
    managed::Ref<managed::List<UILineInfo>> lines = generator->get_lines();
    line = std::max(line, 0);
    if (line + 1 < lines->get_Count())
        return lines->get_Item(line + 1).startCharIdx;
    return generator->get_characterCountVisible();
}

// Keeps the column by position, not by character count: it takes the first character of the line
// above whose x is at or right of the original one.
int32_t InputField::LineUpCharacterPosition(int32_t originalPos, bool goToFirstChar)
{
    managed::Ref<TextGenerator> generator = get_inputTextGenerator();
    if (originalPos >= generator->get_characterCountVisible() || originalPos < 0)
        return 0;
    managed::Ref<managed::List<UICharInfo>> chars = generator->get_characters();
    const float originX = chars->get_Item(originalPos).cursorPos.x;
    const int32_t line = LineOf(originalPos);
    if (line <= 0)
        return goToFirstChar ? 0 : originalPos;
    const int32_t lineStart = LineStart(line);
    for (int32_t i = LineStart(line - 1); i < lineStart - 1 && i < chars->get_Count(); ++i)
        if (chars->get_Item(i).cursorPos.x >= originX)
            return i;
    // The line above is too short to reach that x, so the caret goes to its end. With lines
    // starting at 0 and 3 this is 2, in front of the character that closes the upper line.
    return lineStart - 1;
}

int32_t InputField::LineDownCharacterPosition(int32_t originalPos, bool goToLastChar)
{
    managed::Ref<TextGenerator> generator = get_inputTextGenerator();
    if (originalPos >= generator->get_characterCountVisible() || originalPos < 0)
        return TextLength();
    managed::Ref<managed::List<UICharInfo>> chars = generator->get_characters();
    const float originX = chars->get_Item(originalPos).cursorPos.x;
    const int32_t line = LineOf(originalPos);
    // On the last line the flag decides between jumping to the end of the text and staying put;
    // MoveDown asks for the jump.
    if (line + 1 >= generator->get_lines()->get_Count())
        return goToLastChar ? TextLength() : originalPos;
    const int32_t lineEnd = LineEnd(line + 1);
    for (int32_t i = LineStart(line + 1); i < lineEnd && i < chars->get_Count(); ++i)
        if (chars->get_Item(i).cursorPos.x >= originX)
            return i;
    return lineEnd;
}
}  // namespace ZelvoEngine::UI
