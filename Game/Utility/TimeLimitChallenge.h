#pragma once
// TimeLimitChallenge: finish the level within a time. Its limit is the base's timeLimit, the field
// the director raises when extra run time is granted.
#include "Game/Utility/LevelChallenge.h"

namespace Game
{
class TimeLimitChallenge : public LevelChallenge
{
    MANAGED_CLASS(TimeLimitChallenge, LevelChallenge)
public:
    void Initialize() override;
    // The director's finish time, truncated to hundredths, is within the limit.
    bool IsMet() override;
    // Whether a finish time, truncated to hundredths, is within the limit.
    bool IsMetBy(float finishTime) const;
};
}  // namespace Game
