#pragma once
// RewardedVideoSlot: one ad placement followed for a piece of interface. It loads the placement's
// video on request once the network answers, shows it, pauses the game exactly while it plays and
// tells its owner of every change through the five optional actions; while its video plays, only
// the video's end events change it. The waits run on the shared coroutine host and count real
// time, so they end while the game is paused. The owner disposes it (the finaliser does
// otherwise); a cancelled slot (idle) ignores the answers still under way.
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/Enumerator.h"
#include "Platform/Managed/String.h"

namespace Game
{
class RewardedVideoSlot final : public managed::Object
{
    MANAGED_CLASS(RewardedVideoSlot, managed::Object)
public:
    using Action = managed::Delegate<void()>;

    static constexpr int32_t kLoading = 0;
    static constexpr int32_t kNotAvailable = 1;
    static constexpr int32_t kReady = 2;
    static constexpr int32_t kClosed = 3;
    static constexpr int32_t kIdle = 4;
    static constexpr int32_t kCompleted = 5;
    static constexpr int32_t kPlaying = 6;
    // Seconds of real time a load waits for the ad.
    static constexpr float kAdWaitSeconds = 10.0f;

    managed::Ref<Action> NotAvailable;
    managed::Ref<Action> Ready;
    managed::Ref<Action> Closed;
    managed::Ref<Action> Loading;
    managed::Ref<Action> Completed;
    bool Disposed = false;
    managed::Ref<managed::String> Placement;
    int32_t State = kIdle;

    // The clock of the ad wait: the engine's real time since start-up, or a test's.
    static float (*realtime)();

    static managed::Ref<RewardedVideoSlot> Create(managed::Ref<managed::String> placement);
    void Dispose();
    void Finalize() override;
    void Cancel();
    // Ready at once when the placement is; otherwise a load.
    void Refresh();
    void Show();
    void SetState(int32_t state, bool force);

    void CheckNetworkForLoad();
    void OnLoadConnectivity(bool connected);
    void OnShowConnectivity(bool connected);
    void OnAdStateChanged(managed::Ref<managed::String> placement, int32_t state);
    void OnAdEvent(managed::Ref<managed::String> placement, int32_t kind, managed::Ref<managed::String> text);

    managed::IEnumerator WaitForAd();
    // Waits that many seconds of real time, then runs the action (none: ends at once).
    static managed::IEnumerator WaitAndInvoke(managed::Ref<Action> action, float seconds);

private:
    void Enter(int32_t state) { SetState(state, false); }
    void RemoveConnectivityCallbacks();
};
}  // namespace Game
