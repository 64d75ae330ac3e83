#pragma once
// One update of an animator's controller, in two steps: every state machine advances, then the
// layers turn the state machines' weighted clips into the frame's values and root motion: each
// clip sampled into a blend slot, the slots blended per layer, the layers mixed over the
// defaults. Runs in the animator's evaluation job; writes only that animator's blocks.

#include <cstdint>

namespace stridon
{
struct AnimationSetMemory;
struct AvatarInput;
struct AvatarMemory;
struct AvatarOutput;
struct AvatarWorkspace;
struct ControllerClipSet;
struct ControllerConstant;
struct EvaluationWorkspace;

void EvaluateStateMachines(const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                           AvatarWorkspace& workspace, const ControllerConstant* controller,
                           const ControllerClipSet* clips);
void EvaluateLayers(const EvaluationWorkspace& bindings, const AvatarInput& input, AvatarOutput& output,
                    AvatarMemory& memory, AvatarWorkspace& workspace, AnimationSetMemory& clipMemory);

// Seconds into the clip of a state's normalized time: looping clips wrap (the sign kept), others
// clamp to [0, 1]; reversed leaves play from the end. `normalized` gets the position used.
float ComputeClipTime(bool loop, bool reverse, float& normalized, float time, float start, float stop, float offset);
}  // namespace stridon
