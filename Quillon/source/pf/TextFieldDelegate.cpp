#include "Quillon/source/pf/TextFieldDelegate.h"

#include "Platform/UIKit/TextField.h"
#include "Quillon/source/lang/StringUtil.h"

namespace pf {

TextFieldDelegate::~TextFieldDelegate()
{
    if (m_textView != nullptr)
        m_textView->SetShouldChangeHandler(nullptr);
}

void TextFieldDelegate::setTextField(uikit::TextField* field)
{
    if (m_textView != nullptr)
        m_textView->SetShouldChangeHandler(nullptr);
    m_textView = field;
    if (m_textView != nullptr)
        m_textView->SetShouldChangeHandler([this](uikit::TextField&, size_t start, size_t count,
                                                  const std::string& replacement) {
            return shouldChangeCharacters(start, count, replacement);
        });
}

void TextFieldDelegate::setString(const std::string& text)
{
    if (m_textView != nullptr)
        m_textView->SetText(text);
}

std::string TextFieldDelegate::getString() const
{
    return m_textView != nullptr ? m_textView->GetText() : std::string();
}

bool TextFieldDelegate::shouldChangeCharacters(size_t start, size_t count, const std::string& replacement)
{
    std::string proposed = getString();
    if (start > proposed.size() || count > proposed.size() - start)
        return false;
    proposed.replace(start, count, replacement);
    if (m_observer == nullptr)
        return true;
    if (!replacement.empty())
    {
        const std::u16string units = lang::toUTF16(replacement);
        if (!m_observer->shouldAcceptText(proposed, units.empty() ? u'\0' : units.back()))
            return false;
    }
    m_observer->onTextChanged(proposed);
    return true;
}

}
