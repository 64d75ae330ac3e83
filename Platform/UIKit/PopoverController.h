#pragma once
// A controller's view shown in a bubble that points at a rectangle of a view,
// as tablets show menus and sheets. Nothing is drawn here: the popovers on
// screen are listed, oldest first, and a test closes one as a player tapping
// outside it would, which tells the did-dismiss handler (a dismissal by the
// program does not). Main thread.

#include <functional>
#include <vector>

#include "Platform/UIKit/Geometry.h"

namespace uikit
{
class View;
class ViewController;

enum PopoverArrowDirection
{
    kPopoverArrowDirectionUp = 1,
    kPopoverArrowDirectionDown = 2,
    kPopoverArrowDirectionLeft = 4,
    kPopoverArrowDirectionRight = 8,
    kPopoverArrowDirectionAny = 15,
};

class PopoverController
{
public:
    typedef std::function<void(PopoverController& popover)> DismissHandler;

    // Not owned: the controller must outlive the popover's showing.
    explicit PopoverController(ViewController* content);
    ~PopoverController();
    PopoverController(const PopoverController&) = delete;
    PopoverController& operator=(const PopoverController&) = delete;

    ViewController* GetContentViewController() const { return m_Content; }
    // Called after a player's dismissal, with the popover off the list; it may delete it.
    void SetDidDismissHandler(DismissHandler handler) { m_Handler = std::move(handler); }

    // Not owned: the view must outlive the showing.
    void PresentFromRect(Rect rect, View* inView, int arrowDirections, bool animated);
    void Dismiss(bool animated);
    bool IsPopoverVisible() const { return m_Visible; }
    Rect GetPresentedFromRect() const { return m_FromRect; }
    View* GetPresentedInView() const { return m_InView; }
    int GetArrowDirections() const { return m_Arrows; }

    // As a player tapping outside: the popover leaves, then the handler runs.
    void DismissByUser();

    static const std::vector<PopoverController*>& GetVisiblePopovers();

private:
    void Leave();

    ViewController* m_Content;
    bool m_Visible = false;
    Rect m_FromRect;
    View* m_InView = nullptr;
    int m_Arrows = 0;
    DismissHandler m_Handler;
};
}  // namespace uikit
