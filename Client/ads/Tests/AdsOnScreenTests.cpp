// The ads service with its own views on the headless screen: a rich-media
// interstitial and a streamed video, from the answer to the player's close,
// with the tracking they cause and the in-app browser for their links.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Client/ads/RichMediaView.h"
#include "Client/ads/Tests/AdsServiceFixture.h"
#include "Client/ads/VideoView.h"
#include "Client/ads/ios/VTRVideoPlayerController.h"
#include "Client/ads/ios/VTRWebViewController.h"
#include "Client/ads/ios/WebView.h"
#include "Platform/Media/Timeline.h"
#include "Platform/UIKit/Button.h"
#include "Platform/WebPage/Script/WebViewScripts.h"
#include "TestSupport/UIDriver/UIDriver.h"

namespace {

using svc::Ads;
using testsupport::FakeAdsService;

// Runs on the base fixture's service, but with real views, so viewOf and the scripted `views` list
// have no use here and the tests cast with dynamic_cast instead.
class AdsOnScreen : public adstest::AdsServiceFixture
{
protected:
    // The base constructor has already installed its scripted makers and built the service.
    // Clearing the makers here is still in time, because no placement has been loaded yet.
    AdsOnScreen()
    {
        // The service's own views, not the fixture's scripted ones.
        svc::ads::ViewFactory::setRichMediaViewMaker(nullptr);
        svc::ads::ViewFactory::setVideoViewMaker(nullptr);
        webpage::WebViewScripts::AttachToNewWebViews();
        media::Timeline timeline;
        timeline.duration = 4.0;
        media::SetDefaultTimeline(timeline);
    }
    ~AdsOnScreen() override
    {
        // The base destructor would reset the service too, but it runs after this one. Resetting
        // here lets the service go while the timelines and the web view scripts are still in
        // place.
        service.reset();
        media::ClearTimelines();
        webpage::WebViewScripts::Detach();
    }

    testsupport::UIDriver driver;
};

TEST_F(AdsOnScreen, ARichMediaInterstitialShowsTracksItsPageAndOpensItsLinkInTheBrowser)
{
    ads.setAd("page", adOf({{"content", "http://c.test/page.html"}, {"richMediaStandard", "tamber"},
                            {"linkEmbeddable", "true"}, {"adId", "ad-1"}}));
    loadAndSettle("page");
    auto* view = dynamic_cast<svc::ads::RichMediaView*>(service->findAd("page")->view.get());
    ASSERT_NE(view, nullptr);
    webview::WebView& page = view->webView()->controller().webView();
    EXPECT_EQ(page.GetLoads().back().url, "http://c.test/page.html");
    // The test ends the page's load itself, and Ready is expected once that has been pumped
    // through.
    page.FinishLoad();
    settle();
    EXPECT_EQ(states["page"].back(), Ads::Ready);
    ASSERT_TRUE(service->show("page"));
    settle();
    EXPECT_EQ(states["page"].back(), Ads::Shown);
    // The id differs from the ad's own "ad-1", so the tracked form can only match if it came from
    // the page's call.
    page.EvaluateScript("Tamber.Vantor.Ads.trackImpression('page-imp');");
    awaitTracking("page", 1);
    EXPECT_EQ(formValue(ads.formsTo(FakeAdsService::TrackImagePath)[0], "adId"), "page-imp");

    page.EmitNavigation({"http://land.test/offer", webview::kNavigationTypeLinkClicked, page.GetMainFrame(), true});
    settle();
    EXPECT_EQ(svc::ads::RecordingBrowserController::loads(), (std::vector<std::string>{"http://land.test/offer"}));
    EXPECT_EQ(states["page"].back(), Ads::Hidden);
}

TEST_F(AdsOnScreen, AStreamedVideoPlaysToItsEndAndReportsItsCompletion)
{
    ads.setAd("video", adOf({{"contentType", "video"}, {"content", "http://stream.test/v.mp4"}, {"cacheable", "false"},
                             {"adId", "vid-1"}}));
    loadAndSettle("video");
    ASSERT_NE(dynamic_cast<svc::ads::VideoView*>(service->findAd("video")->view.get()), nullptr);
    settle();
    EXPECT_EQ(states["video"].back(), Ads::Ready);
    ASSERT_TRUE(service->show("video"));
    // Six seconds outlast the 4.0 second timeline. Nothing closes the ad here, so Hidden has to
    // come from the end of playback.
    driver.Advance(6.0);
    settle();
    // The whole history is compared, so a state reported twice fails as well as a missing one.
    EXPECT_EQ(states["video"], (std::vector<Ads::State>{Ads::Ready, Ads::Shown, Ads::Hidden}));
    awaitTracking("video", 1);
    EXPECT_FALSE(ads.formsTo(FakeAdsService::TrackVideoPath).empty());
}

}
