#pragma once
// HolderPart: a part that holds one other part inside it. Declared with its holding answer; its behaviour comes with its own work.
#include "Game/Contraption/PartBase.h"

namespace Game
{
class HolderPart : public PartBase
{
    MANAGED_CLASS(HolderPart, PartBase)
public:
    bool CanHoldPart() override { return true; }
};
}  // namespace Game
