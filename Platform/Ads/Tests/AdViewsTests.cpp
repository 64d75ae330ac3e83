// The scripted ad views: banner sizes, loads, taps that begin an action inside the application or
// leave it, and interstitials that cover their controller's window until the viewer closes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Ads/BannerView.h"
#include "Platform/Ads/InterstitialAd.h"
#include "Platform/UIKit/ViewController.h"
#include "Platform/UIKit/Window.h"
#include "TestSupport/UIDriver/UIDriver.h"

namespace adviewstests
{
namespace
{
// Serves as delegate for both kinds of ad and writes each callback down as text, so a test can
// compare the whole order at once. Banner taps record whether the ad leaves the application;
// interstitial taps drop that flag and record a plain "begin".
struct Recorder : ads::BannerViewDelegate, ads::InterstitialAdDelegate
{
    bool BannerViewActionShouldBegin(ads::BannerView&, bool leave) override
    {
        events.push_back(leave ? "begin leaving" : "begin inside");
        return allow;
    }
    void BannerViewActionDidFinish(ads::BannerView&) override { events.push_back("finish"); }
    void BannerViewDidLoadAd(ads::BannerView&) override { events.push_back("loaded"); }
    void BannerViewDidFailToReceiveAd(ads::BannerView&, const std::string& error) override
    {
        events.push_back("failed: " + error);
    }
    bool InterstitialAdActionShouldBegin(ads::InterstitialAd&, bool) override
    {
        events.push_back("begin");
        return allow;
    }
    void InterstitialAdDidFailWithError(ads::InterstitialAd&, const std::string& error) override
    {
        events.push_back("failed: " + error);
    }
    void InterstitialAdDidUnload(ads::InterstitialAd&) override { events.push_back("unloaded"); }
    void InterstitialAdActionDidFinish(ads::InterstitialAd&) override { events.push_back("finish"); }
    void InterstitialAdDidLoad(ads::InterstitialAd&) override { events.push_back("loaded"); }

    std::vector<std::string> events;
    // The answer to both should-begin questions. The event is written before it is returned, so a
    // refused tap still shows in the list.
    bool allow = true;
};

// Records the appearance callbacks in order; the animated flag is ignored.
struct WatchedController : uikit::ViewController
{
    void ViewWillAppear(bool) override { events.push_back("will appear"); }
    void ViewDidAppear(bool) override { events.push_back("did appear"); }
    void ViewWillDisappear(bool) override { events.push_back("will disappear"); }
    void ViewDidDisappear(bool) override { events.push_back("did disappear"); }
    std::vector<std::string> events;
};

TEST(AdViewsTest, BannersHaveThePlatformSizesAndReportLoadsTapsAndActions)
{
    ads::BannerView banner;
    ads::BannerView rectangle(ads::kAdTypeMediumRectangle);
    // 7 stands for a type the banner does not know; it is expected to fall back to the standard
    // banner.
    ads::BannerView other(7);
    EXPECT_EQ(other.GetAdType(), ads::kAdTypeBanner);
    EXPECT_EQ(banner.SizeThatFits(uikit::Size{480, 320}).width, 480.0);
    EXPECT_EQ(banner.SizeThatFits(uikit::Size{480, 320}).height, 50.0);
    EXPECT_EQ(rectangle.SizeThatFits(uikit::Size{480, 320}).width, 300.0);
    EXPECT_EQ(rectangle.SizeThatFits(uikit::Size{480, 320}).height, 250.0);
    // Counts the three banners above, so it also relies on no other banner being alive in the
    // process.
    EXPECT_EQ(ads::BannerView::GetAllBannerViews().size(), 3u);

    Recorder recorder;
    banner.SetDelegate(&recorder);
    EXPECT_FALSE(banner.Tap(false)) << "no ad yet";
    banner.LoadAd();
    EXPECT_TRUE(banner.Tap(true));
    // An action that leaves the application is not held open, which is why the next tap is
    // accepted without FinishAction.
    EXPECT_FALSE(banner.IsActionInProgress()) << "the ad left the application";
    EXPECT_TRUE(banner.Tap(false));
    EXPECT_TRUE(banner.IsActionInProgress());
    EXPECT_FALSE(banner.Tap(false)) << "one action at a time";
    banner.FinishAction();
    recorder.allow = false;
    // Refused by the delegate, not by the banner: it adds the second "begin inside" below.
    EXPECT_FALSE(banner.Tap(false));
    banner.FailToReceiveAd("No ad to show");
    EXPECT_FALSE(banner.IsBannerLoaded());
    // The tap before loading and the tap during an action leave no entry, since the banner turns
    // them down without asking the delegate.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"loaded", "begin leaving", "begin inside", "finish",
                                                         "begin inside", "failed: No ad to show"}));
}

TEST(AdViewsTest, AnInterstitialCoversItsControllersWindowUntilTheViewerClosesIt)
{
    testsupport::UIDriver driver;
    WatchedController controller;
    uikit::View content;
    driver.GetRootView().AddSubview(&content);
    // The content view sits inside the driver's window, so the ad should go to the window and not
    // to this view.
    controller.SetView(&content);
    Recorder recorder;
    ads::InterstitialAd ad;
    ad.SetDelegate(&recorder);
    EXPECT_FALSE(ad.PresentFromViewController(nullptr));
    EXPECT_FALSE(ad.Tap(false)) << "not shown";
    ad.Load();
    ASSERT_TRUE(ad.PresentFromViewController(&controller));
    // A second presentation must also leave the controller alone: its list below still holds just
    // one disappearance.
    EXPECT_FALSE(ad.PresentFromViewController(&controller));
    EXPECT_EQ(ad.GetView().GetSuperview(), &driver.GetWindow());
    EXPECT_EQ(ad.GetView().GetFrame().width, driver.GetWindow().GetBounds().width);
    EXPECT_EQ(controller.events, (std::vector<std::string>{"will disappear", "did disappear"}));
    EXPECT_TRUE(ad.Tap(false));
    ad.Close();
    EXPECT_FALSE(ad.IsPresented());
    EXPECT_EQ(ad.GetView().GetSuperview(), nullptr);
    EXPECT_EQ(controller.events,
              (std::vector<std::string>{"will disappear", "did disappear", "will appear", "did appear"}));
    // Closing a hidden ad does nothing, so the recorder ends with a single "finish".
    ad.Close();
    ad.FailWithError("Network is down");
    // Unloading reports to the delegate even though the ad is already off screen; the controller
    // hears nothing more.
    ad.Unload();
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"loaded", "begin", "finish", "failed: Network is down", "unloaded"}));
    // The view is a local that dies before the driver, so it leaves the driver's tree while both
    // still exist.
    content.RemoveFromSuperview();
}
}  // namespace
}  // namespace adviewstests
