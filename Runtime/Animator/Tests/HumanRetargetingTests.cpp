// Human poses retargeted onto the synthetic humanoid: the hips placed by the centre of mass and
// the body orientation, a second pose for the limbs, and the folding of bones the avatar lacks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/Stridon/AvatarConstant.h"
#include "Runtime/Animator/Stridon/HumanBones.h"
#include "Runtime/Animator/Stridon/HumanPose.h"
#include "Runtime/Animator/Stridon/HumanPoseOperations.h"
#include "Runtime/Animator/Stridon/HumanRetargeting.h"
#include "Runtime/Animator/Stridon/Skeleton.h"
#include "Runtime/Animator/Stridon/StridonAllocator.h"
#include "Runtime/Animator/Tests/AnimatorTestEnvironment.h"
#include "Runtime/Objects/DestroyObject.h"
#include "tools/Writers/Animator/AnimatorAssetBuilders.h"

using namespace animatortests;
using namespace animatorbuilders;
using namespace stridon;

namespace humanretargetingtests
{
// Compares lane by lane, so a rotation must first be aligned to the expected sign with QuatAlign,
// or q and -q would count as different.
void ExpectNear4(const float4& a, const float4& b, const char* what, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
    EXPECT_NEAR(a.w, b.w, tolerance) << what;
}

// The synthetic humanoid's human with three poses of its skeleton.
class Retarget
{
public:
    // Only makes the avatar and the room for the poses; their contents come from Apply() and
    // Rest().
    explicit Retarget(const HumanoidOptions& options = {})
    {
        StartAnimatorTestsOnce();
        m_Avatar = &NewAvatar(SyntheticHumanoid(options));
        const Skeleton& skeleton = *Human().m_Skeleton;
        m_Local = CreateSkeletonPose(skeleton, m_Allocator);
        m_Global = CreateSkeletonPose(skeleton, m_Allocator);
        m_After = CreateSkeletonPose(skeleton, m_Allocator);
    }
    ~Retarget()
    {
        DestroySkeletonPose(m_Local, m_Allocator);
        DestroySkeletonPose(m_Global, m_Allocator);
        DestroySkeletonPose(m_After, m_Allocator);
        DestroySingleObject(m_Avatar);
    }

    const stridon::Human& Human() const { return *m_Avatar->GetAsset()->m_Human; }
    // A reference into the local pose, which the next Apply() overwrites; tests that compare two
    // poses copy it first.
    const xform& Local(int bone) const { return m_Local->m_X[static_cast<uint32_t>(HumanNode(Human(), bone))]; }
    // By node index instead of human bone, so that a test can walk the whole skeleton, fingers
    // included.
    const xform& LocalNode(uint32_t node) const { return m_Local->m_X[node]; }

    // The pose on the skeleton; the globals afterwards.
    const SkeletonPose& Apply(const HumanPose& pose, const HumanPose* other = nullptr, const xform& avatar = xform(),
                              const SkeletonPose* zeroDoF = nullptr)
    {
        // A fresh work pose for each call keeps one retargeting from leaving anything for the
        // next.
        HumanPose work;
        InitHumanPose(work);
        HumanPoseToSkeleton(Human(), pose, other, avatar, work, *m_Local, *m_Global, zeroDoF);
        // The result is rebuilt from the locals alone, so the checks see what the local pose
        // really gives.
        SkeletonPoseComputeGlobal(*Human().m_Skeleton, *m_Local, *m_After);
        return *m_After;
    }
    // The avatar's own rest pose in global space. It is written into the same pose that Apply()
    // returns, so references from both name one object and the last call decides what they show.
    const SkeletonPose& Rest()
    {
        SkeletonPoseComputeGlobal(*Human().m_Skeleton, *Human().m_SkeletonPose, *m_After);
        return *m_After;
    }

private:
    Avatar* m_Avatar = nullptr;
    memory::StridonAllocator m_Allocator{kMemAnimation};
    SkeletonPose* m_Local = nullptr;
    SkeletonPose* m_Global = nullptr;
    SkeletonPose* m_After = nullptr;
};

// A pose with root, spine, one leg and one arm all away from zero and the two sides unlike each
// other. The muscle numbers are indices into m_DoFArray.
HumanPose Posed()
{
    HumanPose pose;
    InitHumanPose(pose);
    pose.m_RootX.t = {0.3f, 1.1f, -0.2f, 0};
    pose.m_RootX.q = QuatNormalize(float4{0.05f, 0.4f, -0.02f, 1});
    pose.m_DoFArray[18] = 0.4f;   // left upper leg front-back
    pose.m_DoFArray[21] = -0.5f;  // left knee
    pose.m_DoFArray[36] = 0.3f;   // left arm down-up
    pose.m_DoFArray[0] = 0.2f;    // spine
    return pose;
}
}  // namespace humanretargetingtests

using namespace humanretargetingtests;

TEST(HumanRetargetingTest, TheCentreOfMassLandsOnTheRootAndTheBodyTakesItsRotation)
{
    Retarget figure;
    const HumanPose pose = Posed();
    const SkeletonPose& global = figure.Apply(pose);
    // Measured again from the finished skeleton, not read back from the retargeting, so this tests
    // that the hips were put where the body's mass needs them.
    ExpectNear4(HumanCentreOfMass(figure.Human(), global), pose.m_RootX.t, "centre of mass");
    ExpectNear4(QuatAlign(pose.m_RootX.q, HumanBodyOrientation(figure.Human(), global)), pose.m_RootX.q, "orientation");

    // At rest the rest root describes the figure.
    const SkeletonPose& rest = figure.Rest();
    ExpectNear4(HumanCentreOfMass(figure.Human(), rest), figure.Human().m_RootX.t, "rest centre");
    ExpectNear4(HumanBodyOrientation(figure.Human(), rest), QuatIdentity(), "rest orientation");

    // Under an avatar transform the root is placed in its space.
    xform avatar;
    avatar.t = {5, 0, 1, 0};
    // A quarter turn about y. It takes the root at (0.3, 1.1, -0.2) to (-0.2, 1.1, -0.3), and the
    // offset then puts it at (4.8, 1.1, 0.7).
    avatar.q = QuatNormalize(float4{0, 1, 0, 1});
    const SkeletonPose& moved = figure.Apply(pose, nullptr, avatar);
    ExpectNear4(HumanCentreOfMass(figure.Human(), moved), XformMul(avatar, pose.m_RootX).t, "centre under the avatar");
}

TEST(HumanRetargetingTest, ASecondPoseMovesTheLimbsButNeverTheHips)
{
    Retarget figure;
    const HumanPose pose = Posed();
    figure.Apply(pose);
    // Copied, since the second Apply() writes the same local pose.
    const xform hips = figure.Local(kHips);
    const xform knee = figure.Local(kLeftLowerLeg);
    HumanPose limbs = Posed();
    limbs.m_DoFArray[21] = -1;
    limbs.m_DoFArray[36] = -0.4f;
    // A root far off, so that any use of the second pose's root would throw the hips out of place.
    limbs.m_RootX.t = {9, 9, 9, 0};
    figure.Apply(pose, &limbs);
    ExpectNear4(figure.Local(kHips).t, hips.t, "hips placed by the first pose");
    ExpectNear4(figure.Local(kHips).q, hips.q, "hips turned by the first pose");
    // The rotation is local, so a change can come only from the knee's own muscle, going from -0.5
    // to -1, and not from the leg above it.
    EXPECT_GT(std::fabs(figure.Local(kLeftLowerLeg).q.x - knee.q.x) + std::fabs(figure.Local(kLeftLowerLeg).q.z - knee.q.z),
              0.05f)
        << "the knee follows the second pose";
}

TEST(HumanRetargetingTest, MissingBonesFoldIntoTheirNeighbours)
{
    // Without a chest its muscles add to the spine's, and the spine's mass point reaches for the arms.
    Retarget noChest({.chest = false});
    HumanPose pose;
    InitHumanPose(pose);
    pose.m_DoFArray[0] = 0.1f;
    pose.m_DoFArray[3] = 0.25f;
    // The chest's 0.25 is added to the spine's 0.1, and the chest value is then cleared so that it
    // no longer stands for a bone the avatar lacks.
    FoldMissingBones(noChest.Human(), pose);
    EXPECT_FLOAT_EQ(pose.m_DoFArray[0], 0.35f);
    EXPECT_EQ(pose.m_DoFArray[3], 0);
    const SkeletonPose& rest = noChest.Rest();
    // Reads through the reference to the rest pose, so noChest must not be posed again before the
    // mass point is checked.
    auto at = [&](int bone) { return rest.m_X[static_cast<uint32_t>(HumanNode(noChest.Human(), bone))].t; };
    // The weights 0.1, 0.45 and 0.45 add up to 1, so the mass point is a true average of the spine
    // and both upper arms.
    ExpectNear4(HumanMassPoint(noChest.Human(), rest, kSpine),
                at(kSpine) * 0.1f + (at(kLeftUpperArm) + at(kRightUpperArm)) * 0.45f, "spine mass point");

    // Without a left shoulder its down-up muscle lifts the arm by 0.15 of it.
    Retarget noShoulder({.leftShoulder = false});
    // Starts over, as folding changed the pose in place.
    InitHumanPose(pose);
    pose.m_DoFArray[34] = 1;
    pose.m_DoFArray[36] = 0.2f;
    FoldMissingBones(noShoulder.Human(), pose);
    // The arm's own 0.2 plus 0.15 times the shoulder's 1 gives 0.35.
    EXPECT_FLOAT_EQ(pose.m_DoFArray[36], 0.35f);
    EXPECT_EQ(pose.m_DoFArray[34], 0);
    EXPECT_EQ(pose.m_DoFArray[43], 0) << "the right side has its shoulder";

    // The forearms' mass points lie between elbow and wrist on both sides.
    Retarget whole;
    const SkeletonPose& full = whole.Rest();
    auto p = [&](int bone) { return full.m_X[static_cast<uint32_t>(HumanNode(whole.Human(), bone))].t; };
    // Equal halves of elbow and wrist. Both sides are checked because each forearm must pair with
    // the hand of its own side.
    ExpectNear4(HumanMassPoint(whole.Human(), full, kLeftLowerArm), (p(kLeftLowerArm) + p(kLeftHand)) * 0.5f, "left");
    ExpectNear4(HumanMassPoint(whole.Human(), full, kRightLowerArm), (p(kRightLowerArm) + p(kRightHand)) * 0.5f, "right");
}

TEST(HumanRetargetingTest, EveryMuscleAtZeroIsTheRestPose)
{
    Retarget figure;
    HumanPose pose;
    InitHumanPose(pose);
    // The root has to be the human's rest root, or the whole figure would be moved away from the
    // rest pose it is compared with.
    pose.m_RootX = figure.Human().m_RootX;
    const SkeletonPose& global = figure.Apply(pose);
    // Copied, because Rest() below overwrites the pose that global refers to.
    const std::vector<xform> posed(global.m_X.begin(), global.m_X.end());
    const SkeletonPose& rest = figure.Rest();
    // The loop indexes both with one counter, so a difference in size must stop the test here.
    ASSERT_EQ(posed.size(), rest.m_X.size());
    // Node 0 holds the root; every bone below it stands where it rests.
    for (uint32_t node = 1; node < rest.m_X.size(); ++node)
    {
        ExpectNear4(posed[node].t, rest.m_X[node].t, "node position");
        // The same rotation may come out with either sign, so it is aligned to the rest rotation
        // before the lanes are compared.
        ExpectNear4(QuatAlign(rest.m_X[node].q, posed[node].q), rest.m_X[node].q, "node rotation");
    }
}

TEST(HumanRetargetingTest, FingersTakeTheRotationsMadeOnceForZeroValuesBitForBit)
{
    Retarget figure;
    const Skeleton& skeleton = *figure.Human().m_Skeleton;
    memory::StridonAllocator allocator{kMemAnimation};
    SkeletonPose* zeroDoF = CreateSkeletonPose(skeleton, allocator);
    // Holds for each node the rotation made from zero values, to be handed to Apply() in place of
    // computing it again.
    MakeZeroDoFPose(skeleton, *zeroDoF);
    // All fingers at +0 (the made rotations), a -0 (computed, as -0 may turn out otherwise), and
    // fingers bent on one hand only.
    struct Case
    {
        const char* name;
        float left;
        float right;
    };
    for (const Case& c : {Case{"+0", 0.0f, 0.0f}, Case{"-0", -0.0f, 0.0f}, Case{"bent", 0.6f, -0.35f}})
    {
        SCOPED_TRACE(c.name);
        HumanPose pose = Posed();
        for (size_t i = 0; i < pose.m_LeftHandPose.m_DoFArray.size(); ++i)
        {
            // Every third value on the left and every second on the right takes the case's value
            // and the others stay +0. In the bent case changed and unchanged values so lie side by
            // side within each hand, and the two hands differ in pattern and amount.
            pose.m_LeftHandPose.m_DoFArray[i] = i % 3 == 0 ? c.left : 0.0f;
            pose.m_RightHandPose.m_DoFArray[i] = i % 2 == 0 ? c.right : 0.0f;
        }
        // With no second pose, and with the pose itself as the second one, so the way that takes
        // the limbs from another pose is compared as well.
        for (const HumanPose* other : {static_cast<const HumanPose*>(nullptr), static_cast<const HumanPose*>(&pose)})
        {
            figure.Apply(pose, other);
            std::vector<float4> expected;
            // Kept before the next Apply() overwrites the locals; this is the result without the
            // ready-made rotations.
            for (uint32_t node = 0; node < skeleton.m_NodeCount; ++node)
                expected.push_back(figure.LocalNode(node).q);
            figure.Apply(pose, other, xform(), zeroDoF);
            // memcmp tells -0 from +0, which == would not, and so holds the two ways to the same
            // bits in every node, not just the fingers.
            for (uint32_t node = 0; node < skeleton.m_NodeCount; ++node)
                EXPECT_EQ(memcmp(&expected[node], &figure.LocalNode(node).q, sizeof(float4)), 0) << "node " << node;
        }
    }
    DestroySkeletonPose(zeroDoF, allocator);
}
