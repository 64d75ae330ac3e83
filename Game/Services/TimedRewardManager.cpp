/*
 * Asks GameTimer anew at each call and stores none of its answers. Readiness, request and show go
 * through the timer's instance, so without one the first is false and the others do nothing. The
 * remaining time comes from a static call.
 */
#include "Game/Services/TimedRewardManager.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/Numbers.h"
#include "ScriptApi/Core/Time.h"

MANAGED_REGISTER(Game::TimedRewardManager, Game::kGameImage, "", "TimedRewardManager")
{
    MANAGED_FIELD(cooldownSeconds);
    MANAGED_FIELD(loading).Private();
    MANAGED_FIELD(state).Private();
    MANAGED_FIELD(ready).Private();
    MANAGED_FIELD(rewarded).Private();
    MANAGED_FIELD(availabilityChanged).Private();
    MANAGED_METHOD(get_IsReady);
    MANAGED_METHOD(get_IsLoading);
    MANAGED_METHOD(get_State);
    MANAGED_METHOD(GetRemainingSeconds);
    MANAGED_METHOD(GetCooldownText);
    MANAGED_METHOD(RequestVideo);
    MANAGED_METHOD(ShowVideo);
}

namespace Game
{
using managed::Ref;

bool TimedRewardManager::get_IsReady() const
{
    Ref<GameTimer> timer = GameTimer::instance;
    return timer && timer->get_VideoReady();
}

void TimedRewardManager::RequestVideo()
{
    if (Ref<GameTimer> timer = GameTimer::instance)
        timer->RefreshVideo();
}

void TimedRewardManager::ShowVideo()
{
    if (Ref<GameTimer> timer = GameTimer::instance)
        timer->ShowVideo();
}

double TimedRewardManager::GetRemainingSeconds() const
{
    return GameTimer::GetRemainingSeconds();
}

managed::Ref<managed::String> TimedRewardManager::GetCooldownText() const
{
    // Integer division gives whole minutes: 3600 becomes 60, and 3659 would too. This is the full
    // length of the cooldown, not what is left of it.
    return managed::Int32::ToString(cooldownSeconds / 60);
}
}  // namespace Game
