#include "Platform/UIKit/ViewController.h"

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
    return m_Window != nullptr ? m_Window->GetInterfaceOrientation() : kInterfaceOrientationPortrait;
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
