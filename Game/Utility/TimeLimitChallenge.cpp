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
    // The finish truncated to hundredths, in the float arithmetic the times are kept in, against the
    // limit itself: 30.009 s meets 30 s, while 30.00 s does not meet 29.996 s.
    const float truncated = std::floor(finishTime * 100.0f) / 100.0f;
    return truncated <= timeLimit;
}

bool TimeLimitChallenge::IsMet()
{
    managed::Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    return director && IsMetBy(director->get_FinishTime());
}
}  // namespace Game
