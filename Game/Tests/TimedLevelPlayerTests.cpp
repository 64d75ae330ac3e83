// The timed level's clocks in the player: the extra-time countdown (its first tick, its end in the
// reddish colour, Begin), the level timer label (its sign, clamps, refresh interval and hand-over
// to the countdown) and the rewarded time offer (other placements, the level's end, the shrink).
#include <gtest/gtest.h>

#include "Game/Framework/GameState.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/MenusTwo/LevelTimerLabel.h"
#include "Game/Services/AdPlacements.h"
#include "Game/Services/CountdownTimer.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Services/RewardedTimeOffer.h"
#include "Game/Services/RewardedTimeOfferState.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/MenuTestSupport.h"
#include "Game/Tests/ScriptedAds.h"
#include "Game/Utility/TimeLimitChallenge.h"
#include "Game/Utility/TimeScaleControl.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace timedlevelplayertests
{
using Game::AdPlacements;
using Game::CountdownTimer;
using Game::GameplayDirector;
using Game::LevelTimerLabel;
using Game::RewardedTimeOffer;
using Game::RewardedTimeOfferState;
using managed::Ref;
using managed::String;

// The id goes on the TextMesh component and not on the object, so a reference to it yields the
// component. The name is what GameObject::Find looks up.
std::string TextObject(const std::string& name, const std::string& id)
{
    return R"({"name": ")" + name + R"(", "components": [{"class": "Transform"}, {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "textMaterial"}]}},
        {"class": "TextMesh", "id": ")" + id + R"(", "fields": {"m_Font": {"ref": "digits"}}}]})";
}

// Puts the countdown, the label and the offer into one scene, where the label and the offer both
// refer to the same countdown object. The tests play the director: they set its limit, run time
// and state by hand, send commands and state changes through the hubs, and then read the texts.
// Frames don't advance the run time here, so a value set by a test holds until the test changes
// it.
class TimedLevelPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // Here the ids stand on the objects, as the countdown's fields hold whole objects. TextOf
        // looks up the TextMesh on them.
        const std::string countdownJson = R"({"name": "Countdown", "id": "Countdown.object", "components": [{"class": "Transform"},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "CountdownTimer.script"},
                "TextObject": {"ref": "CountText.object"}, "ShadowObject": {"ref": "CountShadow.object"},
                "Backdrop": {"ref": "Backdrop.object"}}}],
          "children": [
            {"name": "CountText", "id": "CountText.object", "components": [{"class": "Transform"}, {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "textMaterial"}]}},
                {"class": "TextMesh", "fields": {"m_Font": {"ref": "digits"}}}]},
            {"name": "CountShadow", "id": "CountShadow.object", "components": [{"class": "Transform"}, {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "textMaterial"}]}},
                {"class": "TextMesh", "fields": {"m_Font": {"ref": "digits"}}}]},
            {"name": "Backdrop", "id": "Backdrop.object", "components": [{"class": "Transform"}]}]})";
        // The scene sets nothing but CountdownObject on the label. MainText, ShadowText and
        // LabelRoot get no value from this text.
        const std::string label = R"({"name": "TimerHolder", "components": [{"class": "Transform"},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "LevelTimerLabel.script"},
                "CountdownObject": {"ref": "Countdown.object"}}}]},
            {"name": "LevelTimer", "components": [{"class": "Transform"}]},)" +
                                  TextObject("LevelTimerText", "mainText") + "," + TextObject("LevelTimerShadow", "shadowText");
        const std::string offer = R"({"name": "Offer", "components": [{"class": "Transform"},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "RewardedTimeOffer.script"},
                "CountdownObject": {"ref": "Countdown.object"}}}],
          "children": [)" + TextObject("OfferText", "offerText") + "]}";
        const std::string scene = countdownJson + "," + label + "," + offer;
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"CountdownTimer", "LevelTimerLabel", "RewardedTimeOffer"}, scene, {},
                                                                  menutest::FontAsset("digits", 16) +
                                                                      R"(, {"class": "Shader", "id": "flat", "fields": {"m_Name": "Test/Flat",
       "m_Script": "Shader \"Test/Flat\" { Properties { _Color (\"Color\", Color) = (1,1,1,1) } SubShader { Pass { Cull Off Lighting Off Color [_Color] } } }"}},
      {"class": "Material", "id": "textMaterial", "fields": {"m_Name": "Text", "m_Shader": {"ref": "flat"},
       "m_SavedProperties": {"m_Colors": [{"first": {"name": "_Color"}, "second": [1, 1, 1, 1]}]}}})")));
        // The store is opened before the scene starts, so it is there for scripts that read it
        // while starting.
        Game::ProgressStore::OpenStore(String::FromUtf8(m_Bundle.File("progress.dat")));
        ASSERT_NO_FATAL_FAILURE(Start());
        director = gametest::InactiveManager<GameplayDirector>("Director");
        // These values describe a run in progress with the full 30 s left. Tests that need other
        // numbers overwrite them.
        director->timeLimit = 30;
        director->runTime = 0;
        director->runTimerStarted = true;
        director->gameState = Game::GameState::Running;
        Game::SceneRefs::gameplayDirector = director;
        ads = managed::New<gametest::ScriptedAds>();
        // The scripted ads have to be in place before AdPlacements::Init, so that the placements
        // are set up against them.
        Game::OnlineServices::ads = ads;
        AdPlacements::Init();
        RunFrames(1);
        countdown = Find<CountdownTimer>("Countdown");
        timerLabel = Find<LevelTimerLabel>("TimerHolder");
        offerObject = ZelvoEngine::GameObject::Find(String::FromUtf8("Offer"));
    }
    void TearDown() override
    {
        // Quitting comes first, while the director, the ads and the store are still set. The log
        // is read after it, so an exception thrown during shutdown fails the test as well.
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        Game::SceneRefs::gameplayDirector = nullptr;
        // A test may have added a handler that captures its locals by reference, as the one
        // collecting commands does. Emptying the hubs keeps it from being called after that test
        // has ended.
        Game::TypedEventHub<Game::UiEvent>::handlers = nullptr;
        Game::TypedEventHub<Game::GameStateChange>::handlers = nullptr;
        RewardedTimeOfferState::Reset();
        RewardedTimeOffer::restartRequested = false;
        AdPlacements::Reset();
        Game::OnlineServices::ads = nullptr;
        Game::OnlineServices::ResetCallbacks();
        Game::TimeScaleControl::SetPaused(false);
        Game::ProgressStore::Store = nullptr;
    }
    static std::string TextOf(const Ref<ZelvoEngine::GameObject>& label)
    {
        Ref<ZelvoEngine::TextMesh> mesh = label ? label->GetComponent<ZelvoEngine::TextMesh>() : nullptr;
        return mesh ? mesh->get_text()->ToUtf8() : "<none>";
    }
    // The handlers run inside Send, so a test can check the effect of a command on the next line
    // without running a frame.
    void SendCommand(int32_t code) { Game::TypedEventHub<Game::UiEvent>::Send(Game::UiEvent(code)); }

    Ref<GameplayDirector> director;
    Ref<gametest::ScriptedAds> ads;
    Ref<CountdownTimer> countdown;
    Ref<LevelTimerLabel> timerLabel;
    Ref<ZelvoEngine::GameObject> offerObject;
};
}  // namespace timedlevelplayertests

using namespace timedlevelplayertests;

// The value is rounded to whole milliseconds first and then cut to hundredths. 12.3456 becomes
// 12346 ms, so 12 and 34. The float 1.29 lies slightly below 1.29, and cutting it directly would
// give 28; through 1290 ms it gives 29. 0.999 becomes 999 ms and stays at 99 hundredths instead of
// moving up to a full second.
TEST(TimedLevelTexts, SecondsSplitFromRoundedMilliseconds)
{
    struct Case
    {
        float seconds;
        int32_t whole;
        int32_t hundredths;
    };
    for (const Case& c : {Case{0.999f, 0, 99}, Case{12.3456f, 12, 34}, Case{1.29f, 1, 29}, Case{2.01f, 2, 1}, Case{99.999f, 99, 99},
                          Case{0.004f, 0, 0}, Case{0.0f, 0, 0}})
    {
        // No case expects -1, so an output that SplitSeconds leaves unwritten shows up as a
        // failure.
        int32_t whole = -1;
        int32_t hundredths = -1;
        CountdownTimer::SplitSeconds(c.seconds, whole, hundredths);
        EXPECT_EQ(whole, c.whole) << c.seconds;
        EXPECT_EQ(hundredths, c.hundredths) << c.seconds;
    }
}

// Running is the countdown's own flag, while IsRunning also wants its object active. Begin(false)
// sets just the flag, and a later Begin(true) shows the object and keeps the run that has already
// begun.
TEST_F(TimedLevelPlayerTest, TheCountdownHidesUntilBegunAndBeginFalseStartsWithoutShowing)
{
    ASSERT_TRUE(countdown);
    EXPECT_FALSE(countdown->get_gameObject()->get_activeSelf()) << "hidden at scene start";
    countdown->Begin(false);
    EXPECT_TRUE(countdown->Running);
    EXPECT_FALSE(countdown->IsRunning()) << "its object is inactive";
    EXPECT_FALSE(countdown->get_gameObject()->get_activeSelf());
    // The reward changes between the two calls, so a second Begin that read it again would set
    // Duration to 5 instead of leaving it at 2.
    RewardedTimeOfferState::RewardSeconds = 5;
    countdown->Begin(true);
    EXPECT_TRUE(countdown->IsRunning());
    EXPECT_EQ(countdown->Duration, 2.0f) << "a second Begin changes nothing";
    // Display is called directly to check the format: a plus sign, two digits on each side of the
    // point, and hundredths that are cut, so 0.999 doesn't read as one second.
    countdown->Display(0.999f);
    EXPECT_EQ(TextOf(countdown->TextObject), "+00.99");
    countdown->Display(12.3456f);
    EXPECT_EQ(TextOf(countdown->TextObject), "+12.34");
    EXPECT_EQ(TextOf(countdown->ShadowObject), "+12.34");
}

TEST_F(TimedLevelPlayerTest, TheCountdownShowsTheFullAmountFirstAndEndsRedAboutThatMuchLater)
{
    countdown->Begin(true);
    RunFrames(1);
    // The test ticks by hand, since the countdown doesn't advance by itself here; in the label
    // test below it is the label that drives it.
    countdown->Tick();
    EXPECT_EQ(TextOf(countdown->TextObject), "+02.00") << "the first tick drops the frame's time";
    EXPECT_EQ(TextOf(countdown->ShadowObject), "+02.00");
    int frames = 0;
    // The limit of 1000 frames turns a countdown that never ends into a failed check instead of a
    // hang.
    while (countdown->IsRunning() && frames < 1000)
    {
        RunFrames(1);
        countdown->Tick();
        ++frames;
    }
    // 2 s at 1/60 s a frame makes 120 ticks. The margin of two covers the rounding of the repeated
    // subtraction.
    EXPECT_NEAR(frames, 120, 2) << "two seconds of frames";
    EXPECT_EQ(TextOf(countdown->TextObject), "+00.00");
    EXPECT_TRUE(countdown->NeedsRestart);

    // Back to building resets it; the next run starts from the full amount again.
    Game::TypedEventHub<Game::GameStateChange>::Send(Game::GameStateChange(Game::GameState::Building, Game::GameState::Running));
    EXPECT_FALSE(countdown->Running);
    EXPECT_TRUE(countdown->ResumePending);
    Game::TypedEventHub<Game::GameStateChange>::Send(Game::GameStateChange(Game::GameState::Running, Game::GameState::Building));
    EXPECT_TRUE(countdown->Running);
}

TEST_F(TimedLevelPlayerTest, ATickLeavingExactlyZeroFinishes)
{
    countdown->Begin(true);
    // With the flag set, the tick would show the full amount and drop the frame's time. Clearing
    // it makes the tick subtract.
    countdown->NeedsRestart = false;
    countdown->Remaining = 1.0f / 60.0f;
    RunFrames(1);
    // The engine's frame time is the same float the frame added.
    countdown->Remaining = ZelvoEngine::Time::get_deltaTime();
    countdown->Tick();
    EXPECT_FALSE(countdown->Running);
    EXPECT_EQ(TextOf(countdown->TextObject), "+00.00");
    EXPECT_TRUE(countdown->NeedsRestart);
}

// The sign comes from the value and not from the digits shown, so -0.004 reads "-00.00" and counts
// as negative although its digits are all zero. Both ends stop at 99.99, because the text has room
// for two digits before the point. IsNegative stands for the red colour in these checks.
TEST_F(TimedLevelPlayerTest, TheLabelShowsSignedClampedTimeInItsColours)
{
    ASSERT_TRUE(timerLabel);
    struct Case
    {
        float seconds;
        const char* text;
        bool red;
    };
    for (const Case& c : {Case{-0.004f, "-00.00", true}, Case{0.0f, "+00.00", false}, Case{150.0f, "+99.99", false},
                          Case{-150.0f, "-99.99", true}, Case{1.29f, "+01.29", false}, Case{2.01f, "+02.01", false}})
    {
        timerLabel->ShowTime(c.seconds);
        EXPECT_EQ(TextOf(timerLabel->MainText), c.text) << c.seconds;
        EXPECT_EQ(TextOf(timerLabel->ShadowText), c.text) << c.seconds;
        EXPECT_EQ(timerLabel->IsNegative, c.red) << c.seconds;
    }
}

TEST_F(TimedLevelPlayerTest, TheLabelRefreshesEvery003SecondsOnlyAfterCommand6AndNeverWhileTheCountdownRuns)
{
    director->timeLimit = 20;
    director->runTime = 5;
    // The scene has already gone through its own start by now, so Start is called again to pick up
    // the limit and run time set above: 20 - 5 = 15.
    timerLabel->Start();
    EXPECT_EQ(TextOf(timerLabel->MainText), "+15.00") << "Start shows the time left";
    director->runTime = 6;
    RunFrames(5);
    EXPECT_EQ(TextOf(timerLabel->MainText), "+15.00") << "no command 6 yet";
    // The frame after this command refreshes at once, without waiting for an interval to pass: 20
    // - 6 = 14.
    SendCommand(LevelTimerLabel::kRunningCommand);
    RunFrames(1);
    EXPECT_EQ(TextOf(timerLabel->MainText), "+14.00");
    director->runTime = 7;
    RunFrames(1);  // 1/60 s after the refresh: none
    EXPECT_EQ(TextOf(timerLabel->MainText), "+14.00");
    // Two frames make about 0.033 s, which passes the 0.03 s interval, so at this frame rate the
    // label refreshes on every second frame.
    RunFrames(1);
    EXPECT_EQ(TextOf(timerLabel->MainText), "+13.00");
    SendCommand(2);
    director->runTime = 8;
    // Three frames are 0.05 s, longer than the interval. A label that still counted would read
    // "+12.00" by now.
    RunFrames(3);
    EXPECT_EQ(TextOf(timerLabel->MainText), "+13.00") << "another command stops it";

    SendCommand(LevelTimerLabel::kRunningCommand);
    countdown->Begin(true);
    // The first tick drops its time, so six frames take at most 5/60 s off the two seconds. About
    // 1.9 s remain, and comparing just the sign and the whole seconds keeps the check independent
    // of the exact tick count.
    RunFrames(6);
    EXPECT_EQ(TextOf(timerLabel->MainText), "+13.00") << "the countdown runs: the label writes nothing";
    EXPECT_EQ(TextOf(countdown->TextObject).substr(0, 3), "+01") << "the label drives the countdown";
}

// The run starts with Play: the director enters the running state while handling that command, so
// the label sees the state change before the command itself.
TEST_F(TimedLevelPlayerTest, TheLabelCountsWhileTheLevelRunsThoughPlayArrivesAfterTheStateChange)
{
    using Game::GameState;
    using StateHub = Game::TypedEventHub<Game::GameStateChange>;
    director->timeLimit = 20;
    director->runTime = 5;
    timerLabel->Start();
    // The state change goes first and Play second, the order in which the label meets them at the
    // start of a run. The count begun by the state change has to survive the command that follows.
    StateHub::Send(Game::GameStateChange(GameState::Running, GameState::Building));
    SendCommand(Game::UiEvent::Play);
    director->runTime = 6;
    RunFrames(1);
    EXPECT_EQ(TextOf(timerLabel->MainText), "+14.00") << "counting from the frame after";
    director->runTime = 8.5f;
    // The second of these frames passes the refresh interval, and the label then shows 20 - 8.5 =
    // 11.5.
    RunFrames(2);
    EXPECT_EQ(TextOf(timerLabel->MainText), "+11.50");

    StateHub::Send(Game::GameStateChange(GameState::PausedRunning, GameState::Running));
    // The run time moves on, so a label that still refreshed would show "+11.00". The unchanged
    // text proves that it stopped.
    director->runTime = 9;
    RunFrames(3);
    EXPECT_EQ(TextOf(timerLabel->MainText), "+11.50") << "leaving the running state stops it";
    StateHub::Send(Game::GameStateChange(GameState::Building, GameState::PausedRunning));
    RunFrames(3);
    EXPECT_EQ(TextOf(timerLabel->MainText), "+11.50") << "nor does building start it";
}

// The finish time counts in whole hundredths, truncated; extra time granted raises the limit.
TEST_F(TimedLevelPlayerTest, ATimeLimitChallengeIsMetByAFinishWithinItsLimitInHundredths)
{
    Ref<ZelvoEngine::GameObject> holder = ZelvoEngine::GameObject::Create(String::FromUtf8("Time"));
    Ref<Game::TimeLimitChallenge> challenge = holder->AddComponent<Game::TimeLimitChallenge>();
    challenge->timeLimit = 30;
    // The component is added outside the scene's start-up, so the test initializes it by hand
    // before reading its kind and limit.
    challenge->Initialize();
    EXPECT_EQ(challenge->kind, Game::LevelChallenge::kTimeKind);
    EXPECT_EQ(challenge->GetTimeLimit(), 30.0f);
    struct Case
    {
        float finish;
        bool met;
    };
    // 30.009 is cut to 3000 hundredths and meets the limit of 30, as an equal time passes. 30.01
    // makes 3001 hundredths and fails.
    for (const Case& c : {Case{29.5f, true}, Case{30.0f, true}, Case{30.009f, true}, Case{30.01f, false}, Case{31.0f, false}})
    {
        director->finishTime = c.finish;
        EXPECT_EQ(challenge->IsMet(), c.met) << c.finish;
    }
    // The truncated finish is compared with the limit itself, not with the limit rounded to hundredths.
    challenge->timeLimit = 29.996f;
    director->finishTime = 30.0f;
    EXPECT_FALSE(challenge->IsMet()) << "30.00 s is over 29.996 s";
    director->finishTime = 29.999f;
    EXPECT_TRUE(challenge->IsMet()) << "29.999 s counts as 29.99 s";
    challenge->timeLimit = 30;
    // The challenge joins the director's list before the time is extended, so that the extension
    // reaches it. Its limit of 30 becomes 32, and 31.5 passes.
    director->challenges->Add(challenge);
    director->ExtendTime(2);
    director->finishTime = 31.5f;
    EXPECT_TRUE(challenge->IsMet()) << "two seconds granted";
    Game::SceneRefs::gameplayDirector = nullptr;
    EXPECT_FALSE(challenge->IsMet()) << "no director, no finish";
    // The director is put back so that the quit in TearDown runs with the same scene references as
    // in the other tests.
    Game::SceneRefs::gameplayDirector = director;
}

TEST_F(TimedLevelPlayerTest, TheLabelHidesInALevelWithoutTime)
{
    // A limit of 0 marks a level without time, and Start reacts by switching off the whole label
    // root, not just the texts.
    director->timeLimit = 0;
    timerLabel->Start();
    EXPECT_FALSE(timerLabel->LabelRoot->get_activeSelf());
}

TEST_F(TimedLevelPlayerTest, TheOfferIgnoresOtherPlacementsAndShowsForItsOwnWhenAVideoIsReady)
{
    ASSERT_TRUE(offerObject);
    Ref<ZelvoEngine::GameObject> text = ZelvoEngine::GameObject::Find(String::FromUtf8("OfferText"));
    // The text is remembered instead of assumed, so the check holds whatever the offer wrote while
    // starting.
    const std::string untouched = TextOf(text);
    // The offer's own placement is made ready before the foreign event is raised. Only the
    // placement name can then be the reason why the text stays the same.
    AdPlacements::States->set_Item(AdPlacements::get_TimeOfferPlacement(), AdPlacements::kReadyState);
    Game::OnlineServices::RaiseAdEvent(String::FromUtf8("other"), 0, String::Empty());
    EXPECT_EQ(TextOf(text), untouched) << "another placement's event is ignored";
    ASSERT_TRUE(RewardedTimeOffer::ShouldOffer());
    // Checked before the event is raised, so a missing subscription fails here and not later as an
    // unexplained wrong text.
    ASSERT_TRUE(Game::OnlineServices::AdEvent) << "the offer listens";
    Game::OnlineServices::RaiseAdEvent(AdPlacements::get_TimeOfferPlacement(), 0, String::Empty());
    EXPECT_EQ(TextOf(text), "+2 s");
    EXPECT_TRUE(offerObject->get_activeSelf());
}

// Follows the reward across a restart. Watching at the end of the level fails, yet it marks the
// grant, asks for a replay and refreshes the video. The grant itself waits for the restart
// command, which resets the reward to 2 before adding it to the director's limit.
TEST_F(TimedLevelPlayerTest, AFailedShowAtTheLevelsEndStillGrantsAtTheRestart)
{
    Ref<RewardedTimeOffer> offer = Find<RewardedTimeOffer>("Offer");
    ASSERT_TRUE(offer);
    director->gameState = Game::GameState::LevelComplete;
    std::vector<int32_t> commands;
    Game::TypedEventHub<Game::UiEvent>::AddListener(Game::TypedEventHub<Game::UiEvent>::Handler::FromCallable(
        &commands, [&commands](Game::UiEvent event) { commands.push_back(event.code); }));
    offer->OnWatchPressed();
    EXPECT_TRUE(RewardedTimeOfferState::GrantOnRestart);
    EXPECT_TRUE(RewardedTimeOffer::restartRequested);
    EXPECT_EQ(commands, std::vector<int32_t>{RewardedTimeOffer::kReplayCommand});
    EXPECT_TRUE(ads->Called("refresh time_offer_video"));

    // A value other than the usual 2 makes the reset visible. It also proves the order, because a
    // grant made before the reset would extend the limit by 7.
    RewardedTimeOfferState::RewardSeconds = 7;
    director->gameState = Game::GameState::Building;
    const float before = director->timeLimit;
    // The test plays the replay itself: it has set the state to building and now sends the restart
    // command, whose handlers do the granting.
    SendCommand(RewardedTimeOffer::kRestartCommand);
    EXPECT_EQ(RewardedTimeOfferState::RewardSeconds, 2) << "code 1 resets the reward";
    EXPECT_FALSE(RewardedTimeOfferState::GrantOnRestart);
    EXPECT_TRUE(RewardedTimeOfferState::RewardEarned);
    EXPECT_EQ(director->timeLimit, before + 2);
    EXPECT_TRUE(countdown->get_gameObject()->get_activeSelf()) << "the countdown shows the result";
}

TEST_F(TimedLevelPlayerTest, TheOfferShrinksAwayDuringTheLastPartOfTheTime)
{
    Ref<RewardedTimeOffer> offer = Find<RewardedTimeOffer>("Offer");
    director->timeLimit = 10;
    // 0.15 s are left of the 10 s, and at that point the offer has half its size.
    director->runTime = 9.85f;
    RunFrames(1);
    EXPECT_NEAR(offerObject->get_transform()->get_localScale().x, 0.5f, 0.01f);
    // The time left is now -0.5 s. The scale has to stop at 0, as a negative one would show the
    // offer mirrored.
    director->runTime = 10.5f;
    RunFrames(1);
    EXPECT_EQ(offerObject->get_transform()->get_localScale().x, 0.0f);
    EXPECT_TRUE(offer->Shrunk);
    EXPECT_FALSE(offer->Visible);
    // With the full 10 s left again, a size taken from the time alone would be back at 1. Shrunk
    // keeps the offer at 0 until it is shown anew.
    director->runTime = 0;
    RunFrames(1);
    EXPECT_EQ(offerObject->get_transform()->get_localScale().x, 0.0f) << "hidden until shown again";
}
