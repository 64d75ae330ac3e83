/*
 * Drives a button that plays a rewarded video and unlocks levels for it. Awake and later enables
 * check the connection, and the answer leads to the ready look, to a timed wait for a video, or to
 * the failed look. A press checks the connection again before the video starts, and the ad event
 * then lifts the pause and pays the reward. Every change of look goes through UpdateLook. The
 * static ActiveButtonId tells which button started the video, since all buttons hear the same
 * events.
 */
#include "Game/Services/RewardedVideoButton.h"

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Services/AdPlacements.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Services/ServerPingMonitor.h"
#include "Game/Utility/AtlasSprite.h"
#include "Game/Utility/SpriteDef.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Game/Utility/UiBinding.h"
#include "Game/Utility/UiWidget.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::RewardedVideoButton, Game::kGameImage, "", "RewardedVideoButton")
{
    MANAGED_FIELD(IdleRenderer);
    MANAGED_FIELD(ReadyRenderer);
    MANAGED_FIELD(Widget);
    MANAGED_FIELD(Badge);
    MANAGED_FIELD(BadgeEntryA);
    MANAGED_FIELD(BadgeEntryB);
    MANAGED_FIELD(OnRewarded);
    MANAGED_FIELD(LastState);
    MANAGED_FIELD(PressArea);
    MANAGED_FIELD(Attention);
    MANAGED_FIELD(WaitStart);
    MANAGED_FIELD(WaitTimeout);
    MANAGED_FIELD(Failed);
    MANAGED_FIELD(RecheckPending);
    MANAGED_FIELD(RewardKey);
    MANAGED_FIELD(Waiting);
    MANAGED_FIELD(RewardKeys);
    MANAGED_STATIC_FIELD(ActiveButtonId);
    MANAGED_STATIC_FIELD(rewardGranted);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnApplicationPause);
    MANAGED_METHOD(OnUiEvent);
    MANAGED_METHOD(OnPressed);
    MANAGED_METHOD(OnConnectivity);
    MANAGED_METHOD(OnConnected);
    MANAGED_METHOD(OnShowConnectivity);
    MANAGED_METHOD(ShowVideo);
    MANAGED_METHOD(OnAdStateChanged);
    MANAGED_METHOD(ApplyAdState);
    MANAGED_METHOD(OnAdEvent);
    MANAGED_METHOD(ApplyBadgeEntry);
    MANAGED_METHOD(UpdateLook);
    MANAGED_METHOD(WaitForVideo);
    MANAGED_METHOD(get_RewardKey);
    MANAGED_METHOD(set_RewardKey);
    MANAGED_METHOD(get_RewardKeys);
    MANAGED_METHOD(set_RewardKeys);
}

namespace Game
{
using managed::Ref;
using managed::String;
using Connectivity = ServerPingMonitor::ReachabilityResultHandler;

int32_t RewardedVideoButton::ActiveButtonId = -1;
bool RewardedVideoButton::rewardGranted = false;
// The clock WaitForVideo reads, held as a function pointer so it can be replaced. Real time keeps
// running while the game's time scale is paused.
float (*RewardedVideoButton::realtime)() = &ZelvoEngine::Time::get_realtimeSinceStartup;

namespace
{
using ButtonCommandHub = TypedEventHub<UiEvent>;

// Forced through ApplyAdState to show that no video is ready; only kReadyState gives the ready
// look.
constexpr int32_t kNoAdState = 4;

// Zero is the engine's value for no reachable network.
bool ButtonOnline() { return ZelvoEngine::Application::get_internetReachability() != 0; }

// Gives null when either the child or its component is missing, so the fields filled from it are
// tested before use.
template <class T>
Ref<T> ButtonChildComponent(const Ref<ZelvoEngine::Transform>& root, const char* name)
{
    Ref<ZelvoEngine::Transform> child = root->Find(String::FromUtf8(name));
    return child ? child->get_gameObject()->GetComponent<T>() : nullptr;
}

// Without a level context the kind is 0, which matches neither badge entry.
int32_t ButtonSceneKind()
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    return context ? context->get_SceneKind() : 0;
}
}  // namespace

void RewardedVideoButton::Awake()
{
    PressArea = GetComponent<ZelvoEngine::Collider>();
    Attention = GetComponent<ZelvoEngine::Animation>();
    // Returns before any listener is added or check begun, as the object is about to be destroyed.
    if (!GameConfig::get_FlagA())
    {
        ZelvoEngine::Object::Destroy(get_gameObject().Get());
        return;
    }
    Ref<ZelvoEngine::Transform> root = get_transform();
    IdleRenderer = ButtonChildComponent<ZelvoEngine::Renderer>(root, kIdleName);
    ReadyRenderer = ButtonChildComponent<ZelvoEngine::Renderer>(root, kReadyName);
    Badge = ButtonChildComponent<AtlasSprite>(root, kBadgeName);
    Widget = GetComponent<UiWidget>();
    Ref<RewardedVideoButton> self(this);
    OnlineServices::add_AdStateChanged(OnlineServices::AdStateHandler::FromMethod(self, &RewardedVideoButton::OnAdStateChanged));
    OnlineServices::add_AdEvent(OnlineServices::AdResultHandler::FromMethod(self, &RewardedVideoButton::OnAdEvent));
    ButtonCommandHub::AddListener(ButtonCommandHub::Handler::FromMethod(self, &RewardedVideoButton::OnUiEvent));
    // Drops the claim of any earlier button, so a new button starts with no video of its own.
    ActiveButtonId = -1;
    ApplyBadgeEntry();
    ServerPingMonitor::CheckOrUnreachable(Connectivity::FromMethod(self, &RewardedVideoButton::OnConnectivity));
}

void RewardedVideoButton::OnEnable()
{
    // OnDisable sets this flag, so an enable that follows it repeats the connection check made in
    // Awake.
    if (!RecheckPending)
        return;
    // Must be cleared before the new check: WaitForVideo ends at once while Failed is set, and
    // ApplyAdState would keep the failed look.
    Failed = false;
    UpdateLook(false, false);
    RecheckPending = false;
    ServerPingMonitor::CheckOrUnreachable(Connectivity::FromMethod(Ref<RewardedVideoButton>(this), &RewardedVideoButton::OnConnectivity));
}

void RewardedVideoButton::OnDisable()
{
    RecheckPending = true;
    ServerPingMonitor::RemovePending(Connectivity::FromMethod(Ref<RewardedVideoButton>(this), &RewardedVideoButton::OnConnectivity));
}

void RewardedVideoButton::OnDestroy() { RemoveListeners(); }

// Mirrors the listeners added in Awake and also drops both kinds of pending connection check, so
// no answer is delivered to a destroyed button.
void RewardedVideoButton::RemoveListeners()
{
    Ref<RewardedVideoButton> self(this);
    OnlineServices::remove_AdStateChanged(OnlineServices::AdStateHandler::FromMethod(self, &RewardedVideoButton::OnAdStateChanged));
    OnlineServices::remove_AdEvent(OnlineServices::AdResultHandler::FromMethod(self, &RewardedVideoButton::OnAdEvent));
    ButtonCommandHub::RemoveListener(ButtonCommandHub::Handler::FromMethod(self, &RewardedVideoButton::OnUiEvent));
    ServerPingMonitor::RemovePending(Connectivity::FromMethod(self, &RewardedVideoButton::OnConnectivity));
    ServerPingMonitor::RemovePending(Connectivity::FromMethod(self, &RewardedVideoButton::OnShowConnectivity));
}

void RewardedVideoButton::OnApplicationPause(bool paused)
{
    // Shows the failure when the application resumes offline, without setting Failed, so a later
    // ad state can still change the look.
    if (!paused && !ButtonOnline())
        UpdateLook(true, true);
}

void RewardedVideoButton::OnUiEvent(UiEvent event)
{
    if (event.code == kPressCode)
        OnPressed();
}

void RewardedVideoButton::StartWaiting()
{
    // The wait starts before the request, so a ready state arriving during the refresh finds
    // Waiting set and clears it. In the other order the wait would begin afterwards and could time
    // out with a video ready.
    StartCoroutine(WaitForVideo());
    AdPlacements::RefreshButtonVideo();
}

void RewardedVideoButton::OnPressed()
{
    if (!ButtonOnline())
        UpdateLook(true, true);
    // A ready video is not shown directly: OnShowConnectivity starts it once the server has
    // answered.
    if (AdPlacements::IsButtonVideoReady())
        ServerPingMonitor::CheckOrUnreachable(Connectivity::FromMethod(Ref<RewardedVideoButton>(this), &RewardedVideoButton::OnShowConnectivity));
    else
        StartWaiting();
}

void RewardedVideoButton::OnConnectivity(bool connected)
{
    if (connected)
    {
        OnConnected();
        return;
    }
    // Set before ApplyAdState, which passes Failed on to UpdateLook.
    Failed = true;
    ApplyAdState(AdPlacements::get_ButtonPlacement(), kNoAdState, true);
    UpdateLook(true, true);
}

// The server has answered, but the device's own reachability is asked again. A ready video gives
// the ready look, otherwise a timed wait begins.
void RewardedVideoButton::OnConnected()
{
    if (!ButtonOnline())
    {
        ApplyAdState(AdPlacements::get_ButtonPlacement(), kNoAdState, true);
        // Comes after ApplyAdState, which draws the look from Failed and could leave the idle one
        // showing.
        UpdateLook(true, true);
        return;
    }
    if (AdPlacements::IsButtonVideoReady())
    {
        ApplyAdState(AdPlacements::get_ButtonPlacement(), AdPlacements::kReadyState, true);
        return;
    }
    // A coroutine cannot be started on an inactive object; OnEnable repeats the check later.
    if (!get_isActiveAndEnabled())
        return;
    StartCoroutine(WaitForVideo());
    ApplyAdState(AdPlacements::get_ButtonPlacement(), kNoAdState, true);
    AdPlacements::RefreshButtonVideo();
}

void RewardedVideoButton::OnShowConnectivity(bool connected)
{
    if (connected)
        ShowVideo();
    else
        UpdateLook(true, true);
    ServerPingMonitor::RemovePending(Connectivity::FromMethod(Ref<RewardedVideoButton>(this), &RewardedVideoButton::OnShowConnectivity));
}

void RewardedVideoButton::ShowVideo()
{
    if (!AdPlacements::ShowButtonVideo())
    {
        UpdateLook(true, true);
        return;
    }
    // Claimed only once the video has really started, so a failed attempt does not take over the
    // reward. The pause below lasts until OnAdEvent.
    ActiveButtonId = GetInstanceID();
    TimeScaleControl::SetPaused(true);
}

void RewardedVideoButton::OnAdStateChanged(Ref<String> placement, int32_t state) { ApplyAdState(placement, state, false); }

// Ignores other placements, and repeats of the last state unless forced. Forcing redraws the look
// when the state is the same but Failed has changed, for example kNoAdState twice with a timeout
// between.
void RewardedVideoButton::ApplyAdState(Ref<String> placement, int32_t state, bool force)
{
    if (!placement || !placement->Equals(AdPlacements::get_ButtonPlacement().Get()))
        return;
    if (!force && state == LastState)
        return;
    LastState = state;
    UpdateLook(state == AdPlacements::kReadyState, Failed);
}

void RewardedVideoButton::OnAdEvent(Ref<String> placement, int32_t kind, Ref<String>)
{
    if (!placement || !placement->Equals(AdPlacements::get_ButtonPlacement().Get()))
        return;
    // Any event for this placement ends the pause, whether or not it brings a reward.
    TimeScaleControl::SetPaused(false);
    if (kind != 1)
        return;
    // Every live button gets the event, but only the one that started the video pays; the others
    // go straight on to the check for the next video.
    if (ActiveButtonId == GetInstanceID())
    {
        rewardGranted = true;
        if (RewardKey && RewardKey->get_Length() > 0)
            ProgressStore::MarkLevelUnlocked(RewardKey);
        if (RewardKeys)
            for (int32_t i = 0; i < RewardKeys->GetLength(); ++i)
                if (Ref<String> key = (*RewardKeys)[i])
                    ProgressStore::MarkLevelUnlocked(key);
        // The callback runs after the unlocks, so it finds the levels already marked.
        if (Ref<Action> rewarded = OnRewarded)
            rewarded->Invoke();
    }
    if (!AdPlacements::IsButtonVideoReady())
        StartWaiting();
}

void RewardedVideoButton::ApplyBadgeEntry()
{
    if (!Badge || !BadgeEntryA || !BadgeEntryB)
        return;
    const int32_t kind = ButtonSceneKind();
    if (kind == 3)
        Badge->SetSprite(BadgeEntryA, false);
    else if (kind == 4)
        Badge->SetSprite(BadgeEntryB, false);
}

// Three looks result. Neither flag gives the idle picture with presses off; ready alone gives the
// ready picture, presses and the animation; failed gives the badge with presses on for a retry.
// Once failed is set, ready makes no difference.
void RewardedVideoButton::UpdateLook(bool ready, bool failed)
{
    // The engine's own null test also catches an object already destroyed, which a late answer may
    // still reach.
    if (!ZelvoEngine::Object::op_Implicit(get_gameObject().Get()))
        return;
    // This is how a ready video tells a running WaitForVideo not to report a timeout.
    if (ready && !failed)
        Waiting = false;
    if (Badge && ZelvoEngine::Object::op_Implicit(Badge.Get()))
    {
        const int32_t kind = ButtonSceneKind();
        if (kind == 3 && BadgeEntryA)
            Badge->SetSprite(BadgeEntryA, false);
        else if (kind == 4 && BadgeEntryB)
            Badge->SetSprite(BadgeEntryB, false);
        else if (Ref<ZelvoEngine::Renderer> renderer = Badge->GetComponent<ZelvoEngine::Renderer>())
            renderer->set_enabled(false);
        Badge->get_gameObject()->SetActive(failed);
    }
    if (IdleRenderer)
        IdleRenderer->set_enabled(!ready && !failed);
    if (ReadyRenderer)
        ReadyRenderer->set_enabled(ready && !failed);
    if (PressArea)
        PressArea->set_enabled(ready || failed);
    // The look above is set even when inactive; animation and binding need an active object.
    if (!get_gameObject()->get_activeInHierarchy())
        return;
    if (ready && !failed && Attention)
        Attention->Play();
    if (failed)
        if (Ref<ZelvoEngine::Transform> parent = get_transform()->get_parent())
            if (Ref<UiWidget> parentWidget = parent->get_gameObject()->GetComponent<UiWidget>())
                if (Ref<UiBinding> binding = parentWidget->get_Binding())
                    binding->Bind(Ref<ZelvoEngine::Component>(this), String::FromUtf8(kRetryMessage));
}

// Waits WaitTimeout seconds for a video. Started at 10 with a timeout of 5, it yields every frame
// until the clock reads 15; a video that becomes ready at 12 clears Waiting, and the coroutine
// then ends at 15 without a failure.
managed::IEnumerator RewardedVideoButton::WaitForVideo()
{
    // Keeps repeated presses from stacking waits, and starts none after a failure.
    if (Waiting || Failed)
        co_return;
    Waiting = true;
    WaitStart = realtime();
    while (realtime() < WaitStart + WaitTimeout)
        co_yield Ref<managed::Object>();
    if (!Waiting)
        co_return;
    Waiting = false;
    // Set before the forced state, so that the redraw shows the failed look and not the idle one.
    Failed = true;
    ApplyAdState(AdPlacements::get_ButtonPlacement(), kNoAdState, true);
}
}  // namespace Game
