// The web view window and the rating prompt over recording shell plug-ins: the view is addressed by
// its object's name, loads only http and https pages and keeps its load flag; the prompt asks on
// the fifteenth launch, every answer ends the asking, and only the rate button opens the link. In the
// editor neither reaches its plug-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Framework/GameConfig.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Services/RatePrompt.h"
#include "Game/Services/WebViewWindow.h"
#include "Game/Tests/EditorMode.h"
#include "Game/Tests/GamePlayer.h"
#include "Platform/UIKit/URLOpener.h"
#include "Runtime/ScriptingCalls/ShellPluginHooks.h"
#include "ScriptApi/Core/GameObject.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace webviewandratepromptests
{
using managed::Ref;
using managed::String;

Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// The hooks below capture nothing and append here, so one list holds the calls in the order they
// were made. It outlives a single test, which is why SetUp empties it.
std::vector<std::string> g_PluginCalls;

// Each hook adds one line of words parted by spaces, so a test can compare a whole run of calls
// with a list of strings. The four create measures are cut to whole numbers: 300.0f is recorded as
// "300", and a fraction would be lost.
ShellPluginHooks RecordingPlugins()
{
    ShellPluginHooks hooks;
    hooks.webViewCreate = [](const char* receiver, float top, float left, float width, float height) {
        g_PluginCalls.push_back(std::string("create ") + receiver + " " + std::to_string(int(top)) + " " +
                                std::to_string(int(left)) + " " + std::to_string(int(width)) + " " + std::to_string(int(height)));
    };
    hooks.webViewShow = [] { g_PluginCalls.push_back("show"); };
    hooks.webViewHide = [] { g_PluginCalls.push_back("hide"); };
    hooks.webViewLoadUrl = [](const char* url) { g_PluginCalls.push_back(std::string("load ") + url); };
    hooks.webViewDestroy = [] { g_PluginCalls.push_back("destroy"); };
    // The message, the second argument, is left unnamed and out of the record. The line reads
    // title, rate button, later button, receiver, and the fifteenth-launch test compares it in
    // that order.
    hooks.rateShowAlert = [](const char* title, const char*, const char* rate, const char* later, const char* receiver) {
        g_PluginCalls.push_back(std::string("alert ") + title + " " + rate + " " + later + " " + receiver);
    };
    return hooks;
}

class ShellPluginsTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // The object carries the "(Clone)" ending of an instantiated prefab, so that the first
        // test can show the ending is dropped from the name the plug-in gets.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"WebViewWindow"}, gametest::ScriptObject("Web(Clone)", "WebViewWindow"))));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        // Lines left by an earlier test go before the recording hooks are installed, so a test's
        // list begins with its own calls.
        g_PluginCalls.clear();
        SetShellPluginHooks(RecordingPlugins());
        // The launch counter and the answered flag live in this file store under the test's
        // persistent folder, so counting starts from nothing.
        Game::ProgressStore::Store = managed::New<Game::SaveFileStore>(S(PersistentFolder() + "/rate.dat"), false, String::Empty());
    }
    void TearDown() override
    {
        // Hooks, store, instances and the event are process-wide. Left in place, they would carry
        // one test's recording, saved counter or listeners into the next.
        SetShellPluginHooks(ShellPluginHooks());
        Game::ProgressStore::Store = nullptr;
        Game::WebViewWindow::instance = nullptr;
        Game::WebViewWindow::LoadFinished = nullptr;
        Game::RatePrompt::instance = nullptr;
    }
    // One launch: a prompt object wakes, and the frames after it run for two seconds.
    void Launch()
    {
        Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(S("RatePrompt"));
        host->AddComponent<Game::RatePrompt>();
        // The launch is counted and the alert raised somewhere within these frames, so Launches
        // and Alerts are read after Launch returns, not during it.
        RunFrames(130);
        ZelvoEngine::Object::DestroyImmediate(host.Get());
        // Cleared by hand, so that the next launch begins with no prompt registered, as a new
        // process would.
        Game::RatePrompt::instance = nullptr;
    }
    // The default of -1 tells a counter that was never written from the 0 that is stored when the
    // count starts again.
    int32_t Launches() const
    {
        return Game::ProgressStore::GetInt(S(Game::RatePrompt::kLaunchCounterKey), -1, Game::ProgressStore::LocalStore, nullptr);
    }
    size_t Alerts() const
    {
        // rfind with position 0 can match at the very start only, so this is a prefix test: a web
        // view line with "alert " further in is not counted.
        size_t count = 0;
        for (const std::string& call : g_PluginCalls)
            count += call.rfind("alert ", 0) == 0 ? 1 : 0;
        return count;
    }
};
}  // namespace webviewandratepromptests

using namespace webviewandratepromptests;

// No real page is loaded here: the test calls PageLoadSuccess and PageLoadFailure itself, in place
// of the shell's answers.
TEST_F(ShellPluginsTest, TheWebViewIsAddressedByItsNameAndKeepsItsLoadFlag)
{
    Ref<Game::WebViewWindow> window = Find<Game::WebViewWindow>("Web(Clone)");
    ASSERT_TRUE(window);
    window->Create(10, 20, 300, 200);
    EXPECT_TRUE(window->get_IsCreated());
    EXPECT_FALSE(window->get_PageLoaded());
    Game::WebViewWindow::Show();
    Game::WebViewWindow::LoadUrl(S("https://zelvo.example/news"));
    std::vector<std::pair<bool, std::string>> heard;
    // Static, so the address handed over with the callable stays valid for as long as the listener
    // may be held.
    static const int kKey = 0;
    Ref<Game::WebViewLoadHandler> listener = Game::WebViewLoadHandler::FromCallable(
        &kKey, [&heard](bool success, Ref<String> text) { heard.emplace_back(success, text->ToUtf8()); });
    Game::WebViewWindow::add_LoadFinished(listener);
    window->PageLoadSuccess(S("News"));
    EXPECT_TRUE(window->get_PageLoaded());
    window->PageLoadFailure(S("offline"));
    EXPECT_FALSE(window->get_PageLoaded()) << "a failure after a load clears the flag";
    EXPECT_EQ(heard, (std::vector<std::pair<bool, std::string>>{{true, "News"}, {false, "offline"}}));
    // The same listener object that was added is handed back. The next success must then leave
    // heard at its two entries.
    Game::WebViewWindow::remove_LoadFinished(listener);
    EXPECT_NO_THROW(window->PageLoadSuccess(S("again"))) << "the built-in handler alone";
    EXPECT_EQ(heard.size(), 2u);
    Game::WebViewWindow::Hide();
    window->Destroy();
    EXPECT_FALSE(window->get_IsCreated());
    // The receiver is "Web", without "(Clone)", and the numbers are top, left, width, height. The
    // load events add no line, since they come from the shell and do not go to it.
    EXPECT_EQ(g_PluginCalls, (std::vector<std::string>{"create Web 10 20 300 200", "show", "load https://zelvo.example/news", "hide", "destroy"}));
}

TEST_F(ShellPluginsTest, TheWebViewLoadsOnlyHttpAndHttpsPages)
{
    LogMessageCapture log;
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "tel:123", "ftp://zelvo.example/", "http://", "", "zelvo.example"})
        Game::WebViewWindow::LoadUrl(S(refused));
    Game::WebViewWindow::LoadUrl(nullptr);
    EXPECT_TRUE(g_PluginCalls.empty());
    EXPECT_GE(log.CountContaining("only http and https"), 8u);
    // The scheme is matched whatever its case, and the address is handed on as written, with its
    // capitals and its space unescaped.
    Game::WebViewWindow::LoadUrl(S("HTTP://zelvo.example/a b"));
    EXPECT_EQ(g_PluginCalls, std::vector<std::string>{"load HTTP://zelvo.example/a b"});
}

TEST_F(ShellPluginsTest, TheRatingAlertShowsOnTheFifteenthLaunchAndTheCounterStartsAgain)
{
    for (int launch = 1; launch <= 14; ++launch)
    {
        Launch();
        EXPECT_EQ(Alerts(), 0u) << "launch " << launch;
        EXPECT_EQ(Launches(), launch);
    }
    // The fifteenth launch takes the stored 14 to the limit: it shows the alert and writes 0, so
    // the sixteenth launch counts 1 and shows nothing.
    Launch();
    ASSERT_EQ(Alerts(), 1u);
    EXPECT_EQ(g_PluginCalls.back(), std::string("alert ") + Game::RatePrompt::kTitleKey + " " + Game::RatePrompt::kRateButtonKey + " " +
                                        Game::RatePrompt::kLaterButtonKey + " RatePrompt");
    EXPECT_EQ(Launches(), 0);
    Launch();
    EXPECT_EQ(Launches(), 1);
    EXPECT_EQ(Alerts(), 1u);
}

TEST_F(ShellPluginsTest, LaterEndsTheAskingWithoutTheLinkAndRateOpensIt)
{
    uikit::URLOpener::ClearRecordedURLs();
    Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(S("RatePrompt"));
    Ref<Game::RatePrompt> prompt = host->AddComponent<Game::RatePrompt>();
    // Index "0" is an answer other than the rate button's: it stores the answered flag and opens
    // no link.
    prompt->OnButtonPressed(S("0"));
    EXPECT_TRUE(uikit::URLOpener::GetRecordedURLs().empty());
    EXPECT_TRUE(Game::ProgressStore::GetBool(S(Game::RatePrompt::kAnsweredKey), false, Game::ProgressStore::LocalStore, nullptr));
    // With 14 stored, the next launch would be the fifteenth, so only the answered flag can keep
    // the alert away and the counter still.
    Game::ProgressStore::SetInt(S(Game::RatePrompt::kLaunchCounterKey), 14, Game::ProgressStore::LocalStore);
    Launch();
    EXPECT_EQ(Alerts(), 0u) << "answered: never asked again";
    EXPECT_EQ(Launches(), 14) << "nor counted";

    // This prompt is still alive, as Launch destroys only the host it made. The rate button opens
    // the link even though an answer is already stored.
    prompt->OnButtonPressed(S(Game::RatePrompt::kRateButtonIndex));
    EXPECT_EQ(uikit::URLOpener::GetRecordedURLs(), std::vector<std::string>{Game::GameConfig::LinkOf(Game::GameConfig::kRateLinkKind)});
}

TEST_F(ShellPluginsTest, InTheEditorTheWebViewCallsNoPlugInAndKeepsItsFlags)
{
    Ref<Game::WebViewWindow> window = Find<Game::WebViewWindow>("Web(Clone)");
    ASSERT_TRUE(window);
    window->Create(10, 20, 300, 200);
    window->PageLoadSuccess(S("News"));
    // Drops the create line recorded outside the editor, so the empty list checked below speaks
    // for the editor calls alone.
    g_PluginCalls.clear();
    {
        gametest::EditorModeScope editor;
        ASSERT_TRUE(ZelvoEngine::Application::get_isEditor());
        window->Create(1, 2, 3, 4);
        Game::WebViewWindow::Show();
        Game::WebViewWindow::LoadUrl(S("https://zelvo.example/news"));
        Game::WebViewWindow::Hide();
        window->Destroy();
    }
    EXPECT_TRUE(g_PluginCalls.empty());
    // Both flags date from before the editor block: Destroy there did not clear the first, nor did
    // the second Create clear the second.
    EXPECT_TRUE(window->get_IsCreated());
    EXPECT_TRUE(window->get_PageLoaded());
}

TEST_F(ShellPluginsTest, InTheEditorTheLaunchCounterMovesButNoRatingAlertShows)
{
    Game::ProgressStore::SetInt(S(Game::RatePrompt::kLaunchCounterKey), 14, Game::ProgressStore::LocalStore);
    {
        gametest::EditorModeScope editor;
        ASSERT_TRUE(ZelvoEngine::Application::get_isEditor());
        Launch();
    }
    EXPECT_EQ(Alerts(), 0u);
    EXPECT_EQ(Launches(), 0) << "the fifteenth launch still starts the count again";
    // Outside the editor again, the count goes on from the stored 0 to 1, so what the editor
    // launch wrote was kept.
    Launch();
    EXPECT_EQ(Launches(), 1);
}
