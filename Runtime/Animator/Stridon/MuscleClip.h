#pragma once
// A humanoid clip leaf made into a human pose and its root motion: the sampled values read into a
// pose, the motion now and before (the clip's motion curves, or its root processed by the clip's
// settings), the frame's delta across loop wraps, where the matched target will be at the target
// time, where the feet were, the pose expressed relative to the motion, the loop blend, and the
// mirror when the leaf and the clip disagree.

#include "Runtime/Animator/Stridon/Xform.h"

namespace stridon
{
struct ClipInput;
struct ClipMemory;
struct ClipMuscleConstant;
struct HumanPose;
struct MotionOutput;

// Root, goal transforms, muscles and fingers from the clip's sampled curve values; values without
// a curve take the rest pose's. Goal scales and weights stay.
void HumanPoseFromValues(const ClipMuscleConstant& clip, const float* values, HumanPose& pose);
// The same from the first value of each curve: the clip's first frame.
void HumanPoseFromValueDeltaStarts(const ClipMuscleConstant& clip, HumanPose& pose);

// `values` holds the leaf's curves sampled at its time; the motion's previous root and feet hold
// the clip at the previous time, and so does m_MotionX for a clip with motion curves
// (SamplePreviousHumanFrames). Writes m_DX, m_MotionX, the previous
// feet and m_TargetX, and the pose.
void EvaluateMuscleClip(const ClipMuscleConstant& clip, const ClipInput& input, const float* values,
                        MotionOutput& motion, HumanPose& pose, ClipMemory& memory);

// t.x, q.y and q.z negated.
xform MirrorXform(const xform& x);
}  // namespace stridon
