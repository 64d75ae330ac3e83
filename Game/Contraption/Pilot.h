#pragma once
// Pilot: the contraption's driver, its core part (kind 10). This is the part of it that level
// objects switch: whether it ends the run when it leaves the level bounds.
#include "Game/Contraption/PartBase.h"

namespace Game
{
class Pilot : public PartBase
{
    MANAGED_CLASS(Pilot, PartBase)
public:
    bool checkBounds = true;

    bool IsBoundsCheckEnabled() const { return checkBounds; }
    void SetBoundsCheckEnabled(bool value) { checkBounds = value; }
};
}  // namespace Game
