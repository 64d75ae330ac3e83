#include "Platform/UIKit/TextField.h"

namespace uikit
{
namespace
{
TextField* g_FirstResponder = nullptr;
}

TextField::TextField(Rect frame) : Control(frame) {}

TextField::~TextField()
{
    if (g_FirstResponder == this)
        g_FirstResponder = nullptr;
}

bool TextField::PressReturn() { return m_ShouldReturn ? m_ShouldReturn(*this) : true; }

bool TextField::BecomeFirstResponder()
{
    if (g_FirstResponder == this)
        return true;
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
    g_FirstResponder = nullptr;
    SendActions(kControlEventEditingDidEnd);
    return true;
}

bool TextField::IsFirstResponder() const { return g_FirstResponder == this; }

TextField* TextField::GetFirstResponder() { return g_FirstResponder; }

void TextField::InsertText(const std::string& text)
{
    m_Text += text;
    SendActions(kControlEventEditingChanged);
}

void TextField::ClearTextByUser()
{
    m_Text.clear();
    SendActions(kControlEventEditingChanged);
}
}  // namespace uikit
