#pragma once
// LevelRatioCheck: small conditions on the running level's time and collected items.
#include "Game/Framework/BaseBehaviour.h"
#include "Platform/Managed/Registration.h"

namespace Game
{
enum class LevelCheckKind : int32_t
{
    WithinTime = 0,
    FewItems = 1,
    ManyItems = 2,
    Check3 = 3,
    Check4 = 4,
};
MANAGED_ENUM_DECL(LevelCheckKind)

class LevelRatioCheck : public BaseBehaviour
{
    MANAGED_CLASS(LevelRatioCheck, BaseBehaviour)
public:
    // 0: the run time is below the time limit; 1: under a quarter of the items collected; 2: over
    // half of them; any other kind, or no director: false. No items at all divide as floats (0 / 0
    // is no number, so both item checks are false; n / 0 is infinite).
    static bool Check(LevelCheckKind kind);
};
}  // namespace Game
