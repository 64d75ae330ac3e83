#pragma once
// AvoidPartChallenge: build the level's machine without one part type. Its goal icon shows that
// part's look.
#include "Game/Utility/LevelChallenge.h"

namespace Game
{
class AvoidPartChallenge : public LevelChallenge
{
    MANAGED_CLASS(AvoidPartChallenge, LevelChallenge)
public:
    static constexpr int32_t kAvoidKind = 0;

    int32_t partType = 0;

    // Sets the kind; the first icon piece of the goal description becomes the part's look.
    void Initialize() override;
    // The designed machine holds no part of the type.
    bool IsMet() override;
};
}  // namespace Game
