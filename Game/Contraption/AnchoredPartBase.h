#pragma once
// AnchoredPartBase: the base of the parts that push or pull the contraption (pushers, propellers,
// rockets). In a level that demands a connected layout such a part is placed validly only next to a
// structural part; everything else is the part base's behaviour.
#include "Game/Contraption/PartBase.h"

namespace Game
{
class AnchoredPartBase : public PartBase
{
    MANAGED_CLASS(AnchoredPartBase, PartBase)
public:
    // True unless the level demands a connected layout and none of the four neighbour cells holds a
    // structural part. Without a director or a contraption there is nothing to check against: true.
    bool IsPlacementValid() override;

    // Whether one of the parts next to the cell answers IsStructural.
    static bool HasStructuralNeighbour(const managed::Ref<Contraption>& contraption, int32_t x, int32_t y);
};
}  // namespace Game
