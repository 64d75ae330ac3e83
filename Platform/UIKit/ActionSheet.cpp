#include "Platform/UIKit/ActionSheet.h"

#include <algorithm>

namespace uikit
{
namespace
{
std::vector<ActionSheet*>& VisibleSheets()
{
    static auto* visible = new std::vector<ActionSheet*>();
    return *visible;
}
}  // namespace

ActionSheet::ActionSheet(const std::string& title, const std::vector<std::string>& otherButtonTitles,
                         const std::string& cancelButtonTitle)
    : ButtonPanel(title)
{
    for (const std::string& other : otherButtonTitles)
        AddButton(other);
    AddCancelButton(cancelButtonTitle);
}

ActionSheet::~ActionSheet() { Leave(); }

void ActionSheet::ShowFromRect(Rect rect, View* view, bool)
{
    m_FromRect = rect;
    m_InView = view;
    if (m_Visible)
        return;
    m_Visible = true;
    VisibleSheets().push_back(this);
}

void ActionSheet::RunDismissHandler(int index)
{
    // The handler may delete the sheet: it runs from a copy.
    const DismissHandler handler = m_Handler;
    if (handler)
        handler(*this, index);
}

const std::vector<ActionSheet*>& ActionSheet::GetVisibleSheets() { return VisibleSheets(); }

void ActionSheet::Leave()
{
    m_Visible = false;
    m_InView = nullptr;
    std::vector<ActionSheet*>& visible = VisibleSheets();
    visible.erase(std::remove(visible.begin(), visible.end(), this), visible.end());
}
}  // namespace uikit
