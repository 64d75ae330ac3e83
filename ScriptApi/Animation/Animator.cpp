#include "ScriptApi/Animation/Animator.h"

#include "Runtime/Mono/InternalCalls.h"

namespace
{
const InternalCall<managed::Ref<ZelvoEngine::RuntimeAnimatorController>(managed::Object*)> s_GetController(
    "ZelvoEngine.Animator::get_runtimeAnimatorController()");
const InternalCall<void(managed::Object*, managed::String*)> s_SetTrigger("ZelvoEngine.Animator::SetTrigger(System.String)");
const InternalCall<void(managed::Object*, managed::String*)> s_ResetTrigger("ZelvoEngine.Animator::ResetTrigger(System.String)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::RuntimeAnimatorController, ZelvoEngine::kEngineImage, "ZelvoEngine", "RuntimeAnimatorController") {}

MANAGED_REGISTER(ZelvoEngine::Animator, ZelvoEngine::kEngineImage, "ZelvoEngine", "Animator")
{
    MANAGED_METHOD(get_runtimeAnimatorController).Virtual();
    MANAGED_METHOD(SetTrigger).Virtual();
    MANAGED_METHOD(ResetTrigger).Virtual();
}

namespace ZelvoEngine
{
managed::Ref<RuntimeAnimatorController> Animator::get_runtimeAnimatorController() { return s_GetController(this); }
void Animator::SetTrigger(managed::Ref<managed::String> name) { s_SetTrigger(this, name.Get()); }
void Animator::ResetTrigger(managed::Ref<managed::String> name) { s_ResetTrigger(this, name.Get()); }
}  // namespace ZelvoEngine
