/*
 * Edits text at its end only and leaves focus to the shared SystemKeyboard, which is asked who the
 * first responder is, so no flag here can disagree with it. An edit changes m_Text before
 * textChanged runs, so the callback reads the new text.
 */
#include "Platform/UIKit/TextEditor.h"

#include "Platform/UIKit/Font.h"
#include "Platform/UIKit/SystemKeyboard.h"

namespace uikit
{
TextEditor::TextEditor(bool multiline, Rect frame) : View(frame), m_Multiline(multiline) {}

// Keeps the keyboard from pointing at a destroyed editor.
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
    m_Text.erase(LastCharacterStart(m_Text));
    if (textChanged)
        textChanged();
}
}  // namespace uikit
