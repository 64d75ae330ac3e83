#pragma once
// PartGoalTrigger: a trigger volume that reacts when the player's contraption really brings a part
// of a required kind to it: the part is joined to the touching part, or the touching part's group
// lies close to it. The common base of goal areas and breakable targets.
#include "ScriptApi/Core/Collider.h"
#include "Game/Framework/BaseBehaviour.h"

namespace Game
{
class PartBase;

class PartGoalTrigger : public BaseBehaviour
{
    MANAGED_CLASS(PartGoalTrigger, BaseBehaviour)
public:
    // The kind every goal waits for: the core part.
    static constexpr int32_t kCorePartKind = 10;
    // A part of the touching group closer than this to the target counts as having brought it.
    static constexpr float kReachDistance = 2.5f;

    int32_t index = 0;
    int32_t requiredPartKind = 0;

    int32_t get_Index() const { return index; }
    void set_Index(int32_t value) { index = value; }

    // The first part on the collider's object or one of its parents.
    static managed::Ref<PartBase> FindPartInParents(managed::Ref<ZelvoEngine::Collider> collider);
    // The contact test for one kind; calls OnGoalPartReached with the part of that kind when it counts.
    bool TryReach(managed::Ref<PartBase> part, managed::Ref<ZelvoEngine::Collider> collider, int32_t kind);
    virtual void OnGoalPartReached(managed::Ref<PartBase> target);

    void OnTriggerEnter(managed::Ref<ZelvoEngine::Collider> other);

protected:
    // The touching part, once the contact is not ignored, with its contraption's connectivity fresh.
    managed::Ref<PartBase> AcceptContact(managed::Ref<ZelvoEngine::Collider> other);
    // What a contact of an accepted part tests.
    virtual void TestContact(managed::Ref<PartBase> part, managed::Ref<ZelvoEngine::Collider> collider);
};
}  // namespace Game
