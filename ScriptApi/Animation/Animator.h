#pragma once
// ZelvoEngine.Animator: the state-machine animation component, of which the UI's trigger
// transitions use three members so far. The engine side comes later: until it does no object
// carries an animator, and the members answer as an animator without a controller would. They
// are virtual so that a stand-in can answer in tests.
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
};
}  // namespace ZelvoEngine
