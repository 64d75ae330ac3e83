#pragma once
// VideoOfferPopup: the pop-up that offers an amount of coins, set by the remote settings, for
// watching a video of the offer placement. It shows its available, not available or ready content
// as the network check, the ad state and the ad events arrive; a completed video of its placement
// adds the coins with the counter's coin flight, and any ad event closes it. Its wait for an ad
// counts real time, so it ends while the game is paused.
#include "Game/MenusTwo/PopupPanel.h"
#include "Platform/Managed/Enumerator.h"

namespace Game
{
class UiWidget;

class VideoOfferPopup : public PopupPanel
{
    MANAGED_CLASS(VideoOfferPopup, PopupPanel)
public:
    static constexpr const char* kSettingsSection = "video_offer";
    static constexpr const char* kAmountKey = "coins";
    static constexpr const char* kAmountFormat = "+{0}";
    static constexpr const char* kWatchMessage = "OnWatchPressed";
    static constexpr float kWaitSeconds = 10.0f;
    static constexpr int32_t kAvailable = 0;
    static constexpr int32_t kNotAvailable = 1;
    static constexpr int32_t kReady = 2;
    static constexpr int32_t kClosedByAd = 3;
    static constexpr int32_t kIdle = 4;

    managed::Ref<ZelvoEngine::GameObject> ButtonObject;
    managed::Ref<ZelvoEngine::GameObject> AvailableContent;
    managed::Ref<ZelvoEngine::GameObject> UnavailableContent;
    managed::Ref<ZelvoEngine::GameObject> ReadyContent;
    managed::Ref<ZelvoEngine::TextMesh> AmountLabel;
    int32_t RewardAmount = -1;
    managed::Ref<UiWidget> ButtonWidget;
    int32_t State = kIdle;
    managed::Ref<managed::String> Placement;

    // The clock of the ad wait (the engine's real time, or a test's).
    static float (*realtime)();

    void Awake();
    void OnDestroy();
    // The remote amount; -1 when the settings do not give one.
    static int32_t GetRewardAmount();
    void SetState(int32_t state, bool force);
    void ShowAvailable();
    void ShowUnavailable();
    void ShowReady();
    void OnWatchPressed();
    void OnLoadConnectivity(bool connected);
    void OnShowConnectivity(bool connected);
    void OnAdStateChanged(managed::Ref<managed::String> placement, int32_t state);
    void OnAdEvent(managed::Ref<managed::String> placement, int32_t kind, managed::Ref<managed::String> text);
    void OnShown();
    void OnHidden();
    void Open() { Show(); }
    void Close() { Hide(); }
    managed::IEnumerator WaitForAd();

private:
    void ShowOnly(const managed::Ref<ZelvoEngine::GameObject>& shown);
    void WriteAmount();
    void ClearButtonBinding();
    void RemoveConnectivityCallbacks();
    void Enter(int32_t state) { SetState(state, false); }
};
}  // namespace Game
