/*
 * Holds Animation components in two linked lists and hands the current time to each one in the
 * list chosen for the pass. The list is first moved aside and its nodes are returned one at a
 * time, so components may join or leave while others update.
 */
#include "Runtime/Animation/AnimationManager.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Objects/GameTimeSource.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
AnimationManager* s_Manager = nullptr;

// Unlinks whatever is still waiting when a component's update throws.
class PendingList
{
public:
    BehaviourList list;
    ~PendingList() { list.Clear(); }
};
}  // namespace

AnimationManager::~AnimationManager()
{
    m_FrameList.Clear();
    m_FixedList.Clear();
}

void AnimationManager::Add(Animation& animation)
{
    BehaviourList& list = animation.GetAnimatePhysics() ? m_FixedList : m_FrameList;
    list.PushBack(animation.GetManagerNode());
}

void AnimationManager::Update()
{
    const TimeManager* timeManager = GetTimeManager();
    Update(GetCurrentGameTime(), timeManager != nullptr && timeManager->IsUsingFixedTimeStep());
}

void AnimationManager::Update(double time, bool fixedStep)
{
    BehaviourList& chosen = fixedStep ? m_FixedList : m_FrameList;
    PendingList pending;
    pending.list.Splice(chosen);
    while (!pending.list.IsEmpty())
    {
        BehaviourListNode* node = pending.list.First();
        // The node goes back before its update: a component that removes itself during
        // UpdateAnimation then stays out, and one that throws is still listed for the next pass.
        chosen.PushBack(*node);
        static_cast<Animation*>(node->owner)->UpdateAnimation(time);
    }
}

AnimationManager* GetAnimationManager()
{
    return s_Manager;
}

void CreateAnimationManager()
{
    if (s_Manager == nullptr)
        s_Manager = new AnimationManager();
}

void DestroyAnimationManager()
{
    delete s_Manager;
    s_Manager = nullptr;
}
