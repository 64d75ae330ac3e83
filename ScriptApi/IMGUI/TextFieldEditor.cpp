/*
 * Edits one text held in the content object, with cursorIndex and selectIndex as the two ends of a
 * selection that may run either way; equal ends mean a bare cursor. Indexes count UTF-16 units,
 * and an edit builds a new string and stores it whole. Pasting goes through InsertAtSelection,
 * which removes the selection, inserts, places the cursor and then recomputes the scroll offset.
 * SyncFocusAndClamp follows the global keyboard control and pulls the indexes back into a text
 * that may have been replaced from outside.
 */
#include "ScriptApi/IMGUI/TextFieldEditor.h"

#include <algorithm>

#include "ScriptApi/IMGUI/GUIUtility.h"

namespace ZelvoEngine
{
// The other methods use content and style without a null check, so both need a value from the
// start.
void TextFieldEditor::Construct()
{
    content = managed::New<GUIContent>();
    style = GUIStyle::get_none();
}

// Returns a copy, with a null string read as empty; changes to it reach the field only through
// SetText.
std::u16string TextFieldEditor::Text()
{
    managed::Ref<managed::String> text = content->get_text();
    return text.IsNull() ? std::u16string() : std::u16string(text->View());
}

void TextFieldEditor::SetText(const std::u16string& text) { content->set_text(managed::String::New(text)); }

void TextFieldEditor::ForgetPreferredColumn()
{
    hasPreferredColumn = false;
    preferredCursor = -1;
}

void TextFieldEditor::BeginFocus()
{
    // A multiline field starts with the cursor at the beginning, while a single-line field selects
    // everything, so that the first insertion replaces the old text.
    if (multiline)
        cursorIndex = selectIndex = 0;
    else
        SelectWholeText();
    hasFocus = true;
}

void TextFieldEditor::EndFocus()
{
    hasFocus = false;
    scrollOffset = Vector2{0, 0};
}

void TextFieldEditor::SelectWholeText()
{
    cursorIndex = 0;
    selectIndex = static_cast<int32_t>(Text().size());
    ForgetPreferredColumn();
}

// Returns whether anything was removed. The capped indexes are kept even when it returns false.
bool TextFieldEditor::RemoveSelection()
{
    std::u16string text = Text();
    const auto length = static_cast<int32_t>(text.size());
    // The indexes may be left from a longer text: 5 and 9 on three characters both become 3, which
    // is no selection. Uncapped, substr would throw for a start past the end.
    cursorIndex = std::min(cursorIndex, length);
    selectIndex = std::min(selectIndex, length);
    if (cursorIndex == selectIndex)
        return false;
    const int32_t from = std::max(0, std::min(cursorIndex, selectIndex));
    const int32_t to = std::max(cursorIndex, selectIndex);
    // With "hello", cursor 3 and selection end 1, this joins "h" and "lo" and leaves both indexes
    // at 1.
    SetText(text.substr(0, static_cast<size_t>(from)) + text.substr(static_cast<size_t>(to)));
    cursorIndex = selectIndex = from;
    ForgetPreferredColumn();
    return true;
}

void TextFieldEditor::InsertAtSelection(managed::Ref<managed::String> replacement)
{
    RemoveSelection();
    // A null replacement counts as empty, so the call then only deletes the selection.
    const std::u16string inserted = replacement.IsNull() ? std::u16string() : std::u16string(replacement->View());
    std::u16string text = Text();
    const size_t at = static_cast<size_t>(std::clamp(cursorIndex, 0, static_cast<int32_t>(text.size())));
    text.insert(at, inserted);
    SetText(text);
    cursorIndex = selectIndex = static_cast<int32_t>(at + inserted.size());
    ForgetPreferredColumn();
    RecomputeScroll();
    // The offset is computed now and once more at the next RecomputeScrollIfPending, which clears
    // the flag.
    scrollPending = true;
}

void TextFieldEditor::RecomputeScrollIfPending()
{
    if (!scrollPending)
        return;
    RecomputeScroll();
    scrollPending = false;
}

void TextFieldEditor::RecomputeScroll()
{
    managed::Ref<RectOffset> padding = style->get_padding();
    const float left = static_cast<float>(padding->get_left()), top = static_cast<float>(padding->get_top());
    const float innerWidth = position.width - static_cast<float>(padding->get_horizontal());
    const float innerHeight = position.height - static_cast<float>(padding->get_vertical());
    // Measured in a rectangle at the origin, so the result depends on neither the field's place on
    // screen nor the current scroll offset.
    cursorPixelPos = style->GetCursorPixelPosition(Rect{0, 0, position.width, position.height}, content, cursorIndex);
    const float contentWidth = style->CalcSize(content).x;
    const float contentHeight = style->CalcHeight(content, position.width);
    // Text narrower than the field goes back to offset 0; otherwise a deletion could leave it
    // scrolled out of view.
    if (contentWidth < position.width)
        scrollOffset.x = 0;
    else
    {
        // The offset moves only when the cursor leaves the visible span. With no padding, width
        // 100 and offset 0, a cursor at 130 gives offset 30; moving back to 20 then gives 20.
        if (cursorPixelPos.x + 1 > scrollOffset.x + innerWidth)
            scrollOffset.x = cursorPixelPos.x - innerWidth;
        if (cursorPixelPos.x < scrollOffset.x + left)
            scrollOffset.x = cursorPixelPos.x - left;
    }
    if (contentHeight < innerHeight)
        scrollOffset.y = 0;
    else
    {
        const float line = style->get_lineHeight();
        // The whole cursor line must fit, not just its top: with inner height 40, line height 15,
        // no padding and offset 0, a cursor at 60 gives 60 - 40 + 15 = 35.
        if (cursorPixelPos.y + line > scrollOffset.y + innerHeight + top)
            scrollOffset.y = cursorPixelPos.y - innerHeight - top + line;
        if (cursorPixelPos.y < scrollOffset.y + top)
            scrollOffset.y = cursorPixelPos.y - top;
        // Closes the gap below text that has become shorter: content 100, inner height 40 and
        // offset 80 give 60 without padding.
        if (scrollOffset.y > 0 && contentHeight - scrollOffset.y < innerHeight)
            scrollOffset.y = contentHeight - innerHeight - top - static_cast<float>(padding->get_bottom());
    }
    // Subtracting the padding can go below zero, for example 42 - 40 - 3 - 3 = -4.
    scrollOffset.y = std::max(scrollOffset.y, 0.0f);
}

void TextFieldEditor::Snapshot()
{
    // Keeping the reference is enough, because SetText gives the content a new string instead of
    // altering this one.
    savedText = content->get_text();
    savedCursor = cursorIndex;
    savedSelect = selectIndex;
}

void TextFieldEditor::CopyToClipboard()
{
    if (cursorIndex == selectIndex || isPassword)
        return;
    const std::u16string text = Text();
    const auto length = static_cast<int32_t>(text.size());
    // Only local values are clamped here; unlike RemoveSelection, copying leaves the cursor and
    // selection as they were.
    const int32_t from = std::clamp(std::min(cursorIndex, selectIndex), 0, length);
    const int32_t to = std::clamp(std::max(cursorIndex, selectIndex), 0, length);
    GUIUtility::set_systemCopyBuffer(
        managed::String::New(std::u16string_view(text).substr(static_cast<size_t>(from), static_cast<size_t>(to - from))));
}

bool TextFieldEditor::PasteFromClipboard()
{
    managed::Ref<managed::String> buffer = GUIUtility::get_systemCopyBuffer();
    // Checked before inserting, since InsertAtSelection with an empty string would delete the
    // selection.
    if (buffer.IsNull() || buffer->View().empty())
        return false;
    InsertAtSelection(buffer);
    return true;
}

void TextFieldEditor::SyncFocusAndClamp()
{
    const int32_t keyboardControl = GUIUtility::get_keyboardControl();
    if (hasFocus && keyboardControl != controlId)
        EndFocus();
    if (!hasFocus && keyboardControl == controlId)
        BeginFocus();
    // Measured after the focus change and clamped each time, as the content can be set without
    // going through this class.
    const auto length = static_cast<int32_t>(Text().size());
    cursorIndex = std::clamp(cursorIndex, 0, length);
    selectIndex = std::clamp(selectIndex, 0, length);
    // Capped only from above, because -1 is its value for no preferred position.
    preferredCursor = std::min(preferredCursor, length);
}
}  // namespace ZelvoEngine

MANAGED_REGISTER(ZelvoEngine::TextFieldEditor, ZelvoEngine::kEngineImage, "ZelvoEngine", "TextFieldEditor")
{
    MANAGED_FIELD(keyboard);
    MANAGED_FIELD(cursorIndex);
    MANAGED_FIELD(selectIndex);
    MANAGED_FIELD(controlId);
    MANAGED_FIELD(content);
    MANAGED_FIELD(style);
    MANAGED_FIELD(position);
    MANAGED_FIELD(multiline);
    MANAGED_FIELD(hasPreferredColumn);
    MANAGED_FIELD(isPassword);
    MANAGED_FIELD(hasFocus);
    MANAGED_FIELD(scrollOffset);
    MANAGED_FIELD(scrollPending);
    MANAGED_FIELD(cursorPixelPos);
    MANAGED_FIELD(preferredCursor);
    MANAGED_FIELD(savedText);
    MANAGED_FIELD(savedCursor);
    MANAGED_FIELD(savedSelect);
    MANAGED_METHOD(ForgetPreferredColumn);
    MANAGED_METHOD(BeginFocus);
    MANAGED_METHOD(EndFocus);
    MANAGED_METHOD(SelectWholeText);
    MANAGED_METHOD(RemoveSelection);
    MANAGED_METHOD(InsertAtSelection);
    MANAGED_METHOD(RecomputeScrollIfPending);
    MANAGED_METHOD(RecomputeScroll);
    MANAGED_METHOD(Snapshot);
    MANAGED_METHOD(CopyToClipboard);
    MANAGED_METHOD(PasteFromClipboard);
    MANAGED_METHOD(SyncFocusAndClamp);
}
