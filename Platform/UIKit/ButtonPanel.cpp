#include "Platform/UIKit/ButtonPanel.h"

namespace uikit
{
std::string ButtonPanel::GetButtonTitle(int index) const
{
    return index >= 0 && index < GetNumberOfButtons() ? m_Buttons[index] : std::string();
}

int ButtonPanel::AddButton(const std::string& title)
{
    m_Buttons.push_back(title);
    return GetNumberOfButtons() - 1;
}

void ButtonPanel::DismissWithClickedButtonIndex(int index, bool)
{
    if (!m_Visible)
        return;
    Leave();
    // Nothing of the panel is touched after its handler, which may delete it.
    RunDismissHandler(index);
}

void ButtonPanel::AddCancelButton(const std::string& title)
{
    if (!title.empty())
        m_CancelIndex = AddButton(title);
}
}  // namespace uikit
