/*
 * Walks from the shared application to its key window, that window's root view controller and its
 * view. Each step passes a null on, so a caller tests just the pointer it asked for.
 */
#include "Quillon/source/pf/RootView.h"

#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/ViewController.h"
#include "Platform/UIKit/Window.h"

namespace pf {

uikit::Window* keyWindow()
{
    uikit::Application* application = uikit::Application::Shared();
    return application != nullptr ? application->GetKeyWindow() : nullptr;
}

uikit::ViewController* rootViewController()
{
    uikit::Window* window = keyWindow();
    return window != nullptr ? window->GetRootViewController() : nullptr;
}

uikit::View* rootView()
{
    uikit::ViewController* controller = rootViewController();
    return controller != nullptr ? controller->GetView() : nullptr;
}

}
