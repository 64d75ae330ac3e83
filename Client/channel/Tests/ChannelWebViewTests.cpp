#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Client/channel/ChannelConfig.h"
#include "Client/channel/ChannelModel.h"
#include "Client/channel/ChannelPlatform.h"
#include "Client/channel/ChannelWebView.h"
#include "Client/channel/ChannelWebViewListener.h"
#include "Client/core/Configuration.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/WebPage/PageView.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/lang/Ptr.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"
#include "TestSupport/UIDriver/UIDriver.h"

using channel::ChannelWebView;
using Scripts = std::vector<std::string>;

namespace channelwebviewtest {

class Settings : public svc::Configuration
{
public:
    Settings() : svc::Configuration(nullptr) {}
    std::string fetch(const std::string& key) override
    {
        const auto found = values.find(key);
        return found == values.end() ? std::string() : found->second;
    }
    std::map<std::string, std::string> values;
};

// Keeps the scripts instead of running them.
class RecordingWebView : public ChannelWebView
{
public:
    explicit RecordingWebView(channel::ChannelWebViewListener* listener) : ChannelWebView(0, 0, 320, 480, listener) {}
    Scripts scripts;

protected:
    void executeJavaScript(const std::string& script) override { scripts.push_back(script); }
};

struct PageEvents : channel::ChannelWebViewListener
{
    void onPageLoaded(bool ok, const std::string& title) override
    {
        events.push_back(std::string(ok ? "loaded " : "failed ") + title);
    }
    int32_t shouldLoadUrl(const std::string& url) override
    {
        events.push_back("link " + url);
        return 2;
    }
    void onJavaScriptCall(const std::string& message) override { events.push_back("call " + message); }
    std::vector<std::string> events;
};

}

using namespace channelwebviewtest;

class ChannelWebViewPage : public ::testing::Test
{
protected:
    testsupport::UIDriver driver;
    Settings settings;
    channel::ChannelConfig config{&settings};
    channel::ChannelModel model{""};
    lang::Ptr<RecordingWebView> view{new RecordingWebView(nullptr)};
};

TEST_F(ChannelWebViewPage, TheInitDocumentHasSortedKeysEscapedSlashesAndNullForNoWatches)
{
    settings.values["channel.base_url"] = "https://front.example/channel/";
    EXPECT_EQ(ChannelWebView::initDocument(&config, &model, "1350747588", "tok", "client", "g1"),
              "{\"accessToken\":\"tok\",\"clientId\":\"client\",\"groupId\":\"g1\","
              "\"lastOpenedTimestamp\":\"1350747588\",\"platformVersion\":\"3.1\","
              "\"url\":\"https:\\/\\/front.example\\/channel\\/\",\"watchedVideos\":null}");

    // Empty texts keep their keys; only the opening is left out when empty.
    EXPECT_EQ(ChannelWebView::initDocument(&config, &model, "", "", "", ""),
              "{\"accessToken\":\"\",\"clientId\":\"\",\"groupId\":\"\",\"lastOpenedTimestamp\":\"\","
              "\"platformVersion\":\"3.1\",\"url\":\"https:\\/\\/front.example\\/channel\\/\","
              "\"watchedVideos\":null}");

    bool firstToday = false;
    model.setVideoWatched("g1", "v1", firstToday);
    model.setVideoWatched("g1", "v2", firstToday);
    channel::ChannelConfig::Params params;
    params.opening = "featured";
    config.setParams(params);
    const std::string document = ChannelWebView::initDocument(&config, &model, "5", "", "", "g1");
    EXPECT_NE(document.find("\"opening\":\"featured\",\"platformVersion\""), std::string::npos) << document;
    EXPECT_NE(document.find("\"watchedVideos\":{\"v1\":1,\"v2\":1}"), std::string::npos) << document;

    view->onInitialized(&config, &model, "5", "", "", "g1");
    EXPECT_EQ(view->scripts, (Scripts{"Tamber.Front.Channel.API.v2.onInitialized(" + document + ")"}));
}

TEST_F(ChannelWebViewPage, CallsCarryTheirArgumentsAsScriptText)
{
    view->onVideoWatched("v1", 1);
    view->onVideoWatched("v\"); alert(1); (\"", 0);
    view->onVideoWatched("a\\b\nc\r", 0);
    view->onVideoPlayerError(4);
    view->onAccessTokenUpdated("t\"k");
    view->onActivated(true);
    view->onActivated(false);
    view->openChannel("c/1", "g");
    view->openDefaultView("g");
    view->onBackKeyUp();
    view->showPage();
    view->dim();
    view->reloadData();
    view->showBackButton();
    EXPECT_EQ(view->scripts, (Scripts{
                                 "Tamber.Front.Channel.API.onVideoWatched(\"v1\", 1)",
                                 "Tamber.Front.Channel.API.onVideoWatched(\"v\\\"); alert(1); (\\\"\", 0)",
                                 "Tamber.Front.Channel.API.onVideoWatched(\"a\\\\b\\nc\\r\", 0)",
                                 "Tamber.Front.Channel.API.onVideoPlayerError(4)",
                                 "Tamber.Front.Channel.API.onAccessTokenUpdated(\"t\\\"k\")",
                                 "Tamber.Front.Channel.API.onActivated(true)",
                                 "Tamber.Front.Channel.API.onActivated(false)",
                                 "Tamber.Front.Channel.API.openChannel({\"channelId\":\"c\\/1\",\"groupId\":\"g\"})",
                                 "Tamber.Front.Channel.API.v2.openDefaultView({\"groupId\":\"g\"})",
                                 "Tamber.Front.Channel.API.onBackKeyUp()",
                                 "Tamber.Front.Channel.API.show()",
                                 "Tamber.Front.Channel.API.dim()",
                                 "Tamber.Front.Channel.API.reloadData()",
                                 "Tamber.Front.Channel.API.showBackButton()",
                             }));
}

TEST_F(ChannelWebViewPage, WithoutAListenerEventsAreDroppedAndLinksBlocked)
{
    EXPECT_EQ(view->shouldOpenUrl("https://elsewhere.example/", view->getWebView()), 0);
    view->onPageLoaded(true, "t", view->getWebView());
    view->onJavaScriptCall("Tamber.Platform.Channel.ready", view->getWebView());
    EXPECT_TRUE(view->scripts.empty());
}

TEST(ChannelWebViewPlatform, ForwardsThePagesEventsAndRunsScriptsInThePage)
{
    testsupport::UIDriver driver;
    webpage::PageView::SetPoster([](std::function<void()> report) {
        lang::event::post(lang::event::processEvent, std::function<void()>(std::move(report)));
    });
    testsupport::LoopbackServer server;
    server.route("GET", "/front", {testsupport::LoopbackReply::text(200, "<title>Channel</title>")});
    PageEvents events;
    {
        lang::Ptr<ChannelWebView> view(new ChannelWebView(0, 0, 320, 480, &events));
        EXPECT_EQ(events.events.size(), 0u);
        view->loadUrl(server.url("/front"));
        lang::event::process(0.0f);
        EXPECT_EQ(view->shouldOpenUrl("https://x.example/", view->getWebView()), 2);
        view->onJavaScriptCall("hello", view->getWebView());
        EXPECT_EQ(events.events, (std::vector<std::string>{"loaded Channel", "link https://x.example/", "call hello"}));

        webpage::PageView& page = *webpage::PageView::GetAllPageViews().back();
        const size_t before = page.GetEvaluatedScripts().size();
        view->showPage();
        lang::event::process(0.0f);
        ASSERT_GT(page.GetEvaluatedScripts().size(), before);
        EXPECT_NE(page.GetEvaluatedScripts().back().find("{Tamber.Front.Channel.API.show()}"), std::string::npos);
    }
    webpage::PageView::SetPoster(nullptr);
}

TEST(ChannelPlatformScreen, PixelsFollowTheScaleAndTheLandscapeOrientation)
{
    testsupport::UIDriver driver;
    uikit::Screen& screen = uikit::Screen::Main();
    const uikit::Rect saved = screen.GetBounds();
    const double scale = screen.GetScale();
    uikit::Application* application = uikit::Application::Shared();
    ASSERT_NE(application, nullptr);
    const int orientation = application->GetStatusBarOrientation();

    screen.SetSize(uikit::Size{320.0, 480.0});
    screen.SetScale(2.0);
    application->SetStatusBarOrientation(uikit::kInterfaceOrientationPortrait);
    EXPECT_EQ(channel::getScreenWidthInPixels(), 640);
    EXPECT_EQ(channel::getScreenHeightInPixels(), 960);
    application->SetStatusBarOrientation(uikit::kInterfaceOrientationLandscapeLeft);
    EXPECT_EQ(channel::getScreenWidthInPixels(), 960);
    EXPECT_EQ(channel::getScreenHeightInPixels(), 640);
    screen.SetScale(1.5);
    screen.SetSize(uikit::Size{480.3, 320.0});
    EXPECT_EQ(channel::getScreenWidthInPixels(), 720);

    application->SetStatusBarOrientation(orientation);
    screen.SetSize(uikit::Size{saved.width, saved.height});
    screen.SetScale(scale);
}
