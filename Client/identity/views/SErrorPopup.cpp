/*
 * Shows a message in a stretched bubble image holding one label, and places that bubble from an
 * icon's rectangle. The frame is computed from the text only when anchorToRect runs, so text set
 * later needs another call to it; a layout pass just refits the label to the current bounds.
 */
#include "Client/identity/views/SErrorPopup.h"

#include <algorithm>
#include <cmath>

#include "Client/identity/views/SUtils.h"

namespace svc {

SErrorPopup::SErrorPopup()
{
    const bool tablet = SUtils::isTablet();
    m_label.SetTextAlignment(uikit::kTextAlignmentCenter);
    m_label.SetLineBreakMode(uikit::kLineBreakWordWrap);
    m_label.SetNumberOfLines(2);
    m_label.SetBackgroundColor(uikit::Color::Clear());
    m_label.SetTextColor(uikit::Color::White());
    m_label.GetLayer().SetOpaque(false);
    m_label.SetFont(uikit::Font{"OpenSans", tablet ? 18.0 : 12.0});
    AddSubview(&m_label);
    // If the image is missing, the popup still works but shows only its label.
    if (uikit::ImagePtr bubble = SUtils::identityImage("error_popup_one_row"))
        SetImage(tablet ? bubble->Stretchable(60, 30) : bubble->Stretchable(40, 20));
}

uikit::Size SErrorPopup::naturalSize() const
{
    const bool tablet = SUtils::isTablet();
    const uikit::Size limit = tablet ? uikit::Size{330.0, 135.0} : uikit::Size{220.0, 90.0};
    const double margin = tablet ? 30.0 : 20.0;
    const uikit::Size text = uikit::TextSizeInBox(m_label.GetText(), m_label.GetFont(), limit, m_label.GetNumberOfLines());
    return uikit::Size{text.width + margin, text.height + margin};
}

void SErrorPopup::anchorToRect(uikit::Rect rect)
{
    const bool tablet = SUtils::isTablet();
    const uikit::Size natural = naturalSize();
    const double width = std::max(natural.width, tablet ? 312.0 : 211.0);
    // On a phone, short text beside an icon at x 200, 20 wide, gives 200 + 20 + 8 - 211 = 17.
    double x = std::trunc(rect.x + rect.width + (tablet ? 12.0 : 8.0) - width);
    double y = std::trunc(rect.y + rect.height - 2.0);
    // Clamping shifts the bubble without narrowing it, so its right edge can then pass the icon by
    // more than usual.
    x = std::max(0.0, x);
    y = std::max(0.0, y);
    SetFrame(integralRect(uikit::Rect{x, y, width, natural.height}));
    m_label.SetFrame(GetBounds());
}

void SErrorPopup::LayoutSubviews()
{
    uikit::ImageView::LayoutSubviews();
    m_label.SetFrame(GetBounds());
}

}
