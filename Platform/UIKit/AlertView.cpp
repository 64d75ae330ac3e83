/*
 * Keeps one process-wide list of the alerts on screen. Show appends the alert, and Leave takes it
 * out. The destructor calls Leave too, so the list keeps no pointer to a destroyed alert.
 */
#include "Platform/UIKit/AlertView.h"

#include <algorithm>

namespace uikit
{
namespace
{
std::vector<AlertView*>& VisibleAlerts()
{
    static auto* visible = new std::vector<AlertView*>();
    return *visible;
}
}  // namespace

AlertView::AlertView(const std::string& title, const std::string& message, const std::string& cancelButtonTitle,
                     const std::vector<std::string>& otherButtonTitles)
    : ButtonPanel(title), m_Message(message)
{
    AddCancelButton(cancelButtonTitle);
    for (const std::string& other : otherButtonTitles)
        AddButton(other);
}

AlertView::~AlertView() { Leave(); }

void AlertView::Show()
{
    // A second Show keeps the alert's place, so the list holds it at most once.
    if (m_Visible)
        return;
    m_Visible = true;
    VisibleAlerts().push_back(this);
}

void AlertView::RunDismissHandler(int index)
{
    // The handler may delete the alert: it runs from a copy.
    const DismissHandler handler = m_Handler;
    if (handler)
        handler(*this, index);
}

const std::vector<AlertView*>& AlertView::GetVisibleAlerts() { return VisibleAlerts(); }

void AlertView::Leave()
{
    m_Visible = false;
    std::vector<AlertView*>& visible = VisibleAlerts();
    // An alert that is not listed erases nothing, so Leave may run again after a dismissal.
    visible.erase(std::remove(visible.begin(), visible.end(), this), visible.end());
}
}  // namespace uikit
