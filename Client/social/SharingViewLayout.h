#pragma once
// Every size of the sharing dialog, in points: the phone's, doubled on
// tablets (any device that does not report the phone idiom), except the text
// size. They do not depend on the orientation.

#include "Platform/UIKit/Geometry.h"

namespace svc {

class SharingViewLayout
{
public:
    // 1 on phones, 2 on tablets.
    static double multiplier();
    static bool isTablet();

    static uikit::Rect imageViewFrame();  // 50, 40, 90, 152
    static double titleInsetTop();        // 18
    static double titleHeight();          // 16
    static double rightPanelInsetLeft();  // 20
    static double rightPanelInsetBottom();  // 10
    static double textViewInsetTop();     // 4
    static double textViewHeight();       // 50
    static double textViewFontSize();     // 12, on tablets 22
    static double pencilInset();          // 3
    static double shareToLabelHeight();   // 12
    static double serviceButtonHeight();  // 37
    static double serviceButtonInsetTop();  // 8
    static double serviceButtonInsetRight();  // 20
    static double shareToOtherFontSize();  // 12
    static double shareToOtherInsetTop();  // 6
    static double errorViewHeight();      // 30

    // The face of every text of the sharing views.
    static const char* fontName() { return "GrumblewingText"; }
};

}
