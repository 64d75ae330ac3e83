#pragma once
// The engine side of the script-level classes Animation, AnimationState,
// AnimationClip and AnimationEvent, registered by name.

void RegisterAnimationInternalCalls();
