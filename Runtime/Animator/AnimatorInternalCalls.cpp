/*
 * Connects the script side of the animator to the engine: it hashes names, sets and resets
 * triggers and hands out the controller. RegisterAnimatorInternalCalls ties script method names to
 * the functions here, and those that work on an instance first turn the script object into its
 * Animator. Trigger names become ids through AnimatorStringToHash, the function that also answers
 * the scripts' own hash calls.
 */
#include "Runtime/Animator/AnimatorInternalCalls.h"

#include "Platform/Managed/Managed.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/Core/Hash.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"

namespace
{
using ObjectRef = managed::Ref<managed::Object>;

Animator& SelfAnimator(managed::Object* self)
{
    // A wrapper that yields no Animator raises a null reference exception, so the callers use the
    // result without a check.
    return *RaiseNullReferenceIfNull(static_cast<Animator*>(ScriptingWrapperToObject(self, kAnimatorClassID)));
}

// The UTF-8 bytes up to the first zero byte.
int32_t Animator_StringToHash(managed::String* name)
{
    const std::string text = name != nullptr ? ScriptingStringToCpp(name) : std::string();
    // Without a zero byte find returns npos and the whole text is hashed; "Run\0x" hashes like
    // "Run".
    return static_cast<int32_t>(AnimatorStringToHash(text.substr(0, text.find('\0'))));
}

void SetTriggerByName(managed::Object* self, managed::String* text, bool value)
{
    Animator& animator = SelfAnimator(self);
    const std::string name = text != nullptr ? ScriptingStringToCpp(text) : std::string();
    const uint32_t id = AnimatorStringToHash(name);
    const int code = value ? animator.SetTrigger(id) : animator.ResetTrigger(id);
    // The text is kept beside its hash because the report needs the name, which the id cannot give
    // back.
    if (code != kParameterOk)
        Animator::ReportParameterError(code, name);
}

void Animator_SetTriggerString(managed::Object* self, managed::String* name)
{
    SetTriggerByName(self, name, true);
}

void Animator_ResetTriggerString(managed::Object* self, managed::String* name)
{
    SetTriggerByName(self, name, false);
}

ObjectRef Animator_GetRuntimeAnimatorController(managed::Object* self)
{
    return ObjectRef(ObjectToScriptingWrapper(SelfAnimator(self).GetController()));
}
}  // namespace

uint32_t AnimatorStringToHash(const std::string& name)
{
    return name.empty() ? 0 : CRC32(name.data(), name.size());
}

void RegisterAnimatorInternalCalls()
{
    RegisterInternalCall("ZelvoEngine.Animator::StringToHash", &Animator_StringToHash);
    RegisterInternalCall("ZelvoEngine.Animator::SetTriggerString", &Animator_SetTriggerString);
    RegisterInternalCall("ZelvoEngine.Animator::ResetTriggerString", &Animator_ResetTriggerString);
    RegisterInternalCall("ZelvoEngine.Animator::get_runtimeAnimatorController", &Animator_GetRuntimeAnimatorController);
}
