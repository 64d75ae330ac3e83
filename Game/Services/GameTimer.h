#pragma once
// GameTimer: the rewarded video that can be watched again only after a cooldown, and the timed
// bonus that runs meanwhile. It owns the cooldown placement's slot and knows whether a video is
// ready. The cooldown starts when the slot reports its video closed; the server time of that moment
// is kept in the save data, and every server-time answer recomputes how long the cooldown still
// runs, which is then counted on the engine's real-time clock. The device clock is never used.
// Server times are 64-bit seconds since 1970; a stored claim of the older 32-bit form reads as it is.
#include "Game/Framework/SingletonBehaviour.h"
#include "Game/Services/RewardedVideoSlot.h"
#include "Game/Services/ServerTimeRequest.h"

namespace Game
{
class GameTimer final : public SingletonBehaviour<GameTimer>
{
    MANAGED_CLASS(GameTimer, SingletonBehaviour<GameTimer>)
public:
    using Action = managed::Delegate<void()>;
    using ReadyHandler = managed::Delegate<void(bool)>;

    static constexpr const char* kClaimKey = "video_claim_time";
    static constexpr const char* kConfigSection = "rewarded_video";
    static constexpr const char* kCooldownKey = "cooldown_seconds";

    managed::Ref<Action> Synced;
    managed::Ref<Action> CompletedCallback;
    managed::Ref<ReadyHandler> ReadyCallback;
    managed::Ref<RewardedVideoSlot> Slot;
    managed::Ref<ServerTimeRequest> Clock;
    int32_t CooldownSeconds = 0;
    int64_t LastServerTime = -1;
    float LastSyncRealtime = -1.0f;
    bool VideoReady = false;
    bool VideoRequesting = false;
    int32_t IsSynced = 0;

    // Real time since start-up at which the cooldown (and the bonus) ends; never running by default.
    // Static: the bonus's readers ask without an instance.
    static double EndRealtime;
    // The real-time clock (the engine's, or a test's).
    static float (*realtime)();

    void Awake();
    void OnDestroy();
    void OnRemoteConfigLoaded();
    void SetUp();

    void OnVideoReady();
    void OnVideoNotAvailable();
    void OnVideoLoading();
    void OnVideoClosed();
    void OnVideoCompleted() {}
    void OnServerTime(int64_t serverTime);
    void OnClaimTime(bool success, int64_t serverTime);

    bool get_VideoReady() const { return VideoReady; }
    bool get_VideoRequesting() const { return VideoRequesting; }
    int32_t get_IsSynced() const { return IsSynced; }
    float GetSecondsSinceSync();
    // The cooldown's length and what is left of it as duration text (long form; short for none).
    managed::Ref<managed::String> FormatCooldown();
    managed::Ref<managed::String> FormatRemaining();
    void RefreshVideo();
    void ShowVideo();
    void RequestServerTime();
    void ClaimNow();

    static bool IsRunning();
    static double GetRemainingSeconds();
    // Runs the bonus for that many seconds from now (0 or less ends it).
    static void RunFor(double seconds);

    // The stored claim: -1 when none; the older int form reads as it is.
    static int64_t ReadClaimTime();
    // The configured cooldown, and the seconds of it the stored claim leaves at that server time
    // (0 or less: none left, or no claim).
    static int32_t ConfiguredCooldownSeconds();
    static int64_t CooldownLeftAt(int64_t serverTime, int32_t cooldownSeconds);
    static void WriteClaimTime(int64_t serverTime);
};
}  // namespace Game
