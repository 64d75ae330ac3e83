/*
 * Edits one line of text and keeps the focus in a file-wide pointer, so at most one field is first
 * responder. Typing, backspace and clearing all go through ReplaceCharactersByUser, which checks
 * the range, asks the should-change handler, edits and then sends editing-changed.
 */
#include "Platform/UIKit/TextField.h"

#include "Platform/UIKit/SystemKeyboard.h"

namespace uikit
{
namespace
{
TextField* g_FirstResponder = nullptr;
}

TextField::TextField(Rect frame) : Control(frame) {}

TextField::~TextField()
{
    // Focus is dropped directly here, so a destroyed field sends no editing-did-end.
    if (g_FirstResponder == this)
        g_FirstResponder = nullptr;
    SystemKeyboard::Shared().DetachField(this);
}

bool TextField::PressReturn() { return m_ShouldReturn ? m_ShouldReturn(*this) : true; }

bool TextField::BecomeFirstResponder()
{
    if (g_FirstResponder == this)
        return true;
    // Taking the keyboard over resigns the field that had it, and the keyboard stays up.
    SystemKeyboard::Shared().AttachField(this);
    // Must run while the pointer still names the old field; otherwise that field would return
    // early and send no editing-did-end.
    if (g_FirstResponder != nullptr)
        g_FirstResponder->ResignFirstResponder();
    g_FirstResponder = this;
    SendActions(kControlEventEditingDidBegin);
    return true;
}

bool TextField::ResignFirstResponder()
{
    if (g_FirstResponder != this)
        return true;
    // Cleared before the actions go out, so a handler that asks finds the field no longer focused.
    g_FirstResponder = nullptr;
    SystemKeyboard::Shared().DetachField(this);
    SendActions(kControlEventEditingDidEnd);
    return true;
}

bool TextField::IsFirstResponder() const { return g_FirstResponder == this; }

TextField* TextField::GetFirstResponder() { return g_FirstResponder; }

bool TextField::ReplaceCharactersByUser(size_t start, size_t count, const std::string& replacement)
{
    // Subtracting avoids an overflow in start + count. With 5 bytes, start 3 and count 3, the test
    // is 3 > 2 and the edit is refused.
    if (start > m_Text.size() || count > m_Text.size() - start)
        return false;
    if (m_ShouldChange && !m_ShouldChange(*this, start, count, replacement))
        return false;
    m_Text.replace(start, count, replacement);
    SendActions(kControlEventEditingChanged);
    return true;
}

void TextField::InsertText(const std::string& text) { ReplaceCharactersByUser(m_Text.size(), 0, text); }

void TextField::ClearTextByUser() { ReplaceCharactersByUser(0, m_Text.size(), std::string()); }

void TextField::DeleteBackward()
{
    if (m_Text.empty())
        return;
    const size_t start = LastCharacterStart(m_Text);
    ReplaceCharactersByUser(start, m_Text.size() - start, std::string());
}

void TextField::TouchesEnded(const TouchList& touches, const TouchEvent& event)
{
    const bool focuses = IsEnabled() && IsOver(touches);
    Control::TouchesEnded(touches, event);
    if (focuses)
        BecomeFirstResponder();
}
}  // namespace uikit
