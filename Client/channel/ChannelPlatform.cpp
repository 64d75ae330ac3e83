/*
 * Works out the main screen's pixel size from its bounds, scale and status bar orientation, with
 * one helper behind both getters so that they agree on which side is the width.
 */
#include "Client/channel/ChannelPlatform.h"

#include <cmath>
#include <optional>
#include <variant>

#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/Screen.h"

namespace channel {

namespace {

bool isLandscape()
{
    const uikit::Application* application = uikit::Application::Shared();
    // Without an application object the interface counts as portrait, so the bounds are used as
    // they stand.
    if (!application)
        return false;
    const int orientation = application->GetStatusBarOrientation();
    return orientation == uikit::kInterfaceOrientationLandscapeLeft ||
           orientation == uikit::kInterfaceOrientationLandscapeRight;
}

// The bounds may still be the portrait ones while the interface is landscape.
int32_t pixelsOf(bool width)
{
    const uikit::Screen& screen = uikit::Screen::Main();
    const uikit::Rect bounds = screen.GetBounds();
    // With bounds of 320 by 568, scale 2 and a landscape interface, swap is true: the width
    // becomes 568 * 2 = 1136 and the height 320 * 2 = 640. Bounds already wider than high are not
    // swapped.
    const bool swap = bounds.height > bounds.width && isLandscape();
    const double side = (width != swap) ? bounds.width : bounds.height;
    return static_cast<int32_t>(std::floor(side * screen.GetScale() + 0.5));
}

}

int32_t getScreenWidthInPixels() { return pixelsOf(true); }
int32_t getScreenHeightInPixels() { return pixelsOf(false); }

std::string getApplicationBundleId()
{
    const std::optional<uikit::PropertyValue> value = uikit::Bundle::Main().GetInfoValue("CFBundleIdentifier");
    return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : std::string();
}

}
