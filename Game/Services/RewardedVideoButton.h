#pragma once
// RewardedVideoButton: a menu button that offers the button placement's rewarded video. It shows
// an idle, a ready (with an attention animation) or a failed look (with a badge), asks the network
// before showing, pauses the game while the video plays and, after a video it started itself, marks
// its reward keys unlocked and runs its action. Only the button whose show succeeded owns the video.
// Builds without the button flag have no such button: it removes itself.
#include "Game/Framework/BaseBehaviour.h"
#include "Game/Framework/GameEvents.h"
#include "Platform/Managed/Array.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/Enumerator.h"

namespace ZelvoEngine
{
class Animation;
class Collider;
class Renderer;
}  // namespace ZelvoEngine

namespace Game
{
class AtlasSprite;
class SpriteDef;
class UiWidget;

class RewardedVideoButton : public BaseBehaviour
{
    MANAGED_CLASS(RewardedVideoButton, BaseBehaviour)
public:
    using Action = managed::Delegate<void()>;

    static constexpr const char* kIdleName = "Idle";
    static constexpr const char* kReadyName = "Ready";
    static constexpr const char* kBadgeName = "Badge";
    static constexpr const char* kRetryMessage = "OnPressed";
    static constexpr int32_t kPressCode = 43;
    static constexpr float kWaitSeconds = 10.0f;

    managed::Ref<ZelvoEngine::Renderer> IdleRenderer;
    managed::Ref<ZelvoEngine::Renderer> ReadyRenderer;
    managed::Ref<UiWidget> Widget;
    managed::Ref<AtlasSprite> Badge;
    managed::Ref<SpriteDef> BadgeEntryA;
    managed::Ref<SpriteDef> BadgeEntryB;
    managed::Ref<Action> OnRewarded;
    int32_t LastState = -1;
    managed::Ref<ZelvoEngine::Collider> PressArea;
    managed::Ref<ZelvoEngine::Animation> Attention;
    float WaitStart = 0;
    float WaitTimeout = kWaitSeconds;
    bool Failed = false;
    bool RecheckPending = false;
    managed::Ref<managed::String> RewardKey;
    bool Waiting = false;
    managed::Ref<managed::Array<managed::Ref<managed::String>>> RewardKeys;

    // The button whose show request succeeded; -1 when none.
    static int32_t ActiveButtonId;
    // Set when a button's video granted its reward.
    static bool rewardGranted;
    // The clock of the wait: the engine's real time since start-up, or a test's.
    static float (*realtime)();

    void Awake();
    void OnEnable();
    void OnDisable();
    void OnDestroy();
    void OnApplicationPause(bool paused);

    void OnUiEvent(UiEvent event);
    void OnPressed();
    void OnConnectivity(bool connected);
    void OnConnected();
    void OnShowConnectivity(bool connected);
    void ShowVideo();
    void OnAdStateChanged(managed::Ref<managed::String> placement, int32_t state);
    void ApplyAdState(managed::Ref<managed::String> placement, int32_t state, bool force);
    void OnAdEvent(managed::Ref<managed::String> placement, int32_t kind, managed::Ref<managed::String> text);
    void ApplyBadgeEntry();
    void UpdateLook(bool ready, bool failed);
    managed::IEnumerator WaitForVideo();

    managed::Ref<managed::String> get_RewardKey() { return RewardKey; }
    void set_RewardKey(managed::Ref<managed::String> value) { RewardKey = value; }
    managed::Ref<managed::Array<managed::Ref<managed::String>>> get_RewardKeys() { return RewardKeys; }
    void set_RewardKeys(managed::Ref<managed::Array<managed::Ref<managed::String>>> value) { RewardKeys = value; }

private:
    void StartWaiting();
    void RemoveListeners();
};
}  // namespace Game
