#include "Runtime/Animation/AnimationInternalCalls.h"

void RegisterAnimationInternalCalls()
{
}
