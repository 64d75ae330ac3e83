#pragma once
// HolderPart: a part that holds another part inside its cell. At run start it joins the held part
// to itself with a breakable joint and keeps the two from colliding. A holder counts as structure
// for its neighbours.
#include "Game/Contraption/PartBase.h"

namespace Game
{
class HolderPart : public PartBase
{
    MANAGED_CLASS(HolderPart, PartBase)
public:
    bool CanHoldPart() override { return true; }
    bool IsStructural() override { return true; }
    void OnNeighbourChanged() override {}
    void OnContraptionStart() override;

private:
    void IgnoreCollisionsWith(const managed::Ref<ZelvoEngine::Transform>& node,
                              const managed::Ref<ZelvoEngine::Collider>& own);
};
}  // namespace Game
