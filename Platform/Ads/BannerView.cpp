/*
 * Models a banner whose ad loads, fails and is tapped only through direct calls, with each event
 * passed to the delegate synchronously. Every banner enters a shared list on construction and
 * leaves it on destruction, so the list's raw pointers refer only to existing views.
 */
#include "Platform/Ads/BannerView.h"

#include <algorithm>

namespace ads
{
namespace
{
std::vector<BannerView*>& AllBanners()
{
    static std::vector<BannerView*> s_Banners;
    return s_Banners;
}

constexpr double kBannerHeight = 50.0;
constexpr uikit::Size kMediumRectangle{300.0, 250.0};
}  // namespace

BannerView::BannerView(int adType) : m_AdType(adType == kAdTypeMediumRectangle ? kAdTypeMediumRectangle : kAdTypeBanner)
{
    AllBanners().push_back(this);
}

BannerView::~BannerView()
{
    auto& banners = AllBanners();
    // std::remove keeps the order of the rest, so the list stays oldest first.
    banners.erase(std::remove(banners.begin(), banners.end(), this), banners.end());
}

uikit::Size BannerView::SizeThatFits(uikit::Size parent) const
{
    if (m_AdType == kAdTypeMediumRectangle)
        return kMediumRectangle;
    return uikit::Size{parent.width, kBannerHeight};
}

void BannerView::LoadAd()
{
    // Set before the callback, so the delegate already sees the banner as loaded.
    m_Loaded = true;
    if (m_Delegate != nullptr)
        m_Delegate->BannerViewDidLoadAd(*this);
}

void BannerView::FailToReceiveAd(const std::string& errorDescription)
{
    m_Loaded = false;
    if (m_Delegate != nullptr)
        m_Delegate->BannerViewDidFailToReceiveAd(*this, errorDescription);
}

bool BannerView::Tap(bool willLeaveApplication)
{
    if (!m_Loaded || m_ActionInProgress)
        return false;
    // Without a delegate the action is allowed.
    if (m_Delegate != nullptr && !m_Delegate->BannerViewActionShouldBegin(*this, willLeaveApplication))
        return false;
    // Tap(true) leaves no action running, so another tap can follow at once; after Tap(false),
    // taps return false until FinishAction.
    m_ActionInProgress = !willLeaveApplication;
    return true;
}

void BannerView::FinishAction()
{
    if (!m_ActionInProgress)
        return;
    m_ActionInProgress = false;
    if (m_Delegate != nullptr)
        m_Delegate->BannerViewActionDidFinish(*this);
}

const std::vector<BannerView*>& BannerView::GetAllBannerViews()
{
    return AllBanners();
}
}  // namespace ads
