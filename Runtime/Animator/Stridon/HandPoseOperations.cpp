/*
 * Turns a hand's finger values into local rotations of its finger bones, and fills new hand and
 * human descriptions with their defaults. Posing walks finger by phalanx, picks the values through
 * a small lane table, and either computes the rotation or copies one made earlier. Only the nodes
 * of present finger bones change in the local pose.
 */
#include "Runtime/Animator/Stridon/HandPoseOperations.h"

#include <bit>
#include <cstdint>

#include "Runtime/Animator/Stridon/Human.h"
#include "Runtime/Animator/Stridon/HumanPose.h"
#include "Runtime/Animator/Stridon/Skeleton.h"

namespace stridon
{
namespace
{
// Finger value k of a finger that drives lanes y and z of a phalanx; -1 leaves the lane at 0.
struct PhalanxDoF
{
    int y;
    int z;
};
// Only the first row drives y; the other two turn their phalanx by a single stretch value in z.
constexpr PhalanxDoF kPhalanxDoF[kPhalanxCount] = {{1, 0}, {-1, 2}, {-1, 3}};

// +0 exactly: the value the zero-DoF rotations were made from (-0 may round otherwise).
bool IsPositiveZero(float value) { return std::bit_cast<uint32_t>(value) == 0; }
}  // namespace

void InitHandPose(HandPose& pose)
{
    pose = HandPose();
}

void CopyHandPoseFingers(const HandPose& source, HandPose& destination)
{
    destination.m_DoFArray = source.m_DoFArray;
}

void HandPoseToSkeleton(const int32_t* handBoneIndices, const Skeleton& skeleton, const HandPose& pose,
                        SkeletonPose& localPose, const SkeletonPose* zeroDoF)
{
    for (int finger = 0; finger < kFingerCount; ++finger)
        for (int phalanx = 0; phalanx < kPhalanxCount; ++phalanx)
        {
            const int32_t node = handBoneIndices[finger * kPhalanxCount + phalanx];
            // An absent bone is skipped before its index is cast to unsigned, where -1 would
            // become a huge index.
            if (node < 0)
                continue;
            const PhalanxDoF& lanes = kPhalanxDoF[phalanx];
            // Middle is finger 2: its values start at entry 8 and its bones at entry 6, so its
            // Distal reads entry 11 into z.
            const float* values = &pose.m_DoFArray[static_cast<size_t>(finger * kFingerDoFCount)];
            const float4 dof{0, lanes.y >= 0 ? values[lanes.y] : 0.0f, values[lanes.z], 0};
            // A value of -0 fails this test and takes the computed path.
            if (zeroDoF != nullptr && IsPositiveZero(dof.y) && IsPositiveZero(dof.z))
                localPose.m_X[static_cast<uint32_t>(node)].q = zeroDoF->m_X[static_cast<uint32_t>(node)].q;
            else
                SetNodeRotationFromDoF(skeleton, localPose, dof, node);
        }
}

void InitHand(Hand& hand)
{
    hand.m_HandBoneIndex.fill(-1);
}

void InitHuman(Human& human)
{
    human.m_RootX = xform();
    human.m_Skeleton.Set(nullptr);
    human.m_SkeletonPose.Set(nullptr);
    human.m_LeftHand.Set(nullptr);
    human.m_RightHand.Set(nullptr);
    human.m_Handles = BlobArray<Handle>();
    human.m_ColliderArray = BlobArray<Collider>();
    human.m_HumanBoneIndex.fill(-1);
    human.m_ColliderIndex.fill(-1);
    float total = 0;
    for (float mass : kHumanBoneDefaultMass)
        total += mass;
    // Dividing by the total of 82.5 makes the masses sum to 1, up to rounding: the hips get 12 /
    // 82.5, about 0.145.
    for (size_t i = 0; i < static_cast<size_t>(kHumanBoneCount); ++i)
        human.m_HumanBoneMass[i] = kHumanBoneDefaultMass[i] / total;
    human.m_Scale = 1;
    human.m_ArmTwist = human.m_ForeArmTwist = human.m_UpperLegTwist = human.m_LegTwist = 0.5f;
    human.m_ArmStretch = human.m_LegStretch = 0.05f;
    human.m_FeetSpacing = 0;
    human.m_HasLeftHand = human.m_HasRightHand = false;
}
}  // namespace stridon
