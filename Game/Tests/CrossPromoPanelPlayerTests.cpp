// The promotion panel in the player: its content loaded from the loopback server through the cache,
// the unique sprite names, the grid layout, failures reported once, content held while inactive,
// the states driven by touches, taps and the back key; and the services bootstrap that starts the
// client and makes the panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <string>
#include <vector>

#include "Game/Framework/GameConfig.h"
#include "Game/Services/AnalyticsReporter.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Services/SvcGlobals.h"
#include "Game/Tests/GamePlayer.h"
#include "tools/Writers/Promo/PromoContentWriters.h"
#include "Game/Utility/BitmapFont.h"
#include "Game/Utility/CrossPromoPanel.h"
#include "Game/Utility/ImageFileCache.h"
#include "Game/Utility/PromoAtlas.h"
#include "Game/Utility/PromoImage.h"
#include "Game/Utility/PromoTile.h"
#include "Game/Utility/ServicesBootstrap.h"
#include "Platform/Managed/WeakRef.h"
#include "Platform/UIKit/Device.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/ScriptingCalls/ScriptCallServices.h"
#include "Runtime/Settings/BuildSettings.h"
#include "ScriptApi/Platform/WWW.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/Screen.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"
#include "tools/Writers/Images/ImageFileWriters.h"
#include "TestSupport/WaitFor.h"

namespace crosspromopanelplayertests
{
using Game::CrossPromoPanel;
using managed::Ref;
using managed::String;
using testsupport::LoopbackReply;

Ref<String> PromoText(const std::string& text) { return String::FromUtf8(text); }

std::string FlatPng(int width, int height)
{
    imagefiles::PNGFileDescription png;
    png.width = width;
    png.height = height;
    png.rows.assign(size_t(height), std::vector<uint8_t>(size_t(width) * 4, 200));
    const std::vector<uint8_t> bytes = imagefiles::WritePNGFile(png);
    return std::string(bytes.begin(), bytes.end());
}

std::string ParameterValue(const Game::AnalyticsReporter::Parameters& parameters, const Ref<String>& key)
{
    Ref<String> value;
    return parameters.TryGetValue(key, value) && value ? value->ToUtf8() : "";
}

LoopbackReply Binary(const std::string& body)
{
    LoopbackReply reply = LoopbackReply::text(200, body);
    reply.contentType = "application/octet-stream";
    return reply;
}

struct Recorded
{
    std::vector<std::string> events;
    std::vector<std::string> opened;
    std::vector<int32_t> states;
    std::vector<std::string> installed;
};
Recorded g_Recorded;

class CrossPromoPanelPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        g_Recorded = Recorded();
        m_Server.route("GET", "/atlas.json", {LoopbackReply::json(200, promowriters::PanelAtlas())});
        m_Server.route("GET", "/atlas.png", {Binary(FlatPng(512, 256))});
        m_Server.route("GET", "/font.bin", {Binary(promowriters::DigitFont().AsString())});
        m_Server.route("GET", "/font.png", {Binary(FlatPng(64, 16))});
        Game::AnalyticsReporter::sender = Game::AnalyticsReporter::Sender::FromCallable(
            &g_Recorded, [](Ref<String> name, Ref<Game::AnalyticsReporter::Parameters> parameters) {
                std::string text = name->ToUtf8();
                if (parameters)
                    if (Ref<managed::List<Ref<String>>> keys = parameters->get_Keys())
                        for (const Ref<String>& key : *keys)
                        text += " " + key->ToUtf8() + "=" + ParameterValue(*parameters, key);
                g_Recorded.events.push_back(text);
            });
        // On the camera: its render message draws the panel, and the player takes touches with a camera.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"CrossPromoPanel"}, gametest::ScriptObject(
                "Panel", "CrossPromoPanel", "",
                R"({"class": "Camera", "fields": {"orthographic": true, "orthographic size": 5, "near clip plane": 0.3,
                    "far clip plane": 1000}})"))));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        Game::GameConfig::Current()->AnalyticsEnabled = true;
        InstallLinks();
        panel = Find<CrossPromoPanel>("Panel");
        ASSERT_TRUE(panel);
        panel->cache = managed::New<Game::ImageFileCache>(PromoText(CacheFolder().string()));
        panel->AddStateListener(CrossPromoPanel::StateHandler::FromCallable(
            &g_Recorded, [](int32_t state) { g_Recorded.states.push_back(state); }));
    }
    void TearDown() override
    {
        Game::GameConfig::Current()->AnalyticsEnabled = false;
        // Let go before the engine stops: what the panel holds (its last download) is released
        // with the engine's objects, not after the engine has gone.
        panel = nullptr;
        QuitApplication();
        Game::AnalyticsReporter::sender = nullptr;
        SetAppLinkHooks(AppLinkHooks());
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
    }
    static void InstallLinks()
    {
        AppLinkHooks hooks;
        hooks.canOpenApp = [](const std::string& scheme, const std::string& suffix) {
            // The app that answers to "<scheme>[-<suffix>]://open".
            const std::string answering = suffix.empty() ? scheme : scheme + "-" + suffix;
            for (const std::string& app : g_Recorded.installed)
                if (app == answering)
                    return true;
            return false;
        };
        hooks.openApp = [](const std::string& scheme) {
            g_Recorded.opened.push_back("app " + scheme);
            return true;
        };
        hooks.openStorePage = [](const std::string& storeId) {
            g_Recorded.opened.push_back("store " + storeId);
            return true;
        };
        SetAppLinkHooks(hooks);
    }
    std::filesystem::path CacheFolder() const { return std::filesystem::path(m_Files.Path()) / "promo-cache"; }
    std::string Document(int count = 8) const
    {
        return promowriters::PanelDocument(count, m_Server.url("/atlas.json"), m_Server.url("/atlas.png"),
                                            m_Server.url("/font.bin"), m_Server.url("/font.png"));
    }
    bool Deliver(const std::string& text)
    {
        Ref<managed::Array<uint8_t>> bytes = managed::Array<uint8_t>::New(int32_t(text.size()));
        std::copy(text.begin(), text.end(), bytes->Data());
        return panel->OnContent(PromoText(CrossPromoPanel::kPlacement), PromoText("application/json"), bytes);
    }
    // Delivers the document and runs frames until the load has ended, then one more (the build).
    void Load(const std::string& text)
    {
        ASSERT_TRUE(Deliver(text));
        ASSERT_TRUE(testsupport::WaitFor([this] {
            RunFrames(1);
            return !panel->IsBusy();
        })) << "the load did not end";
        RunFrames(1);
    }
    size_t EventsNamed(const std::string& prefix) const
    {
        size_t count = 0;
        for (const std::string& event : g_Recorded.events)
            count += event.rfind(prefix, 0) == 0;
        return count;
    }
    size_t Quads(const CrossPromoPanel::MeshGroups& groups) const
    {
        size_t count = 0;
        for (const auto& group : groups)
            count += group.quads.size();
        return count;
    }
    Ref<Game::PromoImage> Image(const std::string& name) const
    {
        auto found = panel->images.find(std::u16string(PromoText(name)->View()));
        return found == panel->images.end() ? nullptr : found->second;
    }
    // The screen pixel (from the top left) of a point of the grid, in layout units.
    std::pair<float, float> GridToWindow(float gridX, float gridY) const
    {
        const float x = (gridX + panel->shownScroll + panel->shownSlideOffset +
                         float(ZelvoEngine::Screen::get_width()) / panel->scale) * panel->scale;
        return {x, (gridY + panel->panelY / panel->scale) * panel->scale};
    }
    // `at` in pixels from the top left; the window takes points.
    void TouchWindow(int phase, std::pair<float, float> at)
    {
        const double pointsPerPixel = 1.0 / uikit::GetDeviceProfile().scale;
        Inject({gametest::Contact(1, phase, at.first * pointsPerPixel, at.second * pointsPerPixel)});
        RunFrames(1);
    }
    // A quick horizontal swipe over the grid from that point, by `travel` layout units.
    void Swipe(float gridX, float travel)
    {
        std::pair<float, float> at = GridToWindow(gridX, 100);
        TouchWindow(0, at);
        for (int step = 0; step < 2; ++step)
        {
            at.first += travel * 0.5f * panel->scale;
            TouchWindow(1, at);
        }
        TouchWindow(3, at);
        RunFrames(60);
    }
    void Tap(std::pair<float, float> at)
    {
        TouchWindow(0, at);
        TouchWindow(3, at);
    }
    // The handle hangs left of the panel's origin, 20 by 60.
    std::pair<float, float> HandlePoint() const { return GridToWindow(-10 - panel->shownScroll, 30); }
    void PressKey(int32_t key)
    {
        GetInputManager()->SetKeyState(key, true);
        RunFrames(1);
        GetInputManager()->SetKeyState(key, false);
        RunFrames(1);
    }
    void RunUntilState(int32_t state)
    {
        for (int i = 0; i < 600 && panel->state != state; ++i)
            RunFrames(1);
        ASSERT_EQ(panel->state, state);
    }
    void OpenPanel()
    {
        RunUntilState(4);
        panel->SetState(5);
        RunUntilState(6);
        RunFrames(10);
    }

    testsupport::LoopbackServer m_Server;
    testsupport::TempDirectory m_Files;
    Ref<CrossPromoPanel> panel;
};
}  // namespace crosspromopanelplayertests

using namespace crosspromopanelplayertests;

TEST_F(CrossPromoPanelPlayerTest, ContentLoadsThroughTheCacheAndLaysOutTwoPages)
{
    g_Recorded.installed = {"app0-v2", "app1"};
    ASSERT_NO_FATAL_FAILURE(Load(Document()));
    ASSERT_TRUE(panel->ready) << "error " << panel->error << " failed " << panel->failed;
    EXPECT_FALSE(panel->HasFailed());
    // Eight tiles naming one installed icon: the icon and seven counted copies; the update image,
    // named as the installed one, shares its name.
    EXPECT_TRUE(Image("icon"));
    EXPECT_TRUE(Image("icon#1"));
    EXPECT_TRUE(Image("icon#7"));
    EXPECT_FALSE(Image("icon#8"));
    EXPECT_TRUE(Image("get#7"));
    EXPECT_EQ(panel->tiles[1]->item->installedImage->ToUtf8(), "icon#1");
    EXPECT_EQ(panel->tiles[1]->item->updateImage->ToUtf8(), "icon#1");
    EXPECT_EQ(panel->tiles[1]->item->installImage->ToUtf8(), "get#1");

    // Background 260 wide, two columns of 100: gaps of 20; 200 high, two rows of 80: gaps of 13.
    EXPECT_EQ(panel->pageCount, 1);
    EXPECT_FLOAT_EQ(Image("icon")->drawnRect.x, 20);
    EXPECT_FLOAT_EQ(Image("icon")->drawnRect.y, 13);
    EXPECT_FLOAT_EQ(Image("icon#1")->drawnRect.x, 140);
    EXPECT_FLOAT_EQ(Image("get#2")->drawnRect.x, 20) << "not installed: the get icon";
    EXPECT_FLOAT_EQ(Image("get#2")->drawnRect.y, 106);
    EXPECT_FLOAT_EQ(Image("get#4")->drawnRect.x, 280) << "page 1 starts one background width on";
    EXPECT_EQ(panel->tiles[0]->installState, 2);
    EXPECT_EQ(panel->tiles[1]->installState, 1);
    EXPECT_EQ(panel->tiles[2]->installState, 0);
    EXPECT_EQ(panel->notInstalledCount, 7);
    EXPECT_EQ(Quads(panel->tileMeshes), 8u);
    EXPECT_EQ(Quads(panel->badgeMeshes), 7u);
    EXPECT_EQ(Quads(panel->overlayMeshes), 2u) << "the handle and overlay 1";
    EXPECT_TRUE(panel->countTextMesh);
    EXPECT_FLOAT_EQ(panel->openOffset, -260);
    EXPECT_FLOAT_EQ(panel->scale, float(ZelvoEngine::Screen::get_height()) * 0.3f / 200);

    // The first build shows the handle: 7, then closed.
    RunUntilState(4);
    ASSERT_GE(g_Recorded.states.size(), 2u);
    EXPECT_EQ(g_Recorded.states[0], 7);
    EXPECT_EQ(g_Recorded.states[1], 4);

    // Meshes are built once per load: frames leave them as they are.
    Ref<ZelvoEngine::Mesh> first = panel->tileMeshes[0].quads[0].mesh;
    RunFrames(5);
    EXPECT_EQ(panel->tileMeshes[0].quads[0].mesh.Get(), first.Get());
    // A resume rebuilds the tiles and asks again which apps are installed.
    g_Recorded.installed = {"app0-v2", "app1-v2", "app2-v2", "app3-v2", "app4-v2", "app5-v2", "app6-v2", "app7-v2"};
    panel->OnApplicationPause(false);
    EXPECT_EQ(panel->notInstalledCount, 0);
    EXPECT_EQ(Quads(panel->badgeMeshes), 0u) << "all installed: no badges";
    EXPECT_FALSE(panel->countTextMesh) << "and no counter";
    EXPECT_EQ(EventsNamed(CrossPromoPanel::kFailureEvent), 0u);

    // Seven tiles in a grid of 3 by 2: six on page 0, the seventh in the first column of page 1
    // (running column 3, row 0); with 3 columns of 100 on 260 the column gap is (260 - 300) / 4 = -10.
    ASSERT_NO_FATAL_FAILURE(Load(promowriters::PanelDocument(7, m_Server.url("/atlas.json"), m_Server.url("/atlas.png"),
                                                               m_Server.url("/font.bin"), m_Server.url("/font.png"), 3, 2)));
    ASSERT_TRUE(panel->ready);
    EXPECT_EQ(panel->pageCount, 1);
    // x = j gx + w + ((j - 1) cw + (gx + (u gx - 0.5 pivot) + cw / 2)), less the icon's pivot of 50.
    EXPECT_FLOAT_EQ(Image("icon#6")->drawnRect.x, 3 * -10 + 100 + (2 * 100 + (-10 + (1 * -10 - 0) + 50)) - 50);
    EXPECT_FLOAT_EQ(Image("icon#6")->drawnRect.y, Image("icon")->drawnRect.y) << "row 0";
    EXPECT_FLOAT_EQ(Image("icon#3")->drawnRect.x, Image("icon")->drawnRect.x) << "the fourth starts row 1";
    EXPECT_GT(Image("icon#3")->drawnRect.y, Image("icon")->drawnRect.y);
}

TEST_F(CrossPromoPanelPlayerTest, TheCacheKeepsTheDocumentAndWhatTheLoadUsed)
{
    std::filesystem::create_directories(CacheFolder());
    {
        std::ofstream stale(CacheFolder() / "stale");
        stale << "old";
    }
    ASSERT_NO_FATAL_FAILURE(Load(Document()));
    ASSERT_TRUE(panel->ready);
    EXPECT_FALSE(std::filesystem::exists(CacheFolder() / "stale")) << "files this run did not use are deleted";
    EXPECT_TRUE(std::filesystem::exists(CacheFolder() / CrossPromoPanel::kDocumentFile));
    const size_t requests = m_Server.requestCount();
    const auto documentTime = std::filesystem::last_write_time(CacheFolder() / CrossPromoPanel::kDocumentFile);

    // The same document again: not written again, and its files come from the cache.
    ASSERT_NO_FATAL_FAILURE(Load(Document()));
    EXPECT_TRUE(panel->ready);
    EXPECT_EQ(std::filesystem::last_write_time(CacheFolder() / CrossPromoPanel::kDocumentFile), documentTime);
    EXPECT_EQ(m_Server.requestCount(), requests);

    // Empty content uses the cached document.
    ASSERT_NO_FATAL_FAILURE(Load(""));
    EXPECT_TRUE(panel->ready);

    // A cached file of length 0 is fetched again.
    const std::string atlasName = Game::ImageFileCache::EncodeName(PromoText(m_Server.url("/atlas.json")))->ToUtf8();
    std::ofstream(CacheFolder() / atlasName, std::ios::trunc).close();
    ASSERT_NO_FATAL_FAILURE(Load(Document()));
    EXPECT_TRUE(panel->ready);
    EXPECT_EQ(m_Server.requestCount("/atlas.json"), 2u);
}

TEST_F(CrossPromoPanelPlayerTest, FailuresEndTheLoadWithOneReportAndNothingLoaded)
{
    m_Server.route("GET", "/missing.png", {LoopbackReply::text(404, "no")});
    m_Server.route("GET", "/bad-atlas.json", {LoopbackReply::json(200, "{\"format\": 3}")});
    m_Server.route("GET", "/bad-font.bin", {Binary("XXXX1234")});
    const std::string atlas = m_Server.url("/atlas.json"), texture = m_Server.url("/atlas.png");
    const std::string font = m_Server.url("/font.bin"), fontTexture = m_Server.url("/font.png");
    struct Case
    {
        const char* name;
        std::string document;
        bool download;
    };
    std::string unknownImage = promowriters::PanelDocument(1, atlas, texture, font, fontTexture);
    unknownImage.replace(unknownImage.find("\"installedImage\": \"icon\""), 24, "\"installedImage\": \"nope\"");
    const Case cases[] = {
        {"the texture answers 404", promowriters::PanelDocument(2, atlas, m_Server.url("/missing.png"), font, fontTexture), true},
        {"a file URL", promowriters::PanelDocument(2, "file:///etc/passwd", texture, font, fontTexture), true},
        {"another scheme", promowriters::PanelDocument(2, atlas, texture, "ftp://127.0.0.1/font.bin", fontTexture), true},
        {"a bad atlas", promowriters::PanelDocument(2, m_Server.url("/bad-atlas.json"), texture, font, fontTexture), false},
        {"a font of another magic", promowriters::PanelDocument(2, atlas, texture, m_Server.url("/bad-font.bin"), fontTexture), false},
        {"a tile image that no atlas has", unknownImage, false},
        {"malformed JSON", "{\"layout\": ", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A good load first, so the failure is seen to unload it.
        ASSERT_NO_FATAL_FAILURE(Load(Document(2)));
        ASSERT_TRUE(panel->ready);
        g_Recorded.events.clear();
        ASSERT_NO_FATAL_FAILURE(Load(c.document));
        EXPECT_FALSE(panel->ready);
        EXPECT_EQ(panel->failed, c.download);
        EXPECT_EQ(panel->error, !c.download);
        EXPECT_FALSE(panel->loading) << "the panel takes content again";
        EXPECT_TRUE(panel->currentAtlases.empty());
        EXPECT_TRUE(panel->pendingAtlases.empty());
        EXPECT_FALSE(panel->currentFont);
        EXPECT_EQ(Quads(panel->tileMeshes), 0u);
        ASSERT_EQ(EventsNamed(CrossPromoPanel::kFailureEvent), 1u);
        EXPECT_NE(g_Recorded.events[0].find(c.download ? "download_failed" : "invalid_content"), std::string::npos);
    }
    for (const auto& entry : std::filesystem::directory_iterator(CacheFolder()))
        EXPECT_EQ(entry.path().filename().string().find(".partial"), std::string::npos) << "no cut downloads are kept";
    // With neither new nor cached text there is nothing to load.
    std::filesystem::remove_all(CacheFolder());
    g_Recorded.events.clear();
    ASSERT_NO_FATAL_FAILURE(Load(""));
    EXPECT_TRUE(panel->error);
    EXPECT_EQ(EventsNamed(CrossPromoPanel::kFailureEvent), 1u);
}

TEST_F(CrossPromoPanelPlayerTest, ContentForAnInactivePanelLoadsWhenItIsEnabledAndADocumentWithoutItemsEmptiesIt)
{
    panel->get_gameObject()->SetActive(false);
    ASSERT_TRUE(Deliver(Document()));
    EXPECT_TRUE(panel->pendingStart);
    EXPECT_TRUE(panel->IsBusy());
    RunFrames(3);
    EXPECT_FALSE(panel->ready);
    panel->get_gameObject()->SetActive(true);
    EXPECT_FALSE(panel->pendingStart);
    EXPECT_TRUE(panel->loading);
    EXPECT_FALSE(Deliver(Document())) << "content is refused while a load runs";
    ASSERT_TRUE(testsupport::WaitFor([this] {
        RunFrames(1);
        return !panel->IsBusy();
    }));
    EXPECT_TRUE(panel->ready);

    ASSERT_NO_FATAL_FAILURE(Load("{\"layout\": " + promowriters::PanelLayout() + "}"));
    EXPECT_EQ(panel->state, 0);
    EXPECT_FALSE(panel->ready);
    EXPECT_FALSE(panel->HasFailed());
}

TEST_F(CrossPromoPanelPlayerTest, ASwipeMovesOnePageAndATapOpensTheStoreOrTheApp)
{
    g_Recorded.installed = {"app0-v2"};
    ASSERT_NO_FATAL_FAILURE(Load(Document()));
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    EXPECT_EQ(g_Recorded.states.back(), 6);
    EXPECT_EQ(EventsNamed(CrossPromoPanel::kOpenEvent), 1u);

    // A quick leftward swipe over the grid: one page on, never past the last.
    for (int swipe = 0; swipe < 2; ++swipe)
    {
        Swipe(swipe == 0 ? 200 : 460, -120);
        EXPECT_EQ(panel->targetPage, 1);
        EXPECT_NEAR(panel->scroll, -260, 1);
    }
    // And back: page 0, never before the first.
    for (int swipe = 0; swipe < 2; ++swipe)
    {
        Swipe(swipe == 0 ? 300 : 40, 120);
        EXPECT_EQ(panel->targetPage, 0);
        EXPECT_NEAR(panel->scroll, 0, 1);
    }
    EXPECT_TRUE(g_Recorded.opened.empty()) << "a finger that travelled does not tap";

    // A slow drag of 30 units that starts on a tile: no page change, no tap, and the pressed look goes.
    std::pair<float, float> at = GridToWindow(70, 53);
    TouchWindow(0, at);
    EXPECT_TRUE(Image("icon")->IsPressed());
    for (int step = 0; step < 20; ++step)
    {
        at.first -= 1.5f * panel->scale;
        TouchWindow(1, at);
    }
    EXPECT_FALSE(Image("icon")->IsPressed());
    TouchWindow(3, at);
    RunFrames(60);
    EXPECT_EQ(panel->targetPage, 0);
    EXPECT_TRUE(g_Recorded.opened.empty());

    // A tap on the installed first tile opens the app; on the third, its store page.
    TouchWindow(0, GridToWindow(70, 53));
    EXPECT_TRUE(Image("icon")->IsPressed());
    TouchWindow(3, GridToWindow(70, 53));
    EXPECT_FALSE(Image("icon")->IsPressed());
    Tap(GridToWindow(70, 146));
    ASSERT_EQ(g_Recorded.opened.size(), 2u);
    EXPECT_EQ(g_Recorded.opened[0], "app app0");
    EXPECT_EQ(g_Recorded.opened[1], "store 102");
    EXPECT_EQ(EventsNamed(CrossPromoPanel::kOpenAppEvent), 1u);
    EXPECT_EQ(EventsNamed(CrossPromoPanel::kInstallAppEvent), 1u);
}

TEST_F(CrossPromoPanelPlayerTest, TheBackKeyAndTheHandleOpenAndClose)
{
    ASSERT_NO_FATAL_FAILURE(Load(Document()));
    RunUntilState(4);
    // Closed, initial and appearing panels ignore the back key.
    PressKey(27);
    EXPECT_EQ(panel->state, 4);
    panel->SetState(7);
    PressKey(27);
    EXPECT_NE(panel->state, 3);
    RunUntilState(4);

    // A tap on the handle of the closed panel opens it.
    TouchWindow(0, HandlePoint());
    EXPECT_EQ(panel->state, 2);
    TouchWindow(3, HandlePoint());
    EXPECT_EQ(panel->state, 5);
    RunUntilState(6);
    RunFrames(10);
    // On the open panel: the back key closes it.
    PressKey(27);
    EXPECT_EQ(panel->state, 3);
    RunUntilState(4);
    EXPECT_EQ(EventsNamed(CrossPromoPanel::kCloseEvent), 1u);

    // Opening, the back key closes too; open, a tap on the handle closes.
    panel->SetState(5);
    RunFrames(1);
    PressKey(27);
    EXPECT_EQ(panel->state, 3);
    RunUntilState(4);
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    TouchWindow(0, HandlePoint());
    EXPECT_EQ(panel->state, 2) << panel->slideOffset << " " << panel->shownSlideOffset;
    TouchWindow(3, HandlePoint());
    EXPECT_EQ(panel->state, 3);
}

// The cloud client's ad keeps the panel's content handler, and with it the panel, until the client
// ends after the engine: the stop must still free the panel's last download, whose finalizer joins
// the request's thread.
TEST_F(CrossPromoPanelPlayerTest, TheStopFreesTheLastDownloadOfAPanelThatIsStillHeld)
{
    ASSERT_NO_FATAL_FAILURE(Load(Document()));
    ASSERT_TRUE(panel->ready);
    const managed::WeakRef<ZelvoEngine::WWW> download(panel->cache->request);
    ASSERT_TRUE(download.Lock());
    QuitApplication();
    EXPECT_FALSE(download.Lock());
}

namespace crosspromopanelplayertests
{
class ServicesBootstrapPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // The client's requests stay on this machine.
        Game::SvcGlobals::SetServerAddress(PromoText(m_Server.baseUrl()));
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"ServicesBootstrap"}, gametest::ScriptObject("Services", "ServicesBootstrap") + "," +
                                       gametest::ScriptObject("More services", "ServicesBootstrap"))));
        ASSERT_NO_FATAL_FAILURE(Start());
        // A release build from here: no debug buttons. The development build of the start tried to
        // draw them, and the tests' player has no GUI skin for buttons: those reports go.
        GetBuildSettings()->isDebugBuild = false;
        // Each report names the exception twice and the message once.
        EXPECT_EQ(m_Log.CountContaining("Exception"), 2 * m_Log.CountContaining("ServicesBootstrap:OnGUI()"));
        m_Log.Clear();
        RunFrames(2);
    }
    void TearDown() override
    {
        QuitApplication();
        if (GetBuildSettings() != nullptr)
            GetBuildSettings()->isDebugBuild = true;
        Game::ServicesBootstrap::clientStarted = false;
        Game::ServicesBootstrap::startedAds = nullptr;
        Game::OnlineServices::serviceManager = nullptr;
        Game::SvcGlobals::SetServerAddress(String::Empty());
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
    }

    testsupport::LoopbackServer m_Server;
};
}  // namespace crosspromopanelplayertests

TEST_F(ServicesBootstrapPlayerTest, TheClientStartsOnceAndTheFirstButtonMakesOnePanelAndReleaseBuildsDrawNoButtons)
{
    Ref<Game::ServicesBootstrap> first = Find<Game::ServicesBootstrap>("Services");
    Ref<Game::ServicesBootstrap> second = Find<Game::ServicesBootstrap>("More services");
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(Game::ServicesBootstrap::ClientStarted());
    ASSERT_TRUE(first->serviceManager);
    EXPECT_EQ(first->serviceManager.Get(), second->serviceManager.Get()) << "one client for the run";
    EXPECT_TRUE(first->adsService);
    EXPECT_EQ(TargetFrameRate(), 60);

    // The panel asks its ads service for content at its start: the service that is not there here,
    // so that no request of the client's outlives the test.
    first->adsService = managed::New<Game::AdsService>();
    EXPECT_FALSE(first->promoPanel);
    first->HidePanel();
    first->CreatePanel();
    Ref<CrossPromoPanel> panel = first->promoPanel;
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->get_gameObject().Get(), first->get_gameObject().Get());
    EXPECT_EQ(panel->adsService.Get(), first->adsService.Get());
    EXPECT_TRUE(panel->debugFlag);
    EXPECT_TRUE(panel->stateChanged) << "the bootstrap listens to the panel's states";
    first->CreatePanel();
    EXPECT_EQ(first->promoPanel.Get(), panel.Get()) << "a second press makes no second panel";
    first->HidePanel();
    EXPECT_FALSE(panel->visible);
    first->ShowPanel();
    EXPECT_TRUE(panel->visible);
    // The panel asks for its content at its start, and the frames go on.
    RunFrames(3);
    first->OnApplicationPause(true);
    first->OnApplicationPause(false);
    RunFrames(1);
}
