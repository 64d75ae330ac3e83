#include "ScriptApi/Animation/Animator.h"

MANAGED_REGISTER(ZelvoEngine::RuntimeAnimatorController, ZelvoEngine::kEngineImage, "ZelvoEngine", "RuntimeAnimatorController") {}

MANAGED_REGISTER(ZelvoEngine::Animator, ZelvoEngine::kEngineImage, "ZelvoEngine", "Animator")
{
    MANAGED_METHOD(get_runtimeAnimatorController).Virtual();
    MANAGED_METHOD(SetTrigger).Virtual();
    MANAGED_METHOD(ResetTrigger).Virtual();
}

// No engine object is an animator yet, so these are never reached through one: no controller, and
// triggers go nowhere. They become engine calls when the animator component lands.
namespace ZelvoEngine
{
managed::Ref<RuntimeAnimatorController> Animator::get_runtimeAnimatorController() { return {}; }
void Animator::SetTrigger(managed::Ref<managed::String>) {}
void Animator::ResetTrigger(managed::Ref<managed::String>) {}
}  // namespace ZelvoEngine
