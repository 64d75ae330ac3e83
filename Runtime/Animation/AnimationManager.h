#pragma once
// Advances every playing Animation from the player loop: the components that
// animate physics in each fixed step, the others once per frame.

#include "Runtime/Objects/BehaviourListNode.h"

class Animation;

class AnimationManager
{
public:
    AnimationManager() = default;
    ~AnimationManager();
    AnimationManager(const AnimationManager&) = delete;
    AnimationManager& operator=(const AnimationManager&) = delete;

    // To the end of the fixed list with "m_AnimatePhysics", else of the frame list.
    void Add(Animation& animation);
    // One pass at the time manager's current time: the fixed list inside a fixed step, else the
    // frame list.
    void Update();
    // One pass over one list. A component that leaves during the pass is not updated again; one
    // that joins waits for the next pass.
    void Update(double time, bool fixedStep);
    bool IsEmpty() const { return m_FrameList.IsEmpty() && m_FixedList.IsEmpty(); }

private:
    BehaviourList m_FrameList;
    BehaviourList m_FixedList;
};

// Null before the module's initialisation and after its clean-up.
AnimationManager* GetAnimationManager();
void CreateAnimationManager();
void DestroyAnimationManager();
