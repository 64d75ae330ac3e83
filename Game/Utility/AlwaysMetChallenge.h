#pragma once
// AlwaysMetChallenge: a challenge every finish meets.
#include "Game/Utility/LevelChallenge.h"

namespace Game
{
class AlwaysMetChallenge : public LevelChallenge
{
    MANAGED_CLASS(AlwaysMetChallenge, LevelChallenge)
public:
    bool IsMet() override { return true; }
};
}  // namespace Game
