/*
 * Carries script requests on an animator to the engine through internal calls bound by managed
 * signature. The trigger methods pass the component and the raw string pointer, while hashing
 * takes only the string and needs no animator. The state and transition records compare names
 * through this same StringToHash, so their results depend on it agreeing with the engine's stored
 * hashes.
 */
#include "ScriptApi/Animation/Animator.h"

#include "Runtime/Mono/InternalCalls.h"

MANAGED_REGISTER(ZelvoEngine::RuntimeAnimatorController, ZelvoEngine::kEngineImage, "ZelvoEngine", "RuntimeAnimatorController") {}

MANAGED_REGISTER(ZelvoEngine::Animator, ZelvoEngine::kEngineImage, "ZelvoEngine", "Animator")
{
    MANAGED_METHOD(get_runtimeAnimatorController).Virtual();
    // Virtual in the managed class as in C++, so that an override is reached by both kinds of
    // caller.
    MANAGED_METHOD(SetTrigger).Virtual();
    MANAGED_METHOD(ResetTrigger).Virtual();
    MANAGED_METHOD(StringToHash);
}

namespace
{
using ObjectResult = managed::Ref<managed::Object>;

const InternalCall<ObjectResult(managed::Object*)> s_GetController(
    "ZelvoEngine.Animator::get_runtimeAnimatorController()");
// The engine call is named SetTriggerString, unlike the method that scripts see.
const InternalCall<void(managed::Object*, managed::String*)> s_SetTrigger(
    "ZelvoEngine.Animator::SetTriggerString(System.String)");
const InternalCall<void(managed::Object*, managed::String*)> s_ResetTrigger(
    "ZelvoEngine.Animator::ResetTriggerString(System.String)");
const InternalCall<int32_t(managed::String*)> s_StringToHash("ZelvoEngine.Animator::StringToHash(System.String)");
}  // namespace

namespace ZelvoEngine
{
managed::Ref<RuntimeAnimatorController> Animator::get_runtimeAnimatorController()
{
    return managed::Cast<RuntimeAnimatorController>(s_GetController(this));
}

void Animator::SetTrigger(managed::Ref<managed::String> name)
{
    s_SetTrigger(this, name.Get());
}

void Animator::ResetTrigger(managed::Ref<managed::String> name)
{
    s_ResetTrigger(this, name.Get());
}

int32_t Animator::StringToHash(managed::Ref<managed::String> name)
{
    return s_StringToHash(name.Get());
}
}  // namespace ZelvoEngine
