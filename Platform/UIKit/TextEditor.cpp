#include "Platform/UIKit/TextEditor.h"

#include "Platform/UIKit/SystemKeyboard.h"

namespace uikit
{
TextEditor::TextEditor(bool multiline, Rect frame) : View(frame), m_Multiline(multiline) {}

TextEditor::~TextEditor() { ResignFirstResponder(); }

bool TextEditor::BecomeFirstResponder() { return SystemKeyboard::Shared().Attach(this); }

void TextEditor::ResignFirstResponder() { SystemKeyboard::Shared().Detach(this); }

bool TextEditor::IsFirstResponder() const { return SystemKeyboard::Shared().GetFirstResponder() == this; }

void TextEditor::InsertText(const std::string& text)
{
    if (text.empty())
        return;
    m_Text += text;
    if (textChanged)
        textChanged();
}

void TextEditor::DeleteBackward()
{
    if (m_Text.empty())
        return;
    // Back over continuation bytes to the start of the last character.
    size_t end = m_Text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(m_Text[end]) & 0xC0) == 0x80)
        --end;
    m_Text.erase(end);
    if (textChanged)
        textChanged();
}
}  // namespace uikit
