/*
 * Drives a level's clock from the gameplay director's run time. Awake finds the labels by child
 * name and subscribes to game state changes, which set the running flag that gates Update. Start
 * fetches the target times and shows the first target before the run begins. While running, every
 * frame rewrites the clock, but the target is redrawn just when it changes. Both texts are written
 * twice, to a label and to its shadow.
 */
#include "Game/MenusTwo/LevelTimerDisplay.h"

#include <algorithm>
#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Utility/DebugUtil.h"
#include "Platform/Managed/Text/Format.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"

MANAGED_REGISTER(Game::LevelTimerDisplay, Game::kGameImage, "", "LevelTimerDisplay")
{
    MANAGED_FIELD(tierColours);
    MANAGED_FIELD(clockObject).Private();
    MANAGED_FIELD(clockText).Private();
    MANAGED_FIELD(clockShadow).Private();
    MANAGED_FIELD(targetObject).Private();
    MANAGED_FIELD(targetText).Private();
    MANAGED_FIELD(targetShadow).Private();
    MANAGED_FIELD(running).Private();
    MANAGED_FIELD(targets).Private();
    MANAGED_FIELD(shownTarget).Private();
    MANAGED_FIELD(targetMarker).Private();
    MANAGED_NATIVE_FIELD(m_Listening);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnGameStateChanged);
    MANAGED_METHOD(UpdateClock);
    MANAGED_METHOD(UpdateTarget);
    MANAGED_METHOD(FormatClock);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;

namespace
{
// A null parent gives null, which lets Awake look up the shadow of a missing clock or target
// without a check of its own.
Ref<Transform> TimerChild(const Ref<Transform>& parent, const char* name)
{
    return parent ? parent->Find(String::FromUtf8(name)) : nullptr;
}

Ref<ZelvoEngine::TextMesh> TextOf(const Ref<Transform>& holder)
{
    return holder ? holder->get_gameObject()->GetComponent<ZelvoEngine::TextMesh>() : nullptr;
}

void Show(const Ref<ZelvoEngine::TextMesh>& label, const Ref<String>& text)
{
    if (label)
        label->set_text(text);
}

Ref<ZelvoEngine::Object> Found(const Ref<ZelvoEngine::Object>& object, const char* what)
{
    DebugUtil::AssertNotNull(object, String::FromUtf8(what));
    return object;
}
}  // namespace

void LevelTimerDisplay::Construct()
{
    BaseBehaviour::Construct();
    // One colour for each tier that UpdateTarget can choose: 0 while the first target is in reach,
    // 1 for the second, 2 when none is left.
    tierColours = managed::Array<ZelvoEngine::Color>::New(3);
}

void LevelTimerDisplay::Awake()
{
    // The subscription lasts from Awake to OnDestroy and not from enable to disable, so it
    // outlives the deactivation that OnEnable may cause.
    TypedEventHub<GameStateChange>::AddListener(TypedEventHub<GameStateChange>::Handler::FromMethod(
        Ref<LevelTimerDisplay>(this), &LevelTimerDisplay::OnGameStateChanged));
    m_Listening = true;
    Ref<Transform> clock = TimerChild(get_transform(), kClockName);
    Ref<Transform> target = TimerChild(get_transform(), kTargetName);
    clockObject = clock ? clock->get_gameObject() : nullptr;
    clockText = TextOf(clock);
    clockShadow = TextOf(TimerChild(clock, kShadowName));
    targetObject = target ? target->get_gameObject() : nullptr;
    targetText = TextOf(target);
    targetShadow = TextOf(TimerChild(target, kShadowName));
    Ref<Transform> marker = TimerChild(get_transform(), kTargetMarkerName);
    targetMarker = marker ? marker->get_gameObject() : nullptr;
    Found(clockText, "The clock has no clock text.");
    Found(clockShadow, "The clock has no clock shadow.");
    Found(targetText, "The clock has no target text.");
    Found(targetShadow, "The clock has no target shadow.");
    Found(targetMarker, "The clock has no target marker.");
    if (clockText)
        clockText->set_color(ZelvoEngine::Color(1, 1, 1, 1));
}

void LevelTimerDisplay::OnEnable()
{
    // A missing director is treated like an untimed level, and the whole object is switched off.
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    // A level is timed when one of its challenges has a time limit.
    if (!director || director->get_TimeLimit() <= 0)
        get_gameObject()->SetActive(false);
}

void LevelTimerDisplay::Start()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    // The list is fetched once and kept for the later frames. Null stands for no targets.
    targets = director ? director->get_ChallengeTimeLimits() : nullptr;
    // Update does nothing until the run starts, so the first target has to be drawn here.
    UpdateTarget();
}

void LevelTimerDisplay::Update()
{
    if (!running)
        return;
    UpdateClock();
    UpdateTarget();
}

void LevelTimerDisplay::OnDestroy()
{
    // The flag keeps an object whose Awake did not run from removing a handler it did not add.
    if (m_Listening)
        TypedEventHub<GameStateChange>::RemoveListener(TypedEventHub<GameStateChange>::Handler::FromMethod(
            Ref<LevelTimerDisplay>(this), &LevelTimerDisplay::OnGameStateChanged));
    m_Listening = false;
}

// Any other state stops the updates, which leaves the last clock and target on display.
void LevelTimerDisplay::OnGameStateChanged(GameStateChange change) { running = change.newState == GameState::Running; }

// Splits the seconds by cutting off and not by rounding, so the clock does not run ahead of the
// time. For 75.5 the whole part is 75 and the hundredths are 500 / 10 = 50, giving 01:15:50. The
// cap keeps the minutes at 59 or below.
Ref<String> LevelTimerDisplay::FormatClock(float seconds)
{
    if (seconds > kLongestClock)
        seconds = kLongestClock;
    const int32_t whole = static_cast<int32_t>(seconds);
    const float fraction = seconds - static_cast<float>(whole);
    const int32_t hundredths = static_cast<int32_t>(fraction * 1000.0f) / 10;
    return managed::Format(kClockFormat, whole / 60, whole % 60, hundredths);
}

void LevelTimerDisplay::UpdateClock()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    const Ref<String> text = FormatClock(director ? director->get_RunTime() : 0);
    Show(clockText, text);
    Show(clockShadow, text);
}

void LevelTimerDisplay::UpdateTarget()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    const float t = director ? director->get_RunTime() : 0;
    // A level with fewer than two targets has no tier for the missing ones.
    const int32_t count = targets ? targets->get_Count() : 0;
    // -1 means that no target is in reach. With targets 10 and 20, a time of exactly 10 still
    // gives target 10 and tier 0, 12 gives target 20 and tier 1, and 25 leaves -1 and tier 2.
    float target = -1;
    int32_t tier = 2;
    if (count > 0 && t <= targets->get_Item(0))
    {
        target = targets->get_Item(0);
        tier = 0;
    }
    else if (count > 1 && t <= targets->get_Item(1))
    {
        target = targets->get_Item(1);
        tier = 1;
    }
    // Exact comparison works here because the value is either -1 or an unchanged copy from the
    // list. shownTarget starts at 0, so the first call gets past this for -1 and for a positive
    // target.
    if (target == shownTarget)
        return;
    shownTarget = target;
    const float shown = std::min(target, kLongestTarget);
    // The colour goes to the material of the target text and not to its shadow. A colour array too
    // short for the tier leaves the old colour in place.
    if (Ref<ZelvoEngine::Renderer> renderer = targetText ? targetText->get_gameObject()->get_renderer() : nullptr)
        if (Ref<ZelvoEngine::Material> material = managed::As<ZelvoEngine::Material>(renderer->get_material()))
            if (tierColours && tier < tierColours->GetLength())
                material->set_color(tierColours->Data()[tier]);
    Ref<String> text = String::Empty();
    // The cap above lets -1 through, so the sign still tells whether there is a target. Without
    // one, both labels are emptied and the marker is hidden.
    if (shown >= 0)
    {
        // Rounding to whole milliseconds first keeps float error out of the hundredths. 3599.99 is
        // stored slightly too low and would be cut to 98 hundredths; rounded, it becomes 3599990
        // and shows as 59:59.99.
        const int64_t milliseconds = std::llround(static_cast<double>(shown) * 1000.0);
        text = managed::Format(kTargetFormat, static_cast<int32_t>(milliseconds / 60000 % 60),
                               static_cast<int32_t>(milliseconds / 1000 % 60), static_cast<int32_t>(milliseconds % 1000 / 10));
    }
    else if (targetMarker && targetMarker->get_activeInHierarchy())
        targetMarker->SetActive(false);
    Show(targetText, text);
    Show(targetShadow, text);
}
}  // namespace Game
