#pragma once
// Manages one view and decides which interface orientations the window may
// take while it is the window's root controller.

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
    // controller's view (added to it, at its bounds) until it is dismissed.
    // Either controller going away ends the presentation.
    void PresentViewController(ViewController* controller, bool animated);
    // Dismisses what this controller presents, or, when it presents nothing,
    // itself from its presenter.
    void DismissViewController(bool animated);
    ViewController* GetPresentedViewController() const { return m_Presented; }
    ViewController* GetPresentingViewController() const { return m_Presenting; }
    // 0 cover vertical, 2 cross dissolve.
    int GetModalTransitionStyle() const { return m_TransitionStyle; }
    void SetModalTransitionStyle(int style) { m_TransitionStyle = style; }

    // Asks every window's root controller whether the interface should turn to
    // the device's orientation, and turns it when the controller agrees.
    static void AttemptRotationToDeviceOrientation();

private:
    friend class Window;
    View* m_View = nullptr;
    Window* m_Window = nullptr;
    bool m_WantsFullScreenLayout = false;
    ViewController* m_Presented = nullptr;
    ViewController* m_Presenting = nullptr;
    int m_TransitionStyle = 0;
};
}  // namespace uikit
