#pragma once
// The view at the root of a screen's interface. The key window of the main
// screen gets the backend's native window when it becomes visible (where a
// window system exists); the window's size and the native window's follow
// each other. Turning the interface to an orientation turns the window's
// shape with it.

#include <string>
#include <vector>

#include "Platform/UIKit/Backend.h"
#include "Platform/UIKit/View.h"

namespace uikit
{
class Screen;
class ViewController;

class Window : public View
{
public:
    explicit Window(Rect frame);
    ~Window() override;

    Window* GetWindow() const override { return const_cast<Window*>(this); }

    Screen* GetScreen() const { return m_Screen; }
    // Null takes the window off every screen.
    void SetScreen(Screen* screen) { m_Screen = screen; }

    // Not owned. The controller's view becomes the window's content (filling
    // it), and the window turns to an orientation the controller supports when
    // its own is not one of them.
    void SetRootViewController(ViewController* controller);
    ViewController* GetRootViewController() const { return m_RootController; }

    void MakeKeyAndVisible();
    bool IsKeyWindow() const;

    int GetInterfaceOrientation() const { return m_Orientation; }
    // Turns the window's shape to the orientation (no controller is asked).
    void SetInterfaceOrientation(int orientation);
    // Turns to the orientation with the root controller told before and after.
    void RotateToInterfaceOrientation(int orientation);

    // The backend's native window while this window owns it.
    NativeWindowHandle GetNativeWindow() const;
    bool HasNativeWindow() const { return m_OwnsNativeWindow; }
    // The backend's window changed size: the window follows.
    void NativeWindowResized(Size size);

    // Windows that exist, in creation order.
    static const std::vector<Window*>& GetAllWindows();

private:
    Screen* m_Screen = nullptr;
    ViewController* m_RootController = nullptr;
    bool m_OwnsNativeWindow = false;
    int m_Orientation = kInterfaceOrientationUnknown;
};
}  // namespace uikit
