#pragma once
// How a clip moves the character between the previous and the current frame. Shared by both kinds
// of avatar with motion: sampling a clip's motion, root and goal transforms from its humanoid
// value curves, and a clip's previous root and feet. For a generic avatar with a root-motion bone:
// the motion curves processed by the clip's root-motion settings into the frame's delta (across
// loop wraps), and the removal of that motion from the bone, so that bone and root motion
// together reproduce the clip.

#include <cstdint>

#include "Runtime/Animator/Stridon/Xform.h"

namespace stridon
{
struct ClipMemory;
struct ClipMuscleConstant;
struct EvaluationWorkspace;
struct MotionOutput;
struct SkeletonPose;
struct ValueArray;

// What a clip leaf is evaluated with: its state's normalized times, the target to match, and how
// the leaf plays the clip.
struct ClipInput
{
    float time = 0;
    float previousTime = 0;
    int32_t targetIndex = 0;  // 0 root motion, 1 root, 2 to 5 goals 0 to 3
    float targetTime = 1;
    bool reverse = false;
    bool mirror = false;
    float cycleOffset = 0;  // the leaf's, added to the clip's
};

// The position in [0, 1] (or beyond, for a looping clip before its start) of a normalized time:
// looping clips take the fractional part of n plus both cycle offsets, others clamp n; reversed
// leaves count from the end.
float ClipPosition(const ClipMuscleConstant& clip, const ClipInput& input, float normalizedTime);
// Seconds into the clip of a position.
float ClipTimeAt(const ClipMuscleConstant& clip, float position);

// Unsampled components keep the identity's; scales are never sampled; the rotation normalized.
xform SampleMotionX(const ClipMuscleConstant& clip, ClipMemory& memory, float clipTime);
xform SampleRootX(const ClipMuscleConstant& clip, ClipMemory& memory, float clipTime);
xform SampleGoalX(const ClipMuscleConstant& clip, ClipMemory& memory, int goal, float clipTime);
bool ClipHasMotionCurves(const ClipMuscleConstant& clip);

// The rotation's twist about the y axis: the heading left when its tilt is taken away.
float4 HeadingOf(const float4& q);

// m_DX, m_MotionX, m_MotionStartX and m_MotionStopX of a generic clip; a clip without motion
// curves leaves m_DX and m_MotionX identity and the start and stop untouched.
void ComputeGenericRootMotion(const ClipMuscleConstant& clip, const ClipInput& input, MotionOutput& motion,
                              ClipMemory& memory);
// m_PrevRootX and the previous feet: the root and foot goals at the previous time; for a clip with
// motion curves m_MotionX holds the motion at the previous time until EvaluateMuscleClip.
void SamplePreviousHumanFrames(const ClipMuscleConstant& clip, const ClipInput& input, MotionOutput& motion,
                               ClipMemory& memory);

// The slot's motion, start and stop taken out of the root-motion bone's values (the slot's, and
// the start and stop values), re-rooting the bone under the motion. `chainA` and `chainB` are
// the workspace's two poses of the root-motion skeleton.
void TransferRootMotionToBone(const EvaluationWorkspace& bindings, const MotionOutput& motion, ValueArray& slotValues,
                              ValueArray& startValues, ValueArray& stopValues, SkeletonPose& chainA, SkeletonPose& chainB);
}  // namespace stridon
