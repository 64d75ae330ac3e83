#pragma once
// A hand's finger pose and what is done with it: its initial values, the copy of its 20 finger
// values, and the posing of a skeleton's finger nodes from it. Also the defaults of a new hand
// and a new human description.
//
// Finger values are entry finger x 4 + k (fingers Thumb, Index, Middle, Ring, Little; k 0
// "1 Stretched", 1 "Spread", 2 "2 Stretched", 3 "3 Stretched"); a hand's bones are entry
// finger x 3 + phalanx (Proximal, Intermediate, Distal).

#include <cstdint>

namespace stridon
{
struct Hand;
struct HandPose;
struct Human;
struct Skeleton;
struct SkeletonPose;

inline constexpr int kFingerCount = 5;
inline constexpr int kPhalanxCount = 3;
inline constexpr int kFingerDoFCount = 4;
inline constexpr int kHandDoFCount = kFingerCount * kFingerDoFCount;

// Grab transform identity, finger values and the four floats 0.
void InitHandPose(HandPose& pose);
// The 20 finger values only; the destination's grab transform and floats stay.
void CopyHandPoseFingers(const HandPose& source, HandPose& destination);
// Each present finger bone's local rotation from its finger values (Proximal: spread and the
// first stretch; Intermediate and Distal: their stretch), through the node's axes.
// With `zeroDoF` (each node's rotation at zero DoF, see MakeZeroDoFPose), a phalanx whose values
// are all +0 takes that rotation without computing it again.
void HandPoseToSkeleton(const int32_t* handBoneIndices, const Skeleton& skeleton, const HandPose& pose,
                        SkeletonPose& localPose, const SkeletonPose* zeroDoF = nullptr);
// All 15 bones absent.
void InitHand(Hand& hand);
// Every field of a new human description: no links, bones and colliders absent, the default
// masses normalised, twist 0.5, stretch 0.05, scale 1, no hands.
void InitHuman(Human& human);
}  // namespace stridon
