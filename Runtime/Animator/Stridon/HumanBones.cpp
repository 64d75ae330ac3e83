/*
 * Answers which muscles, bones and axis rotations belong to each part of the humanoid model, and
 * finds a human bone's skeleton node. The tables are indexed by bone or by goal, so their rows
 * must stay in that order. The two frame conversions share one axes lookup and undo each other.
 */
#include "Runtime/Animator/Stridon/HumanBones.h"

#include "Runtime/Animator/Stridon/Human.h"
#include "Runtime/Animator/Stridon/Quaternion.h"
#include "Runtime/Animator/Stridon/Skeleton.h"

namespace stridon
{
// Muscles 0 to 51 each appear once. The left upper leg, row 1, twists by muscle 20 and takes y
// from 19 and z from 18.
const BoneDoF kBoneDoF[24] = {
    {-1, -1, -1},  // Hips
    {20, 19, 18}, {28, 27, 26},  // upper legs
    {22, -1, 21}, {30, -1, 29},  // lower legs
    {-1, 24, 23}, {-1, 32, 31},  // feet
    {2, 1, 0},     // Spine
    {5, 4, 3},     // Chest
    {8, 7, 6},     // Neck
    {11, 10, 9},   // Head
    {-1, 35, 34}, {-1, 44, 43},  // shoulders
    {38, 37, 36}, {47, 46, 45},  // upper arms
    {40, -1, 39}, {49, -1, 48},  // lower arms
    {-1, 42, 41}, {-1, 51, 50},  // hands
    {-1, -1, 25}, {-1, -1, 33},  // toes
    {-1, 13, 12}, {-1, 15, 14},  // eyes
    {-1, 17, 16},  // Jaw
};

const GoalBones kGoalBones[4] = {
    {kLeftFoot, kLeftUpperLeg, kLeftLowerLeg},
    {kRightFoot, kRightUpperLeg, kRightLowerLeg},
    {kLeftHand, kLeftUpperArm, kLeftLowerArm},
    {kRightHand, kRightUpperArm, kRightLowerArm},
};

// Both feet share one rotation, while each hand has its own.
float4 GetGoalAxisRotation(int goal)
{
    if (goal < 2)
        return {0.5f, -0.5f, 0.5f, 0.5f};
    if (goal == 2)
        return {0.70710701f, 0, 0.70710701f, 0};
    return {0, 0.70710701f, 0, 0.70710701f};
}

int32_t HumanNode(const Human& human, int32_t bone)
{
    return human.m_HumanBoneIndex[static_cast<size_t>(bone)];
}

bool HasBone(const Human& human, int32_t bone)
{
    return HumanNode(human, bone) >= 0;
}

uint32_t HumanBodyLastNode(const Human& human)
{
    // Starting at 0 lets the -1 of absent bones drop out of the maximum.
    int32_t last = 0;
    for (int32_t node : human.m_HumanBoneIndex)
        last = node > last ? node : last;
    return static_cast<uint32_t>(last);
}

namespace
{
// The node must be present, as a negative one would wrap in the cast.
const Axes* NodeAxes(const Skeleton& skeleton, int32_t node)
{
    const int32_t id = skeleton.NodeAt(static_cast<uint32_t>(node)).m_AxesId;
    return id < 0 ? nullptr : &skeleton.m_AxesArray[static_cast<uint32_t>(id)];
}
}  // namespace

float4 BoneToAxesFrame(const Skeleton& skeleton, int32_t node, const float4& q)
{
    const Axes* axes = NodeAxes(skeleton, node);
    return axes == nullptr ? q : QuatNormalize(QuatMul(q, axes->m_PostQ));
}

float4 AxesToBoneFrame(const Skeleton& skeleton, int32_t node, const float4& q)
{
    const Axes* axes = NodeAxes(skeleton, node);
    // The conjugate of a unit quaternion is its inverse, so this takes off what BoneToAxesFrame
    // put on.
    return axes == nullptr ? q : QuatNormalize(QuatMul(q, QuatConj(axes->m_PostQ)));
}
}  // namespace stridon
