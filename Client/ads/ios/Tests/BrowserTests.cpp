// The in-app browser: its toolbar, addresses without a scheme, links that
// leave for the system, the share menu, the error alert, closing while it
// comes and while pages load, and the back key.

#include <memory>
#include <string>
#include <vector>

#include "Client/ads/ios/VTRBrowserController.h"
#include "Platform/UIKit/ActionSheet.h"
#include "Platform/UIKit/ActivityIndicatorView.h"
#include "Platform/UIKit/AlertView.h"
#include "Platform/UIKit/BackKey.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/Pasteboard.h"
#include "Platform/UIKit/URLOpener.h"
#include "Platform/WebPage/Script/WebViewScripts.h"
#include "TestSupport/UIDriver/UIDriver.h"

namespace {

using svc::ads::VTRBrowserController;
using uikit::Rect;

// Each test gets a fresh driver and a browser that has not been presented. The browser's callback
// raises hidden, so the count tells both whether and how often the browser reported that it went
// away.
class BrowserTest : public ::testing::Test
{
protected:
    BrowserTest()
        : browser(std::make_unique<VTRBrowserController>([this]() { ++hidden; }))
    {
        // The record of opened URLs is static and outlives a fixture, so it is emptied before a
        // test as well as after it.
        uikit::URLOpener::ClearRecordedURLs();
    }
    ~BrowserTest() override
    {
        // The browser goes first, while the driver and hidden, which its callback writes to, still
        // exist. The settings restored after it are static and would otherwise carry over into the
        // next test: a transition time of 0.3, for instance, would leave later presentations
        // unfinished when they are checked.
        browser.reset();
        uikit::ViewController::SetTransitionDuration(0.0);
        uikit::URLOpener::ClearRecordedURLs();
        uikit::URLOpener::SetScriptedSchemes({});
        uikit::Pasteboard::General().SetString("");
        webpage::WebViewScripts::Detach();
    }

    testsupport::UIDriver driver;
    // Declared before browser, so it outlives the callback that increments it.
    int hidden = 0;
    std::unique_ptr<VTRBrowserController> browser;
};

TEST_F(BrowserTest, TheToolbarLaysItsButtonsOutFromBothEnds)
{
    browser->present();
    const double width = driver.GetRootView().GetBounds().width;
    EXPECT_EQ(browser->toolbar().GetFrame(), (Rect{0, 0, width, 44}));
    EXPECT_EQ(browser->webView().GetFrame(), (Rect{0, 44, width, driver.GetRootView().GetBounds().height - 44}));
    EXPECT_EQ(browser->closeButton().GetFrame(), (Rect{15, 7, 30, 30}));
    // From the right end each button takes 45 points, 30 for itself and 15 for the gap, which
    // gives the offsets 45, 90, 135 and 180. The spinner breaks the step: it starts 40 points left
    // of the refresh button, leaving a gap of 10.
    EXPECT_EQ(browser->shareButton().GetFrame(), (Rect{width - 45, 7, 30, 30}));
    EXPECT_EQ(browser->forwardButton().GetFrame(), (Rect{width - 90, 7, 30, 30}));
    EXPECT_EQ(browser->backButton().GetFrame(), (Rect{width - 135, 7, 30, 30}));
    EXPECT_EQ(browser->refreshButton().GetFrame(), (Rect{width - 180, 7, 30, 30}));
    EXPECT_EQ(browser->spinner().GetFrame(), (Rect{width - 220, 7, 30, 30}));
    // The subviews run from left to right as seen on screen, so the spinner comes second although
    // it is the last one counted from the right.
    const std::vector<uikit::View*> order = {&browser->closeButton(),   &browser->spinner(),
                                             &browser->refreshButton(), &browser->backButton(),
                                             &browser->forwardButton(), &browser->shareButton()};
    EXPECT_EQ(browser->toolbar().GetSubviews(), order);
    EXPECT_EQ(browser->SupportedInterfaceOrientations(), uikit::kInterfaceOrientationMaskLandscapeLeft |
                                                             uikit::kInterfaceOrientationMaskLandscapeRight);
}

TEST_F(BrowserTest, AnAddressWithoutASchemeLoadsAsHttpButIsSharedAsGiven)
{
    // The load starts before the browser is presented, so loading must not depend on its being on
    // screen.
    browser->load("example.test/offer");
    ASSERT_EQ(browser->webView().GetLoads().size(), 1u);
    EXPECT_EQ(browser->webView().GetLoads()[0].url, "http://example.test/offer");
    EXPECT_TRUE(browser->spinner().IsAnimating());
    browser->webView().FinishLoad();
    EXPECT_FALSE(browser->spinner().IsAnimating());
    browser->present();

    driver.Tap(browser->shareButton());
    ASSERT_EQ(uikit::ActionSheet::GetVisibleSheets().size(), 1u);
    uikit::ActionSheet* sheet = uikit::ActionSheet::GetVisibleSheets()[0];
    EXPECT_EQ(sheet->GetButtonTitle(0), "Open in Safari");
    EXPECT_EQ(sheet->GetButtonTitle(1), "Copy link");
    EXPECT_EQ(sheet->GetButtonTitle(sheet->GetCancelButtonIndex()), "Cancel");
    EXPECT_EQ(sheet->GetStyle(), uikit::kActionSheetStyleBlackTranslucent);
    EXPECT_EQ(sheet->GetShownFromRect(), browser->shareButton().GetFrame());
    sheet->DismissWithClickedButtonIndex(1, true);
    EXPECT_EQ(uikit::Pasteboard::General().GetString(), "example.test/offer");
    EXPECT_EQ(browser->actionSheet(), nullptr);

    // A new load replaces the shared address even before the page finishes. Button 0 hands it to
    // the system opener, which records it.
    browser->load("https://example.test/next");
    driver.Tap(browser->shareButton());
    uikit::ActionSheet::GetVisibleSheets()[0]->DismissWithClickedButtonIndex(0, true);
    EXPECT_EQ(uikit::URLOpener::GetRecordedURLs(), (std::vector<std::string>{"https://example.test/next"}));
}

// A landing page may hand another program a URL only through a link the user taps: a navigation
// its own script starts there is refused and the browser stays.
TEST_F(BrowserTest, ATappedLinkTheSystemCanOpenLeavesForItButAScriptCannotSendOneThere)
{
    // With this list the opener accepts appa addresses, which is what makes the link below one
    // that can leave the browser.
    uikit::URLOpener::SetScriptedSchemes({"appa"});
    // Scripts attach to web views created from here on. The fixture's browser already has its web
    // view, so it is replaced by a new one, or the page could neither run its script nor follow
    // the tap.
    webpage::WebViewScripts::AttachToNewWebViews();
    browser = std::make_unique<VTRBrowserController>([this]() { ++hidden; });
    browser->present();
    webview::WebView& page = browser->webView();
    // The link is a block 2000 pixels high in a body without margin, so a tap on the page lands on
    // it without any need to work out a position.
    page.LoadHTMLString("<body style='margin:0'><a href='appa://offer/7' style='display:block;height:2000px'>Get it</a>"
                        "</body>",
                        webview::URL::FromString("https://land.test/"));
    page.FinishLoad();
    // Counted after the page itself has loaded, so an unchanged count later means that the
    // navigation did not become a load.
    const size_t loads = page.GetLoads().size();

    page.EvaluateScript("location.href = 'appa://offer/scripted';");
    EXPECT_EQ(page.GetLoads().size(), loads) << "refused";
    EXPECT_TRUE(uikit::URLOpener::GetRecordedURLs().empty());
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), browser.get());

    // As with the script, the page loads nothing, but this time the address reaches the opener,
    // the browser is dismissed and the callback runs once.
    ASSERT_TRUE(driver.Tap(page));
    EXPECT_EQ(page.GetLoads().size(), loads) << "refused";
    EXPECT_EQ(uikit::URLOpener::GetRecordedURLs(), (std::vector<std::string>{"appa://offer/7"}));
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), nullptr);
    EXPECT_EQ(hidden, 1);
}

TEST_F(BrowserTest, PageErrorsShowOneAlertExceptInterruptedAndCancelledLoads)
{
    browser->load("https://example.test/");
    // An interrupted frame load and a cancelled load are no failures to tell the user about, so
    // neither brings up an alert.
    browser->webView().FailLoad({webview::kFrameLoadErrorDomain, webview::kErrorFrameLoadInterrupted, "x"});
    browser->webView().FailLoad({webview::kURLErrorDomain, webview::kErrorCancelled, "x"});
    EXPECT_TRUE(uikit::AlertView::GetVisibleAlerts().empty());
    // The second error arrives while the first alert is still up. It neither adds an alert nor
    // changes the message, so the text stays that of the first error.
    browser->webView().FailLoad({webview::kURLErrorDomain, -1009, "The network is offline"});
    browser->webView().FailLoad({webview::kURLErrorDomain, -1001, "Timed out"});
    ASSERT_EQ(uikit::AlertView::GetVisibleAlerts().size(), 1u);
    uikit::AlertView* alert = uikit::AlertView::GetVisibleAlerts()[0];
    EXPECT_EQ(alert->GetTitle(), "Error");
    EXPECT_EQ(alert->GetMessage(), "The network is offline");
    EXPECT_EQ(alert->GetButtonTitle(0), "OK");
    alert->DismissWithClickedButtonIndex(0, true);
    EXPECT_EQ(browser->errorView(), nullptr);
    // One load was started and four failures were reported, yet the count ends at 0 and does not
    // fall below it.
    EXPECT_EQ(browser->pendingLoads(), 0);
}

TEST_F(BrowserTest, ClosingWhileItComesDismissesItOnceItHasAppeared)
{
    // The presentation runs from 0 to 0.3 and the close button is tapped at 0.1, in the middle of
    // it. At 0.35 the browser has appeared and its dismissal is under way, so it is in transition
    // with hidden still 0. At 0.65 the dismissal is over and the callback has run.
    uikit::ViewController::SetTransitionDuration(0.3);
    browser->load("https://example.test/");
    browser->present();
    driver.Advance(0.1);
    driver.Tap(browser->closeButton());
    // Closing stops the page and the spinner at once.
    EXPECT_FALSE(browser->spinner().IsAnimating());
    EXPECT_EQ(browser->pendingLoads(), 0);
    // The controller stays presented, because the dismissal waits for the running transition to
    // end.
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), browser.get());
    driver.Advance(0.25);
    EXPECT_TRUE(browser->IsInTransition());
    EXPECT_EQ(hidden, 0);
    driver.Advance(0.3);
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), nullptr);
    EXPECT_EQ(hidden, 1);

    // Shown again, it closes at once.
    browser->present();
    // 0.4 is longer than the transition of 0.3, so the browser has fully appeared before the tap,
    // and is fully gone after the next step.
    driver.Advance(0.4);
    driver.Tap(browser->closeButton());
    driver.Advance(0.4);
    EXPECT_EQ(hidden, 2);
}

// Over the browser the back key first answers its error alert, then closes the browser.
TEST_F(BrowserTest, TheBackKeyCancelsTheErrorAlertThenClosesTheBrowser)
{
    browser->load("https://example.test/");
    browser->present();
    browser->webView().FailLoad({webview::kURLErrorDomain, -1009, "The network is offline"});
    ASSERT_EQ(uikit::AlertView::GetVisibleAlerts().size(), 1u);
    // A key stroke is a pair of calls, true and then false; the result of the first tells whether
    // anything took the key. This stroke is used up by the alert, so the browser stays and hidden
    // remains 0.
    EXPECT_TRUE(uikit::TakeBackKey(true));
    uikit::TakeBackKey(false);
    EXPECT_TRUE(uikit::AlertView::GetVisibleAlerts().empty());
    EXPECT_EQ(browser->errorView(), nullptr);
    EXPECT_EQ(hidden, 0);
    EXPECT_TRUE(uikit::TakeBackKey(true));
    uikit::TakeBackKey(false);
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), nullptr);
    EXPECT_EQ(hidden, 1);
    // With the alert and the browser both gone, nothing here takes the key.
    EXPECT_FALSE(uikit::TakeBackKey(true));
    uikit::TakeBackKey(false);
}

TEST_F(BrowserTest, HistoryEnablesBackAndForward)
{
    browser->load("https://example.test/1");
    browser->webView().FinishLoad();
    EXPECT_FALSE(browser->backButton().IsEnabled());
    // A tapped web link is allowed to load in the page, unlike the appa link above, and finishing
    // it gives the history a page to go back to.
    webview::Navigation link{"https://example.test/2", webview::kNavigationTypeLinkClicked,
                             browser->webView().GetMainFrame(), true};
    EXPECT_TRUE(browser->webView().EmitNavigation(link));
    browser->webView().FinishLoad();
    EXPECT_TRUE(browser->backButton().IsEnabled());
    browser->present();
    driver.Tap(browser->backButton());
    // The tap on back starts a load like any other; the address and the forward button are checked
    // once it has finished.
    browser->webView().FinishLoad();
    EXPECT_EQ(browser->webView().GetMainDocumentURL(), "https://example.test/1");
    EXPECT_TRUE(browser->forwardButton().IsEnabled());
    // A scheme the system cannot open is tried in the page.
    webview::Navigation other{"tel:123", webview::kNavigationTypeLinkClicked, browser->webView().GetMainFrame(), true};
    EXPECT_TRUE(browser->webView().EmitNavigation(other));
    EXPECT_TRUE(uikit::URLOpener::GetRecordedURLs().empty());
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), browser.get());
}

}
