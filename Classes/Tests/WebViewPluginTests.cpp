// The web-view plug-in through its five entry points against a loopback server, and the legacy
// full-screen web view: rectangles in pixels divided by the screen's scale, only the first create
// counting, page results sent to the receiver, links leaving the game only for web pages, and bad
// input refused with one line.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Classes/NativeMessageQueue.h"
#include "Classes/Plugins/WebView.h"
#include "Classes/Plugins/WebViewController.h"
#include "Classes/Tests/ConsoleLines.h"
#include "Classes/Tests/ShellTestScripts.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/StatusBar.h"
#include "Platform/UIKit/URLOpener.h"
#include "Platform/UIKit/Window.h"
#include "Platform/WebPage/PageFetcher.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/PlayerPause.h"
#include "Runtime/Settings/BuildSettings.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/LoopbackServer/ClosedPort.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"
#include "TestSupport/UIDriver/UIDriver.h"
#include "TestSupport/WaitFor.h"

namespace webviewplugintests
{
namespace
{
using shelltestscripts::Received;
using testsupport::LoopbackReply;

// The web view instance, the list of opened URLs, the message queue and the screen scale are
// global and outlive a test, so the constructor clears what an earlier test left and the
// destructor clears up for the next.
class WebViewPluginTest : public shelltestscripts::ShellScriptsTest
{
protected:
    WebViewPluginTest()
    {
        WebViewImpl::DestroyInstanceForTesting();
        uikit::URLOpener::ClearRecordedURLs();
        // Delivering old messages before the receivers are added keeps them from reaching this
        // test's Browser and Other.
        ProcessSendMessageQueue(GetNativeMessageQueue());
        // At scale 2 a create of 640 x 960 pixels gives a view of 320 x 480 points, the size most
        // tests here use.
        uikit::Screen::Main().SetScale(2.0);
        AddReceiver(Make("Browser"));
        AddReceiver(Make("Other"));
        m_Server.route("GET", "/page", {LoopbackReply::text(200, "<title>The page</title>")});
        m_Server.route("GET", "/bare", {LoopbackReply::text(200, "<p>no title</p>")});
    }
    ~WebViewPluginTest() override
    {
        // A destructor's body runs before the members are destroyed, so the view goes while the
        // driver's window and the server still exist.
        WebViewImpl::DestroyInstanceForTesting();
        ProcessSendMessageQueue(GetNativeMessageQueue());
        uikit::URLOpener::ClearRecordedURLs();
        uikit::Screen::Main().SetScale(1.0);
    }
    // Turns the run loop until the view's load ends, then delivers the queued messages.
    std::vector<std::string> Settle(webpage::PageView& view)
    {
        // A load that never ends fails this expectation but does not stop the test, so the
        // messages are still delivered and compared.
        EXPECT_TRUE(testsupport::WaitFor([&] {
            m_Driver.GetApplication().GetRunLoop().RunOnce();
            return !view.IsLoading();
        }));
        // Clearing first means that the result holds only what this delivery brought. It is
        // returned by value, so a later Settle does not change a list the test has kept.
        Received().clear();
        ProcessSendMessageQueue(GetNativeMessageQueue());
        return Received();
    }
    webpage::PageView& View()
    {
        // Stands in when there is no view, so a test without one fails on its expectations instead
        // of dereferencing null. The instance is looked up on each call; a reference taken earlier
        // must not be used once the instance has been destroyed.
        static webpage::PageView none;
        WebViewImpl* impl = WebViewImpl::Instance();
        return impl != nullptr && impl->GetWebView() != nullptr ? *impl->GetWebView() : none;
    }

    testsupport::UIDriver m_Driver;
    testsupport::LoopbackServer m_Server;
    ConsoleLines m_Console;
};

TEST_F(WebViewPluginTest, CallsBeforeTheFirstCreateDoNothing)
{
    WebViewShow();
    WebViewHide();
    // The address is one the server answers, so the zero request count below cannot be put down to
    // a bad URL.
    WebViewLoadURL(m_Server.url("/page").c_str());
    WebViewDestroy();
    EXPECT_EQ(WebViewImpl::Instance(), nullptr);
    EXPECT_EQ(m_Server.requestCount(), 0u);
    EXPECT_TRUE(m_Console.Text().empty()) << m_Console.Text();
}

TEST_F(WebViewPluginTest, TheRectangleIsDividedByTheScreensScaleAndOnlyTheFirstCreateCounts)
{
    WebViewCreate("Browser", 0, 0, 640, 960);
    ASSERT_NE(WebViewImpl::Instance(), nullptr);
    webpage::PageView& view = View();
    EXPECT_EQ(view.GetFrame().width, 320.0);
    EXPECT_EQ(view.GetFrame().height, 480.0);
    EXPECT_TRUE(view.IsHidden());
    EXPECT_FALSE(view.IsOpaque());
    EXPECT_EQ(view.GetBackgroundColor(), uikit::Color::Clear());
    EXPECT_EQ(view.GetSuperview(), m_Driver.GetWindow().GetSubviews().front());
    // The two lines must be adjacent and in this order: creating the view ends by hiding it, and
    // the game has to show it.
    EXPECT_TRUE(m_Console.Contains("WebViewImpl::createWithFrame()\nWebViewImpl::hide()\n"));

    // Had this call counted, the receiver would be Other and the width 100 / 2 = 50 points.
    WebViewCreate("Other", 10, 20, 100, 100);
    EXPECT_EQ(WebViewImpl::Instance()->GetDelegateObject(), "Browser");
    EXPECT_EQ(View().GetFrame().width, 320.0);
    WebViewShow();
    EXPECT_FALSE(view.IsHidden());
    WebViewDestroy();
    // The view outlives WebViewDestroy, so hiding and showing must still act on the same object.
    WebViewHide();
    EXPECT_TRUE(view.IsHidden());
    WebViewShow();
    EXPECT_EQ(WebViewImpl::Instance()->GetWebView(), &view) << "destroy keeps the view";

    // On a scale-3 screen a third of the values; top and left are y and x.
    WebViewImpl::DestroyInstanceForTesting();
    uikit::Screen::Main().SetScale(3.0);
    // The old view is gone with its instance, so from here on the checks go through View() and not
    // through the reference taken above.
    WebViewCreate("Browser", 30, 60, 640, 960);
    // 640 / 3 has no exact value and needs a tolerance, while 960 / 3 = 320, 60 / 3 = 20 and 30 /
    // 3 = 10 can be compared exactly.
    EXPECT_NEAR(View().GetFrame().width, 213.333, 0.001);
    EXPECT_EQ(View().GetFrame().height, 320.0);
    EXPECT_EQ(View().GetFrame().x, 20.0);
    EXPECT_EQ(View().GetFrame().y, 10.0);
}

TEST_F(WebViewPluginTest, WhatItLoadsIsDrawnOverAClearBackground)
{
    WebViewCreate("Browser", 0, 0, 640, 960);
    WebViewLoadURL(m_Server.url("/bare").c_str());
    Settle(View());
    uikit::Layer& layer = View().GetLayer();
    // The layer's picture is drawn here; reading the contents without this step could miss the
    // loaded page.
    layer.UpdateContents();
    ASSERT_NE(layer.GetContents(), nullptr);
    const uikit::LayerImage& picture = *layer.GetContents();
    // The picture is measured in pixels and the frame in points, hence the content scale factor.
    EXPECT_EQ(picture.width, static_cast<int>(320 * View().GetContentScaleFactor()));
    size_t ink = 0;
    // Each pixel takes four bytes in the order blue, green, red, alpha, so starting at 3 and
    // stepping by 4 visits the alpha bytes alone.
    for (size_t i = 3; i < picture.bgra.size(); i += 4)
        ink += picture.bgra[i] > 0 ? 1 : 0;
    EXPECT_GT(ink, 20u) << "the page's words";
    // Size / 4 is the number of pixels and / 10 a tenth of them. A picture of 640 x 960 has 614400
    // pixels, so fewer than 61440 may be inked; an opaque background would ink them all.
    EXPECT_LT(ink, picture.bgra.size() / 4 / 10) << "over nothing: the view is not opaque";
}

TEST_F(WebViewPluginTest, PageResultsGoToTheReceiver)
{
    WebViewCreate("Browser", 0, 0, 640, 960);
    WebViewLoadURL(m_Server.url("/page").c_str());
    // Comparing the whole list also proves that the result came once and that Other received
    // nothing.
    EXPECT_EQ(Settle(View()), (std::vector<std::string>{"Browser:success The page"}));
    EXPECT_TRUE(m_Console.Contains("WebViewImpl::loadURL(" + m_Server.url("/page") + ")"));
    EXPECT_TRUE(m_Console.Contains("WebViewImpl::shouldStartLoadWithRequest(5)"));
    EXPECT_TRUE(m_Console.Contains("WebViewImpl::webViewDidFinishLoad() - calling delegate object: Browser"));
    WebViewLoadURL(m_Server.url("/bare").c_str());
    // The separating space stays even when no title follows it.
    EXPECT_EQ(Settle(View()), (std::vector<std::string>{"Browser:success "})) << "an empty title";

    // A port with no listener makes the load fail without leaving the machine.
    testsupport::ClosedLoopbackPort closed;
    WebViewLoadURL(("http://127.0.0.1:" + std::to_string(closed.port()) + "/").c_str());
    const std::vector<std::string> failed = Settle(View());
    ASSERT_EQ(failed.size(), 1u);
    // A search backwards from position 0 can match only at the start, so this is a prefix test.
    // The rest of the text is the system's error description, which is checked only for being
    // there.
    EXPECT_EQ(failed[0].rfind("Browser:failure ", 0), 0u) << failed[0];
    EXPECT_GT(failed[0].size(), std::string("Browser:failure ").size()) << "with the error's description";
    EXPECT_TRUE(m_Console.Contains("WebViewImpl::didFailLoadWithError() - calling delegate object: Browser"));
}

TEST_F(WebViewPluginTest, OnlyTappedWebLinksLeaveTheGameWhileRedirectsAndFormsLoadInside)
{
    m_Server.route("GET", "/moved", {LoopbackReply::redirect("/page")});
    m_Server.route("GET", "/form", {LoopbackReply::text(200, "<title>Sent</title>")});
    WebViewCreate("Browser", 0, 0, 640, 960);
    WebViewLoadURL(m_Server.url("/moved").c_str());
    // After the redirect the page's address is /page, and the relative links below are resolved
    // against the server from there.
    EXPECT_EQ(Settle(View()), (std::vector<std::string>{"Browser:success The page"})) << "the redirect loads inside";

    LogMessageCapture log;
    // TapLink returns false when the view itself does not follow the link. That holds for all four
    // taps, whether the link is opened outside or refused.
    EXPECT_FALSE(View().TapLink("https://example.test/elsewhere"));
    EXPECT_FALSE(View().TapLink("/bare"));
    EXPECT_FALSE(View().TapLink("file:///etc/passwd"));
    EXPECT_FALSE(View().TapLink("mailto:someone@example.test"));
    // Only the http and https links are recorded, and the relative one is recorded as a full URL.
    EXPECT_EQ(uikit::URLOpener::GetRecordedURLs(),
              (std::vector<std::string>{"https://example.test/elsewhere", m_Server.url("/bare")}));
    // A web page's link to a local file is refused by the page layer before the plugin hears of it.
    EXPECT_EQ(log.CountContaining("is not opened"), 1u);
    EXPECT_EQ(View().GetDocumentURL(), m_Server.url("/page")) << "the view keeps its page";
    // Three of the four taps get as far as the plugin: the two web links and the mailto link,
    // which is counted here although it is missing from the opened URLs.
    EXPECT_EQ(m_Console.Count("User clicked on link, open in external browser"), 3u);

    EXPECT_TRUE(View().SubmitForm("/form#top", {{"answer", "42"}, {"who", "a b&c"}}));
    EXPECT_EQ(Settle(View()), (std::vector<std::string>{"Browser:success Sent"}));
    // A space is sent as + and the ampersand inside a value as %26, so it cannot be taken for the
    // start of another field. The #top fragment is not part of the query.
    EXPECT_EQ(m_Server.requests().back().query, "answer=42&who=a+b%26c");
    EXPECT_TRUE(m_Console.Contains("WebViewImpl::shouldStartLoadWithRequest(1)"));
}

TEST_F(WebViewPluginTest, BadInputIsRefusedWithOneLine)
{
    LogMessageCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Each row spoils one value and keeps the others valid, so every refusal has a single cause.
    const float rects[][4] = {{nan, 0, 10, 10}, {0, infinity, 10, 10}, {0, 0, -1, 10}, {0, 0, 10, -infinity}};
    for (const auto& r : rects)
    {
        log.Clear();
        WebViewCreate("Browser", r[0], r[1], r[2], r[3]);
        EXPECT_EQ(log.Count(), 1u);
        // A refused create leaves an instance without a view. Such a create does not count as the
        // first one, which is why a good create further down still makes a view.
        EXPECT_EQ(WebViewImpl::Instance()->GetWebView(), nullptr);
    }
    log.Clear();
    // The rectangle is valid here, so the refusal is due to the length of the receiver's name.
    WebViewCreate(std::string(5000, 'n').c_str(), 0, 0, 10, 10);
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_EQ(WebViewImpl::Instance()->GetWebView(), nullptr);
    log.Clear();
    // A missing name, a negative origin and an empty size are all accepted; the one line is about
    // the missing receiver. The left edge of -40 pixels becomes -20 points.
    WebViewCreate(nullptr, -20, -40, 0, 0);
    EXPECT_EQ(log.Count(), 1u) << "no receiver: said once";
    ASSERT_NE(WebViewImpl::Instance()->GetWebView(), nullptr) << "a view partly off the screen is fine";
    EXPECT_EQ(View().GetFrame().x, -20.0);

    for (const char* url : {static_cast<const char*>(nullptr), ""})
    {
        log.Clear();
        WebViewLoadURL(url);
        EXPECT_EQ(log.Count(), 1u);
        EXPECT_FALSE(View().IsLoading());
    }
    log.Clear();
    // The scheme and host come on top of kMaxURLBytes letters, so the URL is over the limit
    // whatever that constant is.
    const std::string huge = "http://127.0.0.1/" + std::string(WebViewImpl::kMaxURLBytes, 'a');
    WebViewLoadURL(huge.c_str());
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_EQ(m_Server.requestCount(), 0u);
    // Text that is no URL at all fails as a load (here no receiver hears of it).
    m_Console.Clear();
    WebViewLoadURL("not a url");
    EXPECT_EQ(Settle(View()), (std::vector<std::string>{}));
    // The name printed after the colon is empty because the view was created with a null receiver.
    EXPECT_TRUE(m_Console.Contains("WebViewImpl::didFailLoadWithError() - calling delegate object: \n"));
}

TEST_F(WebViewPluginTest, UnsoundPagesAreReadAsFarAsTheyAreSoundWithOneLine)
{
    // The title is never closed, and the character reference lies just past U+10FFFF, the last
    // Unicode code point.
    m_Server.route("GET", "/open", {LoopbackReply::text(200, "<title>Runs &#x110000; on")});
    m_Server.route("GET", "/big", {LoopbackReply::text(200, std::string(4096, 'x'))});
    // The fetch limits are global, so they are saved here and must be put back before the test can
    // return.
    const webpage::FetchLimits before = webpage::GetFetchLimits();
    webpage::FetchLimits small = before;
    // The /open page fits within 1024 bytes and the 4096 bytes of /big do not.
    small.maxBodyBytes = 1024;
    webpage::SetFetchLimits(small);
    WebViewCreate("Browser", 0, 0, 640, 960);
    LogMessageCapture log;
    WebViewLoadURL(m_Server.url("/open").c_str());
    // The bad reference becomes U+FFFD, which is EF BF BD in UTF-8, and the unclosed title runs to
    // the end of the text.
    EXPECT_EQ(Settle(View()), (std::vector<std::string>{"Browser:success Runs \xEF\xBF\xBD on"}));
    EXPECT_EQ(log.CountContaining("was read as far as it is sound"), 1u);
    WebViewLoadURL(m_Server.url("/big").c_str());
    const std::vector<std::string> failed = Settle(View());
    // Restored ahead of the ASSERT, because a failing ASSERT leaves the test at once and later
    // tests would inherit the small limit.
    webpage::SetFetchLimits(before);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0], "Browser:failure page larger than 1024 bytes");
}

TEST_F(WebViewPluginTest, TheLegacyViewShowsAnErrorPageAndItsCloseButtonResumesThePlayer)
{
    WebViewController controller;
    EXPECT_EQ(controller.GetWebView().GetFrame().y, 16.0);
    // The page ends where the button begins: 16 + 432 = 448.
    EXPECT_EQ(controller.GetWebView().GetFrame().height, 432.0);
    EXPECT_EQ(controller.GetCloseButton().GetFrame().y, 448.0);
    EXPECT_EQ(controller.GetCloseButton().GetTitle(uikit::kControlStateNormal), "Close");
    EXPECT_TRUE(controller.GetWebView().GetScalesPageToFit());

    testsupport::ClosedLoopbackPort closed;
    // Hidden beforehand, so the checks can show that Load brings the status bar up and that
    // closing hides it again.
    uikit::SetStatusBarHidden(true, false);
    controller.Load("http://127.0.0.1:" + std::to_string(closed.port()) + "/");
    EXPECT_FALSE(uikit::IsStatusBarHidden());
    uikit::Window& window = m_Driver.GetWindow();
    EXPECT_EQ(controller.GetWebView().GetSuperview(), &window);
    EXPECT_EQ(controller.GetCloseButton().GetSuperview(), &window);
    // The first wait covers the failing load, whose failure starts the load of the error page.
    Settle(controller.GetWebView());
    Settle(controller.GetWebView());  // the error page finishes on a later turn
    const std::string body = controller.GetWebView().GetDocumentHTML();
    EXPECT_EQ(body.rfind("<html><center><font size=+5 color='red'>An error occurred:<br>", 0), 0u) << body;
    EXPECT_EQ(controller.GetWebView().GetDocumentURL(), "about:blank");

    // The player was paused for the page; closing resumes it.
    auto* build = static_cast<BuildSettings*>(CreateManagerFromCode(kBuildSettingsClassID));
    SetManagerInContext(ManagerContext::kBuildSettings, build);
    SetPlayerPause(1);
    ASSERT_EQ(GetPlayerPause(), 1);
    // Sends the event that a finger lifted inside the button would cause, which runs the
    // controller's own close handler.
    controller.GetCloseButton().SendActions(uikit::kControlEventTouchUpInside);
    EXPECT_EQ(GetPlayerPause(), 0);
    // The context must let go of the object before it is deleted, or it would keep a dangling
    // pointer.
    SetManagerInContext(ManagerContext::kBuildSettings, nullptr);
    DeleteObject(build);
    EXPECT_EQ(controller.GetWebView().GetSuperview(), nullptr);
    EXPECT_EQ(controller.GetCloseButton().GetSuperview(), nullptr);
    EXPECT_TRUE(uikit::IsStatusBarHidden());
}
}  // namespace
}  // namespace webviewplugintests
