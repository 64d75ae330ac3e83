/*
 * Keeps the list of live windows and ties each one to its root controller, its screen and the
 * application's native window. Orientation changes come through SetInterfaceOrientation, which
 * resizes the screen, then the native window, then the frame, so that layout runs last and sees
 * the new sizes. A resize coming from the native side enters at NativeWindowResized and goes to
 * the screen and the frame only. The root controller's appearance callbacks follow the window's
 * visibility.
 */
#include "Platform/UIKit/Window.h"

#include <algorithm>

#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/ViewController.h"

namespace uikit
{
namespace
{
std::vector<Window*>& AllWindows()
{
    // Made on first use, so a window constructed during static initialization finds the list
    // ready.
    static std::vector<Window*> windows;
    return windows;
}

// The orientation a window of that shape starts in.
int OrientationOfShape(Size size)
{
    // A square counts as portrait: 600 by 600 starts upright, while 800 by 600 takes the device's
    // landscape side, or landscape right when the device is not in landscape.
    if (size.width <= size.height)
        return kInterfaceOrientationPortrait;
    const int device = GetDeviceProfile().orientation;
    return IsLandscape(device) ? device : kInterfaceOrientationLandscapeRight;
}

// The device's orientation when the controller takes it, else the first it takes.
int PreferredOrientationFor(const ViewController& controller)
{
    const int device = GetDeviceProfile().orientation;
    if (controller.SupportsOrientation(device))
        return device;
    for (int orientation : {kInterfaceOrientationPortrait, kInterfaceOrientationLandscapeRight,
                            kInterfaceOrientationLandscapeLeft, kInterfaceOrientationPortraitUpsideDown})
        if (controller.SupportsOrientation(orientation))
            return orientation;
    // Reached when the controller supports none of the four; the caller then leaves the window as
    // it is.
    return kInterfaceOrientationUnknown;
}
}  // namespace

Window::Window(Rect frame) : View(frame), m_Orientation(OrientationOfShape(frame.GetSize()))
{
    SetHidden(true);
    AllWindows().push_back(this);
}

Window::~Window()
{
    std::vector<Window*>& windows = AllWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    // The controller may have become the root of another window since, and that link must stay.
    if (m_RootController != nullptr && m_RootController->m_Window == this)
        m_RootController->m_Window = nullptr;
    Application* application = Application::Shared();
    if (application != nullptr)
    {
        // Only the window whose OpenWindow call succeeded closes the native window.
        if (m_OwnsNativeWindow)
            application->GetBackend().CloseWindow();
        if (application->GetKeyWindow() == this)
            application->SetKeyWindow(nullptr);
    }
}

const std::vector<Window*>& Window::GetAllWindows() { return AllWindows(); }

void Window::SetRootViewController(ViewController* controller)
{
    ViewController* previous = m_RootController;
    if (previous == controller)
        return;
    // Read once, so that a callback which shows or hides the window cannot split a will-callback
    // from its did-callback.
    const bool visible = !IsHidden();
    if (previous != nullptr && visible)
        previous->ViewWillDisappear(false);
    if (previous != nullptr && previous->m_Window == this)
        previous->m_Window = nullptr;
    // Swapped between the two callbacks: the old controller is still the root in ViewWillDisappear
    // and no longer in ViewDidDisappear.
    m_RootController = controller;
    if (previous != nullptr && visible)
        previous->ViewDidDisappear(false);
    if (controller == nullptr)
        return;
    if (visible)
        controller->ViewWillAppear(false);
    controller->m_Window = this;
    View* content = controller->GetView();
    // A view that is already a direct subview of this window keeps its frame and its place in the
    // depth order.
    if (content != nullptr && content->GetSuperview() != this)
    {
        AddSubview(content);
        content->SetFrame(GetBounds());
    }
    // Done after the content is added, so a content view with flexible sides follows the change of
    // size. The rotation callbacks are not sent for this turn.
    if (!controller->SupportsOrientation(m_Orientation))
    {
        const int orientation = PreferredOrientationFor(*controller);
        if (orientation != kInterfaceOrientationUnknown)
            SetInterfaceOrientation(orientation);
    }
    if (visible)
        controller->ViewDidAppear(false);
}

void Window::MakeKeyAndVisible()
{
    const bool appearing = IsHidden();
    SetHidden(false);
    // Appearance is reported only on the change from hidden to visible; calling this on a visible
    // window just makes it key again.
    if (appearing && m_RootController != nullptr)
    {
        m_RootController->ViewWillAppear(false);
        m_RootController->ViewDidAppear(false);
    }
    Application* application = Application::Shared();
    if (application == nullptr)
        return;
    application->SetKeyWindow(this);
    // Only a window on the main screen opens the native window. A false result leaves the flag
    // clear, so the next call tries again.
    if (!m_OwnsNativeWindow && m_Screen == &Screen::Main())
        m_OwnsNativeWindow = application->GetBackend().OpenWindow(GetFrame().GetSize(), application->GetWindowTitle());
}

bool Window::IsKeyWindow() const
{
    Application* application = Application::Shared();
    return application != nullptr && application->GetKeyWindow() == this;
}

void Window::SetInterfaceOrientation(int orientation)
{
    if (orientation == m_Orientation || orientation < kInterfaceOrientationPortrait ||
        orientation > kInterfaceOrientationLandscapeLeft)
        return;
    // Stored before any resizing, so layout code that asks for the orientation gets the new one.
    m_Orientation = orientation;
    Application* application = Application::Shared();
    // The status bar follows the key window; other windows turn without moving it.
    if (application != nullptr && IsKeyWindow())
        application->SetStatusBarOrientation(orientation);
    const Size size = GetFrame().GetSize();
    const Size turned = SizeForOrientation(size, orientation);
    // When the size already suits the orientation, only the stored value and the status bar
    // change, and no layout runs.
    if (turned == size)
        return;
    if (m_Screen != nullptr)
        m_Screen->SetSize(SizeForOrientation(m_Screen->GetBounds().GetSize(), orientation));
    if (m_OwnsNativeWindow && application != nullptr)
        application->GetBackend().ResizeWindow(turned);
    Rect frame = GetFrame();
    frame.width = turned.width;
    frame.height = turned.height;
    SetFrame(frame);
}

void Window::RotateToInterfaceOrientation(int orientation)
{
    const int from = m_Orientation;
    if (orientation == from)
        return;
    ViewController* root = m_RootController;
    if (root != nullptr)
        root->WillRotateToInterfaceOrientation(orientation, 0.0);
    SetInterfaceOrientation(orientation);
    // The first callback or the layout may have replaced the root controller, even destroyed it.
    // The pointers are compared before the call, so a controller that is no longer the root is not
    // reached.
    if (root != nullptr && root == m_RootController)
        root->DidRotateFromInterfaceOrientation(from);
}

NativeWindowHandle Window::GetNativeWindow() const
{
    Application* application = Application::Shared();
    if (!m_OwnsNativeWindow || application == nullptr)
        return NativeWindowHandle();
    return application->GetBackend().GetNativeWindow();
}

void Window::NativeWindowResized(Size size)
{
    // The native window already has this size, so the backend is not asked to resize it again. The
    // screen comes first, because SetFrame runs layout that may read it. The stored orientation
    // stays as it was.
    if (m_Screen != nullptr)
        m_Screen->SetSize(size);
    Rect frame = GetFrame();
    frame.width = size.width;
    frame.height = size.height;
    SetFrame(frame);
}
}  // namespace uikit
