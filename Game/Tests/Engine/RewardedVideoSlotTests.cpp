// The rewarded video slot over the scripted ads service: its states and actions, the network
// checks, the pause while a video plays and the real-time wait for an ad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Services/AdPlacements.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Services/RewardedVideoSlot.h"
#include "Game/Services/ServerPingMonitor.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "Game/Tests/ScriptedAds.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Runtime/ScriptingCalls/ScriptCallServices.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"

namespace rewardedvideoslottests
{
using Game::AdPlacements;
using Game::OnlineServices;
using Game::RewardedVideoSlot;
using managed::Ref;
using managed::String;

// Takes a rewarded video slot through loading, ready, playing and completed with a scripted ads
// service and a clock moved by hand. Tests raise ad states and events through OnlineServices, or
// let the scripted service deliver its pending answers, then compare the slot's State, the action
// names in `heard` and the requests in `ads->calls`. The service, clocks, ping monitor and pause
// are process-wide, so the fixture installs its own before creating the slot and puts them back
// afterwards.
float g_SlotNow = 0;
// The slot and the ping monitor both read this clock, so moving g_SlotNow ages the ad wait and the
// last ping result together.
float SlotClock() { return g_SlotNow; }

class RewardedVideoSlotTest : public ::testing::Test
{
protected:
    // The placements are set up against the scripted service, whose answers are delivered and
    // whose log is cleared before the slot exists. Each test therefore sees only the calls its own
    // steps cause.
    RewardedVideoSlotTest()
    {
        gametest::StartGameScripts();
        ads = managed::New<gametest::ScriptedAds>();
        OnlineServices::ads = ads;
        AdPlacements::Init();
        ads->Deliver();
        ads->calls.clear();
        g_SlotNow = 100;
        RewardedVideoSlot::realtime = &SlotClock;
        Game::ServerPingMonitor::realtime = &SlotClock;
        slot = RewardedVideoSlot::Create(AdPlacements::get_OfferPlacement());
        Record(slot->NotAvailable, "not available");
        Record(slot->Ready, "ready");
        Record(slot->Closed, "closed");
        Record(slot->Loading, "loading");
        Record(slot->Completed, "completed");
    }
    // The slot is disposed first, because its actions capture this fixture and must not run once
    // it is gone. The monitor host exists only in tests that called Network.
    ~RewardedVideoSlotTest() override
    {
        slot->Dispose();
        if (monitorHost)
            ZelvoEngine::Object::DestroyImmediate(monitorHost.Get());
        Game::ServerPingMonitor::instance = nullptr;
        Game::ServerPingMonitor::realtime = &ZelvoEngine::Time::get_realtimeSinceStartup;
        RewardedVideoSlot::realtime = &ZelvoEngine::Time::get_realtimeSinceStartup;
        SetInternetReachabilityHook(nullptr);
        Game::TimeScaleControl::SetPaused(false);
        AdPlacements::Reset();
        OnlineServices::ads = nullptr;
        OnlineServices::ResetCallbacks();
    }
    // Replaces the action in the slot's field. The name also serves as the handler's key, so
    // callers pass string literals, which live for the whole run.
    void Record(Ref<RewardedVideoSlot::Action>& action, const char* name)
    {
        action = RewardedVideoSlot::Action::FromCallable(name, [this, name]() { heard.push_back(name); });
    }
    // A reachability monitor whose last result, just now, was `reachable`.
    void Network(bool reachable)
    {
        SetInternetReachabilityHook(+[]() { return 2; });
        monitorHost = ZelvoEngine::GameObject::Create(String::FromUtf8("Ping"));
        // The host is switched off before the component is added, so that the monitor does not
        // start working by itself and the values set below stay in place.
        monitorHost->SetActive(false);
        Ref<Game::ServerPingMonitor> monitor = monitorHost->AddComponent<Game::ServerPingMonitor>();
        monitor->address = String::FromUtf8("127.0.0.1");
        monitor->isReachable = reachable;
        // The result is dated at the current fake time, so it counts as fresh.
        monitor->lastPingStart = g_SlotNow;
        Game::ServerPingMonitor::instance = monitor;
    }

    Ref<gametest::ScriptedAds> ads;
    Ref<RewardedVideoSlot> slot;
    Ref<ZelvoEngine::GameObject> monitorHost;
    std::vector<std::string> heard;
};

TEST_F(RewardedVideoSlotTest, ARefreshOfAReadyPlacementOnlyRunsReady)
{
    // The slot itself does not react, but the state is remembered outside it: the Refresh below
    // finds the placement ready and goes straight to kReady without loading.
    OnlineServices::RaiseAdStateChanged(AdPlacements::get_OfferPlacement(), 3);
    EXPECT_TRUE(heard.empty()) << "an idle slot ignores the state";
    slot->Refresh();
    EXPECT_EQ(slot->State, RewardedVideoSlot::kReady);
    EXPECT_EQ(heard, std::vector<std::string>{"ready"});
    slot->Refresh();
    EXPECT_EQ(heard, std::vector<std::string>{"ready"}) << "already ready";
    EXPECT_TRUE(ads->calls.empty()) << "no network check, no refresh";
}

TEST_F(RewardedVideoSlotTest, ALoadWithoutNetworkEndsNotAvailableOnce)
{
    // No monitor has been set up, so the network check fails within Refresh. "loading" is still
    // heard before "not available", and the ads service gets no request.
    slot->Refresh();
    EXPECT_EQ(slot->State, RewardedVideoSlot::kNotAvailable);
    EXPECT_EQ(heard, (std::vector<std::string>{"loading", "not available"}));

    heard.clear();
    // Cancel itself runs the "not available" action, which is the first of the three entries
    // expected below; the Refresh adds the other two.
    slot->Cancel();
    Network(false);
    slot->Refresh();
    EXPECT_EQ(slot->State, RewardedVideoSlot::kNotAvailable) << "the server is not reachable";
    EXPECT_EQ(heard, (std::vector<std::string>{"not available", "loading", "not available"}));
    EXPECT_TRUE(ads->calls.empty());
}

TEST_F(RewardedVideoSlotTest, ALoadAsksForAnAdAndAReadyStateMakesTheSlotReady)
{
    Network(true);
    // Sets the answer the scripted service will give. It arrives with Deliver, so the slot stays
    // in kLoading until then, and the state raised for another placement does not change that.
    ads->ready["offer_video"] = true;
    slot->Refresh();
    EXPECT_EQ(slot->State, RewardedVideoSlot::kLoading);
    EXPECT_EQ(ads->calls, std::vector<std::string>{"refresh offer_video"});
    OnlineServices::RaiseAdStateChanged(String::FromUtf8("other"), 3);
    EXPECT_EQ(slot->State, RewardedVideoSlot::kLoading);
    ads->Deliver();
    EXPECT_EQ(slot->State, RewardedVideoSlot::kReady);
    EXPECT_EQ(heard, (std::vector<std::string>{"loading", "ready"}));
}

TEST_F(RewardedVideoSlotTest, TheAdWaitEndsAfterTenSecondsOfRealTimeAlsoWhilePaused)
{
    Network(true);
    // Deliver is never called in this test, so the request stays unanswered and only the wait can
    // end the loading.
    slot->Refresh();
    Game::TimeScaleControl::SetPaused(true);
    // The coroutine is stepped by hand. It begins at 100; at 109.9 it is still waiting, and at
    // 110.1 more than ten seconds have passed, so it finishes and the slot gives up.
    managed::IEnumerator wait = slot->WaitForAd();
    EXPECT_TRUE(wait->MoveNext());
    g_SlotNow += 9.9f;
    EXPECT_TRUE(wait->MoveNext()) << "still waiting";
    EXPECT_EQ(slot->State, RewardedVideoSlot::kLoading);
    g_SlotNow += 0.2f;
    EXPECT_FALSE(wait->MoveNext());
    EXPECT_EQ(slot->State, RewardedVideoSlot::kNotAvailable);
    EXPECT_EQ(heard, (std::vector<std::string>{"loading", "not available"}));

    OnlineServices::RaiseAdStateChanged(AdPlacements::get_OfferPlacement(), 3);
    EXPECT_EQ(slot->State, RewardedVideoSlot::kReady) << "the late answer still makes it ready";
}

TEST_F(RewardedVideoSlotTest, AShownVideoPausesTheGameExactlyWhileItPlays)
{
    Network(true);
    // The placement is ready before the Refresh, so the slot becomes ready without a request and
    // can be shown.
    OnlineServices::RaiseAdStateChanged(AdPlacements::get_OfferPlacement(), 3);
    slot->Refresh();
    ads->showResults["offer_video"] = 1;
    slot->Show();
    EXPECT_TRUE(Game::TimeScaleControl::IsPaused());
    OnlineServices::RaiseAdEvent(String::FromUtf8("other"), 0, String::Empty());
    EXPECT_TRUE(Game::TimeScaleControl::IsPaused()) << "another placement's event leaves the pause";
    EXPECT_EQ(slot->State, RewardedVideoSlot::kPlaying) << "playing from the show on, before the video's start event";
    // Delivers the video's start event, which leaves both the playing state and the pause as they
    // were.
    ads->Deliver();
    EXPECT_EQ(slot->State, RewardedVideoSlot::kPlaying);
    EXPECT_TRUE(Game::TimeScaleControl::IsPaused());
    // Completion already ends the pause; the game does not wait for the closing event, which is
    // raised afterwards and adds "closed".
    OnlineServices::RaiseAdEvent(AdPlacements::get_OfferPlacement(), 0, String::Empty());
    EXPECT_EQ(slot->State, RewardedVideoSlot::kCompleted);
    EXPECT_FALSE(Game::TimeScaleControl::IsPaused());
    OnlineServices::RaiseAdEvent(AdPlacements::get_OfferPlacement(), 2, String::Empty());
    EXPECT_EQ(heard, (std::vector<std::string>{"ready", "completed", "closed"}));

    // A show that fails reports "not available" without any Deliver and must not leave the game
    // paused.
    ads->showResults["offer_video"] = gametest::ScriptedAds::kShowFails;
    slot->Show();
    EXPECT_FALSE(Game::TimeScaleControl::IsPaused());
    EXPECT_EQ(heard.back(), "not available");
}

TEST_F(RewardedVideoSlotTest, ADisposedSlotHearsNothing)
{
    slot->Dispose();
    // Disposing again has to be harmless, since the fixture's destructor disposes the slot once
    // more.
    slot->Dispose();
    // An idle slot ignores ad states anyway. Forcing kLoading, where a ready state would normally
    // be taken up, makes the silence prove that the slot no longer listens.
    slot->State = RewardedVideoSlot::kLoading;
    OnlineServices::RaiseAdStateChanged(AdPlacements::get_OfferPlacement(), 3);
    OnlineServices::RaiseAdEvent(AdPlacements::get_OfferPlacement(), 1, String::Empty());
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(Game::TimeScaleControl::IsPaused());
}

}  // namespace rewardedvideoslottests
