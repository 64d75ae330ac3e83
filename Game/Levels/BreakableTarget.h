#pragma once
// BreakableTarget: a level object that bursts when the contraption brings the required part to it:
// an effect and a sound, then it hides and stops colliding.
#include "Game/Levels/PartGoalTrigger.h"

namespace ZelvoEngine
{
class GameObject;
class Transform;
}  // namespace ZelvoEngine

namespace Game
{
class BreakableTarget : public PartGoalTrigger
{
    MANAGED_CLASS(BreakableTarget, PartGoalTrigger)
public:
    managed::Ref<ZelvoEngine::GameObject> breakEffect;
    bool isBroken = false;
    bool isHidden = false;

    bool IsBroken() const { return isBroken; }
    bool IsHidden() const { return isHidden; }

    // Bursts once; not while the level is complete.
    void OnGoalPartReached(managed::Ref<PartBase> target) override;

private:
    void Hide();
    static void HideChildren(managed::Ref<ZelvoEngine::Transform> parent);
};
}  // namespace Game
