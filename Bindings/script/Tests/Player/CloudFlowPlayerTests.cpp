// The cloud client's whole flow from the game's script level, in the whole player loop headless on
// Mesa: a behaviour written as game code builds the service manager from its parameters, logs in
// as a guest through the identity bridge, submits a score once the login succeeded and then fetches
// the top scores, pumping the client every frame. The frame loop waits for the fake's served
// requests and the client's posted results (no sleeps), so every delivery lands in a known frame;
// the test runs twice in one process (a fresh fake each time) and both runs give the same frames.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Bindings/generated/script/Cloud.h"
#include "Bindings/generated/script/Leaderboard.h"
#include "Bindings/generated/script/LeaderboardResults.h"
#include "Bindings/generated/script/ServiceIdentity.h"
#include "Bindings/generated/script/ServiceLeaderboard.h"
#include "Bindings/generated/script/ServiceManager.h"
#include "Bindings/native/BindingShutdown.h"
#include "Bindings/script/PendingExceptionStore.h"
#include "Bindings/script/SdkGlobals.h"
#include "Platform/Managed/GCHandle.h"
#include "Platform/UIKit/ApplicationFolders.h"
#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/lang/EventPump.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "TestSupport/CloudFake/CloudFakeTest.h"
#include "TestSupport/CloudFake/FakeLeaderboardService.h"
#include "TestSupport/MesaPlayer/MesaPlayer.h"
#include "TestSupport/RequireGL.h"

// The shell's system font lookup keeps fontconfig's configuration for the life of the process, as
// the player program does.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace cloudflowplayertests
{
constexpr const char* kAssembly = "CloudFlowTestScripts.dll";

managed::Ref<managed::String> Text(const std::string& text) { return managed::String::FromUtf8(text); }

// One delegate call: what it was, in which frame (counted by Update) and on which thread.
struct Delivery
{
    std::string what;
    int frame = 0;
    std::thread::id thread;
};

// The game's cloud code: settings come from the test (the game's default run starts no client).
class CloudFlowGame : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CloudFlowGame, ZelvoEngine::MonoBehaviour)
public:
    static std::string s_ServerUrl, s_ClientId, s_ClientSecret;
    static std::vector<Delivery> s_Deliveries;
    static std::vector<std::string> s_Fetched;  // "account points" of the fetched list
    static std::string s_Account, s_Token;
    static int s_Started;                       // operations started; one delivery is due for each
    static std::thread::id s_LoopThread;

    void Start()
    {
        Svc::SdkGlobals::StartApp(Text("Publisher"), Text("Game"));
        managed::Ref<Svc::ServiceManager_Params> params = managed::New<Svc::ServiceManager_Params>();
        params->set_serverUrl(Text(s_ServerUrl));
        params->set_clientId(Text(s_ClientId));
        params->set_clientVersion(Text("1.0"));
        params->set_clientSecret(Text(s_ClientSecret));
        m_Manager = managed::New<Svc::ServiceManager>(params);
        params->Dispose();
        m_Identity = m_Manager->getIdentity();
        m_Board = m_Manager->getLeaderboard();
        ++s_Started;
        m_Identity->login(0, Svc::ServiceIdentity::LoggedInHandler::FromCallable(this, [this] { LoggedIn(); }),
                          Svc::ServiceIdentity::LoginFailedHandler::FromCallable(
                              this, [this](int32_t code, managed::Ref<managed::String>) { Record("login failed " + std::to_string(code)); }));
    }

    void Update()
    {
        ++m_Frame;
        s_LoopThread = std::this_thread::get_id();
        Svc::Cloud::update();
    }

    void OnDestroy()
    {
        if (!m_Board.IsNull())
            m_Board->Dispose();
        if (!m_Identity.IsNull())
            m_Identity->Dispose();
        if (!m_Manager.IsNull())
            m_Manager->Dispose();
        m_Board.Reset();
        m_Identity.Reset();
        m_Manager.Reset();
    }

private:
    void Record(const std::string& what) { s_Deliveries.push_back({what, m_Frame, std::this_thread::get_id()}); }

    managed::Ref<Svc::ServiceLeaderboard::FailedHandler> Failed(const std::string& step)
    {
        return Svc::ServiceLeaderboard::FailedHandler::FromCallable(this, [this, step](Svc::Leaderboard_ErrorCode code) {
            Record(step + " failed " + std::to_string(static_cast<int32_t>(code)));
        });
    }

    void LoggedIn()
    {
        Record("login");
        s_Account = m_Identity->getUserProfile()->getAccountId()->ToUtf8();
        s_Token = m_Identity->getAccessToken()->ToUtf8();
        managed::Ref<Svc::Leaderboard_Score> score = managed::New<Svc::Leaderboard_Score>(Text("demo"));
        score->setPoints(1234);
        ++s_Started;
        m_Board->submitScore(score, Svc::ServiceLeaderboard::SubmittedHandler::FromCallable(this, [this] { Submitted(); }),
                             Failed("submit"));
        score->Dispose();
    }

    void Submitted()
    {
        Record("submit");
        ++s_Started;
        m_Board->fetchTopScores(Text("demo"), 10,
                                Svc::ServiceLeaderboard::ResultsReceivedHandler::FromCallable(
                                    this, [this](managed::Ref<Svc::LeaderboardResults> results) { Fetched(results); }),
                                Failed("fetch"));
    }

    void Fetched(const managed::Ref<Svc::LeaderboardResults>& results)
    {
        Record("fetch");
        // Copied now: the list is the client's only during the call.
        for (int32_t i = 0; i < results->get_Count(); ++i)
        {
            managed::Ref<Svc::Leaderboard_Score> score = results->get_Item(i)->getScore();
            s_Fetched.push_back(score->getAccountId()->ToUtf8() + " " + std::to_string(score->getPoints()));
        }
    }

    int m_Frame = 0;
    managed::Ref<Svc::ServiceManager> m_Manager;
    managed::Ref<Svc::ServiceIdentity> m_Identity;
    managed::Ref<Svc::ServiceLeaderboard> m_Board;
};
std::string CloudFlowGame::s_ServerUrl, CloudFlowGame::s_ClientId, CloudFlowGame::s_ClientSecret;
std::vector<Delivery> CloudFlowGame::s_Deliveries;
std::vector<std::string> CloudFlowGame::s_Fetched;
std::string CloudFlowGame::s_Account, CloudFlowGame::s_Token;
int CloudFlowGame::s_Started = 0;
std::thread::id CloudFlowGame::s_LoopThread;
}  // namespace cloudflowplayertests

MANAGED_REGISTER(cloudflowplayertests::CloudFlowGame, cloudflowplayertests::kAssembly, "", "CloudFlowGame")
{
    MANAGED_NATIVE_FIELD(m_Frame);
    MANAGED_FIELD(m_Manager).Private();
    MANAGED_FIELD(m_Identity).Private();
    MANAGED_FIELD(m_Board).Private();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnDestroy);
}

namespace cloudflowplayertests
{
namespace
{
constexpr int kMaxFrames = 200;

std::string Level()
{
    return R"({"mainData": {"objects": [)" + mesaplayer::GlobalManagers({kAssembly}) + "," +
           mesaplayer::ScriptEntry("flow", "CloudFlowGame", kAssembly) + R"(],
    "gameObjects": [
      {"name": "Main Camera", "fields": {"m_Tag": 5}, "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
        {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0, 0, 0, 1]}}]},
      {"name": "Cloud", "components": [
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "flow"}}}]}]},
  "defaultResources": )" +
           mesaplayer::DefaultResources() + "}";
}

// The frames of the first run in this process, for the second.
std::vector<int> g_FirstRunFrames;

class CloudFlowPlayer : public testsupport::CloudFakeTest
{
protected:
    // The request of each operation of the flow, in order.
    static std::vector<std::string> FlowPaths()
    {
        return {testsupport::FakeLoginService::SessionPath, testsupport::FakeLeaderboardService::ScorePath,
                testsupport::FakeLeaderboardService::levelPath("demo") + "/query/top"};
    }

    // Before a frame: when an operation is due, the fake has served its request and the client
    // has posted its result, so the result reaches the game in this frame whatever the load.
    void AwaitDueResult()
    {
        using Game = CloudFlowGame;
        const size_t due = Game::s_Deliveries.size();
        if (Game::s_Started <= static_cast<int>(due) || due >= FlowPaths().size())
            return;
        ASSERT_TRUE(fake.waitForRequests(FlowPaths()[due], 1, 20000)) << FlowPaths()[due];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (lang::event::waitingCallCount() == 0)
        {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no result was posted";
            std::this_thread::yield();
        }
    }
};

TEST_F(CloudFlowPlayer, AGuestLogsInSubmitsAndFetchesFromTheGamesScriptLevelWithEachDelegateOnceOnTheLoopsThread)
{
    using Game = CloudFlowGame;
    Game::s_Deliveries.clear();
    Game::s_Fetched.clear();
    Game::s_Started = 0;
    Game::s_ServerUrl = fake.serverUrl();
    Game::s_ClientId = testsupport::FakeIdentityService::ClientId;
    Game::s_ClientSecret = testsupport::FakeIdentityService::ClientSecret;
    testsupport::FakeLeaderboardService leaderboard(fake);
    leaderboard.addLeaderboard("demo");
    // The manager's network time asks the server's time once the identity is logged in; its answer
    // is held back past the flow, so that no other result is posted while a delivery is due.
    fake.queueAnswer("GET", testsupport::FakeIdentityService::TimePath, testsupport::FakeAnswer::delayed(3000, 503, ""));
    const int32_t handlesBefore = managed::GCHandles::GetCount();
    {
        mesaplayer::MesaPlayer player;
        std::string error;
        ASSERT_TRUE(player.Compile(Level(), error)) << error;
        if (!player.Start(error))
            STOP_WITHOUT_GL() << error;
        // The player's first start gives the process its own application home and data folders;
        // this run's client state (registry, keychain, saved accounts) lives in the fixture's.
        uikit::SetApplicationHome(home.Path());
        io::setAppDataPath(documentsPath());
        io::setCachePath(home.File("Caches") + "/");
        for (int frame = 0; frame < kMaxFrames && Game::s_Deliveries.size() < 3; ++frame)
        {
            AwaitDueResult();
            advanceClocks(20);
            player.Step();
        }
        player.Step(5);  // a second delivery would come now
    }
    svc::bind::shutdown();
    drainEvents();

    std::string seen;
    for (const Delivery& delivery : Game::s_Deliveries)
        seen += delivery.what + " @" + std::to_string(delivery.frame) + "; ";
    for (const testsupport::RecordedRequest& request : fake.server().requests())
        seen += request.method + " " + request.path + "; ";
    ASSERT_EQ(Game::s_Deliveries.size(), 3u) << seen;
    std::vector<int> frames;
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Game::s_Deliveries[i].what, (std::vector<std::string>{"login", "submit", "fetch"})[i]);
        EXPECT_EQ(Game::s_Deliveries[i].thread, Game::s_LoopThread) << Game::s_Deliveries[i].what;
        frames.push_back(Game::s_Deliveries[i].frame);
    }
    EXPECT_LT(frames[0], frames[1]);
    EXPECT_LT(frames[1], frames[2]);
    EXPECT_EQ(Game::s_Fetched, std::vector<std::string>{Game::s_Account + " 1234"});

    // Exactly one request of each operation, the last two with the guest's token. Besides them the
    // manager's network time asks the server's time once the identity is logged in.
    std::vector<testsupport::RecordedRequest> flow;
    for (const testsupport::RecordedRequest& request : fake.server().requests())
        if (request.path != testsupport::FakeIdentityService::TimePath)
            flow.push_back(request);
    ASSERT_EQ(flow.size(), 3u) << seen;
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(flow[i].path, FlowPaths()[i]);
    for (size_t i = 1; i < 3; ++i)
        EXPECT_EQ(flow[i].header("X-Access-Token"), Game::s_Token) << flow[i].path;
    EXPECT_LE(fake.requestCount(testsupport::FakeIdentityService::TimePath), 1u);

    EXPECT_FALSE(log.contains(Game::s_ClientSecret)) << "the client secret is never logged";
    EXPECT_EQ(managed::GCHandles::GetCount(), handlesBefore);
    EXPECT_FALSE(Svc::PendingExceptionStore::PendingExceptionCheck());
    EXPECT_EQ(Svc::PendingExceptionStore::GetPendingCount(), 0);

    if (g_FirstRunFrames.empty())
        g_FirstRunFrames = frames;
    else
        EXPECT_EQ(frames, g_FirstRunFrames) << "the second run delivers in the same frames";
}
}  // namespace
}  // namespace cloudflowplayertests
