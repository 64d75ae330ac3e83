/*
 * Carries an offer of extra seconds from a ready video to the granted reward. Ad events and the
 * restart command lead to Show, a press starts the video and pauses the game, and the ad state
 * change lifts the pause. That last step either grants the seconds at once or, in a finished
 * level, asks for a replay and leaves the grant to the restart command. Progress lives in the
 * static RewardedTimeOfferState, because the pop-up may be hidden between these steps.
 */
#include "Game/Services/RewardedTimeOffer.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/MenusTwo/LevelGoalsPanel.h"
#include "Game/Services/AdPlacements.h"
#include "Game/Services/CountdownTimer.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Services/RewardedTimeOfferState.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Platform/Managed/Text/Format.h"
#include "Platform/VideoRecorder/VideoRecorder.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/TextMesh.h"

MANAGED_REGISTER(Game::RewardedTimeOffer, Game::kGameImage, "", "RewardedTimeOffer")
{
    MANAGED_FIELD(CountdownObject);
    MANAGED_FIELD(CloseTarget);
    MANAGED_FIELD(TextFormat);
    MANAGED_FIELD(Shrunk);
    MANAGED_FIELD(Visible);
    MANAGED_STATIC_FIELD(restartRequested);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnWatchPressed);
    MANAGED_METHOD(ShouldOffer);
    MANAGED_METHOD(Show);
    MANAGED_METHOD(RefreshTexts);
    MANAGED_METHOD(GrantReward);
    MANAGED_METHOD(ShowResult);
    MANAGED_METHOD(MarkGrantOnRestart);
    MANAGED_METHOD(OnAdEvent);
    MANAGED_METHOD(OnAdStateChanged);
    MANAGED_METHOD(OnUiEvent);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnShown);
    MANAGED_METHOD(OnRefresh);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Vector3;
using State = RewardedTimeOfferState;

namespace
{
using OfferCommandHub = TypedEventHub<UiEvent>;
}  // namespace

bool RewardedTimeOffer::restartRequested = false;

bool RewardedTimeOffer::IsOfferPlacement(const Ref<String>& placement)
{
    return placement && placement->Equals(AdPlacements::get_TimeOfferPlacement().Get());
}

// Without a director the state counts as None, so callers treat the level as not ended.
int32_t RewardedTimeOffer::CurrentGameState()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    return director ? director->get_GameState() : GameState::None;
}

void RewardedTimeOffer::OnEnable()
{
    // A new showing starts with no reward earned, except when a grant is still owed to the
    // restart; clearing it then would lose the mark of the viewed video.
    if (!State::GrantOnRestart)
        State::RewardEarned = false;
    Ref<RewardedTimeOffer> self(this);
    OnlineServices::add_AdEvent(OnlineServices::AdResultHandler::FromMethod(self, &RewardedTimeOffer::OnAdEvent));
    OnlineServices::add_AdStateChanged(OnlineServices::AdStateHandler::FromMethod(self, &RewardedTimeOffer::OnAdStateChanged));
    OfferCommandHub::AddListener(OfferCommandHub::Handler::FromMethod(self, &RewardedTimeOffer::OnUiEvent));
}

void RewardedTimeOffer::OnDisable()
{
    // Removal builds its handlers from the same object and methods as OnEnable, so the two lists
    // must stay in step.
    Ref<RewardedTimeOffer> self(this);
    OnlineServices::remove_AdEvent(OnlineServices::AdResultHandler::FromMethod(self, &RewardedTimeOffer::OnAdEvent));
    OnlineServices::remove_AdStateChanged(OnlineServices::AdStateHandler::FromMethod(self, &RewardedTimeOffer::OnAdStateChanged));
    OfferCommandHub::RemoveListener(OfferCommandHub::Handler::FromMethod(self, &RewardedTimeOffer::OnUiEvent));
    State::ResultPending = false;
}

// Every condition must hold: a ready video, a director, time above zero, no block by the director,
// no reward earned yet and no completed goal. RewardEarned thus keeps a second offer from
// following a granted one.
bool RewardedTimeOffer::ShouldOffer()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    return AdPlacements::IsRewardedVideoReady() && director && director->get_TimeValue() > 0 && !director->blocksTimeOffer &&
           !State::RewardEarned && !director->HasCompletedGoal();
}

void RewardedTimeOffer::OnAdEvent(Ref<String> placement, int32_t, Ref<String>)
{
    if (!IsOfferPlacement(placement))
        return;
    if ((get_gameObject()->get_activeInHierarchy() || CurrentGameState() != GameState::LevelComplete) && ShouldOffer())
        Show();
}

void RewardedTimeOffer::Show()
{
    RefreshTexts();
    get_gameObject()->SetActive(true);
}

void RewardedTimeOffer::RefreshTexts()
{
    // A null or empty TextFormat falls back to the default; with the default 2 seconds that gives
    // "+2 s".
    Ref<String> format = TextFormat && TextFormat->get_Length() > 0 ? TextFormat : String::FromUtf8(kDefaultFormat);
    Ref<String> text = managed::Format(format, State::RewardSeconds);
    Ref<ZelvoEngine::Transform> root = get_transform();
    // The text and its shadow get the same string; a missing child or mesh is skipped.
    for (const char* name : {kTextName, kShadowName})
        if (Ref<ZelvoEngine::Transform> child = root->Find(String::FromUtf8(name)))
            if (Ref<ZelvoEngine::TextMesh> mesh = child->get_gameObject()->GetComponent<ZelvoEngine::TextMesh>())
                mesh->set_text(text);
}

void RewardedTimeOffer::OnWatchPressed()
{
    if (!AdPlacements::ShowRewardedVideo())
    {
        // No video started. In a finished level the press is handled as a viewed video, which
        // leads to the restart; in any other state the pop-up just closes and nothing is paused.
        if (CurrentGameState() == GameState::LevelComplete)
            OnAdStateChanged(AdPlacements::get_TimeOfferPlacement(), kViewedState);
        else
            get_gameObject()->SetActive(false);
        return;
    }
    videorecorder::VideoRecorder& recorder = videorecorder::GetVideoRecorder();
    if (recorder.IsRecording())
    {
        // Remembers that the offer itself paused the recorder, so OnAdStateChanged resumes only
        // then and leaves a recorder that was not recording alone.
        State::RecorderPausedByOffer = true;
        recorder.Pause();
    }
    TimeScaleControl::SetPaused(true);
}

// Ends the pause begun by OnWatchPressed, whatever the state. A viewed video in a running level
// hides the pop-up, extends the time by RewardSeconds and starts the countdown; any other state
// there only hides it, refreshes the goals and asks for the next video.
void RewardedTimeOffer::OnAdStateChanged(Ref<String> placement, int32_t state)
{
    if (!IsOfferPlacement(placement) || !get_gameObject()->get_activeInHierarchy())
        return;
    TimeScaleControl::SetPaused(false);
    const bool levelEnded = CurrentGameState() == GameState::LevelComplete;
    if (!levelEnded)
        get_gameObject()->SetActive(false);
    if (State::RecorderPausedByOffer)
    {
        State::RecorderPausedByOffer = false;
        videorecorder::GetVideoRecorder().Resume();
    }
    if (state == kViewedState)
    {
        // Set after the pop-up is hidden and before MarkGrantOnRestart, which does nothing unless
        // a reward was earned.
        State::RewardEarned = true;
        if (levelEnded)
        {
            restartRequested = true;
            AdPlacements::RefreshRewardedVideo();
            // The grant must be marked before the replay command goes out, so that a restart
            // handled during Send already finds it.
            MarkGrantOnRestart();
            OfferCommandHub::Send(UiEvent(kReplayCommand));
            return;
        }
        GrantReward();
    }
    if (CloseTarget)
        if (Ref<LevelGoalsPanel> goals = CloseTarget->GetComponent<LevelGoalsPanel>())
            goals->RefreshGoals();
    AdPlacements::RefreshRewardedVideo();
}

// Clears the owed grant as it pays it, so a later restart does not add the seconds again.
void RewardedTimeOffer::GrantReward()
{
    if (Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector())
        director->ExtendTime(static_cast<float>(State::RewardSeconds));
    State::GrantOnRestart = false;
    State::RewardEarned = true;
    ShowResult();
}

void RewardedTimeOffer::ShowResult()
{
    if (!CountdownObject)
        return;
    if (Ref<CountdownTimer> countdown = CountdownObject->GetComponent<CountdownTimer>())
        countdown->Begin(true);
}

void RewardedTimeOffer::MarkGrantOnRestart()
{
    if (State::RewardEarned)
        State::GrantOnRestart = true;
}

// Handles only the restart command. It resets the shrinking and the seconds first, then pays an
// owed grant and returns, so no new offer is made on that path.
void RewardedTimeOffer::OnUiEvent(UiEvent event)
{
    if (event.code != kRestartCommand)
        return;
    Shrunk = false;
    State::RewardSeconds = State::kDefaultRewardSeconds;
    if (State::GrantOnRestart)
    {
        State::GrantOnRestart = false;
        State::RewardEarned = true;
        State::ResultPending = true;
        // The level may restart while the game is still paused; the granted time should run at
        // once.
        if (TimeScaleControl::IsPaused())
            TimeScaleControl::SetPaused(false);
        GrantReward();
        return;
    }
    if (!get_gameObject()->get_activeSelf() && ShouldOffer())
        Show();
}

void RewardedTimeOffer::Update()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (!director || director->get_GameState() != GameState::Running || !Visible)
        return;
    const float left = director->get_TimeValue() - director->get_ZoomValue();
    if (left >= kShrinkTime)
        return;
    if (left > 0)
    {
        const float scale = left / kShrinkTime;
        get_transform()->set_localScale(Vector3(scale, scale, 1));
        return;
    }
    // Shrunk keeps OnShown from restoring full size until a restart command clears it, and
    // clearing Visible stops this method from working on every later frame.
    Shrunk = true;
    get_transform()->set_localScale(Vector3(0, 0, 0));
    Visible = false;
}

void RewardedTimeOffer::OnShown()
{
    if (!Shrunk)
        get_transform()->set_localScale(Vector3(1, 1, 1));
    Visible = true;
    // An earned reward also makes ShouldOffer false, so the pop-up hides here while the countdown
    // below still starts.
    if (!ShouldOffer())
        get_gameObject()->SetActive(false);
    if (State::RewardEarned)
        ShowResult();
    RefreshTexts();
}

void RewardedTimeOffer::OnRefresh()
{
    if (State::RewardEarned)
        ShowResult();
    if (ShouldOffer())
        RefreshTexts();
    else
        get_gameObject()->SetActive(false);
}
}  // namespace Game
