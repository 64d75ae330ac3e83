// The server ping monitor in the player: checks that wait for the host lookup and share one ping,
// results answered from the last 10 s, the 5 s limit, and listeners that hear only changes. Pings
// are engine ping objects whose results the test writes; the lookup runs on its thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Game/Services/ServerPingMonitor.h"
#include "Game/Services/SvcGlobals.h"
#include "Game/Tests/GamePlayer.h"
#include "Runtime/Networking/PingRequest.h"
#include "ScriptApi/Core/Time.h"

namespace serverpingmonitortests
{
using Game::ServerPingMonitor;
using managed::Ref;
using managed::String;

Ref<String> PingText(const std::string& text) { return String::FromUtf8(text); }

float g_PingNow = 0.0f;
float PingTestNow() { return g_PingNow; }
std::atomic<int> g_Lookups{0};
std::atomic<bool> g_Resolves{true};
// Lookups wait while the gate is shut, so that a test can ask checks before the lookup ends.
std::mutex g_GateLock;
std::condition_variable g_GateOpened;
bool g_GateShut = false;
void ShutLookups()
{
    std::lock_guard<std::mutex> hold(g_GateLock);
    g_GateShut = true;
}
void OpenLookups()
{
    {
        std::lock_guard<std::mutex> hold(g_GateLock);
        g_GateShut = false;
    }
    g_GateOpened.notify_all();
}
std::string TestLookUp(const std::string& name)
{
    {
        std::unique_lock<std::mutex> hold(g_GateLock);
        g_GateOpened.wait(hold, [] { return !g_GateShut; });
    }
    ++g_Lookups;
    return g_Resolves ? name : std::string();
}
std::vector<PingRequest*> g_Requests;
std::vector<std::string> g_PingedAddresses;
Ref<ZelvoEngine::Ping> TestPing(Ref<String> address)
{
    g_PingedAddresses.push_back(address->ToUtf8());
    Ref<ZelvoEngine::Ping> ping = managed::New<ZelvoEngine::Ping>();
    auto* request = new PingRequest(address->ToUtf8());
    request->Retain();  // the test's own reference, to write the result
    ping->m_Ping = request;
    g_Requests.push_back(request);
    return ping;
}

class ServerPingMonitorTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        g_PingNow = 0.0f;
        g_Lookups = 0;
        g_Resolves = true;
        ServerPingMonitor::realtime = &PingTestNow;
        ServerPingMonitor::lookUpHost = &TestLookUp;
        ServerPingMonitor::newPing = &TestPing;
        Game::SvcGlobals::SetServerAddress(PingText("https://127.0.0.1/"));
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"ServerPingMonitor"}, gametest::ScriptObject("Ping", "ServerPingMonitor"))));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        m_Monitor = Find<ServerPingMonitor>();
        ASSERT_TRUE(m_Monitor);
        m_Monitor->statusListeners = ServerPingMonitor::ReachabilityChangedHandler::FromCallable(
            this, [this](bool reachable) { m_Changes.push_back(reachable); });
    }
    void TearDown() override
    {
        OpenLookups();
        ServerPingMonitor::realtime = &ZelvoEngine::Time::get_realtimeSinceStartup;
        ServerPingMonitor::lookUpHost = &ServerPingMonitor::ResolveHost;
        ServerPingMonitor::newPing = &ZelvoEngine::Ping::New;
        Game::SvcGlobals::SetServerAddress(String::Empty());
        ServerPingMonitor::instance = nullptr;
        for (PingRequest* request : g_Requests)
            request->Release();
        g_Requests.clear();
        g_PingedAddresses.clear();
    }
    Ref<ServerPingMonitor::ReachabilityResultHandler> Recording(std::vector<bool>& heard)
    {
        return ServerPingMonitor::ReachabilityResultHandler::FromCallable(&heard, [&heard](bool reachable) { heard.push_back(reachable); });
    }
    // Frames until the condition holds. A lookup that runs is waited for before the next frame, so
    // that how many frames pass does not depend on how soon its thread gets to run.
    template <class Condition>
    bool FramesUntil(Condition condition)
    {
        for (int frame = 0; frame < 600; ++frame)
        {
            if (!WaitForTheLookup())
                return false;
            if (condition())
                return true;
            RunFrames(1);
        }
        return WaitForTheLookup() && condition();
    }
    // Until a running lookup has ended and its address is taken (as the next frame would); false
    // only when it hangs.
    bool WaitForTheLookup()
    {
        for (int wait = 0; wait < 60000 && m_Monitor->resolving; ++wait)
        {
            m_Monitor->HasAddress();
            if (m_Monitor->resolving)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !m_Monitor->resolving;
    }
    static void Finish(int32_t milliseconds)
    {
        g_Requests.back()->SetTime(milliseconds);
        g_Requests.back()->SetDone();
    }

    Ref<ServerPingMonitor> m_Monitor;
    std::vector<bool> m_Changes;
};
}  // namespace serverpingmonitortests

using namespace serverpingmonitortests;

TEST(ServerPingMonitorHostTest, TheHostIsTheAddressWithoutItsSchemePortAndPath)
{
    const std::pair<const char*, const char*> cases[] = {
        {"https://api.example.test/", "api.example.test"},
        {"http://127.0.0.1:40123", "127.0.0.1"},
        {"http://127.0.0.1:40123/session/1", "127.0.0.1"},
        {"api.example.test", "api.example.test"},
        {"", ""},
    };
    for (const auto& [address, host] : cases)
        EXPECT_EQ(ServerPingMonitor::HostOf(String::FromUtf8(address))->ToUtf8(), host) << address;
}

TEST_F(ServerPingMonitorTest, ChecksWaitForTheLookupAndShareOnePingThatCountsARoundTripOfZero)
{
    EXPECT_EQ(m_Monitor->hostName->ToUtf8(), "127.0.0.1") << "the server address without its scheme and slash";
    std::vector<bool> first, second;
    ShutLookups();
    m_Monitor->Check(Recording(first));
    m_Monitor->Check(Recording(second));
    EXPECT_TRUE(m_Monitor->pendingRequest);
    EXPECT_TRUE(first.empty() && second.empty()) << "waiting for the lookup";
    OpenLookups();
    ASSERT_TRUE(FramesUntil([] { return !g_Requests.empty(); }));
    EXPECT_EQ(g_Lookups, 1) << "one lookup for both checks";
    EXPECT_EQ(g_PingedAddresses, std::vector<std::string>{"127.0.0.1"});
    EXPECT_TRUE(m_Monitor->pinging);
    RunFrames(3);
    EXPECT_TRUE(first.empty() && second.empty()) << "waiting for the ping";

    Finish(0);
    RunFrames(1);
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_EQ(m_Changes, std::vector<bool>{true});
    EXPECT_FALSE(m_Monitor->pinging);
    EXPECT_FALSE(m_Monitor->pendingRequest);
    EXPECT_FALSE(m_Monitor->pendingCallbacks);
}

TEST_F(ServerPingMonitorTest, ACheckAskedWhenTheLookupHasJustEndedWaitsForTheSamePingAsTheFirst)
{
    // The address is known but the ping the first check waits for starts only with the next frame:
    // the second check is not answered from the result before any ping.
    std::vector<bool> first, second;
    m_Monitor->Check(Recording(first));
    ASSERT_TRUE(WaitForTheLookup());
    ASSERT_TRUE(m_Monitor->HasAddress());
    m_Monitor->Check(Recording(second));
    EXPECT_TRUE(first.empty() && second.empty()) << "both wait for the first ping";
    ASSERT_TRUE(FramesUntil([] { return !g_Requests.empty(); }));
    Finish(4);
    RunFrames(1);
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_EQ(g_Requests.size(), 1u) << "one ping for both";
}

TEST_F(ServerPingMonitorTest, AResultAnswersForTenSecondsAndListenersHearOnlyChanges)
{
    std::vector<bool> heard;
    m_Monitor->Check(Recording(heard));
    ASSERT_TRUE(FramesUntil([] { return !g_Requests.empty(); }));
    Finish(12);
    RunFrames(1);
    ASSERT_EQ(heard, std::vector<bool>{true});

    // Within 10 s of the last started ping (the initial start time is 0): the cached result, at once.
    g_PingNow = 9.0f;
    m_Monitor->Check(Recording(heard));
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
    EXPECT_EQ(g_Requests.size(), 1u);

    // Later a new ping; a failed one reports false.
    g_PingNow = 11.0f;
    m_Monitor->Check(Recording(heard));
    ASSERT_EQ(g_Requests.size(), 2u);
    Finish(-1);
    RunFrames(1);
    EXPECT_EQ(heard, (std::vector<bool>{true, true, false}));
    g_PingNow = 22.0f;
    m_Monitor->Check(Recording(heard));
    ASSERT_EQ(g_Requests.size(), 3u);
    Finish(-1);
    RunFrames(1);
    EXPECT_EQ(heard.back(), false);
    EXPECT_EQ(m_Changes, (std::vector<bool>{true, false})) << "two equal results in a row: one change";

    // A listener that checks again from its callback is answered from the new result.
    g_PingNow = 33.0f;
    std::vector<bool> again;
    auto checkAgain = ServerPingMonitor::ReachabilityResultHandler::FromCallable(
        &again, [this, &again](bool) { m_Monitor->Check(Recording(again)); });
    m_Monitor->Check(checkAgain);
    Finish(3);
    RunFrames(1);
    EXPECT_EQ(again, std::vector<bool>{true});
}

TEST_F(ServerPingMonitorTest, APingWithoutAnAnswerEndsUnreachableAfterFiveSecondsAndRemovedCallbacksHearNothing)
{
    std::vector<bool> kept, removed;
    m_Monitor->Check(Recording(kept));
    auto removedHandler = Recording(removed);
    m_Monitor->Check(removedHandler);
    ASSERT_TRUE(FramesUntil([] { return !g_Requests.empty(); }));
    m_Monitor->RemoveCallback(removedHandler);
    g_PingNow = 4.9f;
    RunFrames(2);
    EXPECT_TRUE(kept.empty());
    g_PingNow = 5.1f;
    RunFrames(1);
    EXPECT_EQ(kept, std::vector<bool>{false});
    EXPECT_TRUE(removed.empty());
    EXPECT_TRUE(m_Changes.empty()) << "unreachable before and after";
}

TEST_F(ServerPingMonitorTest, AHostThatDoesNotResolveKeepsChecksWaitingUntilTheNextCheckOrRecheck)
{
    g_Resolves = false;
    std::vector<bool> heard;
    m_Monitor->Check(Recording(heard));
    ASSERT_TRUE(FramesUntil([this] { return !m_Monitor->resolving; }));
    RunFrames(5);
    EXPECT_EQ(g_Lookups, 1) << "no lookup of its own without the re-check";
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(m_Monitor->HasAddress());

    m_Monitor->autoRecheck = true;
    g_PingNow = 10.5f;
    ASSERT_TRUE(FramesUntil([this] { return g_Lookups == 2 && !m_Monitor->resolving; }));
    g_Resolves = true;
    m_Monitor->Check(Recording(heard));
    ASSERT_TRUE(FramesUntil([] { return !g_Requests.empty(); }));
    Finish(1);
    RunFrames(1);
    EXPECT_EQ(heard, (std::vector<bool>{true, true})) << "both waiting checks";
}

TEST(ServerPingMonitorLookup, TheFirstIpv4AddressOfANameOrNothing)
{
    EXPECT_EQ(ServerPingMonitor::ResolveHost("127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(ServerPingMonitor::ResolveHost(""), "");
}
