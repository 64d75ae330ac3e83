#pragma once
// PartBase: the root class of every contraption part. For now it holds the part's kind, which the
// game data reads to find a part's prefab; the rest of the part comes with the contraption.
#include "Game/Contraption/PartKind.h"
#include "Game/Framework/BaseBehaviour.h"

namespace Game
{
class PartBase : public BaseBehaviour
{
    MANAGED_CLASS(PartBase, BaseBehaviour)
public:
    // The part kind's number (PartKind).
    int32_t kind = 0;
};
}  // namespace Game
