#pragma once
// SpecialPartTarget: a breakable target that bursts only for the special part.
#include "Game/Levels/BreakableTarget.h"

namespace Game
{
class SpecialPartTarget : public BreakableTarget
{
    MANAGED_CLASS(SpecialPartTarget, BreakableTarget)
public:
    static constexpr int32_t kSpecialPartKind = 45;

protected:
    void TestContact(managed::Ref<PartBase> part, managed::Ref<ZelvoEngine::Collider> collider) override;
};
}  // namespace Game
