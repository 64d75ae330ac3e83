#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/URLOpener.h"
#include "Platform/WebPage/PageView.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/pf/RootView.h"
#include "Quillon/source/pf/TBWebViewController.h"
#include "Quillon/source/pf/WebView.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"
#include "TestSupport/QuillonLog/LogCollector.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/UIDriver/UIDriver.h"

namespace {

struct PageLog : pf::WebViewListener
{
    void onPageLoaded(bool loaded, const std::string& title, pf::WebView*) override
    {
        events.push_back(std::string(loaded ? "loaded " : "failed ") + title);
    }
    int shouldOpenUrl(const std::string& url, pf::WebView*) override
    {
        events.push_back("link " + url);
        return decision;
    }
    void onJavaScriptCall(const std::string& message, pf::WebView*) override { events.push_back("call " + message); }

    int decision = 1;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

const std::string kInterface =
    "if (typeof(Tamber) == 'undefined') { Tamber = {}; };\n"
    "if (typeof(Tamber.Platform) == 'undefined') { Tamber.Platform = {}; };\n"
    "if (typeof(Tamber.Platform.WebView) == 'undefined') { Tamber.Platform.WebView = {}; };\n"
    "Tamber.Platform.WebView.version = 1;\n"
    "Tamber.Platform.WebView.show = function() { callWebViewFunction('Tamber.Platform.WebView.show');};\n"
    "Tamber.Platform.WebView.hide = function() { callWebViewFunction('Tamber.Platform.WebView.hide');};\n";

}

class PfWebView : public ::testing::Test
{
protected:
    PfWebView()
    {
        // Load reports arrive at the next pump, as a frame later on the device.
        webpage::PageView::SetPoster([](std::function<void()> report) {
            lang::event::post(lang::event::processEvent, std::function<void()>(std::move(report)));
        });
        uikit::URLOpener::ClearRecordedURLs();
        server.route("GET", "/page", {testsupport::LoopbackReply::text(200, "<title>Home</title>")});
        server.route("GET", "/other", {testsupport::LoopbackReply::text(200, "<title>Other</title>")});
    }
    ~PfWebView() override
    {
        webpage::PageView::SetPoster(nullptr);
        uikit::URLOpener::ClearRecordedURLs();
    }

    webpage::PageView& pageOf() { return *webpage::PageView::GetAllPageViews().back(); }

    void loadHome(pf::WebView& view)
    {
        view.loadUrl(server.url("/page"));
        lang::event::process(0.0f);
    }

    testsupport::UIDriver driver;
    testsupport::LoopbackServer server;
};

TEST(PfWebViewInterface, GeneratedScriptLines)
{
    EXPECT_EQ(pf::generateJSToNativeInterface("Tamber.Platform.WebView", {"show", "hide"}, 1), kInterface);
    EXPECT_EQ(pf::generateJSToNativeInterface("Game", {"pause"}, 12),
              "if (typeof(Game) == 'undefined') { Game = {}; };\nGame.version = 12;\n"
              "Game.pause = function() { callWebViewFunction('Game.pause');};\n");
    EXPECT_EQ(pf::generateJSToNativeInterface("Game", {}, 3),
              "if (typeof(Game) == 'undefined') { Game = {}; };\nGame.version = 3;\n");
}

TEST_F(PfWebView, ScalesItsRectangleAndPutsTheScriptsIntoTheLoadedPage)
{
    uikit::Screen& screen = uikit::Screen::Main();
    const double scale = screen.GetScale();
    screen.SetScale(2.0);
    pf::WebView view(0, 0, 640, 960, true);
    screen.SetScale(scale);
    webpage::PageView& page = pageOf();
    EXPECT_EQ(page.GetFrame().width, 320.0);
    EXPECT_EQ(page.GetFrame().height, 480.0);
    EXPECT_EQ(page.GetAlpha(), 0.0);
    EXPECT_FALSE(page.IsOpaque());
    EXPECT_EQ(page.GetSuperview(), pf::rootView());

    PageLog log;
    view.setListener(&log);
    EXPECT_EQ(log.webView, &view);
    loadHome(view);
    EXPECT_EQ(log.events, (Events{"loaded Home"}));
    EXPECT_EQ(page.GetEvaluatedScripts(),
              (std::vector<std::string>{pf::TBWebViewController::GenericMessageScript,
                                        std::string(pf::TBWebViewController::ViewCommandScript) + kInterface,
                                        "document.title"}));

    view.setListener(nullptr);
    view.loadUrl(server.url("/page"));
    lang::event::process(0.0f);
    EXPECT_EQ(log.events.size(), 1u);
}

TEST_F(PfWebView, MessagesFromThePageReachTheListener)
{
    pf::WebView view(0, 0, 100, 100, false);
    PageLog log;
    view.setListener(&log);
    loadHome(view);
    webpage::PageView& page = pageOf();
    log.events.clear();
    EXPECT_FALSE(page.Navigate("js-call:say%20hello%E2%82%AC", webpage::kNavigationTypeOther));
    // The same text as a view command stays encoded and names no command.
    EXPECT_FALSE(page.Navigate("wv-call:Tamber.Platform.WebView%2Eshow", webpage::kNavigationTypeOther));
    EXPECT_EQ(page.GetAlpha(), 0.0);
    {
        testsupport::LogCollector logged;
        EXPECT_FALSE(page.Navigate("js-call:bad%C3%28", webpage::kNavigationTypeOther));
        EXPECT_FALSE(page.Navigate("js-call:cut%E", webpage::kNavigationTypeOther));
        EXPECT_TRUE(logged.contains("escapes are not UTF-8"));
    }
    EXPECT_EQ(log.events, (Events{"call say hello\xE2\x82\xAC"}));
    // A short address loads normally.
    EXPECT_TRUE(page.Navigate("about:x", webpage::kNavigationTypeOther));

    // The page's own commands show and hide the view.
    EXPECT_FALSE(page.Navigate("wv-call:Tamber.Platform.WebView.show", webpage::kNavigationTypeOther));
    for (int i = 0; i < 10; ++i)
        lang::event::process(0.05f);
    EXPECT_EQ(page.GetAlpha(), 1.0);
    page.Navigate("wv-call:Tamber.Platform.WebView.hide", webpage::kNavigationTypeOther);
    EXPECT_EQ(page.GetAlpha(), 0.0);
}

TEST_F(PfWebView, ShowFadesInFromTheCurrentAlphaAndTellsThePage)
{
    pf::WebView view(0, 0, 100, 100, false);
    webpage::PageView& page = pageOf();
    view.show();
    for (int i = 0; i < 5; ++i)
        lang::event::process(0.05f);
    EXPECT_NEAR(page.GetAlpha(), 0.5, 1e-9);
    view.show();
    lang::event::process(0.05f);
    EXPECT_NEAR(page.GetAlpha(), 0.55, 1e-9);
    for (int i = 0; i < 9; ++i)
        lang::event::process(0.05f);
    EXPECT_EQ(page.GetAlpha(), 1.0);
    const std::string told = "function webViewAsyncExecute() {if (typeof Tamber.Platform.WebView.onVisibilityChanged "
                             "=== 'function') {Tamber.Platform.WebView.onVisibilityChanged(true);}}; "
                             "setTimeout(webViewAsyncExecute, 0);";
    EXPECT_EQ(page.GetEvaluatedScripts(), (std::vector<std::string>{told, told}));
    view.executeJavaScript("go()");
    EXPECT_EQ(page.GetEvaluatedScripts().back(),
              "function webViewAsyncExecute() {go()}; setTimeout(webViewAsyncExecute, 0);");
}

TEST_F(PfWebView, LinksAskTheListener)
{
    pf::WebView view(0, 0, 100, 100, false);
    PageLog log;
    view.setListener(&log);
    loadHome(view);
    webpage::PageView& page = pageOf();
    log.events.clear();

    log.decision = 2;
    testsupport::LogCollector logged;
    EXPECT_FALSE(page.Navigate("https://shop.example.test/item", webpage::kNavigationTypeLinkClicked));
    EXPECT_FALSE(page.Navigate("tel:5551234", webpage::kNavigationTypeLinkClicked));
    EXPECT_TRUE(logged.contains("Refused to open a tel address"));
    EXPECT_EQ(uikit::URLOpener::GetRecordedURLs(), std::vector<std::string>{"https://shop.example.test/item"});
    lang::event::process(0.0f);
    EXPECT_EQ(page.GetDocumentURL(), server.url("/page"));  // the page stays

    log.decision = 0;
    EXPECT_FALSE(page.Navigate(server.url("/other"), webpage::kNavigationTypeLinkClicked));
    log.decision = 7;
    EXPECT_TRUE(page.Navigate(server.url("/other"), webpage::kNavigationTypeLinkClicked));
    // Other kinds of load do not ask.
    EXPECT_TRUE(page.Navigate(server.url("/other"), webpage::kNavigationTypeOther));
    lang::event::process(0.0f);
    // The link's load was cancelled by the next one, which reports the page still shown.
    EXPECT_EQ(log.events, (Events{"link https://shop.example.test/item", "link tel:5551234", "link " + server.url("/other"),
                                  "link " + server.url("/other"), "loaded Home", "loaded Other"}));
}

TEST_F(PfWebView, PagesOfAnotherOriginGetNoBridge)
{
    testsupport::LoopbackServer foreign;
    foreign.route("GET", "/ad", {testsupport::LoopbackReply::text(200, "<title>Ad</title>")});
    server.route("GET", "/away", {testsupport::LoopbackReply::redirect(foreign.url("/ad"))});
    pf::WebView view(0, 0, 100, 100, false);
    PageLog log;
    view.setListener(&log);
    view.loadUrl(server.url("/away"));
    lang::event::process(0.0f);
    webpage::PageView& page = pageOf();
    EXPECT_EQ(page.GetDocumentURL(), foreign.url("/ad"));
    EXPECT_EQ(page.GetEvaluatedScripts(), std::vector<std::string>{"document.title"});

    testsupport::LogCollector logged;
    EXPECT_FALSE(page.Navigate("js-call:reward", webpage::kNavigationTypeOther));
    EXPECT_FALSE(page.Navigate("wv-call:Tamber.Platform.WebView.show", webpage::kNavigationTypeOther));
    EXPECT_TRUE(logged.contains("Dropped a page call from " + foreign.url("/ad")));
    EXPECT_EQ(log.events, (Events{"loaded Ad"}));
    lang::event::process(0.5f);
    EXPECT_EQ(page.GetAlpha(), 0.0);
}

TEST_F(PfWebView, FailedAndCancelledLoads)
{
    pf::WebView view(0, 0, 100, 100, false);
    PageLog log;
    view.setListener(&log);
    loadHome(view);
    view.loadUrl("http://127.0.0.1:1/");
    lang::event::process(0.0f);
    view.loadUrl(server.url("/other"));
    pageOf().StopLoading();
    lang::event::process(0.0f);
    // A cancel reports the page still shown as loaded; the scripts go only into finished pages.
    EXPECT_EQ(log.events, (Events{"loaded Home", "failed ", "loaded Home"}));
}

TEST_F(PfWebView, LocalPagesComeFromTheBundle)
{
    testsupport::TempDirectory bundle;
    std::filesystem::create_directories(bundle.File("pages"));
    ASSERT_TRUE(testsupport::WriteFileText(bundle.File("pages/help.html"), "<title>Help</title>"));
    ASSERT_TRUE(testsupport::WriteFileText(bundle.File("pages/bad.html"), "\xFF\xFE"));
    const std::string savedBundle = uikit::Bundle::Main().GetPath();
    uikit::Bundle::Main().SetPath(bundle.Path());
    {
        pf::TBWebViewController controller(uikit::Rect{0, 0, 10, 10}, false, nullptr);
        PageLog log;
        controller.setWebViewObserver(&log);
        controller.loadLocalUrl("pages/missing.html");
        controller.loadLocalUrl("pages/bad.html");
        EXPECT_TRUE(controller.webView().GetRequestedLoads().empty());
        controller.loadLocalUrl("pages/help.html");
        lang::event::process(0.0f);
        EXPECT_EQ(controller.webView().GetDocumentURL(), "file://" + bundle.File("pages/help.html"));
        EXPECT_EQ(log.events, (Events{"loaded Help"}));
        EXPECT_EQ(controller.webView().GetEvaluatedScripts().size(), 3u);  // the bridge, then the title

        controller.resizeWithFrame(uikit::Rect{10, 20, 30, 40}, 0.0f);
        EXPECT_EQ(controller.webView().GetFrame().y, 20.0);
        controller.relocateWithPoint(uikit::Point{1, 2});
        controller.resize(uikit::Size{5, 6});
        const uikit::Rect frame = controller.webView().GetFrame();
        EXPECT_EQ((std::vector<double>{frame.x, frame.y, frame.width, frame.height}), (std::vector<double>{1, 2, 5, 6}));
        controller.resizeWithFrame(uikit::Rect{0, 0, 105, 206}, 0.5f);
        lang::event::process(0.05f);
        EXPECT_EQ(controller.webView().GetFrame().width, 15.0);
        for (int i = 0; i < 9; ++i)
            lang::event::process(0.05f);
        EXPECT_EQ(controller.webView().GetFrame().height, 206.0);
    }
    uikit::Bundle::Main().SetPath(savedBundle);
}
