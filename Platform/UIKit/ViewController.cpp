#include "Platform/UIKit/ViewController.h"

#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/Window.h"

namespace uikit
{
ViewController::~ViewController()
{
    if (m_Presented != nullptr)
        DismissViewController(false);
    if (m_Presenting != nullptr)
        m_Presenting->DismissViewController(false);
    if (m_Window != nullptr && m_Window->GetRootViewController() == this)
        m_Window->SetRootViewController(nullptr);
}

int ViewController::GetInterfaceOrientation() const
{
    if (m_Window != nullptr)
        return m_Window->GetInterfaceOrientation();
    // Outside a window: the orientation the application's interface has.
    Application* application = Application::Shared();
    const int orientation = application != nullptr ? application->GetStatusBarOrientation() : kInterfaceOrientationUnknown;
    return orientation != kInterfaceOrientationUnknown ? orientation : kInterfaceOrientationPortrait;
}

void ViewController::PresentViewController(ViewController* controller, bool animated)
{
    if (controller == nullptr || controller == this || m_Presented != nullptr || controller->m_Presenting != nullptr)
        return;
    m_Presented = controller;
    controller->m_Presenting = this;
    controller->ViewWillAppear(animated);
    if (m_View != nullptr && controller->m_View != nullptr)
    {
        controller->m_View->SetFrame(m_View->GetBounds());
        m_View->AddSubview(controller->m_View);
    }
    controller->ViewDidAppear(animated);
}

void ViewController::DismissViewController(bool animated)
{
    if (m_Presented == nullptr)
    {
        if (m_Presenting != nullptr)
            m_Presenting->DismissViewController(animated);
        return;
    }
    ViewController* presented = m_Presented;
    presented->ViewWillDisappear(animated);
    if (presented->m_View != nullptr)
        presented->m_View->RemoveFromSuperview();
    m_Presented = nullptr;
    presented->m_Presenting = nullptr;
    presented->ViewDidDisappear(animated);
}

bool ViewController::SupportsOrientation(int orientation) const
{
    return orientation >= kInterfaceOrientationPortrait && orientation <= kInterfaceOrientationLandscapeLeft &&
           (SupportedInterfaceOrientations() & (1 << orientation)) != 0;
}

void ViewController::AttemptRotationToDeviceOrientation()
{
    const int device = GetDeviceProfile().orientation;
    for (Window* window : Window::GetAllWindows())
    {
        ViewController* root = window->GetRootViewController();
        if (root == nullptr || !root->ShouldAutorotate() || !root->SupportsOrientation(device))
            continue;
        window->RotateToInterfaceOrientation(device);
    }
}
}  // namespace uikit
