#pragma once
// ContraptionFlagChallenge: finish with the running machine whole (no joint of it broke).
#include "Game/Utility/LevelChallenge.h"

namespace Game
{
class ContraptionFlagChallenge : public LevelChallenge
{
    MANAGED_CLASS(ContraptionFlagChallenge, LevelChallenge)
public:
    static constexpr int32_t kFlagKind = 2;

    void Initialize() override { kind = kFlagKind; }
    // A running machine exists and its run flag (a broken joint) is clear.
    bool IsMet() override;
};
}  // namespace Game
