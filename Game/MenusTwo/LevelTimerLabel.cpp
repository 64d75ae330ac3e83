/*
 * Shows the director's time value less its zoom value in a label and a shadow, with a reddish
 * label below zero. A change to the running state is noted by the event handler and turned into
 * Running by the next Update, after which the text is refreshed at intervals. While a countdown
 * runs, Update ticks it in place of writing the time. Start decides whether the label is shown at
 * all, and a hidden label also stops the updates.
 */
#include "Game/MenusTwo/LevelTimerLabel.h"

#include <algorithm>

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Services/CountdownTimer.h"
#include "Game/Utility/DebugUtil.h"
#include "Game/Utility/LabelText.h"
#include "Game/Utility/SpriteText.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/TextMesh.h"

MANAGED_REGISTER(Game::LevelTimerLabel, Game::kGameImage, "", "LevelTimerLabel")
{
    MANAGED_FIELD(CountdownObject);
    MANAGED_FIELD(Countdown);
    MANAGED_FIELD(LabelRoot);
    MANAGED_FIELD(ShadowText);
    MANAGED_FIELD(MainText);
    MANAGED_FIELD(Running);
    MANAGED_FIELD(LastUpdate);
    MANAGED_FIELD(IsNegative);
    MANAGED_FIELD(RunEntered);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnUiCommand);
    MANAGED_METHOD(OnGameStateChanged);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(ShowTime);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
using CommandHub = TypedEventHub<UiEvent>;
using LevelStateHub = TypedEventHub<GameStateChange>;

// The label object by name: drawn in sprite digits when it has a sprite text, else in its text mesh.
Ref<ZelvoEngine::GameObject> TimerLabelText(const char* name)
{
    Ref<ZelvoEngine::GameObject> holder = ZelvoEngine::GameObject::Find(String::FromUtf8(name));
    // An object with neither kind of text is treated as not found, so the assert reports it and it
    // is not kept as a label.
    if (holder && !holder->GetComponent<SpriteText>() && !holder->GetComponent<ZelvoEngine::TextMesh>())
        holder = nullptr;
    DebugUtil::AssertNotNull(holder, String::FromUtf8(std::string("The level timer has no text ") + name));
    return holder;
}

void SetTimerLabelColour(const Ref<ZelvoEngine::GameObject>& text, ZelvoEngine::Color colour)
{
    if (!text)
        return;
    if (Ref<ZelvoEngine::Renderer> renderer = text->get_renderer())
        if (Ref<ZelvoEngine::Material> material = managed::As<ZelvoEngine::Material>(renderer->get_material()))
            material->set_color(colour);
}
}  // namespace

void LevelTimerLabel::Awake()
{
    // Both subscriptions made here are undone in OnDestroy, so the hubs do not go on calling a
    // destroyed label.
    CommandHub::AddListener(CommandHub::Handler::FromMethod(Ref<LevelTimerLabel>(this), &LevelTimerLabel::OnUiCommand));
    LevelStateHub::AddListener(LevelStateHub::Handler::FromMethod(Ref<LevelTimerLabel>(this), &LevelTimerLabel::OnGameStateChanged));
    LabelRoot = ZelvoEngine::GameObject::Find(String::FromUtf8(kRootName));
    MainText = TimerLabelText(kTextName);
    ShadowText = TimerLabelText(kShadowName);
    // The countdown is optional. CountdownRuns tests for null, so a level without one takes the
    // ordinary path.
    Countdown = CountdownObject ? CountdownObject->GetComponent<CountdownTimer>() : nullptr;
}

void LevelTimerLabel::OnDestroy()
{
    CommandHub::RemoveListener(CommandHub::Handler::FromMethod(Ref<LevelTimerLabel>(this), &LevelTimerLabel::OnUiCommand));
    LevelStateHub::RemoveListener(LevelStateHub::Handler::FromMethod(Ref<LevelTimerLabel>(this), &LevelTimerLabel::OnGameStateChanged));
}

// Running follows the latest UI event: kRunningCommand sets it and any other code clears it.
void LevelTimerLabel::OnUiCommand(UiEvent event) { Running = event.code == kRunningCommand; }

void LevelTimerLabel::OnGameStateChanged(GameStateChange change)
{
    // Entering the running state is just noted here. Update sets Running itself, so a UI event
    // that arrives in between and clears the flag does not hold the timer back. Leaving the state
    // clears both flags at once.
    RunEntered = change.newState == GameState::Running;
    if (!RunEntered)
        Running = false;
}

bool LevelTimerLabel::CountdownRuns() { return Countdown && Countdown->IsRunning(); }

void LevelTimerLabel::Start()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    // A time value of 0 means there is nothing to count, so the label is hidden just as when the
    // director asks for it.
    if (director && (director->get_TimeValue() == 0 || director->hidesTimer))
    {
        if (LabelRoot)
            LabelRoot->SetActive(false);
        return;
    }
    if (LabelRoot)
        LabelRoot->SetActive(true);
    // Without a director the label is visible but keeps the text it had.
    if (!director)
        return;
    // During a countdown the full time is shown, with nothing taken off. With a time value of 60
    // and a zoom value of 5 that is 60 in place of 55.
    ShowTime(CountdownRuns() ? director->get_TimeValueCopy() : director->get_TimeValueCopy() - director->get_ZoomValue());
}

void LevelTimerLabel::Update()
{
    if (RunEntered)
    {
        Running = true;
        RunEntered = false;
    }
    if (!Running || !LabelRoot || !LabelRoot->get_activeSelf())
        return;
    const float now = ZelvoEngine::Time::get_time();
    // Limits how often the text is rebuilt. LastUpdate moves on just when the time is written
    // below.
    if (now - LastUpdate <= kRefreshInterval)
        return;
    if (CountdownRuns())
    {
        // LastUpdate is left alone on this path, so once the interval has passed the countdown is
        // ticked every frame, and the text is refreshed in the first running frame after it ends.
        Countdown->Tick();
        return;
    }
    LastUpdate = now;
    if (Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector())
        ShowTime(director->get_TimeValue() - director->get_ZoomValue());
}

void LevelTimerLabel::ShowTime(float seconds)
{
    // The sign is carried by the prefix and the digits come from the magnitude: -3.25 gives the
    // negative prefix and 3.25. Zero counts as positive.
    float shown = std::clamp(seconds, -kLimit, kLimit);
    const char* prefix = kPositivePrefix;
    if (shown < 0)
    {
        prefix = kNegativePrefix;
        shown = -shown;
        // IsNegative remembers which colour is set, so the material is touched just when the time
        // crosses zero and not at each refresh.
        if (!IsNegative)
        {
            SetTimerLabelColour(MainText, ZelvoEngine::Color(1, 0.4f, 0.4f, 1));
            IsNegative = true;
        }
    }
    else if (IsNegative)
    {
        SetTimerLabelColour(MainText, ZelvoEngine::Color(1, 1, 1, 1));
        IsNegative = false;
    }
    int32_t whole = 0;
    int32_t hundredths = 0;
    CountdownTimer::SplitSeconds(shown, whole, hundredths);
    Ref<String> text = CountdownTimer::FormatSeconds(prefix, whole, hundredths);
    // The shadow gets the same text but keeps its own colour, since the tint above goes to the
    // main text alone.
    LabelText::Show(MainText, text);
    LabelText::Show(ShadowText, text);
}
}  // namespace Game
