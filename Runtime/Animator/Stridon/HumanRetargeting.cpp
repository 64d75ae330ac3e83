/*
 * Turns muscle values into joint rotations, then places the body by what it measures on the posed
 * skeleton. HumanPoseToSkeleton drives the rest: it copies the pose, brings root and goals into
 * avatar space, folds missing bones, rotates the joints and computes globals. From those globals
 * it takes the centre of mass and the body's orientation, rewrites the hips relative to them and
 * puts the root in node 0. The order matters, because the measurement reads the rotations just
 * written.
 */
#include "Runtime/Animator/Stridon/HumanRetargeting.h"

#include <cmath>

#include "Runtime/Animator/Stridon/HandPoseOperations.h"
#include "Runtime/Animator/Stridon/Human.h"
#include "Runtime/Animator/Stridon/Quaternion.h"
#include "Runtime/Animator/Stridon/HumanBones.h"
#include "Runtime/Animator/Stridon/HumanPose.h"
#include "Runtime/Animator/Stridon/HumanPoseOperations.h"
#include "Runtime/Animator/Stridon/Skeleton.h"

namespace stridon
{
namespace
{
// The bone that stands in for a missing one, toward the hips.
constexpr HumanBone kFoldsInto[24] = {
    kHips,         kHips,         kHips,         kLeftUpperLeg, kRightUpperLeg, kLeftLowerLeg, kRightLowerLeg, kHips,
    kSpine,        kChest,        kNeck,         kChest,        kChest,         kLeftShoulder, kRightShoulder, kLeftUpperArm,
    kRightUpperArm, kLeftLowerArm, kRightLowerArm, kLeftFoot,    kRightFoot,     kHead,         kHead,          kHead,
};

// The global position of a bone, or of the present bone that stands in for it.
float4 P(const Human& human, const SkeletonPose& global, int32_t bone)
{
    // Each step goes one bone nearer the hips, so a missing upper arm is tried as shoulder, then
    // as chest. The guard bounds the walk to the table's 24 entries, and a human without a hips
    // node yields the origin.
    for (int guard = 0; guard < 24 && !HasBone(human, bone) && bone != kHips; ++guard)
        bone = kFoldsInto[bone];
    const int32_t node = HumanNode(human, bone);
    return node >= 0 ? global.m_X[static_cast<uint32_t>(node)].t : float4{};
}

float4 Mean(std::initializer_list<float4> points)
{
    float4 sum{};
    for (const float4& p : points)
        sum = sum + p;
    return sum * (1.0f / static_cast<float>(points.size()));
}

float4 Direction(const float4& v) { return v * ReciprocalSqrt(Dot3(v, v)); }

void Fold(std::array<float, 52>& muscles, int from, int into, float factor)
{
    // The source muscle is cleared once it has been added, so folding the same pose again changes
    // nothing.
    muscles[static_cast<size_t>(into)] += factor * muscles[static_cast<size_t>(from)];
    muscles[static_cast<size_t>(from)] = 0;
}
}  // namespace

void FoldMissingBones(const Human& human, HumanPose& pose)
{
    std::array<float, 52>& m = pose.m_DoFArray;
    if (!HasBone(human, kNeck))
        for (int i = 0; i < 3; ++i)
            Fold(m, 6 + i, 9 + i, 1);
    if (!HasBone(human, kChest))
        for (int i = 0; i < 3; ++i)
            Fold(m, 3 + i, 0 + i, 1);
    if (!HasBone(human, kLeftShoulder))
    {
        // A shoulder passes on only a fraction: with muscle 34 at 0.4 and muscle 36 at 0.1, muscle
        // 36 becomes 0.1 + 0.15 * 0.4 = 0.16. Sums aren't clamped.
        Fold(m, 34, 36, 0.15f);
        Fold(m, 35, 37, 0.28125f);
    }
    if (!HasBone(human, kRightShoulder))
    {
        Fold(m, 43, 45, 0.15f);
        Fold(m, 44, 46, 0.28125f);
    }
}

namespace
{
// The body's joints only: the mass and orientation of the body never read the fingers.
void BodyMusclesToSkeleton(const Human& human, const HumanPose& pose, SkeletonPose& local)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    auto lane = [&pose](int8_t muscle) { return muscle < 0 ? 0.0f : pose.m_DoFArray[static_cast<size_t>(muscle)]; };
    // The hips, bone 0, are left out: no muscle turns them, and HumanPoseToSkeleton places them
    // itself.
    for (int32_t bone = 1; bone < kHumanBoneCount; ++bone)
    {
        const int32_t node = HumanNode(human, bone);
        if (node < 0)
            continue;
        const BoneDoF& dof = kBoneDoF[bone];
        SetNodeRotationFromDoF(skeleton, local, float4{lane(dof.x), lane(dof.y), lane(dof.z), 0}, node);
    }
}
}  // namespace

void MusclesToSkeleton(const Human& human, const HumanPose& pose, SkeletonPose& local, const SkeletonPose* zeroDoF)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    BodyMusclesToSkeleton(human, pose, local);
    if (human.m_HasLeftHand && !human.m_LeftHand.IsNull())
        HandPoseToSkeleton(human.m_LeftHand->m_HandBoneIndex.data(), skeleton, pose.m_LeftHandPose, local, zeroDoF);
    if (human.m_HasRightHand && !human.m_RightHand.IsNull())
        HandPoseToSkeleton(human.m_RightHand->m_HandBoneIndex.data(), skeleton, pose.m_RightHandPose, local, zeroDoF);
}

float4 HumanMassPoint(const Human& human, const SkeletonPose& global, int32_t bone)
{
    auto p = [&human, &global](int32_t b) { return P(human, global, b); };
    // The mass of an upper or lower limb bone sits midway between its joint and the next. Missing
    // joints go through P, so without a foot the lower leg's point falls on its own joint.
    switch (bone)
    {
        case kHips: return Mean({p(kLeftUpperLeg), p(kRightUpperLeg), p(kSpine)});
        case kLeftUpperLeg: return Mean({p(kLeftUpperLeg), p(kLeftLowerLeg)});
        case kRightUpperLeg: return Mean({p(kRightUpperLeg), p(kRightLowerLeg)});
        case kLeftLowerLeg: return Mean({p(kLeftLowerLeg), p(kLeftFoot)});
        case kRightLowerLeg: return Mean({p(kRightLowerLeg), p(kRightFoot)});
        case kSpine:
            if (HasBone(human, kChest))
                return Mean({p(kSpine), p(kChest)});
            // The weights sum to 1: 0.1 for the spine and 0.45 for each upper arm, so without a
            // chest the spine's mass point moves most of the way to the arms.
            return p(kSpine) * 0.1f + (p(kLeftUpperArm) + p(kRightUpperArm)) * 0.45f;
        case kChest:
            if (HasBone(human, kNeck) && HasBone(human, kLeftShoulder) && HasBone(human, kRightShoulder))
                return Mean({p(kChest), p(kNeck), p(kLeftShoulder), p(kRightShoulder)});
            return Mean({p(kChest), p(kLeftUpperArm), p(kRightUpperArm)});
        case kNeck: return Mean({p(kNeck), p(kHead)});
        case kLeftShoulder: return Mean({p(kLeftShoulder), p(kLeftUpperArm)});
        case kRightShoulder: return Mean({p(kRightShoulder), p(kRightUpperArm)});
        case kLeftUpperArm: return Mean({p(kLeftUpperArm), p(kLeftLowerArm)});
        case kRightUpperArm: return Mean({p(kRightUpperArm), p(kRightLowerArm)});
        case kLeftLowerArm: return Mean({p(kLeftLowerArm), p(kLeftHand)});
        case kRightLowerArm: return Mean({p(kRightLowerArm), p(kRightHand)});
        default: return p(bone);
    }
}

float4 HumanCentreOfMass(const Human& human, const SkeletonPose& global)
{
    float4 sum{};
    float mass = 0;
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
    {
        // Missing bones stay out of both sums, so the masses need not add up to 1. Masses 2 and 1
        // at heights 0 and 3 give a centre at height 1.
        if (!HasBone(human, bone))
            continue;
        const float m = human.m_HumanBoneMass[static_cast<size_t>(bone)];
        sum = sum + HumanMassPoint(human, global, bone) * m;
        mass += m;
    }
    float4 centre = sum * Reciprocal(mass);
    centre.w = 0;
    return centre;
}

float4 HumanBodyOrientation(const Human& human, const SkeletonPose& global)
{
    auto p = [&human, &global](int32_t b) { return P(human, global, b); };
    const float4 up = Direction(Mean({p(kLeftUpperArm), p(kRightUpperArm)}) - Mean({p(kLeftUpperLeg), p(kRightUpperLeg)}));
    const float4 right = Direction((p(kRightUpperLeg) - p(kLeftUpperLeg)) + (p(kRightUpperArm) - p(kLeftUpperArm)));
    // right need not be square to up, so x is taken afresh from up and z. With up (0, 1, 0) and
    // right (1, 0, 0), z is (0, 0, 1) and x is (1, 0, 0).
    const float4 z = Cross3(right, up);
    const float4 x = Cross3(up, z);
    return QuatNormalize(QuatMul(RotationFromAxes(x, up, z), QuatConj(human.m_RootX.q)));
}

void HumanPoseToSkeleton(const Human& human, const HumanPose& pose, const HumanPose* other, const xform& avatarX,
                         HumanPose& work, SkeletonPose& local, SkeletonPose& global, const SkeletonPose* zeroDoF)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    HumanPoseCopy(work, pose);
    // Scaled before avatarX is applied; the other way round, the avatar's own position would be
    // scaled too.
    work.m_RootX.t = work.m_RootX.t * human.m_Scale;
    work.m_RootX = XformMul(avatarX, work.m_RootX);
    const HumanPose& limbs = other != nullptr ? *other : pose;
    for (size_t g = 0; g < static_cast<size_t>(kHumanGoalCount); ++g)
    {
        xform goal = limbs.m_GoalArray[g].m_X;
        goal.t = goal.t * human.m_Scale;
        goal = XformMul(avatarX, goal);
        const int32_t foot = g < 2 ? HumanNode(human, kGoalBones[g].end) : -1;
        const int32_t axes = foot >= 0 ? skeleton.NodeAt(static_cast<uint32_t>(foot)).m_AxesId : -1;
        if (axes >= 0)
        {
            // The goal is where the foot's axes reach to; the ankle lies their length behind it.
            const float length = skeleton.m_AxesArray[static_cast<uint32_t>(axes)].m_Length;
            goal.t = goal.t + QuatRotate(goal.q, float4{-length * goal.s.x, 0, 0, 0});
        }
        work.m_GoalArray[g].m_X = goal;
    }

    // Joints that no muscle drives keep the human's stored pose, so it goes in before any
    // rotation.
    CopySkeletonPose(*human.m_SkeletonPose, local);
    FoldMissingBones(human, work);
    // With a second pose the limbs and hands are posed again below; only the body is read here.
    if (other != nullptr)
        BodyMusclesToSkeleton(human, work, local);
    else
        MusclesToSkeleton(human, work, local, zeroDoF);
    SkeletonPoseComputeGlobalTo(skeleton, local, global, HumanBodyLastNode(human));

    const int32_t hips = HumanNode(human, kHips);
    const float4 centre = HumanCentreOfMass(human, global);
    const float4 body = HumanBodyOrientation(human, global);
    const xform& hipsGlobal = global.m_X[static_cast<uint32_t>(hips)];
    xform& hipsLocal = local.m_X[static_cast<uint32_t>(hips)];
    // The hips are expressed in the measured body's frame, so that the body's centre and
    // orientation fall on the root once node 0 holds it. With no body turn, a centre at height 1
    // and hips at 0.9 give a local height of -0.1.
    hipsLocal.t = QuatRotate(QuatConj(body), hipsGlobal.t - centre);
    hipsLocal.q = QuatNormalize(QuatMul(QuatConj(body), hipsGlobal.q));
    hipsLocal.s = hipsGlobal.s;

    if (other != nullptr)
    {
        // The root and goals already placed in the work pose are kept. The new muscles arrive
        // unfolded and need folding again, and the hips stay as placed, since the body's muscle
        // loop skips them.
        HumanPoseCopy(work, *other, true);
        FoldMissingBones(human, work);
        MusclesToSkeleton(human, work, local, zeroDoF);
    }
    // The globals above were computed with the stored node 0, so they don't contain this root.
    local.m_X[0] = work.m_RootX;
}
}  // namespace stridon
