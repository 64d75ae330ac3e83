/*
 * Describes the animator module to the engine as one entry: a name, a function that registers its
 * classes and one that registers its internal calls.
 */
#include "Runtime/Animator/AnimatorModule.h"

#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorInternalCalls.h"
#include "Runtime/Animator/AnimatorOverrideController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/Modules/EngineModules.h"

namespace
{
void RegisterAnimatorModuleClasses()
{
    RegisterAvatarClass();
    RegisterRuntimeAnimatorControllerClass();
    RegisterAnimatorControllerClass();
    RegisterAnimatorOverrideControllerClass();
    RegisterAnimatorClass();
}

void RegisterAnimatorModuleInternalCalls()
{
    RegisterAnimatorInternalCalls();
}
}  // namespace

const EngineModule& GetAnimatorEngineModule()
{
    // Built on the first call and shared after that, so the returned reference stays valid.
    static const EngineModule s_Module{"Animator", &RegisterAnimatorModuleClasses, &RegisterAnimatorModuleInternalCalls};
    return s_Module;
}
