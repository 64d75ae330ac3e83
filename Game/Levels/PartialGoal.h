#pragma once
// PartialGoal: a goal area for one required kind alone. It records the kind and plays its effects,
// but never completes the level by itself.
#include "Game/Levels/LevelGoal.h"

namespace Game
{
class PartialGoal : public LevelGoal
{
    MANAGED_CLASS(PartialGoal, LevelGoal)
public:
    void OnGoalPartReached(managed::Ref<PartBase> target) override;

protected:
    // Only the required kind counts, and any live part of the touching group brings it.
    void TestContact(managed::Ref<PartBase> part, managed::Ref<ZelvoEngine::Collider> collider) override;
};
}  // namespace Game
