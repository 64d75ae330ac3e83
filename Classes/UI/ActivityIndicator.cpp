/*
 * Holds at most one shared indicator: ShowActivityIndicator creates it, scales it and attaches it
 * to a view, and HideActivityIndicator detaches it and then destroys it. The position comes from
 * the parent's bounds, so Show stores the parent before it runs the layout.
 */
#include "Classes/UI/ActivityIndicator.h"

#include <memory>

#include "Classes/UI/SplashScreen.h"

namespace
{
std::unique_ptr<ActivityIndicator> g_Indicator;
}

ActivityIndicator* ActivityIndicator::Instance() { return g_Indicator.get(); }

void ActivityIndicator::Show(uikit::View* parent)
{
    m_Parent = parent;
    if (parent != nullptr)
        parent->AddSubview(this);
    LayoutSubviews();
}

void ActivityIndicator::LayoutSubviews()
{
    const uikit::Point center = GetCenter();
    // The frame has no size and marks only the centre: a parent 320 by 480 gives the point 160,
    // 240.
    SetFrame(uikit::Rect{center.x, center.y, 0.0, 0.0});
}

uikit::Point ActivityIndicator::GetCenter() const
{
    if (m_Parent == nullptr)
        return uikit::Point{0.0, 0.0};
    const uikit::Rect bounds = m_Parent->GetBounds();
    return uikit::Point{bounds.width / 2.0, bounds.height / 2.0};
}

void ShowActivityIndicator(uikit::View* view, int style)
{
    if (g_Indicator || style < 0)
        return;
    g_Indicator = std::make_unique<ActivityIndicator>(style);
    g_Indicator->SetContentScaleFactor(view != nullptr ? view->GetContentScaleFactor() : 1.0);
    g_Indicator->Show(view);
    if (SplashScreen* splash = SplashScreen::Instance())
        splash->Redraw();
}

void HideActivityIndicator()
{
    if (!g_Indicator)
        return;
    g_Indicator->RemoveFromSuperview();
    g_Indicator.reset();
}
