/*
 * Counts the won seconds down in Tick and plays the intro separately in Update, so either can run
 * without the other. Begin sets the timer up once; after that the game state drives it, with
 * Building resetting it and Running letting it count again. NeedsRestart links the parts: Reset
 * and the end of a count set it, and the next Tick then reloads Remaining from Duration.
 */
#include "Game/Services/CountdownTimer.h"

#include <cfloat>
#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Services/RewardedTimeOfferState.h"
#include "Game/Utility/LabelText.h"
#include "Platform/Managed/Text/Format.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Rendering/Material.h"

MANAGED_REGISTER(Game::CountdownTimer, Game::kGameImage, "", "CountdownTimer")
{
    MANAGED_FIELD(TextObject);
    MANAGED_FIELD(ShadowObject);
    MANAGED_FIELD(Backdrop);
    MANAGED_FIELD(Duration);
    MANAGED_FIELD(Remaining);
    MANAGED_FIELD(NeedsRestart);
    MANAGED_FIELD(Running);
    MANAGED_FIELD(Initialized);
    MANAGED_FIELD(ResumePending);
    MANAGED_FIELD(Animating);
    MANAGED_FIELD(BackdropStartX);
    MANAGED_FIELD(BackdropTargetX);
    MANAGED_FIELD(BackdropStartScaleX);
    MANAGED_FIELD(BackdropTargetScaleX);
    MANAGED_FIELD(TextScale);
    MANAGED_FIELD(AnimDuration);
    MANAGED_FIELD(AnimElapsed);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(IsRunning);
    MANAGED_METHOD(Begin);
    MANAGED_METHOD(HideIfIdle);
    MANAGED_METHOD(OnGameStateChanged);
    MANAGED_METHOD(Reset);
    MANAGED_METHOD(Tick);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(Display);
    MANAGED_METHOD(set_Duration);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Color;
using ZelvoEngine::Vector3;

namespace
{
using StateHub = TypedEventHub<GameStateChange>;

const Color kCountdownWhite(1, 1, 1, 1);
const Color kCountdownFinished(1, 0.4f, 0.4f, 1);

bool CountdownAlive(ZelvoEngine::Object* object) { return ZelvoEngine::Object::op_Implicit(object); }
}  // namespace

void CountdownTimer::SplitSeconds(float seconds, int32_t& whole, int32_t& hundredths)
{
    // The float 1.29 lies just below 1.29, so cutting it directly would give 28 hundredths;
    // rounding to 1290 ms first gives 29. The last millisecond digit is then cut, not rounded:
    // 1.999 gives 1 and 99.
    const int64_t milliseconds = std::llround(static_cast<double>(seconds) * 1000.0);
    whole = static_cast<int32_t>(milliseconds / 1000);
    hundredths = static_cast<int32_t>((milliseconds % 1000) / 10);
}

Ref<String> CountdownTimer::FormatSeconds(const char* prefix, int32_t whole, int32_t hundredths)
{
    // With "+" as prefix, 5 and 7 give "+05.07".
    return managed::Format("{0}{1:00}{2}{3:00}", String::FromUtf8(prefix), whole, String::FromUtf8(kSeparator), hundredths);
}

void CountdownTimer::Start() { HideIfIdle(); }

void CountdownTimer::OnEnable()
{
    StateHub::AddListener(StateHub::Handler::FromMethod(Ref<CountdownTimer>(this), &CountdownTimer::OnGameStateChanged));
}

void CountdownTimer::OnDisable()
{
    // Names the same object and method as OnEnable, so that the hub can match the handler added
    // there. Until the next OnEnable no state change reaches the timer, and showing it then takes
    // a direct Begin(true).
    StateHub::RemoveListener(StateHub::Handler::FromMethod(Ref<CountdownTimer>(this), &CountdownTimer::OnGameStateChanged));
}

bool CountdownTimer::IsRunning() { return get_gameObject()->get_activeInHierarchy() && Running; }

void CountdownTimer::Begin(bool show)
{
    // Only the first call sets the timer up and starts it; later calls can only show it, and later
    // counts are started by OnGameStateChanged.
    if (!Initialized)
    {
        Duration = static_cast<float>(RewardedTimeOfferState::RewardSeconds);
        Display(Duration);
        InitIntro();
        // Remaining may still be 0 here: NeedsRestart starts out true, so the first Tick loads it
        // from Duration.
        Running = true;
    }
    if (show)
        get_gameObject()->SetActive(true);
}

void CountdownTimer::InitIntro()
{
    Duration = static_cast<float>(RewardedTimeOfferState::RewardSeconds);
    if (Backdrop)
    {
        Ref<ZelvoEngine::Transform> backdrop = Backdrop->get_transform();
        BackdropStartX = backdrop->get_localPosition().x;
        BackdropStartScaleX = backdrop->get_localScale().x;
    }
    BackdropTargetX = kBackdropTargetX;
    BackdropTargetScaleX = kBackdropTargetScaleX;
    if (TextObject)
    {
        // The scale must be read before it is zeroed, since the intro grows the text back to it. A
        // second run during the intro would record a shrunken scale, which Begin's Initialized
        // test prevents.
        Ref<ZelvoEngine::Transform> text = TextObject->get_transform();
        TextScale = text->get_localScale();
        text->set_localScale(Vector3(0, 0, 0));
    }
    Animating = true;
    Initialized = true;
}

void CountdownTimer::HideIfIdle()
{
    if (!(get_gameObject()->get_activeSelf() && Initialized))
        get_gameObject()->SetActive(false);
}

void CountdownTimer::OnGameStateChanged(GameStateChange change)
{
    if (change.newState == GameState::Building)
    {
        if (!Initialized)
            return;
        Display(Duration);
        Duration = Remaining = static_cast<float>(RewardedTimeOfferState::RewardSeconds);
        Reset();
        return;
    }
    if (change.newState != GameState::Running)
        return;
    if (RewardedTimeOfferState::ResultPending)
    {
        Begin(true);
        RewardedTimeOfferState::ResultPending = false;
    }
    // A count that ran out has NeedsRestart set but ResumePending clear, so entering Running again
    // does not revive it; only a Reset in between does.
    if (Initialized && NeedsRestart && ResumePending)
    {
        Running = true;
        ResumePending = false;
    }
}

void CountdownTimer::Reset()
{
    NeedsRestart = true;
    Running = false;
    // Zero does not mean finished here, because NeedsRestart makes the next Tick reload Remaining
    // before testing it.
    Remaining = 0;
    ResumePending = true;
    SetTextColour(kCountdownWhite);
}

void CountdownTimer::SetTextColour(Color colour)
{
    if (!CountdownAlive(TextObject.Get()))
        return;
    if (Ref<ZelvoEngine::Renderer> renderer = TextObject->get_renderer())
        if (Ref<ZelvoEngine::Material> material = managed::As<ZelvoEngine::Material>(renderer->get_material()))
            material->set_color(colour);
}

void CountdownTimer::Tick()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (!director || !director->get_TimerFlag())
        return;
    Remaining -= ZelvoEngine::Time::get_deltaTime();
    // Reloading after the subtraction discards this tick's delta, so a count opens on the full
    // amount: with Duration 10 and steps of 0.02 the first Tick shows +10.00 and the second
    // +09.98.
    if (NeedsRestart)
    {
        Remaining = Duration;
        NeedsRestart = false;
        SetTextColour(kCountdownWhite);
    }
    if (Remaining > FLT_MIN)
    {
        Display(Remaining);
        return;
    }
    // Running goes false so that IsRunning tells the caller to stop. Tick itself does not test
    // Running: ticking on after this would start a new count from Duration.
    NeedsRestart = true;
    Running = false;
    Remaining = 0;
    SetTextColour(kCountdownFinished);
    Display(0);
}

void CountdownTimer::Update()
{
    if (!Animating)
        return;
    // Uses the time before this frame's delta is added, so the first frame draws the start pose.
    const float t = AnimElapsed / AnimDuration;
    if (Backdrop)
    {
        Ref<ZelvoEngine::Transform> backdrop = Backdrop->get_transform();
        Vector3 position = backdrop->get_localPosition();
        position.x = ZelvoEngine::Mathf::SmoothStep(BackdropStartX, BackdropTargetX, t);
        backdrop->set_localPosition(position);
        Vector3 scale = backdrop->get_localScale();
        scale.x = ZelvoEngine::Mathf::SmoothStep(BackdropStartScaleX, BackdropTargetScaleX, t);
        backdrop->set_localScale(scale);
    }
    if (TextObject)
        TextObject->get_transform()->set_localScale(Vector3::Lerp(Vector3(0, 0, 0), TextScale, t));
    AnimElapsed += ZelvoEngine::Time::get_deltaTime();
    if (AnimElapsed >= AnimDuration)
    {
        Animating = false;
        AnimElapsed = 0;
    }
}

void CountdownTimer::Display(float seconds)
{
    if (!CountdownAlive(TextObject.Get()))
        return;
    int32_t whole = 0;
    int32_t hundredths = 0;
    SplitSeconds(seconds, whole, hundredths);
    // One string serves both labels, which keeps the shadow in step with the text.
    Ref<String> text = FormatSeconds(kPrefix, whole, hundredths);
    LabelText::Show(TextObject, text);
    if (CountdownAlive(ShadowObject.Get()))
        LabelText::Show(ShadowObject, text);
}
}  // namespace Game
