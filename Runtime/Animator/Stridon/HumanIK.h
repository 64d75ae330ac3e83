#pragma once
// The refinements of a retargeted human skeleton: spine, chest, neck, head and eyes turned toward
// the pose's look-at target; feet and hands pulled to the pose's goals (stretch, two-bone solve,
// goal rotation with the twist moved into the forearm or shin); and the twist of upper and lower
// limbs spread to their children. Goals are in the skeleton's space (HumanPoseToSkeleton). A goal
// whose limb lacks a bone, and a look-at stage whose bone is missing, is skipped.

#include <cstdint>

#include "Runtime/Animator/Stridon/Xform.h"

namespace stridon
{
struct Human;
struct HumanPose;
struct SkeletonPose;

// Look-at, then the position goals, then the rotation goals.
void HumanIKPass(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global);
// Each limb bone keeps only its factor of its twist; its child keeps its orientation.
void HumanTwist(const Human& human, SkeletonPose& local, SkeletonPose& global);
// The rotation, by weight, that turns the bone so that the point `direction` x distance along
// its axes from `origin` comes onto the target.
float4 LookAtBone(const xform& bone, const float4& origin, const float4& axesRotation, const float4& direction,
                  const float4& target, float weight);
}  // namespace stridon
