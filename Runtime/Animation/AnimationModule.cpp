#include "Runtime/Animation/AnimationModule.h"

#include "Runtime/Animation/AnimationClip.h"

namespace
{
void RegisterAnimationClasses()
{
    RegisterAnimationClipClass();
}

void RegisterAnimationInternalCalls()
{
}
}  // namespace

const EngineModule& GetAnimationEngineModule()
{
    static const EngineModule s_Module{"Animation", &RegisterAnimationClasses, &RegisterAnimationInternalCalls};
    return s_Module;
}
