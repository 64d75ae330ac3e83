// The rewarded video cooldown: recomputed from server time and the stored claim, counted on the
// real-time clock, raised once as synced; server times are 64-bit and bad ones are ignored; a
// claim shows the countdown label again.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Game/Levels/DurationText.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/RewardCountdownLabel.h"
#include "Game/Services/AdAreaSetup.h"
#include "Game/Services/AdPlacements.h"
#include "Game/Services/GameTimer.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Services/TimedRewardManager.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "Game/Tests/ScriptedAds.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Platform/iPhone.h"
#include "ScriptApi/Rendering/Screen.h"
#include "TestSupport/TempDirectory.h"

namespace gametimertests
{
using Game::GameTimer;
using Game::ProgressStore;
using managed::Ref;
using managed::String;

// The fake real-time clock, in seconds. Tests move it by hand, so elapsed time is exact and
// nothing waits.
float g_TimerNow = 0;
// A plain function, because GameTimer::realtime is given a function's address and so cannot carry
// a fixture pointer; the reading therefore lives in a global.
float TimerClock() { return g_TimerNow; }

// Wakes a timer over a store in a temporary folder, with scripted ads and the fake clock. The
// clock, the instance, the ads service and the running cooldown are static, so the destructor has
// to put them back or the next test would inherit them.
class GameTimerTest : public ::testing::Test
{
protected:
    GameTimerTest()
    {
        gametest::StartGameScripts();
        ProgressStore::OpenStore(String::FromUtf8(m_Folder.File("progress.dat")));
        ads = managed::New<gametest::ScriptedAds>();
        // Set before Init and Awake run, so that whatever they ask of the ads service reaches the
        // scripted one.
        Game::OnlineServices::ads = ads;
        Game::AdPlacements::Init();
        // A start other than zero: a result taken from the raw reading instead of the time since
        // the answer would be off by 50.
        g_TimerNow = 50;
        GameTimer::realtime = &TimerClock;
        host = ZelvoEngine::GameObject::Create(String::FromUtf8("Timer"));
        // Deactivated before the component is added, so that the wake is the explicit call below.
        host->SetActive(false);
        timer = host->AddComponent<GameTimer>();
        timer->Awake();
        // The base of the expected numbers in these tests: a claim 500 s old leaves 100 s.
        timer->CooldownSeconds = 600;
        timer->Synced = GameTimer::Action::FromCallable(this, [this]() { ++synced; });
    }
    ~GameTimerTest() override
    {
        // Called by hand, as Awake was, while the host and the ads service still exist.
        timer->OnDestroy();
        ZelvoEngine::Object::DestroyImmediate(host.Get());
        GameTimer::instance = nullptr;
        // The cooldown is static and outlives the component; running it for 0 s ends whatever a
        // test left behind.
        GameTimer::RunFor(0);
        GameTimer::realtime = &ZelvoEngine::Time::get_realtimeSinceStartup;
        Game::AdPlacements::Reset();
        Game::OnlineServices::ads = nullptr;
        Game::OnlineServices::ResetCallbacks();
        // The members are destroyed after this body, so the store is let go while its temporary
        // folder still exists.
        ProgressStore::Store = nullptr;
    }

    // Declared first and so destroyed last, after the references below it are released.
    testsupport::TempDirectory m_Folder;
    Ref<gametest::ScriptedAds> ads;
    Ref<ZelvoEngine::GameObject> host;
    Ref<GameTimer> timer;
    int synced = 0;
};

// What remains is claim + 600 - now. A claim at now - 500 leaves 100 s, one at now - 600 leaves 0
// and does not count as running.
TEST_F(GameTimerTest, TheCooldownRunsOnlyWhileTheStoredClaimIsWithinItsLength)
{
    // Above 2,147,483,647, the largest signed 32-bit value, so a cut to 32 bits would show in the
    // results.
    const int64_t now = 4'000'000'000;  // after January 2038
    struct Case
    {
        const char* what;
        int64_t claim;
        double remaining;  // < 0: not running
    };
    for (const Case& c : {Case{"no claim", -1, -1}, Case{"older than the cooldown", now - 601, -1}, Case{"ends now", now - 600, -1},
                          Case{"100 s left", now - 500, 100}, Case{"claim 0", 0, -1}})
    {
        // In this table a negative claim means that the key is missing; -1 itself is not written
        // to the store.
        if (c.claim < 0)
            ProgressStore::DeleteKey(String::FromUtf8(GameTimer::kClaimKey), ProgressStore::LocalStore);
        else
            GameTimer::WriteClaimTime(c.claim);
        // The store is changed first, because the answer is what makes the timer read the claim
        // again. The last case follows one that left 100 s running, so it also shows that an
        // answer can stop a cooldown.
        timer->OnServerTime(now);
        if (c.remaining < 0)
            EXPECT_FALSE(GameTimer::IsRunning()) << c.what;
        else
            EXPECT_DOUBLE_EQ(GameTimer::GetRemainingSeconds(), c.remaining) << c.what;
    }
    EXPECT_EQ(timer->LastServerTime, now);
    EXPECT_EQ(synced, 1) << "synced once for all the answers";
    EXPECT_EQ(timer->get_IsSynced(), 1);
}

// Two sources set the remaining time. The answer gives 1,000,000 + 600 - 1,000,100 = 500 s, and
// the clock then counts it down by 200 to 300.
TEST_F(GameTimerTest, TheRemainingTimeFollowsTheRealTimeClockAndANewAnswer)
{
    GameTimer::WriteClaimTime(1'000'000);
    timer->OnServerTime(1'000'100);
    EXPECT_DOUBLE_EQ(GameTimer::GetRemainingSeconds(), 500);
    g_TimerNow += 200;
    EXPECT_DOUBLE_EQ(GameTimer::GetRemainingSeconds(), 300);
    EXPECT_FLOAT_EQ(timer->GetSecondsSinceSync(), 200);
    // While the cooldown runs the text has hours, minutes and seconds; once it is over, the
    // expected text below is the shorter form for zero.
    EXPECT_EQ(timer->FormatRemaining()->ToUtf8(), Game::DurationText::FormatHoursMinutesSeconds(managed::TimeSpan::FromSeconds(300))->ToUtf8());
    // The clock stands still here, so the answer alone ends the cooldown: 1,000,000 + 600 -
    // 1,000,600 = 0, where the clock would still have left 300 s.
    timer->OnServerTime(1'000'600);
    EXPECT_FALSE(GameTimer::IsRunning()) << "below one second is finished";
    EXPECT_EQ(timer->FormatRemaining()->ToUtf8(), Game::DurationText::FormatHoursMinutes(managed::TimeSpan::FromSeconds(0))->ToUtf8());
}

TEST_F(GameTimerTest, ServerTimesOutsideTheirRangeAreIgnoredAndClaimsKeep64Bits)
{
    GameTimer::WriteClaimTime(5'000'000'000);
    EXPECT_EQ(GameTimer::ReadClaimTime(), 5'000'000'000);
    // The value just below zero and both ends of the type. With the largest value, adding the 600
    // s cooldown would overflow 64 bits.
    for (int64_t bad : {int64_t{-1}, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()})
    {
        timer->OnServerTime(bad);
        timer->OnClaimTime(true, bad);
    }
    // Still the value that stands for no answer yet; a refused time neither replaces it nor raises
    // Synced.
    EXPECT_EQ(timer->LastServerTime, -1);
    EXPECT_EQ(synced, 0);
    EXPECT_EQ(GameTimer::ReadClaimTime(), 5'000'000'000) << "a bad claim time is not stored";
    // A good claim is stored and starts the full 600 s by itself, although no server time has been
    // accepted in this test.
    timer->OnClaimTime(true, 5'000'000'100);
    EXPECT_EQ(GameTimer::ReadClaimTime(), 5'000'000'100);
    EXPECT_DOUBLE_EQ(GameTimer::GetRemainingSeconds(), 600);

    // The older form: a 32-bit int under the same key.
    ProgressStore::SetInt(String::FromUtf8(GameTimer::kClaimKey), 1'700'000'000, ProgressStore::LocalStore);
    EXPECT_EQ(GameTimer::ReadClaimTime(), 1'700'000'000);
    // Leading digits are not enough: the text is refused whole instead of being read as 12.
    ProgressStore::SetString(String::FromUtf8(GameTimer::kClaimKey), String::FromUtf8("12x"), ProgressStore::LocalStore);
    EXPECT_EQ(GameTimer::ReadClaimTime(), -1) << "damaged text is no claim";
}

TEST_F(GameTimerTest, TheVideoShowsOnlyWhenReadyAndItsCloseStartsAClaim)
{
    // Drops the calls recorded during the set-up, so the empty list below speaks for ShowVideo
    // alone.
    ads->calls.clear();
    timer->ShowVideo();
    EXPECT_TRUE(ads->calls.empty());
    bool readyHeard = false;
    timer->ReadyCallback = GameTimer::ReadyHandler::FromCallable(&readyHeard, [&readyHeard](bool ready) { readyHeard = ready; });
    // The raised state and the slot's refresh together make the video ready and call
    // ReadyCallback; the test does both by hand, in this order.
    Game::OnlineServices::RaiseAdStateChanged(Game::AdPlacements::get_CooldownPlacement(), 3);
    timer->Slot->Refresh();
    EXPECT_TRUE(timer->get_VideoReady());
    EXPECT_TRUE(readyHeard);
    EXPECT_FALSE(timer->ReadyCallback) << "one-shot";
    int completed = 0;
    timer->CompletedCallback = GameTimer::Action::FromCallable(&completed, [&completed]() { ++completed; });
    // This event for the timer's own placement calls CompletedCallback and takes the readiness
    // back.
    Game::OnlineServices::RaiseAdEvent(Game::AdPlacements::get_CooldownPlacement(), 2, String::Empty());
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(timer->get_VideoReady());
    EXPECT_FALSE(GameTimer::IsRunning()) << "without a time service the claim fails and no cooldown starts";
}

TEST_F(GameTimerTest, AClaimShowsTheHiddenCountdownLabelAndHoldsWithoutOne)
{
    timer->OnClaimTime(true, 1'000'000);
    EXPECT_DOUBLE_EQ(GameTimer::GetRemainingSeconds(), 600) << "no countdown label: the claim holds all the same";

    // Both instances are assigned directly, so the claim below finds a manager and a label where
    // the first claim had none.
    Ref<ZelvoEngine::GameObject> managerObject = ZelvoEngine::GameObject::Create(String::FromUtf8("Timed"));
    Game::TimedRewardManager::instance = managerObject->AddComponent<Game::TimedRewardManager>();
    Ref<ZelvoEngine::GameObject> labelObject = ZelvoEngine::GameObject::Create(String::FromUtf8("Countdown"));
    // Hidden at the start, so that activeSelf tells whether a claim has switched the label on.
    labelObject->SetActive(false);
    Game::RewardCountdownLabel::instance = labelObject->AddComponent<Game::RewardCountdownLabel>();
    // The time is a valid one, so it is the false flag that keeps the claim from having an effect.
    timer->OnClaimTime(false, 1'000'100);
    EXPECT_FALSE(labelObject->get_activeSelf()) << "a failed claim starts nothing";
    timer->OnClaimTime(true, 1'000'200);
    EXPECT_TRUE(labelObject->get_activeSelf());

    // The static references go before the objects do, so nothing that runs later can reach a
    // destroyed label or manager.
    Game::RewardCountdownLabel::instance = nullptr;
    Game::TimedRewardManager::instance = nullptr;
    ZelvoEngine::Object::DestroyImmediate(labelObject.Get());
    ZelvoEngine::Object::DestroyImmediate(managerObject.Get());
}

// The width is height * 320 / 768 with the fraction dropped. For generation 22 the given 100 is
// replaced by 1242: 1242 * 320 / 768 = 517.5, which gives 517.
TEST(AdAreaSetupWidth, TheStripIs320PixelsPer768OfHeight)
{
    EXPECT_EQ(Game::AdAreaSetup::StripWidth(768, 0), 320);
    EXPECT_EQ(Game::AdAreaSetup::StripWidth(100, 22), 517) << "generation 22 is taken as 1242 high";
    EXPECT_EQ(Game::AdAreaSetup::StripWidth(1536, 5), 640);
}

// Once the area is set up, the online services (when they exist) refresh the identity; without an
// identity that fails at once with -1.
TEST_F(GameTimerTest, TheAdAreaHasTheOnlineServicesRefreshTheIdentity)
{
    Ref<ZelvoEngine::GameObject> holder = ZelvoEngine::GameObject::Create(String::FromUtf8("Area"));
    holder->SetActive(false);
    Ref<Game::AdAreaSetup> area = holder->AddComponent<Game::AdAreaSetup>();
    std::vector<int32_t> failures;
    // Listening starts before the first set-up, so the empty list after it proves that no refresh
    // was tried.
    Game::OnlineServices::LoginFailed = Game::OnlineServices::LoginFailedHandler::FromCallable(
        &failures, [&failures](int32_t code, Ref<String>) { failures.push_back(code); });
    area->SetUpNow();
    EXPECT_TRUE(failures.empty()) << "no online services, no refresh";

    Ref<ZelvoEngine::GameObject> servicesHolder = ZelvoEngine::GameObject::Create(String::FromUtf8("Services"));
    servicesHolder->SetActive(false);
    Game::OnlineServices::instance = servicesHolder->AddComponent<Game::OnlineServices>();
    // The same area is set up a second time; the one difference is that a services instance now
    // exists.
    area->SetUpNow();
    EXPECT_EQ(failures, std::vector<int32_t>{-1}) << "the refresh, without an identity";

    // The handler holds a reference to the local list, so it must be gone before this function
    // returns.
    Game::OnlineServices::LoginFailed = nullptr;
    Game::OnlineServices::instance = nullptr;
    area->OnDestroy();
    ZelvoEngine::Object::DestroyImmediate(servicesHolder.Get());
    ZelvoEngine::Object::DestroyImmediate(holder.Get());
}

TEST_F(GameTimerTest, TheAdAreaLeavesTheLeftStripToTheGame)
{
    Ref<ZelvoEngine::GameObject> holder = ZelvoEngine::GameObject::Create(String::FromUtf8("Area"));
    holder->SetActive(false);
    Ref<Game::AdAreaSetup> area = holder->AddComponent<Game::AdAreaSetup>();
    // Leaves the list empty, so that calls[0] is the call made by SetUpArea.
    ads->calls.clear();
    area->SetUpArea();
    const int32_t height = ZelvoEngine::Screen::get_height();
    // Taken from the same screen and generation as the area uses, so the test does not depend on
    // the screen size. On a 1024 by 768 screen with no special generation the strip is 320, and
    // the ad area starts at x 320 and is 704 wide.
    const int32_t strip = Game::AdAreaSetup::StripWidth(height, ZelvoEngine::iPhone::get_generation());
    ASSERT_EQ(ads->calls.size(), 1u);
    EXPECT_EQ(ads->calls[0], "createAdInArea side_strip " + std::to_string(strip) + " 0 " +
                                 std::to_string(ZelvoEngine::Screen::get_width() - strip) + " " + std::to_string(height));
    // The fixture's own reference keeps the scripted service alive, so its calls can still be
    // counted afterwards.
    Game::OnlineServices::ads = nullptr;
    area->SetUpArea();
    EXPECT_EQ(ads->calls.size(), 1u) << "without an ads service nothing is sent";
    area->OnDestroy();
    ZelvoEngine::Object::DestroyImmediate(holder.Get());
}

}  // namespace gametimertests
