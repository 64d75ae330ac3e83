#pragma once
// TimedRewardManager: the level-complete reward panel's view of the rewarded video with a cooldown:
// GameTimer owns the video and the cooldown; this answers from it (not ready without one) and
// carries the panel's three events.
#include "Game/Framework/SingletonBehaviour.h"
#include "Game/Services/GameTimer.h"
#include "Platform/Managed/Delegate.h"

namespace Game
{
class TimedRewardManager : public SingletonBehaviour<TimedRewardManager>
{
    MANAGED_CLASS(TimedRewardManager, SingletonBehaviour<TimedRewardManager>)
public:
    using Event = managed::Delegate<void()>;
    static constexpr int32_t kReadyState = 1;

    // Seconds of the cooldown after a claimed reward.
    int32_t cooldownSeconds = 3600;
    bool loading = false;
    int32_t state = 0;
    managed::Ref<Event> ready;
    managed::Ref<Event> rewarded;
    managed::Ref<Event> availabilityChanged;

    bool get_IsReady() const;
    bool get_IsLoading() const { return loading; }
    int32_t get_State() const { return state; }
    // The cooldown is the timed double-reward bonus: GameTimer keeps its end.
    double GetRemainingSeconds() const;
    managed::Ref<managed::String> GetCooldownText() const;
    void RequestVideo();
    void ShowVideo();
};
}  // namespace Game
