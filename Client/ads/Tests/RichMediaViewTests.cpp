// The rich-media ad view over the ad web view: the page it builds around
// image and inline creatives, its display count, its own tracking, and what
// hide and the web view's reports do.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Client/ads/RichMediaPage.h"
#include "Client/ads/RichMediaView.h"
#include "Client/ads/Tests/AdsFixture.h"
#include "Client/ads/Tests/RecordingViewListener.h"
#include "Client/ads/ios/VTRWebViewController.h"
#include "Client/ads/ios/WebView.h"
#include "Platform/UIKit/ViewController.h"
#include "Platform/WebPage/Script/WebViewScripts.h"
#include "TestSupport/UIDriver/UIDriver.h"

namespace {

using svc::Ads;
using svc::ads::RichMediaView;

// The pages are compared as whole strings, so each piece must match the view's output to the
// space. Head stops inside the open html rule so that Fill can follow it.
const std::string Head = "<html><head><meta name=\"viewport\" content=\"initial-scale=1, user-scalable=no\" />"
                         "<style type=\"text/css\">html{";
// Goes in twice for a full-size page, once in the html rule and once in the body rule. Without it
// both rules start at the margin.
const std::string Fill = "height:100%;width:100%;";
const std::string Middle = "margin:0;padding:0;border:0;}body{";
const std::string Rest = "margin:0;padding:0;border:0;-webkit-user-select:none;-webkit-touch-callout:none;"
                         "-webkit-tap-highlight-color: rgba(0,0,0,0);}</style></head><body>";
const std::string TableStart = "<table style='height:100%;width:100%;margin:0;padding:0;border:0'><tr><td "
                               "style='vertical-align:midle;text-align:center'>";
const std::string TableEnd = "</td></tr></table>";
const std::string Tail = "</body></html>";

// A full page has Fill in both rules and the body inside the centring table. Any other page has
// the body directly between the body tags.
std::string page(const std::string& body, bool full)
{
    return full ? Head + Fill + Middle + Fill + Rest + TableStart + body + TableEnd + Tail
                : Head + Middle + Rest + body + Tail;
}

class RichMediaViewTest : public adstest::AdsFixture
{
protected:
    // The scripts are attached before a test makes its first view, because they go to web views
    // created from then on. The tests that call mraid or Tamber functions in the page depend on
    // this.
    RichMediaViewTest() { webpage::WebViewScripts::AttachToNewWebViews(); }
    ~RichMediaViewTest() override
    {
        // The views go first, while the scripts are still attached and the listener they point to
        // still exists.
        views.clear();
        webpage::WebViewScripts::Detach();
    }

    // The view stays in the list until the fixture ends, so the reference holds even when later
    // calls grow the vector. All views report to the same listener, whose reports therefore add up
    // across views.
    RichMediaView& make(int width = 320, int height = 50)
    {
        views.push_back(new RichMediaView(&listener, 0, 0, width, height, 1.0f));
        return *views.back();
    }
    // Needs a view that still has its web view. After the display limit has unloaded a view,
    // webView() is null and this must not be called.
    static webview::WebView& pageOf(RichMediaView& view) { return view.webView()->controller().webView(); }
    static svc::ads::View::Parameters ad(const std::string& adType, const std::string& contentType,
                                         const std::string& content)
    {
        return {{"type", "ad"}, {"adType", adType}, {"contentType", contentType}, {"content", content}};
    }
    // Loaded and its page finished.
    RichMediaView& loaded(svc::ads::View::Parameters params)
    {
        RichMediaView& view = make();
        view.load(params);
        // load alone leaves the view loading. The finished page is what brings the Ready report.
        pageOf(view).FinishLoad();
        return view;
    }

    testsupport::UIDriver driver;
    adstest::RecordingViewListener listener;
    std::vector<lang::Ptr<RichMediaView>> views;
};

TEST_F(RichMediaViewTest, ImageAdsAreAnAnchorAroundTheImageCentredOnlyInInterstitials)
{
    svc::ads::View::Parameters banner = ad("banner", "image", "http://c.test/a.png");
    // The ampersand and the quotes must come out as entities in href: &b="2" becomes
    // &amp;b=&quot;2&quot;.
    banner["link"] = "http://l.test/?a=1&b=\"2\"";
    RichMediaView& view = make();
    view.load(banner);
    const std::string body = "<a href=\"http://l.test/?a=1&amp;b=&quot;2&quot;\" target=\"_blank\"><img "
                             "src=\"http://c.test/a.png\"/></a>";
    EXPECT_EQ(pageOf(view).GetLoads().back().html, page(body, false));
    // For an image, content() gives back the plain image address, not the page built around it.
    // Inline creatives differ, as the next test shows.
    EXPECT_EQ(view.content(), "http://c.test/a.png");

    // Unescaped, this content would close the src attribute and start a script element. There is
    // no link either, which leaves the anchor in place with an empty href.
    svc::ads::View::Parameters interstitial = ad("interstitial", "image", "x\"><script>alert(1)</script>");
    RichMediaView& other = make();
    other.load(interstitial);
    EXPECT_EQ(pageOf(other).GetLoads().back().html,
              page("<a href=\"\" target=\"_blank\"><img src=\"x&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\"/></a>",
                   true));
}

TEST_F(RichMediaViewTest, InlineMraidThatLoadsTheScriptItselfIsNotWrappedFullSize)
{
    struct Case
    {
        std::string standard;
        std::string content;
        bool full;
    };
    // Two creatives that both contain the name mraid.js: the first loads it through a script's
    // src, the second has it in visible text while its script loads another file.
    const std::string tag = "<script type=\"text/javascript\" src=\"mraid.js\"></script><div>x</div>";
    const std::string mention = "<div>needs mraid.js</div><script src=\"a.js\"></script>";
    // All cases are interstitials, so the difference comes from the standard and the content
    // alone. "html" is full size even with the tag, "mraid" is full size unless the creative loads
    // the script, and "other" is not full size.
    for (const Case& c : std::vector<Case>{{"mraid", tag, false},
                                           {"html", tag, true},
                                           {"mraid", mention, true},
                                           {"other", mention, false}})
    {
        svc::ads::View::Parameters params = ad("interstitial", "inline-rich-media", c.content);
        params["richMediaStandard"] = c.standard;
        RichMediaView& view = make();
        view.load(params);
        EXPECT_EQ(pageOf(view).GetLoads().back().html, page(c.content, c.full)) << c.standard << " " << c.content;
        EXPECT_EQ(view.content(), page(c.content, c.full));
    }
    // Either kind of quote is accepted, but the name has to be in the src of a real script
    // element. A misspelt tag or a mention in the script's body does not count.
    EXPECT_TRUE(svc::ads::loadsMraidScript("<script src='mraid.js'>"));
    EXPECT_FALSE(svc::ads::loadsMraidScript("<scrip src='mraid.js'>"));
    EXPECT_FALSE(svc::ads::loadsMraidScript("<script>mraid.js</script>"));
}

TEST_F(RichMediaViewTest, TheDisplayLimitUnloadsTheViewAfterItsLastShow)
{
    svc::ads::View::Parameters params = ad("banner", "rich-media", "http://c.test/page.html");
    params["adDisplayTimes"] = "2";
    RichMediaView& view = loaded(params);
    EXPECT_EQ(listener.states(), (std::vector<Ads::State>{Ads::Ready}));
    for (int show = 0; show < 2; ++show)
    {
        ASSERT_TRUE(view.show()) << show;
        // A show while the view is already up is refused and uses up no display. If it counted,
        // the first round would spend both of the two and the second round's show would fail.
        EXPECT_FALSE(view.show());
        driver.Advance(1.0);
        EXPECT_TRUE(view.hide());
        driver.Advance(1.0);
        EXPECT_FALSE(view.isVisible());
    }
    // The second hide reaches the limit of 2 and the web view is dropped. The states below hold a
    // single Ready, so the view was not loaded again between its shows.
    EXPECT_EQ(view.webView(), nullptr);
    EXPECT_FALSE(view.show());
    EXPECT_EQ(listener.states(), (std::vector<Ads::State>{Ads::Ready, Ads::Shown, Ads::Hidden, Ads::Shown, Ads::Hidden}));
    EXPECT_EQ(listener.reports[1].kind, "ViewSizeChanged");
    // 320 is the default width from make().
    EXPECT_EQ(listener.reports[1].number, 320);

    // A limit that is not a number, or no limit at all, lets the view be shown again and again.
    // For the empty string the key is left out altogether.
    for (const char* limit : {"abc", ""})
    {
        svc::ads::View::Parameters open = ad("interstitial", "rich-media", "http://c.test/page.html");
        if (*limit != '\0')
            open["adDisplayTimes"] = limit;
        RichMediaView& free = loaded(open);
        for (int show = 0; show < 3; ++show)
        {
            ASSERT_TRUE(free.show()) << limit << show;
            driver.Advance(1.0);
            // Hidden through the web view's controller, because the view's own hide() refuses for
            // a rich-media interstitial.
            free.webView()->hide(false);
        }
    }
}

TEST_F(RichMediaViewTest, ItsOwnTrackingCountsEveryShowAndEveryLinkClick)
{
    svc::ads::View::Parameters params = ad("interstitial", "rich-media", "http://c.test/page.html");
    params["track"] = "true";
    params["linkEmbeddable"] = "true";
    params["richMediaStandard"] = "tamber";
    RichMediaView& view = loaded(params);
    ASSERT_TRUE(view.show());
    driver.Advance(1.0);
    pageOf(view).EvaluateScript("Tamber.Vantor.Ads.trackImpression('page-ad');");
    // Drops everything from the first show, including whatever the page's own trackImpression call
    // caused. The impression counted at the end therefore belongs to the second show.
    listener.reports.clear();
    pageOf(view).EmitNavigation({"http://land.test/", webview::kNavigationTypeLinkClicked, pageOf(view).GetMainFrame(), true});
    // The interstitial left without animation before the link is opened.
    ASSERT_EQ(listener.reports.size(), 3u);
    EXPECT_EQ(listener.reports[0].kind, "ViewClicked");
    EXPECT_EQ(listener.reports[0].text, "");
    EXPECT_EQ(listener.reports[1].kind, "ViewStateChanged");
    EXPECT_EQ(listener.reports[1].text, std::to_string(Ads::Hidden));
    EXPECT_EQ(listener.reports[2].kind, "OpenUrl");
    EXPECT_EQ(listener.reports[2].text, "http://land.test/");
    EXPECT_EQ(listener.reports[2].number, 1);

    ASSERT_TRUE(view.show());
    int impressions = 0;
    for (const auto& report : listener.reports)
        impressions += report.kind == "ViewImpression" ? 1 : 0;
    EXPECT_EQ(impressions, 1);
}

TEST_F(RichMediaViewTest, OnlyImageInterstitialsCanBeHidden)
{
    RichMediaView& rich = loaded(ad("interstitial", "rich-media", "http://c.test/page.html"));
    ASSERT_TRUE(rich.show());
    driver.Advance(1.0);
    EXPECT_FALSE(rich.hide());
    EXPECT_TRUE(rich.isVisible());
    EXPECT_NE(driver.GetRootController().GetPresentedViewController(), nullptr);
    // Takes the refused interstitial down directly, so that the image one is presented with
    // nothing above the root controller.
    rich.webView()->hide(false);

    // With a transition of 0.3 s the view is still visible right after hide() and gone once 0.4 s
    // have passed.
    uikit::ViewController::SetTransitionDuration(0.3);
    RichMediaView& image = loaded(ad("interstitial", "image", "http://c.test/a.png"));
    ASSERT_TRUE(image.show());
    driver.Advance(1.0);
    EXPECT_TRUE(image.hide());
    EXPECT_TRUE(image.isVisible());
    driver.Advance(0.4);
    EXPECT_FALSE(image.isVisible());
    // The duration is a static setting and would carry over into the tests that run after this
    // one.
    uikit::ViewController::SetTransitionDuration(0.0);
}

TEST_F(RichMediaViewTest, AnAdWithNothingToLoadIsUnavailableAndAFailedPageToo)
{
    RichMediaView& empty = make();
    empty.load({{"type", "ad"}, {"adType", "banner"}, {"contentType", "image"}});
    // The report for missing content is looked for after the pending events have run, so it need
    // not arrive inside load().
    drainEvents();
    EXPECT_EQ(listener.states(), (std::vector<Ads::State>{Ads::Unavailable}));

    RichMediaView& failing = make();
    failing.load(ad("banner", "rich-media", "http://c.test/page.html"));
    EXPECT_TRUE(failing.isLoading());
    pageOf(failing).FailLoad({webview::kURLErrorDomain, -1009, "offline"});
    EXPECT_FALSE(failing.isLoading());
    // The listener is shared: the first entry comes from the empty ad, the second from the failed
    // page.
    EXPECT_EQ(listener.states(), (std::vector<Ads::State>{Ads::Unavailable, Ads::Unavailable}));
    EXPECT_FALSE(failing.show());
}

TEST_F(RichMediaViewTest, AnExpandedAdReportsItAndItsCollapseHidesTheBanner)
{
    svc::ads::View::Parameters params = ad("banner", "inline-rich-media", "<div>ad</div>");
    params["richMediaStandard"] = "mraid";
    RichMediaView& view = loaded(params);
    ASSERT_TRUE(view.show());
    driver.Advance(1.0);
    pageOf(view).EvaluateScript("mraid.expand();");
    EXPECT_EQ(listener.states().back(), Ads::Expanded);
    // Closing the expanded banner does not return it to Shown. It ends Hidden, and the last report
    // gives its size as 0.
    pageOf(view).EvaluateScript("mraid.close();");
    driver.Advance(1.0);
    EXPECT_EQ(listener.states().back(), Ads::Hidden);
    EXPECT_EQ(listener.reports.back().kind, "ViewSizeChanged");
    EXPECT_EQ(listener.reports.back().number, 0);
}

}
