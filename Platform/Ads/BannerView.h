#pragma once
// A banner ad: a view of the platform's banner sizes (the standard banner the parent's width by
// 50 points, the medium rectangle 300 by 250) whose ad loads or fails and whose taps begin an
// action (inside the application, until the action finishes, or leaving it) as a test says. Its
// delegate hears each event and may refuse an action. Nothing draws the ad. Main thread.

#include <string>
#include <vector>

#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/View.h"

namespace ads
{
enum AdType
{
    kAdTypeBanner = 0,
    kAdTypeMediumRectangle = 1,
};

class BannerView;

class BannerViewDelegate
{
public:
    // False refuses the action.
    virtual bool BannerViewActionShouldBegin(BannerView& banner, bool willLeaveApplication) = 0;
    virtual void BannerViewActionDidFinish(BannerView& banner) = 0;
    virtual void BannerViewDidLoadAd(BannerView& banner) = 0;
    virtual void BannerViewDidFailToReceiveAd(BannerView& banner, const std::string& errorDescription) = 0;

protected:
    ~BannerViewDelegate() = default;
};

class BannerView : public uikit::View
{
public:
    // Any type but the medium rectangle is the standard banner.
    explicit BannerView(int adType = kAdTypeBanner);
    ~BannerView() override;

    int GetAdType() const { return m_AdType; }
    // Not owned; null for none.
    void SetDelegate(BannerViewDelegate* delegate) { m_Delegate = delegate; }
    BannerViewDelegate* GetDelegate() const { return m_Delegate; }
    // The banner's size within a parent of that size.
    uikit::Size SizeThatFits(uikit::Size parent) const;
    bool IsBannerLoaded() const { return m_Loaded; }
    bool IsActionInProgress() const { return m_ActionInProgress; }

    // What the ad network and the viewer do (tests).
    void LoadAd();
    void FailToReceiveAd(const std::string& errorDescription);
    // A tap on the loaded ad: false when nothing happened (no ad, an action already running, or the
    // delegate refused). An ad that leaves the application has done with the tap; one shown inside
    // it runs until FinishAction.
    bool Tap(bool willLeaveApplication);
    void FinishAction();

    // The banner views that exist, oldest first.
    static const std::vector<BannerView*>& GetAllBannerViews();

private:
    int m_AdType;
    BannerViewDelegate* m_Delegate = nullptr;
    bool m_Loaded = false;
    bool m_ActionInProgress = false;
};
}  // namespace ads
