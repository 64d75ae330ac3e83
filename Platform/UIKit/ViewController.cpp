#include "Platform/UIKit/ViewController.h"

#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/Window.h"

namespace uikit
{
ViewController::~ViewController()
{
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
