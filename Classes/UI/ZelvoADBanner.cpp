/*
 * Places an ad view inside a parent view, moves it out of sight while it is not to be shown, and
 * passes the ad's events on. The layout code, the manual centre and the showing flag are plain
 * state; the methods that change them then call LayoutBannerImpl, which works out the frame afresh
 * from the parent's bounds. Two rotation notifications hide the view during a turn and lay it out
 * again afterwards. The delegate callbacks pause and resume the engine, post events and take the
 * banner down on an error.
 */
#include "Classes/UI/ZelvoADBanner.h"

#include <cstdio>

#include "Classes/DeferredPlatformEvents.h"
#include "Classes/EngineEntryPoints.h"
#include "Classes/TouchInput.h"
#include "Classes/UI/OrientationRules.h"
#include "Classes/UI/ZelvoView.h"
#include "Classes/ZelvoAppController.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/Screen.h"
#include "Runtime/Core/Log.h"

namespace adbanner_detail
{
constexpr const char* kViewWillRotate = "kZelvoViewWillRotate";
constexpr const char* kViewDidRotate = "kZelvoViewDidRotate";

// The application controller's engine when there is one (what it drives), else the engine itself.
void PauseEngineForBanner(bool paused)
{
    if (ZelvoAppController* controller = GetAppController())
        controller->SetPaused(paused);
    else
        SetEnginePaused(paused);
}

// Places are computed in doubles and passed on as 32-bit floats.
double AsFloat(double value)
{
    // Rounds to the nearest float: 160.5 stays as it is, while 160.1 becomes about 160.100006.
    return double(float(value));
}
}  // namespace adbanner_detail

using namespace adbanner_detail;

ZelvoADBanner::ZelvoADBanner(uikit::View* parent, int layout, int type)
{
    InitImpl(parent, layout, type);
}

void ZelvoADBanner::InitImpl(uikit::View* parent, int layout, int type)
{
    // A type other than the medium rectangle falls back to the standard banner.
    m_AdType = type == ads::kAdTypeMediumRectangle ? ads::kAdTypeMediumRectangle : ads::kAdTypeBanner;
    m_View = std::make_unique<ads::BannerView>(m_AdType);
    m_View->SetContentScaleFactor(uikit::Screen::Main().GetScale());
    if (parent != nullptr)
        m_View->SetFrame(parent->GetBounds());
    m_View->SetAutoresizingMask(uikit::kAutoresizingFlexibleWidth | uikit::kAutoresizingFlexibleHeight);
    m_View->SetDelegate(this);
    m_BannerLayout = layout;
    // With the flag down, the first layout puts the banner below the parent, so it starts out of
    // sight.
    m_ShowingBanner = false;
    if (parent != nullptr)
        parent->AddSubview(m_View.get());
    const uikit::Application* application = uikit::Application::Shared();
    OrientBannerImpl(application != nullptr ? application->GetStatusBarOrientation() : 0);
    LayoutBannerImpl();
    uikit::NotificationCenter& center = uikit::NotificationCenter::Default();
    // Both handlers capture this, so the observers must be removed before the object goes.
    center.AddObserver(this, kViewWillRotate, [this](const uikit::Notification&) { OrientationWillChange(); });
    center.AddObserver(this, kViewDidRotate, [this](const uikit::Notification& n) { OrientationDidChange(n.object); });
    TouchInput::SetViewTouchProcessing(m_View.get(), TouchInput::kMainViewCoordinates);
}

ZelvoADBanner::~ZelvoADBanner()
{
    // m_View is destroyed after this body, so it can still be used here. The parent was given a
    // plain pointer to it and the view has this object as delegate; both links are cut before
    // either end dies.
    uikit::NotificationCenter::Default().RemoveObserver(this);
    TouchInput::RemoveViewTouchProcessing(m_View.get());
    m_View->SetDelegate(nullptr);
    m_View->RemoveFromSuperview();
}

double ZelvoADBanner::LayoutXImpl(const uikit::View& parent) const
{
    const double p = parent.GetBounds().width;
    const double v = m_View->GetBounds().width;
    if (!IsMediumRectangle())
        return p / 2.0;
    if (m_BannerLayout == -1)
        return m_UserLayoutCenter.x;
    // Code 6 is binary 0110: bits 2-3 give 1, the right side, and bits 0-1 give 2, the vertical
    // centre. In a parent 1000 wide a view 300 wide is centred at 850.
    switch ((m_BannerLayout >> 2) & 3)
    {
    case 0:
        return v / 2.0;
    case 1:
        return p - v / 2.0;
    case 2:
        return p / 2.0;
    default:
        return m_UserLayoutCenter.x;
    }
}

double ZelvoADBanner::LayoutYImpl(const uikit::View& parent) const
{
    const double p = parent.GetBounds().height;
    const double v = m_View->GetBounds().height;
    // Comes before the layout code, so a manual banner is moved away too. With a parent 800 high
    // and a banner 50 high the centre is 850 and the top 825, clear of the bottom edge.
    if (!m_ShowingBanner)
        return p + v;
    // Has to come before the mask: -1 & 1 is 1, which would send a standard banner under manual
    // layout to the bottom.
    if (m_BannerLayout == -1)
        return m_UserLayoutCenter.y;
    switch (m_BannerLayout & (IsMediumRectangle() ? 3 : 1))
    {
    case 0:
        return v / 2.0;
    case 1:
        return p - v / 2.0;
    case 2:
        return p / 2.0;
    default:
        return m_UserLayoutCenter.y;
    }
}

void ZelvoADBanner::LayoutBannerImpl()
{
    uikit::View* parent = m_View->GetSuperview();
    if (parent == nullptr)
        return;
    // A centre of 160, 455 with a size of 320 by 50 gives a frame at 0, 430.
    const uikit::Point center{AsFloat(LayoutXImpl(*parent)), AsFloat(LayoutYImpl(*parent))};
    const uikit::Size size = m_View->SizeThatFits(parent->GetBounds().GetSize());
    m_View->SetCenter(center);
    // A new size keeps the centre, as a change of bounds does.
    m_View->SetFrame(uikit::Rect{center.x - size.width / 2.0, center.y - size.height / 2.0, size.width, size.height});
    parent->LayoutSubviews();
}

void ZelvoADBanner::LayoutBanner(int layout)
{
    m_BannerLayout = layout;
    LayoutBannerImpl();
}

void ZelvoADBanner::PositionForUserLayout(uikit::Point center)
{
    // The centre is kept even when the layout code is not manual, and is used once a manual code
    // is set.
    m_UserLayoutCenter = center;
    LayoutBannerImpl();
}

void ZelvoADBanner::ShowBanner(bool show)
{
    // Undoes the hiding of a turn; whether the banner is seen then rests on its place.
    m_View->SetHidden(false);
    m_ShowingBanner = show;
    LayoutBannerImpl();
}

void ZelvoADBanner::OrientationWillChange()
{
    // Leaves m_ShowingBanner alone, so OrientationDidChange knows whether to bring the view back.
    m_View->SetHidden(true);
}

void ZelvoADBanner::OrientationDidChange(const void* view)
{
    if (m_ShowingBanner)
        m_View->SetHidden(false);
    ZelvoView* main = GetMainView();
    // Without the null test, a notification with no object would match a missing main view, which
    // is then dereferenced.
    if (main != nullptr && view == main)
        OrientBannerImpl(ToInterfaceOrientation(main->ContentOrientation()));
    LayoutBannerImpl();
}

bool ZelvoADBanner::BannerViewActionShouldBegin(ads::BannerView&, bool willLeaveApplication)
{
    if (!willLeaveApplication)
        PauseEngineForBanner(true);
    return true;
}

void ZelvoADBanner::BannerViewActionDidFinish(ads::BannerView&)
{
    // The orientation is brought up to date while the engine is still paused. The click is
    // reported here, when the ad closes, not when it opens.
    if (ZelvoAppController* controller = GetAppController())
        controller->UpdateOrientationFromController(controller->GetRootViewController());
    PauseEngineForBanner(false);
    PostBannerClickedEvent();
}

void ZelvoADBanner::BannerViewDidLoadAd(ads::BannerView&)
{
    // Loading does not show the banner; that takes a call of ShowBanner.
    PostBannerLoadedEvent();
}

void ZelvoADBanner::BannerViewDidFailToReceiveAd(ads::BannerView&, const std::string& errorDescription)
{
    ConsolePrintf("ADBannerView error: %s\n", errorDescription.c_str());
    // The error is logged but posted as no event, and a later successful load does not raise the
    // flag again.
    m_ShowingBanner = false;
    LayoutBannerImpl();
}
