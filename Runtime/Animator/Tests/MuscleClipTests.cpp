// Humanoid muscle clips made into poses and root motion: the delta across wraps, the target at
// the target time (the clip's end without sampling, whole loop cycles ahead), the motion of a clip
// without motion curves from its root and feet, and mirroring.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Stridon/ClipEvaluation.h"
#include "Runtime/Animator/Stridon/ClipMuscleConstant.h"
#include "Runtime/Animator/Stridon/ClipRootMotion.h"
#include "Runtime/Animator/Stridon/HumanPose.h"
#include "Runtime/Animator/Stridon/HumanPoseOperations.h"
#include "Runtime/Animator/Stridon/MotionOutput.h"
#include "Runtime/Animator/Stridon/MuscleClip.h"
#include "Runtime/Animator/Stridon/StridonAllocator.h"
#include "Runtime/Animator/Tests/AnimatorTestEnvironment.h"
#include "Runtime/Objects/DestroyObject.h"
#include "tools/Writers/Animator/AnimatorAssetBuilders.h"

using namespace animatortests;
using namespace animatorbuilders;
using namespace stridon;

namespace muscleclip_tests
{
// Every lane within the tolerance. Rotations go through ExpectSameXform, which settles their sign
// first.
void ExpectClose4(const float4& a, const float4& b, const char* what, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
    EXPECT_NEAR(a.w, b.w, tolerance) << what;
}

// Compares position and rotation, the latter as equal for q and -q; the scale is not looked at.
void ExpectSameXform(const xform& a, const xform& b, const char* what)
{
    ExpectClose4(a.t, b.t, what);
    ExpectClose4(QuatAlign(b.q, a.q), b.q, what);
}

// One humanoid clip evaluated leaf by leaf, as the controller does.
class MuscleClipOf
{
public:
    // Makes the clip first, since the memory and the values are sized by its curve count. The test
    // environment is not started here, so each test calls StartAnimatorTestsOnce before it makes
    // one of these.
    explicit MuscleClipOf(const ClipDesc& description) : m_Clip(NewAnimatorClip(description))
    {
        const ClipMuscleConstant& muscle = Muscle();
        m_Memory = CreateClipMemory(*muscle.m_Clip, GetClipCurveCount(muscle), m_Allocator);
        m_Values = CreateClipOutput(GetClipCurveCount(muscle), m_Allocator);
    }
    ~MuscleClipOf()
    {
        // Values and memory were made for the clip's curves, so they go before the clip does.
        DestroyClipOutput(m_Values, m_Allocator);
        DestroyClipMemory(m_Memory, m_Allocator);
        DestroySingleObject(&m_Clip);
    }

    // Writable, so that a test can change the built constants, such as the delta pose or the
    // mirror flag, between evaluations.
    ClipMuscleConstant& Muscle() { return *const_cast<ClipMuscleConstant*>(m_Clip.GetMuscleClip()); }

    // Returns the one motion this object owns, which the next call overwrites; a test that needs
    // two results copies the first.
    const MotionOutput& Evaluate(ClipInput input)
    {
        ClipMuscleConstant& muscle = Muscle();
        // Clears what the last evaluation left, before the previous frame's values are put in.
        InitMotionOutput(m_Motion);
        // The previous time is sampled before the present one, into the motion that
        // EvaluateMuscleClip completes below.
        SamplePreviousHumanFrames(muscle, input, m_Motion, *m_Memory);
        // The input's time counts in clip lengths. ClipPosition places it within the clip, and
        // ClipTimeAt makes it a time for the curves.
        EvaluateClip(*muscle.m_Clip, ClipTimeAt(muscle, ClipPosition(muscle, input, input.time)), *m_Memory, *m_Values);
        InitHumanPose(m_Pose);
        // Needs the values just sampled and the previous frame already in the motion; together
        // they give the delta, the target and the human pose.
        EvaluateMuscleClip(muscle, input, m_Values->m_Values, m_Motion, m_Pose, *m_Memory);
        return m_Motion;
    }
    const HumanPose& Pose() const { return m_Pose; }

private:
    AnimationClip& m_Clip;
    memory::StridonAllocator m_Allocator{kMemAnimation};
    ClipMemory* m_Memory = nullptr;
    ClipOutput* m_Values = nullptr;
    MotionOutput m_Motion;
    HumanPose m_Pose;
};

// A step from one normalized time to another, where 1.1 is a tenth into the second cycle. No
// target is set; tests that want one add it.
ClipInput Between(float previous, float now)
{
    ClipInput input;
    input.previousTime = previous;
    input.time = now;
    return input;
}

// Motion along x over the clip's second, the root above it at height 1 swaying in z, the left
// foot goal stepping forward, a muscle rising.
ClipDesc Walk()
{
    ClipDesc clip;
    clip.name = "Walk";
    // Each key is its time, three lanes of position and four of rotation. The motion goes from 0
    // to 2 along x, so any step covers twice its share of the clip.
    clip.curves = HumanTransformCurves(kMotionTransform, {{0, 0, 0, 0, 0, 0, 0, 1}, {1, 2, 0, 0, 0, 0, 0, 1}});
    for (CurveDesc& curve : HumanTransformCurves(kRootTransform, {{0, 0, 1, 0, 0, 0, 0, 1}, {1, 2, 1, 0.4f, 0, 0, 0, 1}}))
        clip.curves.push_back(curve);
    // The goal is relative to the root: 1 below a root at height 1 puts the foot on the ground.
    for (CurveDesc& curve : HumanTransformCurves(kGoalTransform, {{0, 0.1f, -1, 0, 0, 0, 0, 1}, {1, 0.1f, -1, 0.5f, 0, 0, 0, 1}}))
        clip.curves.push_back(curve);
    clip.curves.push_back(MuscleCurveDesc(21, {{0, 0}, {1, 0.5f}}));
    return clip;
}
}  // namespace muscleclip_tests

using namespace muscleclip_tests;

TEST(MuscleClipTest, TheDeltaStandsStillAtEqualTimesAndWrapsForward)
{
    StartAnimatorTestsOnce();
    MuscleClipOf still(Walk());
    // Within the clip, at its very end and beyond it. The delta must be the identity each time, as
    // no time passes.
    for (float time : {0.4f, 1.0f, 1.6f})
        ExpectSameXform(still.Evaluate(Between(time, time)).m_DX, xform(), "a clip that stops stands still");

    ClipDesc looping = Walk();
    looping.loopTime = true;
    MuscleClipOf loop(looping);
    // The step wraps: 0.1 of the clip is left before the end and 0.1 follows from the start, each
    // worth 0.2 along x. Plainly subtracting the two places would give -1.6.
    EXPECT_NEAR(loop.Evaluate(Between(0.9f, 1.1f)).m_DX.t.x, 2 * 0.1f + 2 * 0.1f, 1e-4f) << "end, then on from the start";
    EXPECT_NEAR(loop.Evaluate(Between(0.2f, 0.6f)).m_DX.t.x, 0.8f, 1e-4f);

    // The pose is what the motion does not do: the root over the motion, the goal under the root.
    const MotionOutput& motion = still.Evaluate(Between(0.25f, 0.5f));
    ExpectClose4(motion.m_MotionX.t, float4{1, 0, 0, 0}, "the motion now");
    // Halfway the root is at (1, 1, 0.2) and the motion at (1, 0, 0), which leaves (0, 1, 0.2).
    ExpectClose4(still.Pose().m_RootX.t, float4{0, 1, 0.2f, 0}, "the root relative to the motion");
    // The goal (0.1, -1, 0.25) is placed on that root, which gives (0.1, 0, 0.45).
    ExpectClose4(still.Pose().m_GoalArray[0].m_X.t, float4{0.1f, 0, 0.45f, 0}, "the goal relative to the motion");
    EXPECT_NEAR(still.Pose().m_DoFArray[21], 0.25f, 1e-5f);
}

// The delta is the motion at the previous time undone, then the motion now, bit for bit as samples
// of a clip memory of their own give them, however the leaf's memory was read before.
TEST(MuscleClipTest, TheDeltaIsExactlyTheMotionFromThePreviousTimeToNowAsFreshSamplesGiveIt)
{
    StartAnimatorTestsOnce();
    ClipDesc turning = Walk();
    // Replaces all of Walk's curves with motion alone. The inner keys at 0.3 and 0.6 lie inside
    // the steps below, so a step begins in one curve segment and ends in another.
    turning.curves = HumanTransformCurves(kMotionTransform, {{0, 0, 0, 0, 0, 0, 0, 1},
                                                             {0.3f, 0.7f, 0.1f, 0.2f, 0, 0.2f, 0, 0.98f},
                                                             {0.6f, 1.1f, 0.3f, 0.5f, 0.1f, 0.4f, 0, 0.91f},
                                                             {1, 2, 0.2f, 0.9f, 0.1f, 0.6f, 0.1f, 0.78f}});
    MuscleClipOf leaf(turning);
    const ClipMuscleConstant& muscle = leaf.Muscle();
    memory::StridonAllocator allocator{kMemAnimation};
    auto freshSample = [&](const ClipInput& input, float normalizedTime) {
        // A new memory for every sample, so no earlier read can affect the value compared with.
        ClipMemory* fresh = CreateClipMemory(*muscle.m_Clip, GetClipCurveCount(muscle), allocator);
        const xform x = SampleMotionX(muscle, *fresh, ClipTimeAt(muscle, ClipPosition(muscle, input, normalizedTime)));
        DestroyClipMemory(fresh, allocator);
        return x;
    };
    // Forward steps across keys, then a step that starts before where the memory last read.
    const float steps[][2] = {{0.1f, 0.35f}, {0.35f, 0.65f}, {0.65f, 0.95f}, {0.2f, 0.4f}, {0.4f, 0.4f}};
    for (const auto& step : steps)
    {
        const ClipInput input = Between(step[0], step[1]);
        const xform before = freshSample(input, input.previousTime);
        const xform now = freshSample(input, input.time);
        const MotionOutput& motion = leaf.Evaluate(input);
        // Equal times must give the exact identity; the product of an inverse and its own
        // transform could carry rounding errors.
        const xform delta = input.time != input.previousTime ? XformMul(XformInverse(before), now) : xform();
        // Walks the whole transform as a row of floats, scale included, which relies on its
        // vectors lying one after another.
        const float* got = &motion.m_DX.t.x;
        const float* want = &delta.t.x;
        // Exact equality on purpose: a tolerance would hide a difference between reused and fresh
        // memory.
        for (size_t i = 0; i < sizeof(xform) / sizeof(float); ++i)
            EXPECT_EQ(got[i], want[i]) << "lane " << i << " of the step from " << step[0] << " to " << step[1];
        const float* motionNow = &motion.m_MotionX.t.x;
        for (size_t i = 0; i < sizeof(xform) / sizeof(float); ++i)
            EXPECT_EQ(motionNow[i], (&now.t.x)[i]) << "the motion now, lane " << i;
    }
}

TEST(MuscleClipTest, TheTargetAtTheEndComesFromTheStartAndTheDeltaPoseWithoutSampling)
{
    StartAnimatorTestsOnce();
    MuscleClipOf clip(Walk());
    // A delta pose unlike the curves' end shows that the end is not sampled.
    ClipMuscleConstant& muscle = clip.Muscle();
    // The curves end with the root at (2, 1, 0.4), so a target sampled there could not match this
    // made-up pose.
    muscle.m_DeltaPose.m_RootX.t = {-5, 0, 0, 0};
    muscle.m_DeltaPose.m_RootX.q = QuatNormalize(float4{0, 0.3f, 0, 1});
    ClipInput input = Between(0.25f, 0.5f);
    // Target 1 is the root, 0 the motion itself, and 2 and 3 are the left and right foot.
    input.targetIndex = 1;
    input.targetTime = 1.0f;
    const MotionOutput& motion = clip.Evaluate(input);
    // The root's end is the start with the delta pose undone, and the inverse of the motion brings
    // it into the space of where the figure is now. A start at 0 with a delta of -5 along x, for
    // instance, ends at +5 before any rotation.
    const xform expected =
        XformMul(XformInverse(motion.m_MotionX), XformMul(muscle.m_StartX, XformInverse(muscle.m_DeltaPose.m_RootX)));
    ExpectSameXform(motion.m_TargetX, expected, "start ∘ delta⁻¹ under the motion");

    input.targetIndex = 0;
    // The motion reference names the output this Evaluate refills. The time is unchanged, so
    // m_MotionX has the same value whichever argument is computed first.
    ExpectSameXform(clip.Evaluate(input).m_TargetX, XformMul(XformInverse(motion.m_MotionX), muscle.m_MotionStopX),
                    "the motion's end");
}

TEST(MuscleClipTest, UnderLoopBlendATargetWholeCyclesAheadAddsThoseCycles)
{
    StartAnimatorTestsOnce();
    ClipDesc looping = Walk();
    looping.loopTime = true;
    looping.loopBlend = true;
    MuscleClipOf clip(looping);
    const ClipMuscleConstant& muscle = clip.Muscle();
    // What one full cycle adds, 2 along x for this clip.
    const xform cycle = XformMul(XformInverse(muscle.m_MotionStartX), muscle.m_MotionStopX);
    ClipInput input = Between(0.1f, 0.2f);
    input.targetIndex = 0;
    input.targetTime = 0.2f;
    const xform here = clip.Evaluate(input).m_TargetX;
    ExpectSameXform(here, xform(), "the target now is where the motion is");
    // From 0.2 to 2.2 the place within the clip is the same and two cycles lie between, so the
    // target is 4 along x.
    input.targetTime = 2.2f;
    ExpectSameXform(clip.Evaluate(input).m_TargetX, XformMul(cycle, cycle), "two cycles on");
    // Now in the second cycle at 0.2, with the target at 0.7 of the first. Only the places within
    // the clip count: 1.4 - 0.4 = 1 along x, with no cycle taken off.
    input.time = 1.2f;
    input.targetTime = 0.7f;
    ExpectClose4(clip.Evaluate(input).m_TargetX.t, float4{1, 0, 0, 0}, "an earlier cycle adds none");
}

TEST(MuscleClipTest, WithoutMotionCurvesTheRootGivesTheMotion)
{
    StartAnimatorTestsOnce();
    // The root tilts and turns; its heading and height make the motion.
    ClipDesc clip;
    // A tilt about x followed by a turn of 1 radian about y. Only the turn may reach the motion,
    // which is why its x and z rotation lanes must be zero.
    const float4 tilted = QuatNormalize(QuatMul(float4{0, std::sin(0.5f), 0, std::cos(0.5f)}, float4{0.2f, 0, 0, 1}));
    clip.curves = HumanTransformCurves(kRootTransform, {{0, 0, 1, 0, tilted.x, tilted.y, tilted.z, tilted.w},
                                                        {1, 1, 1, 0, tilted.x, tilted.y, tilted.z, tilted.w}});
    clip.level = 0.25f;
    MuscleClipOf plain(clip);
    const MotionOutput& motion = plain.Evaluate(Between(0.25f, 0.5f));
    EXPECT_NEAR(motion.m_MotionX.q.x, 0, 1e-6f);
    EXPECT_NEAR(motion.m_MotionX.q.z, 0, 1e-6f);
    // The height is the root's 1 plus the level of 0.25; x is half of the way along.
    ExpectClose4(motion.m_MotionX.t, float4{0.5f, 1.25f, 0, 0}, "the root's place with its level");
    // The motion has taken x and the heading, so what is left is 1 - 1.25 = -0.25 in height.
    ExpectClose4(plain.Pose().m_RootX.t, float4{0, -0.25f, 0, 0}, "the pose keeps only the height difference");
    // The step is 0.25 along the world's x. Seen from a frame turned by 1 radian about y, 0.25 *
    // sin(1), about 0.21, of it lies along z.
    EXPECT_NEAR(motion.m_DX.t.z, 0.25f * std::sin(1.0f), 1e-4f) << "a quarter along x, in the turned frame";

    // Height from the feet: the lowest of the root and the two foot goals.
    ClipDesc feet;
    feet.heightFromFeet = true;
    feet.curves = HumanTransformCurves(kRootTransform, {{0, 0, 1, 0, 0, 0, 0, 1}, {1, 0, 1, 0, 0, 0, 0, 1}});
    // The left foot is at 1 - 0.9 = 0.1 and the right, below, at 1 - 0.7 = 0.3, so the lowest of
    // root and feet is 0.1.
    for (CurveDesc& curve : HumanTransformCurves(kGoalTransform, {{0, 0, -0.9f, 0, 0, 0, 0, 1}, {1, 0, -0.9f, 0, 0, 0, 0, 1}}))
        feet.curves.push_back(curve);
    // Each goal takes seven curves, three for position and four for rotation, so the next goal
    // starts 7 further on.
    for (CurveDesc& curve : HumanTransformCurves(kGoalTransform + 7, {{0, 0, -0.7f, 0, 0, 0, 0, 1}, {1, 0, -0.7f, 0, 0, 0, 0, 1}}))
        feet.curves.push_back(curve);
    MuscleClipOf low(feet);
    EXPECT_NEAR(low.Evaluate(Between(0.2f, 0.4f)).m_MotionX.t.y, 0.1f, 1e-5f) << "the left foot is lowest";
    ClipDesc sunk;
    sunk.heightFromFeet = true;
    sunk.curves = HumanTransformCurves(kRootTransform, {{0, 0, 0.2f, 0, 0, 0, 0, 1}, {1, 0, 0.2f, 0, 0, 0, 0, 1}});
    // Both feet at 0.2 + 0.5 = 0.7, above the root, which is then itself the lowest at 0.2.
    for (int goal : {0, 1})
        for (CurveDesc& curve : HumanTransformCurves(kGoalTransform + 7 * goal, {{0, 0, 0.5f, 0, 0, 0, 0, 1}, {1, 0, 0.5f, 0, 0, 0, 0, 1}}))
            sunk.curves.push_back(curve);
    MuscleClipOf below(sunk);
    EXPECT_NEAR(below.Evaluate(Between(0.2f, 0.4f)).m_MotionX.t.y, 0.2f, 1e-5f) << "a root below the feet keeps its height";
}

TEST(MuscleClipTest, MirroringSwapsTheSidesAndTwiceRestores)
{
    StartAnimatorTestsOnce();
    ClipDesc turning = Walk();
    // The fifth motion curve is the rotation's y lane, after three of position and the rotation's
    // x; its last key turns the motion as it goes.
    turning.curves[4].components[0].back().value = 0.3f;  // the motion turns about y
    MuscleClipOf clip(turning);
    ClipInput input = Between(0.25f, 0.75f);
    input.targetIndex = 3;
    input.targetTime = 0.9f;
    // Copied by value, as the mirrored evaluation overwrites the object's own motion.
    const MotionOutput plain = clip.Evaluate(input);
    // Mirroring swaps the sides, so the left foot asked for here must match the right foot asked
    // for above.
    input.targetIndex = 2;
    input.mirror = true;
    const MotionOutput mirrored = clip.Evaluate(input);
    ExpectSameXform(mirrored.m_DX, MirrorXform(plain.m_DX), "the delta mirrored");
    // Without a turn in the delta, the mirrored comparison would say nothing about rotation.
    EXPECT_GT(std::fabs(plain.m_DX.q.y), 0.01f);
    ExpectClose4(mirrored.m_PrevRightFootX.t, MirrorXform(plain.m_PrevLeftFootX).t, "the feet change sides");
    ExpectSameXform(mirrored.m_TargetX, MirrorXform(plain.m_TargetX), "the left goal is the mirrored right one");
    input.targetIndex = 3;
    // The clip's own flag and the input's cancel out, so the delta is the plain one again.
    clip.Muscle().m_Mirror = true;
    ExpectSameXform(clip.Evaluate(input).m_DX, plain.m_DX, "a mirrored clip played mirrored is not mirrored");
}
