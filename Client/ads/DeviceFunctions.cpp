/*
 * Reads device facts from the platform afresh on each call and keeps none of them. Both screen
 * sides go through the same orientation test and the same rounding, so they always describe the
 * same way of holding the device. The only shared state is the user agent reader, which a mutex
 * guards.
 */
#include "Client/ads/DeviceFunctions.h"

#include <cmath>
#include <mutex>
#include <optional>

#include "Platform/Reachability/Reachability.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/WebView/WebView.h"
#include "Quillon/source/pf/DeviceInfo.h"

namespace svc {
namespace ads {

namespace {

std::mutex g_readerMutex;
UserAgentReader g_reader = []() { return webview::WebView::GetUserAgent(); };

int interfaceOrientation()
{
    uikit::Application* application = uikit::Application::Shared();
    const int orientation = application != nullptr ? application->GetStatusBarOrientation() : 0;
    // The status bar's orientation comes first; the device profile's stands in when that one is
    // unknown. Without an application the value tested is 0.
    return orientation != uikit::kInterfaceOrientationUnknown ? orientation : uikit::GetDeviceProfile().orientation;
}

bool isLandscape()
{
    const int orientation = interfaceOrientation();
    return orientation == uikit::kInterfaceOrientationLandscapeRight ||
           orientation == uikit::kInterfaceOrientationLandscapeLeft;
}

int pixels(double side, double scale)
{
    // Rounds to the nearest pixel, halves upwards: 320.25 at scale 2 is 640.5 and gives 641, where
    // a bare cast would give 640.
    return static_cast<int>(std::floor(static_cast<float>(side) * static_cast<float>(scale) + 0.5f));
}

}

int getScreenWidthPixels()
{
    const uikit::Screen& screen = uikit::Screen::Main();
    const uikit::Rect bounds = screen.GetBounds();
    // Swaps only bounds that are still upright. In landscape, 375 x 667 at scale 2 gives a width
    // of 1334 and a height of 750; bounds already reported as 667 x 375 stay as they are and give
    // the same.
    const bool swap = bounds.width < bounds.height && isLandscape();
    return pixels(swap ? bounds.height : bounds.width, screen.GetScale());
}

int getScreenHeightPixels()
{
    const uikit::Screen& screen = uikit::Screen::Main();
    const uikit::Rect bounds = screen.GetBounds();
    const bool swap = bounds.width < bounds.height && isLandscape();
    return pixels(swap ? bounds.width : bounds.height, screen.GetScale());
}

std::string getNetworkType()
{
    switch (reachability::GetNetworkType())
    {
    case reachability::NetworkType::Cellular: return "cellular";
    case reachability::NetworkType::WiFi: return "wifi";
    case reachability::NetworkType::Unknown: break;
    }
    return "";
}

std::string getBundleIdentifier()
{
    const std::optional<uikit::PropertyValue> value = uikit::Bundle::Main().GetInfoValue("CFBundleIdentifier");
    // A value of another type than text counts as missing; std::get would throw on it.
    if (!value || !std::holds_alternative<std::string>(*value))
        return "";
    return std::get<std::string>(*value);
}

int getPixelsPerInch()
{
    return pf::DeviceInfo().getDPI();
}

void setUserAgentReader(const UserAgentReader& reader)
{
    std::lock_guard<std::mutex> lock(g_readerMutex);
    g_reader = reader;
}

bool canReadUserAgent()
{
    std::lock_guard<std::mutex> lock(g_readerMutex);
    return static_cast<bool>(g_reader);
}

std::string readWebViewUserAgent()
{
    UserAgentReader reader;
    {
        std::lock_guard<std::mutex> lock(g_readerMutex);
        // Copied under the lock but called outside it, so a slow reader holds up nobody and a
        // reader may itself call setUserAgentReader() without a deadlock.
        reader = g_reader;
    }
    return reader ? reader() : std::string();
}

}
}
