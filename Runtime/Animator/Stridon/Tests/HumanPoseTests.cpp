// Human pose operations, hand poses and the humanoid names.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Animator/Stridon/HandPoseOperations.h"
#include "Runtime/Animator/Stridon/Human.h"
#include "Runtime/Animator/Stridon/HumanNames.h"
#include "Runtime/Animator/Stridon/HumanPose.h"
#include "Runtime/Animator/Stridon/HumanPoseOperations.h"
#include "Runtime/Animator/Stridon/Skeleton.h"

using namespace stridon;

namespace humanposetests
{
// All four lanes count, w included, so q and -q differ here although they are the same rotation. A
// test that allows either sign has to align them first.
void ExpectClose(const float4& a, const float4& b, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
    EXPECT_NEAR(a.w, b.w, tolerance);
}

xform Transform(float tx, float ty, float tz, float4 q)
{
    xform x;
    x.t = {tx, ty, tz, 0};
    x.q = QuatNormalize(q);
    return x;
}

// A pose with every field set to something of its own.
HumanPose Sample()
{
    HumanPose pose;
    InitHumanPose(pose);
    pose.m_RootX = Transform(0.3f, 1, -0.2f, {0.1f, 0.3f, -0.2f, 0.9f});
    for (int g = 0; g < 4; ++g)
        pose.m_GoalArray[static_cast<size_t>(g)].m_X =
            Transform(0.1f * float(g + 1), -0.5f, 0.2f, {0.05f * float(g), -0.2f, 0.1f * float(g), 0.8f});
    // Values grow with the index so that a wrong slot shows up: muscle 3 holds 0.04, left finger 7
    // holds 0.16 and right finger 7 holds -0.24.
    for (int i = 0; i < 52; ++i)
        pose.m_DoFArray[static_cast<size_t>(i)] = 0.01f * float(i + 1);
    for (int i = 0; i < 20; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[static_cast<size_t>(i)] = 0.02f * float(i + 1);
        pose.m_RightHandPose.m_DoFArray[static_cast<size_t>(i)] = -0.03f * float(i + 1);
    }
    return pose;
}
}  // namespace humanposetests

using namespace humanposetests;

TEST(HumanPoseTest, BlendGivesMissingWeightToTheIdentityRotationAndKeepsOppositeSigns)
{
    // One source at weight 0.25 leaves 0.75 over. The rotation is filled up with identity, while
    // scale and muscles are only multiplied: a scale of 2 becomes 0.5 and muscle 3 goes from 0.04
    // to 0.01.
    HumanPose source = Sample();
    source.m_RootX.s = {2, 4, 6, 1};
    HumanPose blended;
    const HumanPose* one[] = {&source};
    const float quarter[] = {0.25f};
    HumanPoseBlend(blended, one, quarter, 1);
    ExpectClose(blended.m_RootX.q, QuatNormalize(source.m_RootX.q * 0.25f + float4{0, 0, 0, 0.75f}));
    ExpectClose(blended.m_RootX.s, float4{0.5f, 1, 1.5f, 0.25f});
    EXPECT_FLOAT_EQ(blended.m_DoFArray[3], 0.25f * source.m_DoFArray[3]);

    // A plain sum of 0.5q and 0.5(-q) would be zero, so the blend has to bring both to one side
    // before adding. The result must land on the first source's side, because the comparison minds
    // the sign.
    HumanPose flipped = source;
    flipped.m_RootX.q = -source.m_RootX.q;
    const HumanPose* two[] = {&source, &flipped};
    const float halves[] = {0.5f, 0.5f};
    HumanPoseBlend(blended, two, halves, 2);
    ExpectClose(blended.m_RootX.q, source.m_RootX.q);
}

TEST(HumanPoseTest, MaskedCopyTakesTheFullMaskWholeAndTheEmptyOneAsARestPose)
{
    const HumanPose source = Sample();
    HumanPose copy = Sample();
    copy.m_RootX.t = {9, 9, 9, 0};
    HumanPoseCopyMasked(copy, source, kFullHumanPoseMask);
    EXPECT_EQ(std::memcmp(&copy.m_RootX, &source.m_RootX, sizeof(xform)), 0);
    EXPECT_EQ(copy.m_DoFArray, source.m_DoFArray);
    EXPECT_EQ(copy.m_RightHandPose.m_DoFArray, source.m_RightHandPose.m_DoFArray);

    // Unselected parts are not left alone, as they are in the masked blend: they are reset to
    // identity or zero, overwriting what the first copy put there.
    HumanPoseCopyMasked(copy, source, 0);
    for (const HumanGoal& goal : copy.m_GoalArray)
        ExpectClose(goal.m_X.q, QuatIdentity());
    ExpectClose(copy.m_RootX.t, float4{0, 0, 0, 0});
    for (float muscle : copy.m_DoFArray)
        EXPECT_EQ(muscle, 0);
    for (float finger : copy.m_LeftHandPose.m_DoFArray)
        EXPECT_EQ(finger, 0);
}

TEST(HumanPoseTest, MirroringTwiceRestoresThePose)
{
    const HumanPose source = Sample();
    HumanPose pose = source;
    HumanPoseMirror(pose);
    // Paired muscles trade places, so slot 18 goes from 0.19 to 0.27, while muscle 1 changes sign
    // in place. Goals trade places too, with x negated: goal 1 takes goal 0's 0.1 as -0.1.
    EXPECT_FLOAT_EQ(pose.m_DoFArray[18], source.m_DoFArray[26]) << "the legs change sides";
    EXPECT_FLOAT_EQ(pose.m_DoFArray[1], -source.m_DoFArray[1]);
    EXPECT_EQ(pose.m_LeftHandPose.m_DoFArray, source.m_RightHandPose.m_DoFArray);
    EXPECT_FLOAT_EQ(pose.m_GoalArray[1].m_X.t.x, -source.m_GoalArray[0].m_X.t.x);
    HumanPoseMirror(pose);
    ExpectClose(pose.m_RootX.t, source.m_RootX.t);
    ExpectClose(pose.m_RootX.q, source.m_RootX.q);
    for (size_t g = 0; g < 4; ++g)
    {
        ExpectClose(pose.m_GoalArray[g].m_X.t, source.m_GoalArray[g].m_X.t);
        // The rotation may come back as -q, so it is turned to the source's side first. Muscles
        // and fingers can be compared exactly, because swapping and negating lose no bits.
        ExpectClose(QuatAlign(source.m_GoalArray[g].m_X.q, pose.m_GoalArray[g].m_X.q), source.m_GoalArray[g].m_X.q);
    }
    EXPECT_EQ(pose.m_DoFArray, source.m_DoFArray);
    EXPECT_EQ(pose.m_LeftHandPose.m_DoFArray, source.m_LeftHandPose.m_DoFArray);
}

TEST(HumanPoseTest, MaskedBlendAndAddTouchOnlyTheSelectedParts)
{
    const HumanPose source = Sample();
    HumanPose pose;
    InitHumanPose(pose);
    const HumanPose before = pose;
    // Bit 0 of the mask is the root and bit i + 1 is muscle i, so bit 5 selects muscle 4: 0.5 *
    // 0.05 = 0.025 over the initial 0.
    HumanPoseBlendMasked(pose, source, uint64_t(1) << 5, 0.5f);
    for (size_t i = 0; i < 52; ++i)
        EXPECT_FLOAT_EQ(pose.m_DoFArray[i], i == 4 ? 0.5f * source.m_DoFArray[4] : 0.0f) << i;
    EXPECT_EQ(std::memcmp(&pose.m_RootX, &before.m_RootX, sizeof(xform)), 0);
    EXPECT_EQ(pose.m_LeftHandPose.m_DoFArray, before.m_LeftHandPose.m_DoFArray);

    // Works on the pose the last call left: muscle 4 has to stay at 0.025 although the mask now
    // selects everything.
    HumanPoseBlendMasked(pose, source, kFullHumanPoseMask, 0);
    EXPECT_FLOAT_EQ(pose.m_DoFArray[4], 0.5f * source.m_DoFArray[4]) << "weight 0 does nothing";

    HumanPose added = before;
    // Bit 57 is the left hand, so its finger 7 gets 0.5 * 0.16 = 0.08 on top of 0.
    HumanPoseAddMasked(added, source, (uint64_t(1) << 0) | (uint64_t(1) << 57), 0.5f);
    ExpectClose(added.m_RootX.t, source.m_RootX.t * 0.5f);
    EXPECT_FLOAT_EQ(added.m_LeftHandPose.m_DoFArray[7], 0.5f * source.m_LeftHandPose.m_DoFArray[7]);
    EXPECT_EQ(added.m_RightHandPose.m_DoFArray, before.m_RightHandPose.m_DoFArray);
    EXPECT_EQ(added.m_DoFArray, before.m_DoFArray);
}

TEST(HumanPoseTest, SubtractingThenAddingGivesThePoseBack)
{
    const HumanPose a = Sample();
    HumanPose b = Sample();
    HumanPoseMirror(b);
    HumanPose difference, sum;
    // The difference is a relative to b, so it is added back onto b. Mirroring b beforehand keeps
    // the two poses from being equal, which would make the difference trivial.
    HumanPoseSub(difference, a, b);
    HumanPoseAdd(sum, b, difference);
    ExpectClose(sum.m_RootX.t, a.m_RootX.t);
    ExpectClose(sum.m_RootX.q, a.m_RootX.q);
    ExpectClose(sum.m_GoalArray[2].m_X.q, a.m_GoalArray[2].m_X.q);
    EXPECT_NEAR(sum.m_DoFArray[40], a.m_DoFArray[40], 1e-6f);
    HumanPose scaled;
    // Halving takes muscle 9 from 0.1 to 0.05, but the root scale has to stay 1 instead of
    // dropping to 0.5.
    HumanPoseScale(scaled, a, 0.5f);
    ExpectClose(scaled.m_RootX.s, float4{1, 1, 1, 1});
    EXPECT_FLOAT_EQ(scaled.m_DoFArray[9], 0.5f * a.m_DoFArray[9]);
}

TEST(HumanPoseTest, HandCopyKeepsTheGrabAndLegTestNeedsEveryLegMuscle)
{
    HandPose source, destination;
    source.m_DoFArray.fill(0.5f);
    source.m_Grab = 3;
    destination.m_Grab = 7;
    destination.m_GrabX.t = {1, 2, 3, 0};
    // The source comes first here, unlike in HumanPoseCopyMasked, where the destination does.
    CopyHandPoseFingers(source, destination);
    EXPECT_EQ(destination.m_DoFArray, source.m_DoFArray);
    EXPECT_EQ(destination.m_Grab, 7);
    EXPECT_EQ(destination.m_GrabX.t.y, 2);

    EXPECT_TRUE(MaskHasBothLegs(~uint64_t(0)));
    // The legs are muscles 18 to 33, which are mask bits 19 to 34. Clearing bit 26 or bit 34, the
    // last one, is enough to fail, and 0xFFFF << 19 sets exactly the sixteen bits needed.
    EXPECT_FALSE(MaskHasBothLegs(~uint64_t(0) & ~(uint64_t(1) << 26)));
    EXPECT_FALSE(MaskHasBothLegs(~uint64_t(0) & ~(uint64_t(1) << 34)));
    EXPECT_TRUE(MaskHasBothLegs(uint64_t(0xFFFF) << 19));
}

TEST(HumanPoseTest, HandPosePosesThePresentFingerBonesOnly)
{
    // A root with three thumb bones; the intermediate one is absent from the hand.
    std::vector<stridon::Node> nodes(4);
    std::vector<uint32_t> ids{1, 2, 3, 4};
    for (int i = 1; i < 4; ++i)
        nodes[static_cast<size_t>(i)].m_ParentId = i - 1;
    Skeleton skeleton;
    skeleton.m_NodeCount = 4;
    // The skeleton and the pose point into the vectors above, which must stay alive and keep their
    // size until the checks are done.
    skeleton.m_Node.Set(nodes.data());
    skeleton.m_ID.Set(ids.data());
    std::vector<xform> locals(4);
    SkeletonPose pose;
    pose.m_X.count = 4;
    pose.m_X.data.Set(locals.data());
    Hand hand;
    hand.m_HandBoneIndex[0] = 1;
    hand.m_HandBoneIndex[2] = 3;
    const float4 untouched = QuatNormalize(float4{0.3f, 0, 0, 1});
    locals[2].q = untouched;
    HandPose fingers;
    fingers.m_DoFArray[0] = 0.5f;  // thumb 1 Stretched
    fingers.m_DoFArray[1] = 0.2f;  // thumb Spread
    fingers.m_DoFArray[3] = 0.1f;  // thumb 3 Stretched
    // A stretch goes to the z lane and the spread to y of the first phalanx. Node 1 therefore gets
    // (0, 0.2, 0.5) and node 3 gets (0, 0, 0.1), while node 2 keeps its rotation although its
    // parent and child are posed.
    HandPoseToSkeleton(hand.m_HandBoneIndex.data(), skeleton, fingers, pose);
    // Without axes a node's rotation is normalize(dof, 1).
    ExpectClose(locals[1].q, QuatNormalize(float4{0, 0.2f, 0.5f, 1}));
    ExpectClose(locals[2].q, untouched);
    ExpectClose(locals[3].q, QuatNormalize(float4{0, 0, 0.1f, 1}));
}

TEST(HumanPoseTest, NewHumanAndHandTakeTheirDefaults)
{
    Human human;
    human.m_Scale = 3;
    human.m_HumanBoneIndex[4] = 7;
    // The fields are set to other values first, so the defaults have to come from InitHuman and
    // not from construction.
    InitHuman(human);
    EXPECT_EQ(human.m_Scale, 1);
    EXPECT_EQ(human.m_HumanBoneIndex[4], -1);
    EXPECT_FLOAT_EQ(human.m_HumanBoneMass[0], 12.0f / 82.5f);
    EXPECT_EQ(human.m_ArmTwist, 0.5f);
    EXPECT_EQ(human.m_LegStretch, 0.05f);
    Hand hand;
    hand.m_HandBoneIndex[3] = 2;
    InitHand(hand);
    EXPECT_EQ(hand.m_HandBoneIndex[3], -1);
}

TEST(HumanNamesTest, NamesAndValueTableFollowTheHumanoidModel)
{
    EXPECT_STREQ(MuscleName(0), "Spine Front-Back");
    EXPECT_STREQ(BoneName(0), "Hips");
    EXPECT_STREQ(BoneName(23), "Jaw");
    EXPECT_STREQ(FingerName(4), "Little");
    EXPECT_STREQ(PhalanxName(1), "Intermediate");
    EXPECT_STREQ(FingerDoFName(1), "Spread");

    BuildHumanValueNames();
    // The positions pin the block borders: seven motion floats from 0, seven root floats from 7,
    // four goals of seven from 14, 52 muscles from 42 and two hands of 20 fingers from 94, ending
    // at 133.
    const std::pair<int, const char*> expected[] = {
        {0, "MotionT.x"}, {13, "RootQ.w"}, {14, "LeftFootT.x"}, {41, "RightHandQ.w"}, {42, "Spine Front-Back"},
        {93, "Right Hand In-Out"}, {94, "LeftHand.Thumb.1 Stretched"}, {95, "LeftHand.Thumb.Spread"},
        {133, "RightHand.Little.3 Stretched"},
    };
    for (const auto& [position, name] : expected)
        EXPECT_STREQ(HumanValueName(position), name) << position;

    // Holds string copies, so that the second build is compared with the old text and not with
    // memory it may have rewritten.
    std::vector<std::string> first;
    const HumanValueHash* pairs = HumanValueHashes();
    for (int i = 0; i < kHumanValueCount; ++i)
    {
        // Each pair leads from a hash back to a position in the name table. The hash is the CRC-32
        // of the name without its terminator, and the pairs are in ascending hash order.
        const char* name = HumanValueName(pairs[i].position);
        const uint32_t zlib = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(name), static_cast<uInt>(std::strlen(name))));
        EXPECT_EQ(pairs[i].hash, zlib) << name;
        if (i > 0)
        {
            EXPECT_LE(pairs[i - 1].hash, pairs[i].hash);
        }
        first.push_back(HumanValueName(i));
    }
    const char* rootY = "RootT.y";
    // The length 7 leaves out the terminator. Position 8 follows from the seven motion floats at 0
    // to 6 and RootT.x at 7.
    EXPECT_EQ(FindHumanValue(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(rootY), 7))), 8);
    EXPECT_EQ(FindHumanValue(12345), -1);

    std::vector<HumanValueHash> before(pairs, pairs + kHumanValueCount);
    BuildHumanValueNames();
    for (int i = 0; i < kHumanValueCount; ++i)
    {
        EXPECT_EQ(first[static_cast<size_t>(i)], HumanValueName(i));
        EXPECT_EQ(before[static_cast<size_t>(i)].hash, HumanValueHashes()[i].hash);
        EXPECT_EQ(before[static_cast<size_t>(i)].position, HumanValueHashes()[i].position);
    }
}
