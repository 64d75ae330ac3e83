#include "Game/Utility/TimeLimitChallenge.h"

#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"

MANAGED_REGISTER(Game::TimeLimitChallenge, Game::kGameImage, "", "TimeLimitChallenge")
{
    MANAGED_METHOD(IsMetBy);
}

namespace Game
{
void TimeLimitChallenge::Initialize() { kind = kTimeKind; }

bool TimeLimitChallenge::IsMetBy(float finishTime) const
{
    // Compared in whole hundredths: 30.009 s meets a limit of 30 s, 30.01 s does not.
    const double hundredths = std::floor(static_cast<double>(finishTime) * 100.0);
    return hundredths <= std::round(static_cast<double>(timeLimit) * 100.0);
}

bool TimeLimitChallenge::IsMet()
{
    managed::Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    return director && IsMetBy(director->get_FinishTime());
}
}  // namespace Game
