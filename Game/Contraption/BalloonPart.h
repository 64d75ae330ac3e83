#pragma once
// BalloonPart: a balloon that lifts until released. Declared with its released flag; its behaviour comes with its own work.
#include "Game/Contraption/PartBase.h"

namespace Game
{
class BalloonPart : public PartBase
{
    MANAGED_CLASS(BalloonPart, PartBase)
public:
    bool released = false;

    bool IsReleased() const { return released; }
};
}  // namespace Game
