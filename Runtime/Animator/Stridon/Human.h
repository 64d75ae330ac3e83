#pragma once
// The humanoid description of an avatar: which skeleton nodes are the body and finger bones,
// their masses, colliders and handles, and the twist and stretch settings. A generic avatar's
// human has a skeleton without nodes.

#include <array>
#include <cstdint>

#include "Runtime/Animator/Stridon/BlobArray.h"
#include "Runtime/Animator/Stridon/OffsetPtr.h"
#include "Runtime/Animator/Stridon/Skeleton.h"

namespace stridon
{
inline constexpr int kHumanBoneCount = 24;
inline constexpr int kHandBoneCount = 15;

// The default mass of each body bone, in bone order (hips first); they sum to 82.5.
extern const float kHumanBoneDefaultMass[kHumanBoneCount];

struct Hand
{
    Hand() { m_HandBoneIndex.fill(-1); }  // as InitHand
    std::array<int32_t, kHandBoneCount> m_HandBoneIndex;
};

struct Handle
{
    xform m_X;
    uint32_t m_ParentHumanIndex = 0xFFFFFFFFu;
    uint32_t m_ID = 0xFFFFFFFFu;
};

// The human collider record (not the physics component).
struct Collider
{
    xform m_X;
    uint32_t m_Type = 1;
    uint32_t m_XMotionType = 0;
    uint32_t m_YMotionType = 0;
    uint32_t m_ZMotionType = 0;
    float m_MinLimitX = 0;
    float m_MaxLimitX = 0;
    float m_MaxLimitY = 0;
    float m_MaxLimitZ = 0;
};

struct Human
{
    Human();

    xform m_RootX;
    OffsetPtr<Skeleton> m_Skeleton;
    OffsetPtr<SkeletonPose> m_SkeletonPose;
    OffsetPtr<Hand> m_LeftHand;
    OffsetPtr<Hand> m_RightHand;
    BlobArray<Handle> m_Handles;
    BlobArray<Collider> m_ColliderArray;
    std::array<int32_t, kHumanBoneCount> m_HumanBoneIndex;
    std::array<float, kHumanBoneCount> m_HumanBoneMass;
    std::array<int32_t, kHumanBoneCount> m_ColliderIndex;
    float m_Scale = 1;
    float m_ArmTwist = 0.5f;
    float m_ForeArmTwist = 0.5f;
    float m_UpperLegTwist = 0.5f;
    float m_LegTwist = 0.5f;
    float m_ArmStretch = 0.05f;
    float m_LegStretch = 0.05f;
    float m_FeetSpacing = 0;
    bool m_HasLeftHand = false;
    bool m_HasRightHand = false;

    // A human whose skeleton has at least one node.
    bool IsHumanoid() const;
};
}  // namespace stridon
