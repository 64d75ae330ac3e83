#include "Game/Services/GameTimer.h"

#include <limits>

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Time.h"

MANAGED_REGISTER(Game::GameTimer, Game::kGameImage, "", "GameTimer")
{
    MANAGED_STATIC_FIELD(EndRealtime);
    MANAGED_METHOD(IsRunning);
    MANAGED_METHOD(GetRemainingSeconds);
    MANAGED_METHOD(RunFor);
}

namespace Game
{
double GameTimer::EndRealtime = -std::numeric_limits<double>::infinity();

double GameTimer::GetRemainingSeconds() { return EndRealtime - ZelvoEngine::Time::get_realtimeSinceStartup(); }

bool GameTimer::IsRunning() { return GetRemainingSeconds() > 0; }

void GameTimer::RunFor(double seconds)
{
    EndRealtime = seconds > 0 ? ZelvoEngine::Time::get_realtimeSinceStartup() + seconds
                              : -std::numeric_limits<double>::infinity();
}
}  // namespace Game
