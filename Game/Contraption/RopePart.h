#pragma once
// RopePart: a rope between two neighbouring parts. Declared with what the contraption asks of it
// (its build with two ends, its ends, whether it is cut, which side a collider belongs to); the rope
// itself comes with its own work.
#include "Game/Contraption/PartBase.h"

namespace Game
{
class RopePart : public PartBase
{
    MANAGED_CLASS(RopePart, PartBase)
public:
    managed::Ref<PartBase> startPart;
    managed::Ref<PartBase> endPart;
    bool cut = false;

    void Build(managed::Ref<PartBase> start, managed::Ref<PartBase> end);
    managed::Ref<PartBase> get_StartPart() const { return startPart; }
    managed::Ref<PartBase> get_EndPart() const { return endPart; }
    bool IsCut() const { return cut; }
    // Whether the collider belongs to the start side of a cut rope (the start side until the rope
    // has pieces of its own).
    bool IsStartSideCollider(managed::Ref<ZelvoEngine::Collider> collider) const;
};
}  // namespace Game
