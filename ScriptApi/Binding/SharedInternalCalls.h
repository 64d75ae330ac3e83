#pragma once
// Slots of internal calls that wrappers in more than one library make: they share the slot.
#include "ScriptApi/Binding/InternalCall.h"

namespace ZelvoEngine {

// Time.deltaTime, also read by the damping functions of Vector3 and Mathf.
extern InternalCall<float()> gTimeGetDeltaTime;

}  // namespace ZelvoEngine
