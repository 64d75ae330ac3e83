// The rewarded video button in the player: it goes in builds without the button flag, grants only
// for its own video, and shows the failed look ten seconds of real time after a press without one.
#include <gtest/gtest.h>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Services/AdPlacements.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Services/RewardedVideoButton.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/ScriptedAds.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Runtime/ScriptingCalls/ScriptCallServices.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"

namespace rewardedvideobuttonplayertests
{
using Game::AdPlacements;
using Game::RewardedVideoButton;
using managed::Ref;
using managed::String;

// The time in seconds that ButtonClock returns. Running frames does not move it; a test adds to it
// by hand, so a wait of ten seconds takes no real time.
float g_ButtonNow = 0;
float ButtonClock() { return g_ButtonNow; }

// There is no SetUp here: each test calls StartWithFlag itself, because the flag has to be chosen
// before the scene starts.
class RewardedVideoButtonPlayerTest : public gametest::GamePlayerTest
{
protected:
    // The store, the flag and the clock are set between Compile and Start, so the button finds
    // them in its start-up. The scripted ads are in place before AdPlacements::Init runs, and the
    // closing frame lets a button without its flag remove itself.
    void StartWithFlag(bool flagA)
    {
        const std::string button = R"({"name": "VideoButton", "components": [{"class": "Transform"}, {"class": "BoxCollider"},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "RewardedVideoButton.script"}}}],
          "children": [
            {"name": "Idle", "components": [{"class": "Transform"}, {"class": "MeshRenderer"}]},
            {"name": "Ready", "components": [{"class": "Transform"}, {"class": "MeshRenderer"}]}]})";
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"RewardedVideoButton"}, button)));
        Game::ProgressStore::OpenStore(String::FromUtf8(m_Bundle.File("progress.dat")));
        Game::GameConfig::Current()->FlagA = flagA;
        g_ButtonNow = 10;
        RewardedVideoButton::realtime = &ButtonClock;
        ASSERT_NO_FATAL_FAILURE(Start());
        ads = managed::New<gametest::ScriptedAds>();
        Game::OnlineServices::ads = ads;
        AdPlacements::Init();
        RunFrames(1);
    }
    void TearDown() override
    {
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        // The flag, the clock, the handlers and the ads are static state, which would carry over
        // into the next test. The real clock goes back in place of ButtonClock.
        Game::GameConfig::Current()->FlagA = false;
        RewardedVideoButton::realtime = &ZelvoEngine::Time::get_realtimeSinceStartup;
        RewardedVideoButton::rewardGranted = false;
        SetInternetReachabilityHook(nullptr);
        Game::TypedEventHub<Game::UiEvent>::handlers = nullptr;
        AdPlacements::Reset();
        Game::OnlineServices::ads = nullptr;
        Game::OnlineServices::ResetCallbacks();
        // Undoes the pause that a test may leave behind when it fails halfway.
        Game::TimeScaleControl::SetPaused(false);
        Game::ProgressStore::Store = nullptr;
    }

    Ref<gametest::ScriptedAds> ads;
};
}  // namespace rewardedvideobuttonplayertests

using namespace rewardedvideobuttonplayertests;

TEST_F(RewardedVideoButtonPlayerTest, WithoutTheButtonFlagItRemovesItself)
{
    ASSERT_NO_FATAL_FAILURE(StartWithFlag(false));
    EXPECT_EQ(CountObjectsNamed("VideoButton"), 0);
}

TEST_F(RewardedVideoButtonPlayerTest, AnotherButtonsVideoEndsThePauseAndGrantsNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartWithFlag(true));
    Ref<RewardedVideoButton> button = Find<RewardedVideoButton>("VideoButton");
    ASSERT_TRUE(button);
    button->set_RewardKey(String::FromUtf8("bonus_part"));
    int rewarded = 0;
    button->OnRewarded = RewardedVideoButton::Action::FromCallable(&rewarded, [&rewarded]() { ++rewarded; });
    // One more than the button's own id, so the video counts as one that another button started.
    RewardedVideoButton::ActiveButtonId = button->GetInstanceID() + 1;
    Game::TimeScaleControl::SetPaused(true);
    Game::OnlineServices::RaiseAdEvent(AdPlacements::get_ButtonPlacement(), 1, String::Empty());
    EXPECT_FALSE(Game::TimeScaleControl::IsPaused());
    EXPECT_EQ(rewarded, 0);
    EXPECT_FALSE(Game::ProgressStore::IsLevelUnlocked(String::FromUtf8("bonus_part")));
    EXPECT_FALSE(RewardedVideoButton::rewardGranted);

    // The same event is raised again with the button's own id. The count of exactly one then shows
    // that the first event added nothing and this one granted once.
    RewardedVideoButton::ActiveButtonId = button->GetInstanceID();
    Game::OnlineServices::RaiseAdEvent(AdPlacements::get_ButtonPlacement(), 1, String::Empty());
    EXPECT_EQ(rewarded, 1);
    EXPECT_TRUE(Game::ProgressStore::IsLevelUnlocked(String::FromUtf8("bonus_part")));
}

TEST_F(RewardedVideoButtonPlayerTest, TenSecondsAfterAPressWithoutAVideoTheFailedLookShows)
{
    ASSERT_NO_FATAL_FAILURE(StartWithFlag(true));
    // The unary plus turns the lambda, which captures nothing, into a plain function pointer.
    SetInternetReachabilityHook(+[]() { return 2; });
    Ref<RewardedVideoButton> button = Find<RewardedVideoButton>("VideoButton");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->Failed) << "no reachability monitor: the server is not reachable";
    // The failed state from start-up is cleared by hand, so that a later Failed can come only from
    // the wait running out.
    button->Failed = false;
    button->UpdateLook(false, false);
    EXPECT_TRUE(button->IdleRenderer->get_enabled());
    // The press travels through the event hub, as a code, and not as a direct call on the button.
    Game::TypedEventHub<Game::UiEvent>::Send(Game::UiEvent(RewardedVideoButton::kPressCode));
    EXPECT_TRUE(button->Waiting);
    EXPECT_TRUE(ads->Called("refresh button_video"));
    // The press came at 10, so the clock now reads 19.9, just short of the ten seconds. The next
    // step takes it to 20.1, just past them. The margin of 0.1 on both sides keeps float rounding
    // from deciding the result.
    g_ButtonNow += 9.9f;
    RunFrames(2);
    EXPECT_FALSE(button->Failed);
    g_ButtonNow += 0.2f;
    RunFrames(2);
    EXPECT_TRUE(button->Failed);
    EXPECT_FALSE(button->Waiting);
    // In the failed look neither the idle nor the ready renderer is drawn.
    EXPECT_FALSE(button->IdleRenderer->get_enabled());
    EXPECT_FALSE(button->ReadyRenderer->get_enabled());
}
