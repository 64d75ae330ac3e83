/*
 * Works out the sharing dialog's sizes on request, asking the device profile at each call, so
 * nothing is cached and no set-up has to come first.
 */
#include "Client/social/SharingViewLayout.h"

#include "Platform/UIKit/Device.h"

namespace svc {

bool SharingViewLayout::isTablet()
{
    return uikit::GetDeviceProfile().userInterfaceIdiom != 0;
}

double SharingViewLayout::multiplier()
{
    return isTablet() ? 2.0 : 1.0;
}

uikit::Rect SharingViewLayout::imageViewFrame()
{
    const double m = multiplier();
    // Origin first, then size: the picture ends at x = 140, y = 192 on phones and at 280, 384 on
    // tablets.
    return uikit::Rect{50.0 * m, 40.0 * m, 90.0 * m, 152.0 * m};
}

double SharingViewLayout::titleInsetTop() { return 18.0 * multiplier(); }
double SharingViewLayout::titleHeight() { return 16.0 * multiplier(); }
double SharingViewLayout::rightPanelInsetLeft() { return 20.0 * multiplier(); }
double SharingViewLayout::rightPanelInsetBottom() { return 10.0 * multiplier(); }
double SharingViewLayout::textViewInsetTop() { return 4.0 * multiplier(); }
double SharingViewLayout::textViewHeight() { return 50.0 * multiplier(); }
// Chosen directly, because the multiplier would give 24 on tablets instead of 22.
double SharingViewLayout::textViewFontSize() { return isTablet() ? 22.0 : 12.0; }
double SharingViewLayout::pencilInset() { return 3.0 * multiplier(); }
double SharingViewLayout::shareToLabelHeight() { return 12.0 * multiplier(); }
double SharingViewLayout::serviceButtonHeight() { return 37.0 * multiplier(); }
double SharingViewLayout::serviceButtonInsetTop() { return 8.0 * multiplier(); }
double SharingViewLayout::serviceButtonInsetRight() { return 20.0 * multiplier(); }
// Unlike the text view's font, this one follows the multiplier: 12 becomes 24.
double SharingViewLayout::shareToOtherFontSize() { return 12.0 * multiplier(); }
double SharingViewLayout::shareToOtherInsetTop() { return 6.0 * multiplier(); }
double SharingViewLayout::errorViewHeight() { return 30.0 * multiplier(); }

}
