#pragma once
// A human pose turned into a local and a global pose of the avatar's human skeleton: the muscles
// of bones the avatar lacks folded into their neighbours, every muscle made a joint rotation
// through its axes, the hips placed so that the body's centre of mass and orientation match the
// pose's root, and the goals moved into the avatar's space.
//
// A bone the avatar lacks is absent everywhere: its muscles fold, it adds no mass, and where a
// mass point or the body orientation would read it, the nearest present bone toward the hips
// (its shoulder or chest for an arm, the hips for a leg) stands in.

#include <cstdint>

#include "Runtime/Animator/Stridon/Xform.h"

namespace stridon
{
struct Human;
struct HumanPose;
struct SkeletonPose;

// On the work pose: Neck into Head, Chest into Spine, each shoulder into its upper arm.
void FoldMissingBones(const Human& human, HumanPose& pose);
// Each present bone's local rotation from its muscles, then the present hands' fingers.
// `zeroDoF` (or null) as HandPoseToSkeleton takes it.
void MusclesToSkeleton(const Human& human, const HumanPose& pose, SkeletonPose& local,
                       const SkeletonPose* zeroDoF = nullptr);

// The weighted mean of the present bones' mass points, and the body's orientation (from the hips
// up to the shoulders, the right side to the left) against the human's rest root.
float4 HumanMassPoint(const Human& human, const SkeletonPose& global, int32_t bone);
float4 HumanCentreOfMass(const Human& human, const SkeletonPose& global);
float4 HumanBodyOrientation(const Human& human, const SkeletonPose& global);

// `other` (or null) gives the limbs: muscles, hands and goals, keeping the hips' placement from
// `pose`. `avatarX` is the avatar's transform. `work` receives the pose with its root and goals
// in the avatar's space; it may be `other`, never `pose`. `global` is the work space of the hips'
// placement: the globals of `pose`'s body, nodes 0 to HumanBodyLastNode only. `zeroDoF` (or null)
// as HandPoseToSkeleton takes it.
void HumanPoseToSkeleton(const Human& human, const HumanPose& pose, const HumanPose* other, const xform& avatarX,
                         HumanPose& work, SkeletonPose& local, SkeletonPose& global,
                         const SkeletonPose* zeroDoF = nullptr);
}  // namespace stridon
