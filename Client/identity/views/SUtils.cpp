/*
 * Places login pages on the screen and picks their layout and image names. The idiom, screen
 * bounds and supported orientations are read anew on each call, so a changed device or bundle
 * value takes effect at the next call. Centring and layout naming both start from the same
 * portrait and idiom checks, so a page's layout and its position follow the same rule.
 */
#include "Client/identity/views/SUtils.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "Client/identity/views/LocalizedStrings.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/View.h"

namespace svc {

uikit::Rect integralRect(uikit::Rect rect)
{
    // Rounds the edges, not the size: x 0.5 and width 10 give left 0, right 11 and width 11.
    // Rounding the width alone would cut off the right edge.
    const double left = std::floor(rect.x);
    const double top = std::floor(rect.y);
    return uikit::Rect{left, top, std::ceil(rect.x + rect.width) - left, std::ceil(rect.y + rect.height) - top};
}

bool SUtils::isPortraitOrientation()
{
    const std::optional<uikit::PropertyValue> value =
        uikit::Bundle::Main().GetInfoValue("UISupportedInterfaceOrientations");
    // A missing entry, or one that is not a list of strings, counts as not portrait.
    if (!value || !std::holds_alternative<std::vector<std::string>>(*value))
        return false;
    for (const std::string& entry : std::get<std::vector<std::string>>(*value))
        if (entry == "UIInterfaceOrientationPortrait" || entry == "UIInterfaceOrientationPortraitUpsideDown")
            return true;
    return false;
}

bool SUtils::isPhone() { return uikit::GetDeviceProfile().userInterfaceIdiom == 0; }

bool SUtils::isTablet() { return uikit::GetDeviceProfile().userInterfaceIdiom == 1; }

void SUtils::centerFrameInView(uikit::View& view)
{
    const uikit::Rect screen = uikit::Screen::Main().GetBounds();
    // Sides are compared by length, so the result is the same whichever way round the screen
    // reports its bounds.
    const double longSide = std::max(screen.width, screen.height);
    const double shortSide = std::min(screen.width, screen.height);
    uikit::Rect frame = view.GetFrame();
    if (isPortraitOrientation())
    {
        // A portrait phone keeps its x and a landscape tablet keeps both coordinates; only the
        // integral rounding below still applies to them.
        if (isTablet())
            frame.x = (shortSide - frame.width) / 2.0;
        if (isPhone() || isTablet())
            frame.y = (longSide - frame.height) / 2.0;
    }
    else if (isPhone())
    {
        frame.x = (longSide - frame.width) / 2.0;
    }
    view.SetFrame(integralRect(frame));
}

std::string SUtils::pathToImage() { return "vantordata/images/identity/"; }

std::vector<std::string> SUtils::monthArray()
{
    // Calendar order matters, as callers find a month by its index. Each pair is the lookup key
    // and its English default.
    static const char* const kKeys[12][2] = {
        {"tamber_id_month_jan", "Jan"}, {"tamber_id_month_feb", "Feb"}, {"tamber_id_month_mar", "Mar"},
        {"tamber_id_month_apr", "Apr"}, {"tamber_id_month_may", "May"}, {"tamber_id_month_jun", "Jun"},
        {"tamber_id_month_jul", "Jul"}, {"tamber_id_month_aug", "Aug"}, {"tamber_id_month_sep", "Sep"},
        {"tamber_id_month_oct", "Oct"}, {"tamber_id_month_nov", "Nov"}, {"tamber_id_month_dec", "Dec"}};
    std::vector<std::string> months;
    for (const auto& entry : kKeys)
        months.push_back(localizedString(entry[0], entry[1]));
    return months;
}

uikit::ImagePtr SUtils::identityImage(const std::string& name) { return uikit::Image::Named(pathToImage() + name); }

std::string SUtils::layoutName(const std::string& className)
{
    return isPortraitOrientation() && isPhone() ? className + "_portrait" : className;
}

}
