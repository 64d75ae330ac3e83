/*
 * Finds the controller that modal views go on, and turns names and texts into images, URLs and
 * arguments. Presentation starts at the root controller and walks up the chain of presented ones
 * at each call, so no controller is remembered between calls. The one state kept is the device's
 * idiom, read at the first question.
 */
#include "Client/ads/ios/AdsUtils.h"

#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/ViewController.h"
#include "Platform/UIKit/Window.h"

namespace svc {
namespace ads {

namespace {

// -1 until read.
int g_idiom = -1;

}

uikit::ViewController* AdsUtils::getRootViewController()
{
    uikit::Application* application = uikit::Application::Shared();
    uikit::Window* key = application != nullptr ? application->GetKeyWindow() : nullptr;
    // A key window without a root controller gives null; the first window is tried only when there
    // is no key window.
    if (key != nullptr)
        return key->GetRootViewController();
    const std::vector<uikit::Window*>& windows = uikit::Window::GetAllWindows();
    return windows.empty() ? nullptr : windows.front()->GetRootViewController();
}

uikit::ViewController* AdsUtils::getCurrentViewController()
{
    uikit::ViewController* top = getRootViewController();
    while (top != nullptr && top->GetPresentedViewController() != nullptr)
        top = top->GetPresentedViewController();
    return top;
}

uikit::ViewController* AdsUtils::getPresentedViewController(uikit::ViewController* controller)
{
    return controller != nullptr ? controller->GetPresentedViewController() : nullptr;
}

void AdsUtils::presentViewController(uikit::ViewController* controller, bool animated)
{
    uikit::ViewController* top = getCurrentViewController();
    // With no controller to present on, the call does nothing and the caller isn't told.
    if (top != nullptr)
        top->PresentViewController(controller, animated);
}

void AdsUtils::dismissViewController(uikit::ViewController* controller, bool animated)
{
    if (controller != nullptr)
        controller->DismissViewController(animated);
}

bool AdsUtils::interfaceIdiomIsIpad()
{
    if (g_idiom < 0)
        g_idiom = uikit::GetDeviceProfile().userInterfaceIdiom;
    return g_idiom == 1;
}

void AdsUtils::forgetInterfaceIdiom()
{
    g_idiom = -1;
}

bool AdsUtils::isSimulator()
{
    const std::string& model = uikit::GetDeviceProfile().model;
    return model == "iPhone Simulator" || model == "iPad Simulator";
}

std::string AdsUtils::pathToImage(const std::string& name)
{
    return "vantordata/images/ads/" + name;
}

uikit::ImagePtr AdsUtils::imageNamed(const std::string& name)
{
    return uikit::Image::Named(pathToImage(name));
}

std::optional<webview::URL> AdsUtils::stringToURL(const std::string& text)
{
    // A path such as "/a/b.png" has no scheme, so it is made a file URL instead of being parsed.
    // The empty check must come before text[0] is looked at.
    if (!text.empty() && text[0] == '/')
        return webview::URL::FileURL(text);
    return webview::URL::FromString(text);
}

std::optional<std::map<std::string, std::string>> AdsUtils::parseArgsFromURL(const std::string& text)
{
    const size_t question = text.find('?');
    if (question == std::string::npos || question + 1 == text.size())
        return std::nullopt;
    std::map<std::string, std::string> args;
    size_t start = question + 1;
    // For "x?a=1&b&a=2" the pieces are "a=1", "b" and "a=2": "b" is skipped and the result is a =
    // "2". The test is <= because a trailing "&" leaves start equal to the size, where substr
    // still gives an empty piece, skipped too. The last piece sets start to size + 1, which ends
    // the loop.
    while (start <= text.size())
    {
        size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string piece = text.substr(start, end - start);
        const size_t equals = piece.find('=');
        // Split at the first "=" only: "a=b=c" gives the key "a" and the value "b=c".
        if (equals != std::string::npos)
            args[piece.substr(0, equals)] = piece.substr(equals + 1);
        start = end + 1;
    }
    return args;
}

}
}
