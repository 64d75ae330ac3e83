// The video offer pop-up in the player: the remote amount, the looks it switches between, the
// coins of its own completed video, and its real-time wait for an ad.
#include <gtest/gtest.h>

#include "Game/Framework/KeyedValueTable.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Services/AdPlacements.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Services/ServerPingMonitor.h"
#include "Game/Services/VideoOfferPopup.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/MenuTestSupport.h"
#include "Game/Tests/ScriptedAds.h"
#include "Runtime/ScriptingCalls/ScriptCallServices.h"
#include "ScriptApi/Core/Time.h"

namespace videoofferpopupplayertests
{
using Game::AdPlacements;
using Game::VideoOfferPopup;
using managed::Ref;
using managed::String;

// The time read by both the pop-up and the ping monitor. It moves only when a test changes it, so
// running frames does not use up any of the pop-up's wait.
float g_OfferNow = 0;
float OfferClock() { return g_OfferNow; }

class VideoOfferPopupPlayerTest : public gametest::GamePlayerTest
{
protected:
    // Each test calls this itself, since the settings differ and must be in place before the
    // pop-up is activated. The pop-up starts inactive in the level, which leaves time to install
    // the ads, the table and the monitor after Start. A test then activates it with
    // SetActive(true).
    void StartWith(const char* settings)
    {
        const std::string popup = R"({"name": "VideoOffer", "fields": {"m_IsActive": false}, "components": [{"class": "Transform"},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "VideoOfferPopup.script"},
                "AvailableContent": {"ref": "Available.object"}, "UnavailableContent": {"ref": "Unavailable.object"},
                "ReadyContent": {"ref": "ReadyContent.object"}, "AmountLabel": {"ref": "amount"}}}],
          "children": [
            {"name": "Available", "id": "Available.object", "components": [{"class": "Transform"}]},
            {"name": "Unavailable", "id": "Unavailable.object", "components": [{"class": "Transform"}]},
            {"name": "ReadyContent", "id": "ReadyContent.object", "components": [{"class": "Transform"}]},
            {"name": "Amount", "components": [{"class": "Transform"}, {"class": "MeshRenderer"},
                {"class": "TextMesh", "id": "amount", "fields": {"m_Font": {"ref": "digits"}}}]}]})";
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"VideoOfferPopup"}, popup, {}, menutest::FontAsset("digits", 16))));
        Game::ProgressStore::OpenStore(String::FromUtf8(m_Bundle.File("progress.dat")));
        g_OfferNow = 20;
        // Both clocks are replaced before Start, so no script of the level reads the real time
        // first.
        VideoOfferPopup::realtime = &OfferClock;
        Game::ServerPingMonitor::realtime = &OfferClock;
        ASSERT_NO_FATAL_FAILURE(Start());
        ads = managed::New<gametest::ScriptedAds>();
        Game::OnlineServices::ads = ads;
        AdPlacements::Init();
        table = gametest::InactiveManager<Game::KeyedValueTable>("Table");
        // The rows are parsed straight from the test's JSON and the table is marked as loaded by
        // hand, so the pop-up finds settings without any load taking place.
        table->rows = Game::KeyedValueTable::ReadRows(settings);
        table->loaded = true;
        Game::KeyedValueTable::instance = table;
        SetInternetReachabilityHook(+[]() { return 2; });
        Ref<ZelvoEngine::GameObject> pingHost = ZelvoEngine::GameObject::Create(String::FromUtf8("Ping"));
        // The host is made inactive before the monitor is added, so the engine does not run its
        // updates and the reachable state set below stays as it is. The instance is assigned by
        // hand for the same reason.
        pingHost->SetActive(false);
        monitor = pingHost->AddComponent<Game::ServerPingMonitor>();
        monitor->address = String::FromUtf8("127.0.0.1");
        monitor->isReachable = true;
        monitor->lastPingStart = g_OfferNow;
        Game::ServerPingMonitor::instance = monitor;
        RunFrames(1);
        offer = managed::Cast<VideoOfferPopup>(FindScript(VideoOfferPopup::StaticClass(), "VideoOffer"));
    }
    void TearDown() override
    {
        // Quitting comes first, while the ads, table and monitor are still installed, so scripts
        // that run at shutdown find them. The exception count after it then covers the shutdown as
        // well as the test.
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        Game::KeyedValueTable::instance = nullptr;
        Game::ServerPingMonitor::instance = nullptr;
        // These are static pointers that outlive the test, so the engine's real-time clock is put
        // back for whatever runs next.
        Game::ServerPingMonitor::realtime = &ZelvoEngine::Time::get_realtimeSinceStartup;
        VideoOfferPopup::realtime = &ZelvoEngine::Time::get_realtimeSinceStartup;
        SetInternetReachabilityHook(nullptr);
        AdPlacements::Reset();
        Game::OnlineServices::ads = nullptr;
        Game::OnlineServices::ResetCallbacks();
        Game::ProgressStore::Store = nullptr;
    }
    std::string Amount() { return offer->AmountLabel->get_text()->ToUtf8(); }

    Ref<gametest::ScriptedAds> ads;
    Ref<Game::KeyedValueTable> table;
    Ref<Game::ServerPingMonitor> monitor;
    Ref<VideoOfferPopup> offer;
};
}  // namespace videoofferpopupplayertests

using namespace videoofferpopupplayertests;

TEST_F(VideoOfferPopupPlayerTest, ASectionWithoutTheKeyShowsZeroAndStaysUnavailable)
{
    ASSERT_NO_FATAL_FAILURE(StartWith(R"({"video_offer": {"other": "5"}})"));
    ASSERT_TRUE(offer);
    offer->get_gameObject()->SetActive(true);
    // A missing key leaves -1 as the amount, which the label shows as +0 and not as a negative
    // number.
    EXPECT_EQ(offer->RewardAmount, -1);
    EXPECT_EQ(Amount(), "+0");
    EXPECT_EQ(offer->State, VideoOfferPopup::kNotAvailable);
    offer->OnShown();
    EXPECT_EQ(offer->State, VideoOfferPopup::kNotAvailable) << "the settings still give no amount";
    // Replaces the rows of the table already installed. The pop-up picks up the 25 only because
    // OnShown looks the amount up again.
    table->rows = Game::KeyedValueTable::ReadRows(R"({"video_offer": {"coins": "25"}})");
    offer->OnShown();
    EXPECT_EQ(offer->RewardAmount, 25) << "shown again, it reads the settings again";
    EXPECT_EQ(Amount(), "+25");
    EXPECT_EQ(offer->State, VideoOfferPopup::kAvailable);
    EXPECT_TRUE(ads->Called("refresh offer_video"));
}

TEST_F(VideoOfferPopupPlayerTest, OnlyItsOwnCompletedVideoGrantsButEveryAdEventCloses)
{
    ASSERT_NO_FATAL_FAILURE(StartWith(R"({"video_offer": {"coins": "25"}})"));
    ASSERT_TRUE(offer);
    offer->get_gameObject()->SetActive(true);
    offer->Show();
    // Taken as a baseline, so the checks do not depend on how many coins a fresh store holds.
    const int32_t before = Game::ProgressStore::GetCoins();
    // Both events carry the same result, 1, and differ only in their placement, so the placement
    // alone decides whether coins are granted.
    Game::OnlineServices::RaiseAdEvent(String::FromUtf8("other"), 1, String::Empty());
    EXPECT_EQ(Game::ProgressStore::GetCoins(), before);
    EXPECT_FALSE(offer->IsShown) << "closed anyway";
    // The foreign event closed the pop-up, so it is opened again before its own video completes.
    offer->Show();
    Game::OnlineServices::RaiseAdEvent(AdPlacements::get_OfferPlacement(), 1, String::Empty());
    EXPECT_EQ(Game::ProgressStore::GetCoins(), before + 25);
}

TEST_F(VideoOfferPopupPlayerTest, TenSecondsOfRealTimeWithoutAVideoMakeItUnavailable)
{
    ASSERT_NO_FATAL_FAILURE(StartWith(R"({"video_offer": {"coins": "25"}})"));
    ASSERT_TRUE(offer);
    offer->get_gameObject()->SetActive(true);
    EXPECT_EQ(offer->State, VideoOfferPopup::kAvailable);
    // The pop-up was activated at 20, so this is 29.9, just inside the ten seconds. The next step
    // makes it 30.1, just past them. Staying 0.1 off the limit on both sides keeps float rounding
    // from deciding the result.
    g_OfferNow += 9.9f;
    RunFrames(2);
    EXPECT_EQ(offer->State, VideoOfferPopup::kAvailable);
    g_OfferNow += 0.2f;
    RunFrames(2);
    EXPECT_EQ(offer->State, VideoOfferPopup::kNotAvailable);
    // The state must also show in the objects: the unavailable look is switched on and the
    // available one off.
    EXPECT_TRUE(offer->UnavailableContent->get_activeSelf());
    EXPECT_FALSE(offer->AvailableContent->get_activeSelf());
}
