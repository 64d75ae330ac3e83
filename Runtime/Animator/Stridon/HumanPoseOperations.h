#pragma once
// What humanoid clips, layers and blend trees do with human poses before retargeting: reset,
// copy (whole or under a body mask), add, subtract, scale, blend, mirror. Each operation works on
// the root, the goal transforms, the 52 muscles and the two hands' 20 finger values, and leaves
// every other field (look-at, goal weights, the hands' grab and their four floats) as it was.
//
// A body mask is the 64 bits of a HumanPoseMask: bit 0 the root, bit 1 + i muscle i, bits 53 to 56
// the goals, 57 the left hand, 58 the right hand.

#include <cstdint>

namespace stridon
{
struct HumanPose;

inline constexpr uint64_t kFullHumanPoseMask = (uint64_t(1) << 59) - 1;
inline constexpr int kHumanMuscleCount = 52;
inline constexpr int kHumanGoalCount = 4;
inline constexpr int kMaskRootBit = 0;
inline constexpr int kMaskFirstMuscleBit = 1;
inline constexpr int kMaskFirstGoalBit = 53;
inline constexpr int kMaskLeftHandBit = 57;
inline constexpr int kMaskRightHandBit = 58;

inline bool MaskBit(uint64_t mask, int bit) { return ((mask >> bit) & 1u) != 0; }

// Root and goals identity, look-at and goal weights 0, both hands initialised, muscles 0.
void InitHumanPose(HumanPose& pose);
// Root and goal transforms identity, muscles and finger values 0; nothing else touched.
void HumanPoseReset(HumanPose& pose);
void HumanPoseCopy(HumanPose& destination, const HumanPose& source, bool skipRootAndGoals = false);
// Unselected muscles and fingers become 0, unselected goals and the root identity.
void HumanPoseCopyMasked(HumanPose& destination, const HumanPose& source, uint64_t mask);
// Root and goals a ∘ b, muscles and fingers a + b. The destination may be a or b.
void HumanPoseAdd(HumanPose& destination, const HumanPose& a, const HumanPose& b);
// Root and goals b⁻¹ ∘ a without scale, muscles and fingers a - b.
void HumanPoseSub(HumanPose& destination, const HumanPose& a, const HumanPose& b);
// Root and goals XformWeight(x, w), muscles and fingers x w.
void HumanPoseScale(HumanPose& destination, const HumanPose& source, float w);
// Left and right exchanged in place.
void HumanPoseMirror(HumanPose& pose);
// The weighted sum; rotation weight missing from 1 goes to the identity rotation.
void HumanPoseBlend(HumanPose& destination, const HumanPose* const* poses, const float* weights, uint32_t count);
// The destination toward the source by w under the mask (w ≥ 1 copies the selected parts).
void HumanPoseBlendMasked(HumanPose& destination, const HumanPose& source, uint64_t mask, float w);
// The destination plus w of the source under the mask.
void HumanPoseAddMasked(HumanPose& destination, const HumanPose& source, uint64_t mask, float w);

// Whether the mask selects every muscle of both legs (bits 19 to 34).
bool MaskHasBothLegs(uint64_t mask);
}  // namespace stridon
