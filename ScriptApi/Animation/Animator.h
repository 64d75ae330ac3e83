#pragma once
// ZelvoEngine.Animator: the state-machine animation component as script code sees it: its
// controller, name hashes and triggers, through the engine's internal calls. The records it
// describes states with are AnimatorStateInfo, AnimatorTransitionInfo and AnimationInfo. The
// instance members are virtual so that the UI's tests can record what a selectable asks.
#include <cstdint>

#include "ScriptApi/Core/Behaviour.h"

namespace ZelvoEngine
{
// The state machine an animator runs.
class RuntimeAnimatorController : public Object
{
    MANAGED_CLASS(RuntimeAnimatorController, Object)
};

class Animator : public Behaviour
{
    MANAGED_CLASS(Animator, Behaviour)
public:
    virtual managed::Ref<RuntimeAnimatorController> get_runtimeAnimatorController();
    virtual void SetTrigger(managed::Ref<managed::String> name);
    virtual void ResetTrigger(managed::Ref<managed::String> name);
    // The ID of a parameter or state name (0 for null).
    static int32_t StringToHash(managed::Ref<managed::String> name);
};
}  // namespace ZelvoEngine
