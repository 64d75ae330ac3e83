#pragma once
// The slot of Time.deltaTime's internal call. The damping functions of Vector3 and Mathf read the
// frame time through it, and Time (in the core library) reads it through the same slot.
#include "Runtime/Mono/InternalCalls.h"

namespace ZelvoEngine {

extern const InternalCall<float()> gTimeGetDeltaTime;

}  // namespace ZelvoEngine
