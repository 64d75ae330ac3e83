#pragma once
// The engine side of the script-level classes Animation, AnimationState,
// AnimationClip and AnimationEvent, registered by name.

// Also registers the AnimationCurve calls.
void RegisterAnimationInternalCalls();
// The AnimationCurve calls alone, for users of script curves without the rest of the module.
void RegisterAnimationCurveCalls();
