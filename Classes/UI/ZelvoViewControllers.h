#pragma once
// The root view controllers of the main window. The default controller lets
// the interface turn to every orientation the engine allows while it asks for
// auto-rotation (and only to the requested one otherwise); the four fixed
// controllers each take one orientation. Rotations are passed on to the main
// view; appearing and disappearing are posted as the main-view notifications.

#include <functional>

#include "Platform/UIKit/ViewController.h"

class ZelvoView;

class ZelvoViewControllerBase : public uikit::ViewController
{
public:
    void AssignZelvoView(ZelvoView* view) { m_ZelvoView = view; }
    ZelvoView* GetZelvoView() const { return m_ZelvoView; }

    void WillRotateToInterfaceOrientation(int orientation, double duration) override;
    void DidRotateFromInterfaceOrientation(int fromOrientation) override;
    void ViewWillAppear(bool animated) override;
    void ViewDidAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void ViewDidDisappear(bool animated) override;

    // From the bundle's information dictionary, read once.
    bool PrefersStatusBarHidden() const;
    int PreferredStatusBarStyle() const;

private:
    ZelvoView* m_ZelvoView = nullptr;
};

class ZelvoDefaultViewController : public ZelvoViewControllerBase
{
public:
    int SupportedInterfaceOrientations() const override;
    bool ShouldAutorotate() const override { return true; }
    // Whether the interface may turn to the orientation (the rule older systems asked).
    bool ShouldAutorotateToInterfaceOrientation(int orientation) const;
};

class ZelvoFixedOrientationViewController : public ZelvoViewControllerBase
{
public:
    explicit ZelvoFixedOrientationViewController(int mask) : m_Mask(mask) {}
    int SupportedInterfaceOrientations() const override { return m_Mask; }

private:
    int m_Mask;
};

class ZelvoPortraitOnlyViewController : public ZelvoFixedOrientationViewController
{
public:
    ZelvoPortraitOnlyViewController() : ZelvoFixedOrientationViewController(2) {}
};

class ZelvoPortraitUpsideDownOnlyViewController : public ZelvoFixedOrientationViewController
{
public:
    ZelvoPortraitUpsideDownOnlyViewController() : ZelvoFixedOrientationViewController(4) {}
};

class ZelvoLandscapeLeftOnlyViewController : public ZelvoFixedOrientationViewController
{
public:
    ZelvoLandscapeLeftOnlyViewController() : ZelvoFixedOrientationViewController(8) {}
};

class ZelvoLandscapeRightOnlyViewController : public ZelvoFixedOrientationViewController
{
public:
    ZelvoLandscapeRightOnlyViewController() : ZelvoFixedOrientationViewController(16) {}
};

// The allowed auto-rotation bits of the engine's screen manager.
int AllowedAutorotationBits();

// Main-view listeners: a handler per event the listener has; none removes nothing.
struct MainViewControllerListener
{
    std::function<void()> viewDidDisappear;
    std::function<void()> viewWillDisappear;
    std::function<void()> viewDidAppear;
    std::function<void()> viewWillAppear;
};
void RegisterMainViewControllerListener(const void* listener, const MainViewControllerListener& handlers);
void UnregisterMainViewControllerListener(const void* listener);
