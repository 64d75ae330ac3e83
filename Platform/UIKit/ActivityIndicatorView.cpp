#include "Platform/UIKit/ActivityIndicatorView.h"

namespace uikit
{
namespace
{
// The side of the spinner's image, by style.
double SideOf(int style) { return style == kActivityIndicatorStyleWhiteLarge ? 37.0 : 20.0; }
}  // namespace

ActivityIndicatorView::ActivityIndicatorView(int style) : View(Rect{0.0, 0.0, SideOf(style), SideOf(style)}), m_Style(style)
{
    SetHidden(true);
    SetUserInteractionEnabled(false);
}

void ActivityIndicatorView::StartAnimating()
{
    m_Animating = true;
    SetHidden(false);
}

void ActivityIndicatorView::StopAnimating()
{
    m_Animating = false;
    if (m_HidesWhenStopped)
        SetHidden(true);
}

void ActivityIndicatorView::SetHidesWhenStopped(bool hides)
{
    m_HidesWhenStopped = hides;
    if (!m_Animating)
        SetHidden(hides);
}
}  // namespace uikit
