/*
 * Tracks the showing popovers in a process-wide list. Each way out, the destructor included, goes
 * through Leave, and only DismissByUser calls the handler afterwards.
 */
#include "Platform/UIKit/PopoverController.h"

#include <algorithm>

namespace uikit
{
namespace
{
std::vector<PopoverController*>& VisiblePopovers()
{
    // Never freed, so a popover destroyed during program exit can still take itself off.
    static auto* visible = new std::vector<PopoverController*>();
    return *visible;
}
}  // namespace

PopoverController::PopoverController(ViewController* content) : m_Content(content) {}

PopoverController::~PopoverController() { Leave(); }

void PopoverController::PresentFromRect(Rect rect, View* inView, int arrowDirections, bool)
{
    m_FromRect = rect;
    m_InView = inView;
    m_Arrows = arrowDirections;
    // Presenting again while visible updates the target but keeps the popover's place in the list,
    // without a second entry.
    if (m_Visible)
        return;
    m_Visible = true;
    VisiblePopovers().push_back(this);
}

void PopoverController::Dismiss(bool) { Leave(); }

void PopoverController::DismissByUser()
{
    if (!m_Visible)
        return;
    Leave();
    // The handler may delete the popover: nothing of it is touched afterwards.
    const DismissHandler handler = m_Handler;
    if (handler)
        handler(*this);
}

const std::vector<PopoverController*>& PopoverController::GetVisiblePopovers() { return VisiblePopovers(); }

void PopoverController::Leave()
{
    m_Visible = false;
    m_InView = nullptr;
    std::vector<PopoverController*>& visible = VisiblePopovers();
    // Nothing is erased when the popover is not listed, so Leave can run again, as in destruction
    // after Dismiss.
    visible.erase(std::remove(visible.begin(), visible.end(), this), visible.end());
}
}  // namespace uikit
