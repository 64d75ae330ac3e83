#pragma once
// The tables of the humanoid model: the 24 body bones, which muscles drive each bone's three
// rotation lanes, the bones of each limb goal, the goals' axis rotations, and the conversion of a
// node's rotation to and from its axes frame (the frame goals and look-at directions are in).

#include <cstdint>

#include "Runtime/Animator/Stridon/Float4.h"

namespace stridon
{
struct Human;
struct Skeleton;

enum HumanBone : int32_t
{
    kHips = 0,
    kLeftUpperLeg,
    kRightUpperLeg,
    kLeftLowerLeg,
    kRightLowerLeg,
    kLeftFoot,
    kRightFoot,
    kSpine,
    kChest,
    kNeck,
    kHead,
    kLeftShoulder,
    kRightShoulder,
    kLeftUpperArm,
    kRightUpperArm,
    kLeftLowerArm,
    kRightLowerArm,
    kLeftHand,
    kRightHand,
    kLeftToes,
    kRightToes,
    kLeftEye,
    kRightEye,
    kJaw,
};

// The muscles of a bone's x (twist), y and z lanes; -1 leaves the lane at 0.
struct BoneDoF
{
    int8_t x, y, z;
};
extern const BoneDoF kBoneDoF[24];

// A limb goal's end, top and middle bones: feet 0 and 1, hands 2 and 3.
struct GoalBones
{
    HumanBone end, top, mid;
};
extern const GoalBones kGoalBones[4];

float4 GetGoalAxisRotation(int goal);

// The human-skeleton node of a bone, -1 when the avatar lacks it.
int32_t HumanNode(const Human& human, int32_t bone);
bool HasBone(const Human& human, int32_t bone);
// The last node of a present human bone (0 when none): the body's mass, orientation and goals read
// no node after it, as parents come before their children. The fingers often lie beyond it.
uint32_t HumanBodyLastNode(const Human& human);

// normalize(q ⊗ PostQ) and back through the node's axes; a node without axes keeps q.
float4 BoneToAxesFrame(const Skeleton& skeleton, int32_t node, const float4& q);
float4 AxesToBoneFrame(const Skeleton& skeleton, int32_t node, const float4& q);
}  // namespace stridon
