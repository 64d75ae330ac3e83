// Look-at, limb goals and twist on the synthetic humanoid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/Stridon/AvatarConstant.h"
#include "Runtime/Animator/Stridon/HumanBones.h"
#include "Runtime/Animator/Stridon/HumanIK.h"
#include "Runtime/Animator/Stridon/HumanPose.h"
#include "Runtime/Animator/Stridon/HumanPoseOperations.h"
#include "Runtime/Animator/Stridon/HumanRetargeting.h"
#include "Runtime/Animator/Stridon/StridonAllocator.h"
#include "Runtime/Animator/Tests/AnimatorTestEnvironment.h"
#include "Runtime/Objects/DestroyObject.h"
#include "tools/Writers/Animator/AnimatorAssetBuilders.h"

using namespace animatortests;
using namespace animatorbuilders;
using namespace stridon;

namespace humaniktests
{
// The angle in radians between two directions of any length, though neither may be zero, since the
// dot product is divided by both lengths.
float AngleBetween(const float4& a, const float4& b)
{
    const float c = Dot3(a, b) / (Length3(a) * Length3(b));
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN and the
    // comparison in the test would fail, so it is clamped to -1..1 first.
    return std::acos(c > 1 ? 1.0f : (c < -1 ? -1.0f : c));
}

// The angle in radians that turns one unit quaternion into the other. q and -q are the same
// rotation, so the sign of the dot product is dropped; a dot of 0.5 or -0.5 gives 2 * acos(0.5),
// 120 degrees.
float RotationAngle(const float4& a, const float4& b)
{
    const float d = std::fabs(Dot4(a, b));
    return 2 * std::acos(d > 1 ? 1.0f : d);
}

// The synthetic humanoid posed by a human pose, ready for its IK.
class Figure
{
public:
    // Poses the figure at the human's rest root. Without muscles it keeps the values InitHumanPose
    // gives; the IK goals are set afterwards through Work(), before Solve().
    explicit Figure(const HumanoidOptions& options = {}, const HumanPose* muscles = nullptr)
    {
        StartAnimatorTestsOnce();
        m_Avatar = &NewAvatar(SyntheticHumanoid(options));
        const Skeleton& skeleton = *Human().m_Skeleton;
        m_Local = CreateSkeletonPose(skeleton, m_Allocator);
        m_Global = CreateSkeletonPose(skeleton, m_Allocator);
        HumanPose pose;
        InitHumanPose(pose);
        if (muscles != nullptr)
            pose = *muscles;
        // Set after the copy, so a root in the given muscles is ignored and figures differ by
        // their muscles only.
        pose.m_RootX = Human().m_RootX;
        InitHumanPose(m_Work);
        HumanPoseToSkeleton(Human(), pose, nullptr, xform(), m_Work, *m_Local, *m_Global);
        Globals();
    }
    // The poses go back to the allocator that made them, which as a member outlives this body.
    ~Figure()
    {
        DestroySkeletonPose(m_Local, m_Allocator);
        DestroySkeletonPose(m_Global, m_Allocator);
        DestroySingleObject(m_Avatar);
    }

    const stridon::Human& Human() const { return *m_Avatar->GetAsset()->m_Human; }
    const Skeleton& Bones() const { return *Human().m_Skeleton; }
    int32_t Node(int bone) const { return HumanNode(Human(), bone); }
    HumanPose& Work() { return m_Work; }
    SkeletonPose& Local() { return *m_Local; }
    SkeletonPose& Global() { return *m_Global; }
    // Rebuilds every global transform from the locals. Needed after anything that changes the
    // locals, or At() would read stale places.
    void Globals() { SkeletonPoseComputeGlobal(Bones(), *m_Local, *m_Global); }
    // A reference into the global pose, which Solve() overwrites, so the tests copy what they
    // compare with later. The bone must exist, as its index is used unchecked.
    const xform& At(int bone) const { return m_Global->m_X[static_cast<uint32_t>(Node(bone))]; }
    void Solve()
    {
        // The pass may leave globals below a turned bone out of date; recomputing them makes the
        // checks see what the final locals really give.
        HumanIKPass(Human(), m_Work, *m_Local, *m_Global);
        Globals();
    }
    // Where the head looks: along -y of its axes.
    float4 LookDirection() const
    {
        return QuatRotate(BoneToAxesFrame(Bones(), Node(kHead), At(kHead).q), float4{0, -1, 0, 0});
    }

private:
    Avatar* m_Avatar = nullptr;
    memory::StridonAllocator m_Allocator{kMemAnimation};
    SkeletonPose* m_Local = nullptr;
    SkeletonPose* m_Global = nullptr;
    HumanPose m_Work;
};
}  // namespace humaniktests

using namespace humaniktests;

TEST(HumanIKTest, ARotationGoalOfWeightOneSetsTheHandExactly)
{
    HumanPose twisted;
    InitHumanPose(twisted);
    twisted.m_DoFArray[40] = 0.7f;  // the left forearm's twist
    twisted.m_DoFArray[36] = 0.4f;
    // The arm starts out twisted, so the goal has to replace an existing forearm twist instead of
    // starting from none.
    Figure figure({}, &twisted);
    const float4 goal = QuatNormalize(float4{0.3f, -0.2f, 0.5f, 0.8f});
    // Goals 0, 2 and 3 belong to the left foot, left hand and right hand. Their rotations are in
    // the frame of the bone's axes, hence the AxesToBoneFrame before comparing with a global
    // rotation.
    figure.Work().m_GoalArray[2].m_X.q = goal;
    figure.Work().m_GoalArray[2].m_WeightR = 1;
    const float4 elbow = figure.At(kLeftLowerArm).t;
    figure.Solve();
    const float4 reached = figure.At(kLeftHand).q;
    const float4 wanted = AxesToBoneFrame(figure.Bones(), figure.Node(kLeftHand), goal);
    EXPECT_LT(RotationAngle(reached, wanted), 1e-3f);
    EXPECT_LT(Length3(figure.At(kLeftLowerArm).t - elbow), 1e-5f) << "a rotation goal leaves the elbow where it was";
}

// The body's look-at turns the chest without placing the arms below it again: a hand with only a
// rotation goal must still be set from where its arm really is, and so must one whose position
// goal was solved first.
TEST(HumanIKTest, RotationGoalsSetTheHandsExactlyAfterTheLookAtTurnedTheChest)
{
    Figure figure;
    HumanPose& work = figure.Work();
    // Far to the side of the head, so that looking there needs a clear turn of the chest.
    work.m_LookAtPosition = figure.At(kHead).t + float4{1.5f, 0.3f, 0.8f, 0};
    work.m_LookAtWeight = {0, 1, 0, 0};  // the body only
    const float4 left = QuatNormalize(float4{0.3f, -0.2f, 0.5f, 0.8f});
    const float4 right = QuatNormalize(float4{-0.1f, 0.4f, 0.2f, 0.9f});
    work.m_GoalArray[2].m_X.q = left;
    work.m_GoalArray[2].m_WeightR = 1;
    // Only 0.15 from where the hand is, a short move for the arm to solve before the rotation is
    // set.
    work.m_GoalArray[3].m_X = {figure.At(kRightHand).t + float4{0.05f, -0.1f, 0.1f, 0}, right, {1, 1, 1, 1}};
    work.m_GoalArray[3].m_WeightT = 1;
    work.m_GoalArray[3].m_WeightR = 1;
    const float4 chestBefore = figure.At(kChest).q;
    figure.Solve();
    // An assert, because without a turn of at least 0.05 radians, about 3 degrees, the hand checks
    // below would prove nothing.
    ASSERT_GT(RotationAngle(figure.At(kChest).q, chestBefore), 0.05f) << "the look-at turned the chest";
    EXPECT_LT(RotationAngle(figure.At(kLeftHand).q, AxesToBoneFrame(figure.Bones(), figure.Node(kLeftHand), left)), 1e-3f)
        << "a rotation goal alone";
    EXPECT_LT(RotationAngle(figure.At(kRightHand).q, AxesToBoneFrame(figure.Bones(), figure.Node(kRightHand), right)), 1e-3f)
        << "a rotation goal after its position goal";
}

TEST(HumanIKTest, LookAtClampOneKeepsTheHeadAndZeroTurnsItToTheTarget)
{
    for (float clamp : {1.0f, 0.0f})
    {
        // Without eyes the head looks from its own position.
        Figure figure({.eyes = false});
        const float4 before = figure.LookDirection();
        const float4 head = figure.At(kHead).t;
        const float4 target = head + float4{1.5f, 0.3f, 1, 0};
        figure.Work().m_LookAtPosition = target;
        // The lanes are the clamp in x, the body's weight in y and the head's in z; here the head
        // alone is asked to look.
        figure.Work().m_LookAtWeight = {clamp, 0, 1, 0};
        figure.Solve();
        // Both directions are taken after the solve. The target is seen from the head's new place,
        // as the neck below it can turn and carry it along.
        if (clamp == 1.0f)
            EXPECT_LT(AngleBetween(figure.LookDirection(), before), 1e-3f) << "the cone has no angle";
        else
            EXPECT_LT(AngleBetween(figure.LookDirection(), target - figure.At(kHead).t), 0.02f) << "looks at it";
    }
}

TEST(HumanIKTest, TheHeadStageTakesTheSquareOfItsWeightThreeTimes)
{
    // Without neck and eyes the head alone turns, from its own position.
    Figure figure({.neck = false, .eyes = false});
    const float4 head = figure.At(kHead).t;
    const float4 target = head + float4{1, 0, 1, 0};
    // The angle still to go before the solve. The head is the pivot and stays in place, so the
    // same target direction serves before and after.
    const float start = AngleBetween(figure.LookDirection(), target - head);
    figure.Work().m_LookAtPosition = target;
    figure.Work().m_LookAtWeight = {0, 0, 0.5f, 0};
    figure.Solve();
    // The weight 0.5 squared is 0.25. Each of the three turns takes off the angle whose half has
    // 0.25 times the tangent of half the remaining angle. From 90 degrees, for example, 61.9
    // remain, then 44.9, then 33.1, where a single full-weight turn would leave none.
    float expected = start;
    for (int i = 0; i < 3; ++i)
        expected -= 2 * std::atan(0.25f * std::tan(expected / 2));
    EXPECT_NEAR(AngleBetween(figure.LookDirection(), target - head), expected, 1e-4f);
}

TEST(HumanIKTest, PositionGoalsReachAndAHalfWeightStretchesForTheHalfWayPoint)
{
    HumanPose bent;
    InitHumanPose(bent);
    bent.m_DoFArray[21] = -0.2f;  // the left knee a little bent, so the solver knows its plane
    const float4 lift{0, 0.25f, 0.05f, 0};
    {
        Figure figure({}, &bent);
        const float4 goal = figure.At(kLeftFoot).t + lift;
        figure.Work().m_GoalArray[0].m_X.t = goal;
        figure.Work().m_GoalArray[0].m_WeightT = 1;
        figure.Solve();
        EXPECT_LT(Length3(figure.At(kLeftFoot).t - goal), 1e-4f) << "the foot stands at its goal";
    }
    {
        Figure figure({}, &bent);
        const float4 rest = figure.At(kLeftFoot).t;
        const float4 goal = rest + lift;
        figure.Work().m_GoalArray[0].m_X.t = goal;
        figure.Work().m_GoalArray[0].m_WeightT = 0.5f;
        figure.Solve();
        const float4 reached = figure.At(kLeftFoot).t;
        // The lift is about 0.255 long, so the foot must end less than about 0.23 from the goal,
        // yet the next check wants it short of arriving.
        EXPECT_LT(Length3(reached - goal), Length3(rest - goal) * 0.9f) << "nearer the goal";
        EXPECT_GT(Length3(reached - goal), 1e-3f) << "but not at it";
    }
    // The stretch aims at the weighted target with the weighted stretch: a goal just out of reach.
    for (float weight : {1.0f, 0.5f})
    {
        Figure figure({}, &bent);
        const float4 hip = figure.At(kLeftUpperLeg).t, foot = figure.At(kLeftFoot).t;
        // Copied before the solve, because the stretch shows as a longer local offset of the lower
        // leg.
        const float4 shin = figure.Local().m_X[static_cast<uint32_t>(figure.Node(kLeftLowerLeg))].t;
        const float length = Length3(figure.At(kLeftLowerLeg).t - hip) + Length3(foot - figure.At(kLeftLowerLeg).t);
        // Straight below the hip at 1.02 times the leg's length, so a leg that cannot stretch
        // would fall short.
        const float4 goal = hip + float4{0, -1.02f * length, 0, 0};
        figure.Work().m_GoalArray[0].m_X.t = goal;
        figure.Work().m_GoalArray[0].m_WeightT = weight;
        const float stretch = weight * figure.Human().m_LegStretch;
        const float reach = Length3(foot + (goal - foot) * weight - hip) / length;
        // k runs from 0 where the weighted target is at 1 - stretch leg lengths to 1 at 1 +
        // stretch, and the bones grow by stretch * k². With a stretch of 0.05 and a reach of 1.02,
        // k is 0.07 / 0.1 = 0.7 and the shin grows to 1.0245 of its length. The stretch must not
        // be zero here.
        const float k = std::min(std::max((reach - (1 - stretch)) / (2 * stretch), 0.0f), 1.0f);
        figure.Solve();
        const float grown = Length3(figure.Local().m_X[static_cast<uint32_t>(figure.Node(kLeftLowerLeg))].t) / Length3(shin);
        EXPECT_NEAR(grown, 1 + stretch * k * k, 1e-5f) << "weight " << weight;
        // Rules out that the formula and the solver agree merely because k was 0.
        EXPECT_GT(grown, 1.0f);
    }
}

TEST(HumanIKTest, TwistMovesToTheChildWhoseOrientationStays)
{
    HumanPose twisted;
    InitHumanPose(twisted);
    twisted.m_DoFArray[38] = 0.6f;  // left arm twist
    twisted.m_DoFArray[40] = -0.5f; // left forearm twist
    twisted.m_DoFArray[39] = -0.8f; // left forearm bent
    for (float factor : {0.0f, 1.0f})
    {
        Figure figure({}, &twisted);
        std::vector<float4> before;
        for (int bone : {kLeftLowerArm, kLeftHand})
            before.push_back(figure.At(bone).q);
        // The x lane of a node's degrees of freedom is its twist; it is read before HumanTwist
        // changes the locals.
        const float4 upperTwist = GetNodeDoF(figure.Bones(), figure.Local(), figure.Node(kLeftUpperArm));
        auto& human = const_cast<stridon::Human&>(figure.Human());
        // Written into this figure's own avatar, which goes with the figure, so one factor does
        // not reach the next round.
        human.m_ArmTwist = human.m_ForeArmTwist = factor;
        // Called directly instead of through Solve(), so look-at and goals have no part in the
        // result.
        HumanTwist(human, figure.Local(), figure.Global());
        figure.Globals();
        EXPECT_LT(RotationAngle(figure.At(kLeftHand).q, before[1]), 2e-3f) << "factor " << factor;
        const float4 after = GetNodeDoF(figure.Bones(), figure.Local(), figure.Node(kLeftUpperArm));
        if (factor == 0)
            EXPECT_NEAR(after.x, 0, 2e-3f) << "the upper arm gives up its twist";
        else
            EXPECT_NEAR(after.x, upperTwist.x, 2e-3f) << "and keeps it all at 1";
    }
}

TEST(HumanIKTest, AGoalWhoseLimbLacksABoneIsSkipped)
{
    Figure figure;
    auto& human = const_cast<stridon::Human&>(figure.Human());
    const int32_t knee = human.m_HumanBoneIndex[kLeftLowerLeg];
    // An index of -1 marks a bone the avatar lacks. Hip and foot remain, so the limb is incomplete
    // only in its middle.
    human.m_HumanBoneIndex[kLeftLowerLeg] = -1;
    std::vector<xform> before(figure.Global().m_X.begin(), figure.Global().m_X.end());
    figure.Work().m_GoalArray[0].m_X.t = figure.At(kLeftFoot).t + float4{0.1f, 0.3f, 0, 0};
    // Both weights are full, so neither the position nor the rotation part of the goal can pass
    // unnoticed by being off.
    figure.Work().m_GoalArray[0].m_WeightT = figure.Work().m_GoalArray[0].m_WeightR = 1;
    figure.Solve();
    for (uint32_t i = 0; i < before.size(); ++i)
        EXPECT_LT(Length3(figure.Global().m_X[i].t - before[i].t), 1e-6f) << "node " << i;
    human.m_HumanBoneIndex[kLeftLowerLeg] = knee;
}
