// The ad web view with its page bridges, the page scripts running in
// duktape: loading reports, link clicks, the tracking bridge, the MRAID
// container's commands and states, coming and going, and the frames whose
// commands count.

#include <memory>
#include <string>
#include <vector>

#include "Client/ads/ios/VTRWebViewController.h"
#include "Client/ads/ios/VTRWebViewControllerDelegate.h"
#include "Client/ads/ios/WebView.h"
#include "Platform/UIKit/BackKey.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/Window.h"
#include "Platform/WebPage/PageTasks.h"
#include "Platform/WebPage/Script/WebViewScripts.h"
#include "TestSupport/QuillonLog/LogCollector.h"
#include "TestSupport/UIDriver/UIDriver.h"

namespace {

using svc::ads::VTRWebViewController;
using uikit::Rect;

// Writes each report down as one string, in the order they come, so a test can compare the whole
// history at once. The view that reports is not recorded.
class Listener : public svc::ads::WebView::Listener
{
public:
    void onWebViewPageLoaded(svc::ads::WebView*, bool success) override { heard.push_back(success ? "loaded" : "failed"); }
    void onWebViewLinkClicked(svc::ads::WebView*, const std::string& url) override { heard.push_back("link " + url); }
    void onWebViewTrackEvent(svc::ads::WebView*, const std::string& type, const std::string& id) override
    {
        // An empty id leaves the space at the end, as in "track custom ".
        heard.push_back("track " + type + " " + id);
    }
    void onWebViewExpanded(svc::ads::WebView*) override { heard.push_back("expanded"); }
    void onWebViewCollapsed(svc::ads::WebView*) override { heard.push_back("collapsed"); }
    void onWebViewHidden(svc::ads::WebView*) override { heard.push_back("hidden"); }
    std::vector<std::string> heard;
};

// Gives each test one ad web view on a simulated screen. The tests play the part of the web engine
// and the clock: they say when a load finishes or fails and move time on with the driver, so
// nothing depends on real time or a network.
class AdWebView : public ::testing::Test
{
protected:
    AdWebView()
    {
        // Comes before the view is made, since scripts are attached to new web views.
        webpage::WebViewScripts::AttachToNewWebViews();
        view = new svc::ads::WebView();
        view->setListener(&listener);
    }
    ~AdWebView() override
    {
        // The view goes while its scripts are still attached, the reverse of the constructor's
        // order.
        view = nullptr;
        webpage::WebViewScripts::Detach();
        // The duration is shared by all view controllers, so a test that sets it must not pass it
        // on to the next one.
        uikit::ViewController::SetTransitionDuration(0.0);
    }

    VTRWebViewController& controller() { return view->controller(); }
    webview::WebView& page() { return controller().webView(); }
    // A script of the page's own main frame.
    std::string run(const std::string& script) { return page().EvaluateScript(script); }
    // Runs the script as a frame that is not the main one and has another origin, the way embedded
    // third-party content would.
    std::string runInThirdPartyFrame(const std::string& script)
    {
        return webpage::WebViewScripts::Of(page())->EvaluateInFrame(page(), script,
                                                                     webview::Frame{false, "http://third.test/"});
    }
    // Needs a page that has defined `heard`. An empty string means that the page heard nothing.
    std::string heardByPage() { return run("heard.join('|')"); }

    // An MRAID banner on screen, its page listening to state changes.
    void showMraidBanner()
    {
        // A position makes this a banner within the root view; without one the page is shown full
        // screen and calls itself "interstitial".
        view->setPosition(40, 60, 320, 50);
        // Set before the load, because the creative's script uses `mraid` while the page is being
        // read.
        view->setRichMediaStandard("mraid");
        // The creative's own script listens, in the page the view loads.
        view->loadHtml("<div>ad</div><script>var heard = [];"
                       "mraid.addEventListener('stateChange', function state(s) { heard.push('state ' + s); });"
                       "mraid.addEventListener('ready', function ready() { heard.push('ready ' + mraid.getPlacementType()); });"
                       "</script>");
        page().FinishLoad();
        view->show();
        // Longer than the 0.7 seconds of a slide, so the banner is at rest.
        driver.Advance(1.0);
        // Both records are emptied, here the "loaded" report and next the page's ready event, so a
        // test sees just what it causes itself.
        listener.heard.clear();
        run("heard = [];");
    }

    testsupport::UIDriver driver;
    testsupport::LogCollector log;
    Listener listener;
    lang::Ptr<svc::ads::WebView> view;
};

// Each content gives one report, whichever of finishing or failing comes first, and a clicked link
// goes to the listener instead of being followed.
TEST_F(AdWebView, LoadsReportOncePerContentAndLinkClicksGoToTheListener)
{
    view->loadUrl("http://ads.test/page.html");
    EXPECT_EQ(page().GetLoads().back().url, "http://ads.test/page.html");
    // A cancelled load is no failure: nothing is reported and the finish after it still counts.
    page().FailLoad({webview::kURLErrorDomain, webview::kErrorCancelled, "cancelled"});
    page().FinishLoad();
    page().FinishLoad();
    // The content has reported already, so this failure is logged but not passed on.
    page().FailLoad({webview::kURLErrorDomain, -1009, "offline"});
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"loaded"}));
    EXPECT_TRUE(log.contains("webView didFailLoadWithError: offline"));

    view->loadUrl("/var/cache/card.html");
    // A plain path that begins with "/" is loaded as a file address.
    EXPECT_EQ(page().GetLoads().back().url, "file:///var/cache/card.html");
    page().FailLoad({webview::kURLErrorDomain, -1009, "offline"});
    // Fails without any word from the web engine: this is the second "failed" below.
    view->loadUrl("not a url");
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"loaded", "failed", "failed"}));

    // Without a bridge a "js-call:" is a navigation like any other.
    listener.heard.clear();
    const webview::Frame main = page().GetMainFrame();
    // False means that the page does not go there. A click is refused and handed to the listener,
    // while the same address without a click is let through and reported to nobody.
    EXPECT_FALSE(page().EmitNavigation({"js-call:close", webview::kNavigationTypeLinkClicked, main, true}));
    EXPECT_TRUE(page().EmitNavigation({"js-call:close", webview::kNavigationTypeOther, main, false}));
    EXPECT_FALSE(page().EmitNavigation({"http://land.test/", webview::kNavigationTypeLinkClicked, main, true}));
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"link js-call:close", "link http://land.test/"}));

    // A null listener keeps the one there is.
    view->setListener(nullptr);
    page().EmitNavigation({"http://again.test/", webview::kNavigationTypeLinkClicked, main, true});
    EXPECT_EQ(listener.heard.back(), "link http://again.test/");
}

// The page's commands become track reports, with their values decoded, if they come from its main
// frame.
TEST_F(AdWebView, TheTrackingBridgeSendsTrackCallsFromThePagesOwnFrameOnly)
{
    view->setRichMediaStandard("tamber");
    view->loadHtml("<p/>");
    page().FinishLoad();
    // Four cases: "%20" arrives as a space, a plain id stays as it is, an absent id becomes empty,
    // and a command other than "track" is ignored.
    run("Tamber.Vantor.Ads.trackImpression('ad%201'); Tamber.Vantor.Ads.trackClick('l2');"
        "callNativeFunction('track?type=custom'); callNativeFunction('other?type=x&id=y');");
    runInThirdPartyFrame("Tamber.Vantor.Ads.trackClick('forged');");
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"loaded", "track impression ad 1", "track click l2",
                                                        "track custom "}));
    EXPECT_TRUE(log.contains("Dropped a page command from another frame"));

    // Action links count only from the page's own frame; web links from any.
    listener.heard.clear();
    const webview::Frame third{false, "http://third.test/"};
    page().EmitNavigation({"tamber://reward", webview::kNavigationTypeLinkClicked, third, true});
    page().EmitNavigation({"http://land.test/", webview::kNavigationTypeLinkClicked, third, true});
    page().EmitNavigation({"tamber://store", webview::kNavigationTypeLinkClicked, page().GetMainFrame(), true});
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"link http://land.test/", "link tamber://store"}));

    // The page hears whether it is seen.
    run("var seen = []; Tamber.Platform.WebView.onVisibilityChanged = function (v) { seen.push(v); };");
    // The handler was set after the load, so it is looked up when the visibility changes and not
    // when the page starts.
    view->show();
    driver.Advance(1.0);
    view->hide(false);
    EXPECT_EQ(run("seen.join(',')"), "true,false");
}

// Each page loaded into the same view starts afresh: none of the page before's globals, handlers
// or timers, and the view's bridge in it again.
TEST_F(AdWebView, APageLoadedIntoTheSameViewSeesNothingOfThePageBefore)
{
    // In seconds, while setTimeout counts in milliseconds. Going from 1.0 to 2.0 passes the 500 ms
    // of both timers, so the old one would be heard if it still lived.
    double clock = 1.0;
    std::vector<webpage::PageTask> frame;
    webpage::SetPageClock([&clock]() { return clock; });
    // Tasks are collected here instead of run, so the test decides when a frame happens.
    webpage::SetPageTaskPoster([&frame](webpage::PageTask task) { frame.push_back(std::move(task)); });
    view->setRichMediaStandard("tamber");
    view->loadHtml("<script>var left = 'behind'; window.onkeep = 1;"
                   " setTimeout(function () { callNativeFunction('track?type=old&id=timer'); }, 500);</script>");
    view->loadHtml("<script>var seen = typeof left + ' ' + typeof onkeep + ' ' + typeof Tamber.Vantor.Ads.trackClick;"
                   " setTimeout(function () { callNativeFunction('track?type=new&id=timer'); }, 500);</script>");
    // Two loads and two finishes, yet one "loaded": the second finish has nothing new to report.
    page().FinishLoad();
    page().FinishLoad();
    // The first two show that the old page's globals are gone, the third that the bridge was put
    // into the new page.
    EXPECT_EQ(run("seen"), "undefined undefined function");
    clock = 2.0;
    std::vector<webpage::PageTask> due;
    // Taken out of `frame` before they run, because a task may post another one and so change the
    // vector during the loop.
    due.swap(frame);
    for (const webpage::PageTask& task : due)
        task();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"loaded", "track new timer"})) << "the first page's timer is gone";
    // Poster and clock refer to this test's local variables, so they must be taken back before it
    // ends.
    webpage::SetPageTaskPoster(nullptr);
    webpage::SetPageClock(nullptr);
}

// Follows a banner's page from its load to the screen and then loads a second page into the same
// view.
TEST_F(AdWebView, AnMraidPageStartsInTheDefaultStateAndGetsReadyOnce)
{
    view->setPosition(40, 60, 320, 50);
    view->setRichMediaStandard("mraid");
    view->loadHtml("<div>ad</div><script>var heard = [];"
                   "mraid.addEventListener('stateChange', function state(s) { heard.push('state ' + s); });"
                   "mraid.addEventListener('ready', function ready() { heard.push('ready ' + mraid.getPlacementType()); });"
                   "</script>");
    page().FinishLoad();
    // No "state default" is heard, since the script treats the step from loading to default as the
    // start and not as a change.
    EXPECT_EQ(heardByPage(), "ready inline");
    view->show();
    driver.Advance(1.0);
    EXPECT_EQ(controller().mraidState(), VTRWebViewController::Default);
    EXPECT_EQ(controller().webView().GetAllowsInlineMediaPlayback(), true);
    const uikit::Rect screen = uikit::Screen::Main().GetBounds();
    // The page is told the longer side as its width, whichever way the screen is turned.
    EXPECT_EQ(run("mraid.getScreenSize().width + 'x' + mraid.getScreenSize().height"),
              std::to_string(int(std::max(screen.width, screen.height))) + "x" +
                  std::to_string(int(std::min(screen.width, screen.height))));
    EXPECT_EQ(run("var p = mraid.getCurrentPosition(); p.x + ',' + p.y + ',' + p.width + ',' + p.height"),
              "40,60,320,50");
    EXPECT_EQ(run("String(mraid.isViewable())"), "true");

    // A second page in the same controller gets no second ready event.
    listener.heard.clear();
    view->loadHtml("<div>again</div><script>var heard = [];"
                   "mraid.addEventListener('ready', function ready() { heard.push('ready'); });</script>");
    page().FinishLoad();
    // The new page listened for 'ready' and heard nothing, though the listener does get a "loaded"
    // for the new content.
    EXPECT_EQ(heardByPage(), "");
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"loaded"}));
}

// Walks a banner through expanding, closing back to its place and hiding, with commands given both
// through `mraid` and straight to the bridge.
TEST_F(AdWebView, CommandsAreMatchedByPrefixAndExpandWithoutAURLExpandsInPlace)
{
    showMraidBanner();
    run("mraidbridge.callNative('expand');");
    EXPECT_EQ(controller().mraidState(), VTRWebViewController::Expanded);
    // With no address to show, the banner itself grows to fill the root view.
    EXPECT_EQ(controller().GetView()->GetFrame(), driver.GetRootView().GetBounds());
    ASSERT_NE(controller().closeButton(), nullptr);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"expanded"}));
    EXPECT_EQ(heardByPage(), "state expanded");

    // Expanded, loading or hidden: expand and resize do nothing.
    run("heard = []; mraidbridge.callNative('expand?url=x'); mraidbridge.callNative('resize?width=100&height=100');");
    // These went straight to the bridge, past the checks in `mraid.expand` and `mraid.resize`, so
    // it is native code that refuses them.
    EXPECT_EQ(heardByPage(), "");

    // "closeNow?x" begins with "close".
    run("mraidbridge.callNative('closeNow?x=1');");
    EXPECT_EQ(controller().mraidState(), VTRWebViewController::Default);
    // Closing an expanded banner brings it back to the frame it had before, rather than hiding it.
    EXPECT_EQ(controller().GetView()->GetFrame(), (Rect{40, 60, 320, 50}));
    EXPECT_EQ(controller().closeButton(), nullptr);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"expanded", "collapsed"}));

    // The unknown command is skipped without ending the script. The flag is stored, but a banner
    // in its default state has no close button to change.
    run("mraidbridge.callNative('unknown'); mraidbridge.callNative('useCustomClose?useCustomClose=true');");
    EXPECT_TRUE(controller().customClose());
    EXPECT_EQ(controller().closeButton(), nullptr);

    // Forged from another frame, nothing happens.
    runInThirdPartyFrame("mraid.expand();");
    EXPECT_EQ(controller().mraidState(), VTRWebViewController::Default);

    // Close in the default state hides the ad.
    run("heard = []; mraid.close();");
    EXPECT_EQ(heardByPage(), "state hidden");
    // The page has heard of the hiding already; the listener's "hidden" is looked for once the
    // slide out is over.
    driver.Advance(1.0);
    EXPECT_EQ(listener.heard.back(), "hidden");
    EXPECT_EQ(controller().GetView()->GetSuperview(), nullptr);
    // Sent to the bridge, as `mraid.close` would stop in the page with 'Ad is already hidden'.
    run("mraidbridge.callNative('close'); mraidbridge.callNative('expand');");
    EXPECT_EQ(controller().mraidState(), VTRWebViewController::Hidden);
}

// A page starts no other program by itself: its "open" is honoured only shortly after a tap on the
// page, once for each tap, and is otherwise refused and logged once.
TEST_F(AdWebView, AnMraidPagesOpenOpensNothingWithoutATapAndOnceAfterOne)
{
    view->setRichMediaStandard("mraid");
    // Asks twice during the load, once through `mraid` and once past it, to show that both ways
    // end at the same check.
    view->loadHtml("<div>ad</div><script>mraid.open('http://land.test/at-load');"
                   "mraidbridge.callNative('open?url=http%3A%2F%2Fland.test%2Fcall');</script>");
    page().FinishLoad();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"loaded"}));
    // The one record names the first address asked for; the second request adds none.
    EXPECT_EQ(log.recordsWith("An ad page asked to open http://land.test/at-load without a tap; it stays closed").size(), 1u);
    EXPECT_EQ(log.recordsWith("without a tap").size(), 1u) << "logged once";

    view->show();
    driver.Advance(1.0);
    run("mraid.open('http://land.test/shown');");
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"loaded"})) << "on the screen, still no tap";

    ASSERT_TRUE(driver.Tap(page()));
    // The first open uses the tap up, so the second has none left.
    run("mraid.open('http://land.test/tapped'); mraid.open('http://land.test/again');");
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"loaded", "link http://land.test/tapped"})) << "one tap, one open";

    ASSERT_TRUE(driver.Tap(page()));
    // By now 1.5 seconds have passed since the tap, too long for it to count.
    driver.Advance(1.5);
    run("mraid.open('http://land.test/late');");
    EXPECT_EQ(listener.heard.back(), "link http://land.test/tapped") << "a tap too long ago";
    EXPECT_EQ(log.recordsWith("without a tap").size(), 1u);
}

// Sends resize commands to the bridge directly, since `mraid.setResizeProperties` would turn down
// sizes below 50 before they reached native code.
TEST_F(AdWebView, ResizeClampsToTheScreenUnlessOffscreenIsAllowed)
{
    showMraidBanner();
    const uikit::Rect screen = uikit::Screen::Main().GetBounds();
    // The longer side again, as the page is told.
    const double width = std::max(screen.width, screen.height);
    // Pairs without "=" are skipped and a later key wins.
    run("mraidbridge.callNative('resize?width=5&width=0&height=70&offsetX=-20&offsetY=10&junk&customClosePosition=center');");
    // Of the two widths the later, 0, wins and is raised to 1. The x offset of -20 is moved to 0
    // to stay on the screen, while y = 10 and the height of 70 fit and are kept.
    EXPECT_EQ(controller().GetView()->GetFrame(), (Rect{0, 10, 1, 70}));
    EXPECT_EQ(controller().mraidState(), VTRWebViewController::Resized);
    EXPECT_TRUE(controller().customClose());
    // "center" sets both the horizontal and the vertical flag.
    EXPECT_EQ(controller().closeGravity(), VTRWebViewController::CenterHorizontally | VTRWebViewController::CenterVertically);
    // With a custom close position the button is there to be tapped but has no picture, as the ad
    // draws its own.
    EXPECT_EQ(controller().closeButton()->GetCurrentImage(), nullptr);
    EXPECT_EQ(heardByPage(), "state resized");

    run("mraidbridge.callNative('resize?width=99999&height=abc&offsetX=9999');");
    // The width is cut to the screen's, which leaves x no room but 0. "abc" is no number, so the
    // height ends at the least allowed, 1, and the absent y offset counts as 0.
    EXPECT_EQ(controller().GetView()->GetFrame(), (Rect{0, 0, width, 1}));

    run("mraidbridge.callNative('resize?width=2000&height=60&offsetX=-30&offsetY=0&allowOffscreen=true');");
    // With allowOffscreen nothing is cut: 2000 wide, starting 30 to the left of the screen.
    EXPECT_EQ(controller().GetView()->GetFrame(), (Rect{-30, 0, 2000, 60}));

    // Closing an expansion from a resize gives back the frame it had before the resize.
    run("mraidbridge.callNative('expand'); mraidbridge.callNative('close');");
    EXPECT_EQ(controller().GetView()->GetFrame(), (Rect{40, 60, 320, 50}));
}

// No position is set here, so the view is full screen from the start and has nothing to expand to.
TEST_F(AdWebView, AFullScreenPageDoesNotExpandAndShowsItsCloseButtonAfterItsTime)
{
    view->setRichMediaStandard("mraid");
    // "scrollable" is given a string here to show what a value of the wrong type does to the rest.
    view->setUIProperties("{\"minViewTimeSeconds\":3,\"animation\":\"fade\",\"userClosable\":true,\"scrollable\":\"no\","
                          "\"autoHideSeconds\":9}");
    // This value and the animation were read before the bad one, so they hold.
    EXPECT_EQ(controller().closeButtonTimeoutSeconds(), 3);
    EXPECT_EQ(controller().animation(), VTRWebViewController::Fade);
    // The wrong type ends the reading there.
    EXPECT_EQ(controller().hideTimeoutSeconds(), 0);
    view->loadHtml("<p/>");
    page().FinishLoad();
    run("var heard = []; mraid.addEventListener('stateChange', function state(s) { heard.push(s); });");
    run("mraid.expand();");
    EXPECT_EQ(controller().mraidState(), VTRWebViewController::Default);
    EXPECT_EQ(run("mraid.getPlacementType()"), "interstitial");

    view->show();
    // Full screen pages are presented as a view controller; banners become a subview of the root
    // view.
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), &controller());
    EXPECT_EQ(controller().closeButton(), nullptr);
    // Checks at 2.9 and then at 3.1 seconds close in on the 3 seconds set above.
    driver.Advance(2.9);
    EXPECT_EQ(controller().closeButton(), nullptr);
    driver.Advance(0.2);
    ASSERT_NE(controller().closeButton(), nullptr);
    // 50 x 50 in the top right corner.
    EXPECT_EQ(controller().closeButton()->GetFrame(), (Rect{driver.GetRootView().GetBounds().width - 50, 0, 50, 50}));
    driver.Tap(*controller().closeButton());
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), nullptr);
    EXPECT_EQ(listener.heard.back(), "hidden");
    // The close button sends no "hidden" state to the page.
    EXPECT_EQ(run("heard.join()"), "");
}

// Full screen, the back key closes the page as its close button does, but not before that button
// is there; a banner on the screen leaves the key to the game.
TEST_F(AdWebView, TheBackKeyClosesAFullScreenPageOnceItsCloseButtonIsThere)
{
    // Presses and lets go of the key, and tells whether the press was taken.
    const auto back = [] {
        const bool taken = uikit::TakeBackKey(true);
        uikit::TakeBackKey(false);
        return taken;
    };
    view->setUIProperties("{\"minViewTimeSeconds\":3}");
    view->loadHtml("<p/>");
    page().FinishLoad();
    view->show();
    // Taken although the page stays: before its time is up the page swallows the key, so that the
    // game behind it does not react.
    EXPECT_TRUE(back());
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), &controller());
    driver.Advance(3.1);
    ASSERT_NE(controller().closeButton(), nullptr);
    EXPECT_TRUE(back());
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), nullptr);
    EXPECT_EQ(listener.heard.back(), "hidden");
    // With the page gone the key is free again.
    EXPECT_FALSE(back());

    lang::Ptr<svc::ads::WebView> banner = new svc::ads::WebView();
    // The position makes it a banner, which leaves the key alone even while it is shown.
    banner->setPosition(0, 100, 320, 50);
    banner->loadHtml("<p/>");
    banner->controller().webView().FinishLoad();
    banner->show();
    EXPECT_FALSE(back());
}

// There is nothing to animate, so "hidden" comes within the call although an animation was asked
// for. A caller that waits for the report is not left waiting.
TEST_F(AdWebView, DismissingAPageNotShownReportsHiddenAtOnce)
{
    view->hide(true);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"hidden"}));
}

// The time to hide runs on while another screen lies over the page, but the page leaves once it is
// on top again.
TEST_F(AdWebView, ACoveredPageWhoseTimeIsUpLeavesWhenItIsSeenAgain)
{
    view->setUIProperties("{\"autoHideSeconds\":2}");
    view->loadHtml("<p/>");
    page().FinishLoad();
    view->show();
    uikit::ViewController cover;
    uikit::View coverView;
    cover.SetView(&coverView);
    controller().PresentViewController(&cover, false);
    // Past the 2 seconds, yet the page stays under its cover and reports nothing.
    driver.Advance(2.5);
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), &controller());
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"loaded"}));
    cover.DismissViewController(false);
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), nullptr);
    EXPECT_EQ(listener.heard.back(), "hidden");
    // `coverView` is destroyed before `cover`, so the pointer to it is cleared first.
    cover.SetView(nullptr);

    // A tap on the page stops the timer.
    view->show();
    driver.Tap(page());
    // Longer than the 2 seconds again; the page stays because it was tapped.
    driver.Advance(3.0);
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), &controller());
}

// Uses a controller of its own, without a WebView around it, and dismisses it while it is still
// coming in.
TEST_F(AdWebView, AnEndCardLeavesWithoutAnimationAndADismissalWhileItComesWaits)
{
    // Transitions need to take time here, or there would be no moment in which the page is still
    // coming.
    uikit::ViewController::SetTransitionDuration(0.3);
    Listener endCardHeard;
    // Keeps the "hidden" reports and ignores the rest, so the final check counts dismissals and
    // nothing else.
    struct Delegate : svc::ads::VTRWebViewControllerDelegate
    {
        explicit Delegate(Listener& l) : heard(l) {}
        void onWebViewHidden() override { heard.heard.push_back("hidden"); }
        void onWebViewExpanded() override {}
        void onWebViewCollapsed() override {}
        void onWebViewLinkClicked(const std::string&) override {}
        void onTamberTrackEvent(const std::string&, const std::string&) override {}
        void onWebViewPageLoaded(bool) override {}
        Listener& heard;
    } delegate(endCardHeard);
    // Declared after its delegate, so it is destroyed first and never holds a delegate that is
    // gone.
    VTRWebViewController endCard(&delegate, true);
    endCard.loadHTML("<p/>", "");
    endCard.present();
    driver.Advance(0.1);
    // Asked at 0.1 of 0.3 seconds, so the request has to wait until the page is fully shown.
    endCard.dismissAnimated(true);
    // Now at 0.4 seconds. The page was fully in at 0.3, and an animated way out would last until
    // 0.6, so being gone already proves there was none.
    driver.Advance(0.3);
    // Shown, it left at once: no animation for an end card.
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), nullptr);
    EXPECT_EQ(endCardHeard.heard, (std::vector<std::string>{"hidden"}));
}

// Follows a banner through its 0.7 second slide out, during which it stays in the root view.
TEST_F(AdWebView, InlinePagesSlideInAndOutOnTheClock)
{
    view->setPosition(0, 100, 320, 50);
    view->loadHtml("<p/>");
    page().FinishLoad();
    view->show();
    EXPECT_EQ(controller().GetView()->GetSuperview(), &driver.GetRootView());
    // The frame reads as the final place as soon as the slide in begins.
    EXPECT_EQ(controller().GetView()->GetFrame(), (Rect{0, 100, 320, 50}));
    view->hide(true);
    // 0.69 and then 0.71 seconds lie on either side of the slide's 0.7.
    driver.Advance(0.69);
    EXPECT_EQ(controller().GetView()->GetSuperview(), &driver.GetRootView());
    driver.Advance(0.02);
    EXPECT_EQ(controller().GetView()->GetSuperview(), nullptr);
    // Back at its place after the slide, so the view can be shown again where it was.
    EXPECT_EQ(controller().GetView()->GetFrame(), (Rect{0, 100, 320, 50}));
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"loaded", "hidden"}));
}

// Expanding with an address leaves the banner as it is and opens a second controller for the new
// page.
TEST_F(AdWebView, ATwoPartExpandShowsTheSecondPageFullScreenUntilItCloses)
{
    showMraidBanner();
    run("mraid.expand('http://ads.test/big.html');");
    VTRWebViewController* second = controller().secondPart();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->webView().GetLoads().back().url, "http://ads.test/big.html");
    // The second page is presented full screen, with its close button there at once.
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), second);
    ASSERT_NE(second->closeButton(), nullptr);
    second->webView().FinishLoad();
    EXPECT_EQ(second->mraidState(), VTRWebViewController::Expanded);
    // The second page's load is not reported: the listener hears one "expanded" and no "loaded".
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"expanded"}));

    driver.Tap(*second->closeButton());
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), nullptr);
    // The second controller is let go when it closes, so `second` must not be used from here on.
    EXPECT_EQ(controller().secondPart(), nullptr);
    EXPECT_EQ(controller().mraidState(), VTRWebViewController::Default);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"expanded", "collapsed"}));
    // Turns the run loop once more, so that work left for its next turn still happens inside the
    // test.
    driver.Advance(0.1);
}

}
