#pragma once
// PlainTruePart: a part with no behaviour of its own beyond being one that a holder part can hold.
#include "Game/Contraption/PartBase.h"

namespace Game
{
class PlainTruePart : public PartBase
{
    MANAGED_CLASS(PlainTruePart, PartBase)
public:
    bool CanBeHeld() override { return true; }
};
}  // namespace Game
