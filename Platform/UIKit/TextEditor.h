#pragma once
// A view that edits text: a single-line field or a multi-line view. Becoming
// the first responder brings up the system keyboard (SystemKeyboard), whose
// typed text, backspace and return reach the first responder. Return in a
// single-line field asks shouldReturn; in a multi-line view it starts a new
// line, and with Control held it is the accessory's Done. Escape is the
// accessory's Cancel. Main thread.

#include <functional>
#include <string>

#include "Platform/UIKit/View.h"

namespace uikit
{
class TextEditor : public View
{
public:
    explicit TextEditor(bool multiline, Rect frame = Rect());
    ~TextEditor() override;

    bool IsMultiline() const { return m_Multiline; }
    const std::string& GetText() const { return m_Text; }
    // Does not call textChanged: only typing does.
    void SetText(const std::string& text) { m_Text = text; }
    const std::string& GetPlaceholder() const { return m_Placeholder; }
    void SetPlaceholder(const std::string& placeholder) { m_Placeholder = placeholder; }

    // Traits of the platform's numbering, kept for whoever reads them.
    int keyboardType = 0;
    int autocorrectionType = 0;
    int keyboardAppearance = 0;
    int returnKeyType = 0;
    bool secureTextEntry = false;

    // False when there is no application to show a keyboard in.
    bool BecomeFirstResponder();
    void ResignFirstResponder();
    bool IsFirstResponder() const;

    // Typing: text at the end, the last character (not byte) removed.
    void InsertText(const std::string& text);
    void DeleteBackward();

    // Return in a single-line field; true lets it end editing (the answer is not used further).
    std::function<bool()> shouldReturn;
    // The accessory's buttons.
    std::function<void()> doneAction;
    std::function<void()> cancelAction;
    std::function<void()> textChanged;

private:
    bool m_Multiline;
    std::string m_Text;
    std::string m_Placeholder;
};
}  // namespace uikit
