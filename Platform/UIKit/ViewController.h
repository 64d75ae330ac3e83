#pragma once
// Manages one view and decides which interface orientations the window may
// take while it is the window's root controller.

#include <functional>
#include <memory>

#include "Platform/UIKit/Geometry.h"

namespace uikit
{
class View;
class Window;

class ViewController
{
public:
    ViewController() = default;
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // Not owned; null detaches the view.
    View* GetView() const { return m_View; }
    void SetView(View* view) { m_View = view; }

    // Mask bits (InterfaceOrientationMask).
    virtual int SupportedInterfaceOrientations() const { return kInterfaceOrientationMaskAll; }
    virtual bool ShouldAutorotate() const { return true; }
    // The orientation of the window it is the root of; outside one the
    // application's interface orientation (portrait when unknown).
    int GetInterfaceOrientation() const;
    bool SupportsOrientation(int orientation) const;

    virtual void WillRotateToInterfaceOrientation(int orientation, double duration) {}
    virtual void DidRotateFromInterfaceOrientation(int fromOrientation) {}
    virtual void ViewWillAppear(bool animated) {}
    virtual void ViewDidAppear(bool animated) {}
    virtual void ViewWillDisappear(bool animated) {}
    virtual void ViewDidDisappear(bool animated) {}

    void SetWantsFullScreenLayout(bool wants) { m_WantsFullScreenLayout = wants; }
    bool GetWantsFullScreenLayout() const { return m_WantsFullScreenLayout; }

    // Modal presentation: the presented controller's view covers this
    // controller's view (added on top of the window's views at the window's
    // bounds, or to this controller's view outside a window) and is modal (it
    // takes every touch behind it, View::SetModal) until it is dismissed;
    // this controller disappears while it is covered and appears again after.
    // Either controller going away ends the presentation. An animated
    // transition lasts the transition duration on the main run loop's clock:
    // will-appear (will-disappear) at once, did-appear (did-disappear, with the
    // view's removal) when it ends, then the completion. A dismissal asked for
    // while a transition of the pair runs is ignored, as is a presentation.
    void PresentViewController(ViewController* controller, bool animated, std::function<void()> completion = {});
    // Dismisses what this controller presents, or, when it presents nothing,
    // itself from its presenter.
    void DismissViewController(bool animated, std::function<void()> completion = {});
    // The presented controller, also while it comes and goes.
    ViewController* GetPresentedViewController() const { return m_Presented; }
    // A transition of this controller, as presented one, is under way.
    bool IsInTransition() const { return m_InTransition; }
    // How long animated transitions last (0, the default: they end at once).
    static void SetTransitionDuration(double seconds);
    static double GetTransitionDuration();
    ViewController* GetPresentingViewController() const { return m_Presenting; }
    // 0 cover vertical, 2 cross dissolve.
    int GetModalTransitionStyle() const { return m_TransitionStyle; }
    void SetModalTransitionStyle(int style) { m_TransitionStyle = style; }

    // Asks every window's root controller whether the interface should turn to
    // the device's orientation, and turns it when the controller agrees.
    static void AttemptRotationToDeviceOrientation();

private:
    friend class Window;
    void FinishPresentation(ViewController* controller, bool animated, const std::function<void()>& completion);
    void FinishDismissal(ViewController* presented, bool animated, const std::function<void()>& completion);
    // Runs the step after the transition duration unless this controller went first.
    void AfterTransition(bool animated, std::function<void()> step);

    View* m_View = nullptr;
    Window* m_Window = nullptr;
    bool m_WantsFullScreenLayout = false;
    ViewController* m_Presented = nullptr;
    ViewController* m_Presenting = nullptr;
    int m_TransitionStyle = 0;
    bool m_InTransition = false;
    // Cleared when the controller goes, so that a pending transition step does not reach it.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};
}  // namespace uikit
