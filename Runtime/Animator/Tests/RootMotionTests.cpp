// Root motion of clips: the motion curves processed by a clip's settings into the frame's delta,
// across loop wraps; and a generic avatar moved by its root-motion bone, layer by layer.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Stridon/AnimatorMemory.h"
#include "Runtime/Animator/Stridon/ClipEvaluation.h"
#include "Runtime/Animator/Stridon/ClipMuscleConstant.h"
#include "Runtime/Animator/Stridon/ClipRootMotion.h"
#include "Runtime/Animator/Stridon/MotionOutput.h"
#include "Runtime/Animator/Stridon/StridonAllocator.h"
#include "Runtime/Animator/Tests/AnimatorScene.h"
#include "Runtime/Animator/Tests/AnimatorTestEnvironment.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/Transform.h"

using namespace animatortests;
using namespace animatorbuilders;
using namespace stridon;

namespace rootmotiontests
{
// Compares all four components, so it serves translations and quaternions alike. A quaternion and
// its negative are the same rotation but fail here, so a caller whose sign may differ must align
// it first.
void ExpectXformNear(const float4& a, const float4& b, const char* what, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
    EXPECT_NEAR(a.w, b.w, tolerance) << what;
}

float4 RotationY(float degrees)
{
    // Quaternions take half the angle, hence 360 rather than 180: 90 degrees gives 0.7854 radians
    // and the quaternion (0, 0.7071, 0, 0.7071).
    const float half = degrees * 3.14159265f / 360.0f;
    return {0, std::sin(half), 0, std::cos(half)};
}

// A clip whose motion moves from `from` to `to` (translation, then rotation) over its second.
ClipDesc MotionClip(const std::vector<float>& from, const std::vector<float>& to)
{
    ClipDesc clip;
    clip.name = "Moving";
    // Each key is its time followed by the seven values, so `first` becomes {0, tx, ty, tz, qx,
    // qy, qz, qw} and `last` the same from time 1. Both arguments must hold exactly three
    // translation and four rotation values.
    std::vector<float> first{0}, last{1};
    first.insert(first.end(), from.begin(), from.end());
    last.insert(last.end(), to.begin(), to.end());
    clip.curves = HumanTransformCurves(kMotionTransform, {first, last});
    return clip;
}

// One clip's root motion between two normalized times.
class RootMotionOf
{
public:
    explicit RootMotionOf(const ClipDesc& description) : m_Clip(NewAnimatorClip(description))
    {
        const ClipMuscleConstant& muscle = *m_Clip.GetMuscleClip();
        // The memory is sized from the built clip's muscle data, so the clip has to exist first;
        // m_Allocator is already constructed when this body runs.
        m_Memory = CreateClipMemory(*muscle.m_Clip, GetClipCurveCount(muscle), m_Allocator);
    }
    ~RootMotionOf()
    {
        // The memory goes back to the allocator it came from. That works here because members such
        // as m_Allocator are destroyed only after this body has ended.
        DestroyClipMemory(m_Memory, m_Allocator);
        DestroySingleObject(&m_Clip);
    }

    // Returns a reference to the one m_Motion, so a second call on the same object overwrites what
    // an earlier result refers to. Tests that hold a result use a separate object for each clip.
    const MotionOutput& Between(float previous, float now)
    {
        ClipInput input;
        input.previousTime = previous;
        input.time = now;
        // The computation leaves fields untouched when a clip has no motion curves, so without
        // this reset values of an earlier call could show through.
        InitMotionOutput(m_Motion);
        ComputeGenericRootMotion(*m_Clip.GetMuscleClip(), input, m_Motion, *m_Memory);
        return m_Motion;
    }
    // These accessors let a test run the computation on an output it has prepared itself, without
    // the reset in Between.
    MotionOutput& Motion() { return m_Motion; }
    ClipMemory& Memory() { return *m_Memory; }
    const ClipMuscleConstant& Muscle() { return *m_Clip.GetMuscleClip(); }

private:
    AnimationClip& m_Clip;
    memory::StridonAllocator m_Allocator{kMemAnimation};
    ClipMemory* m_Memory = nullptr;
    MotionOutput m_Motion;
};

// Zero translation and the identity rotation; the last value is the quaternion's w and has to be
// 1.
const std::vector<float> kStill{0, 0, 0, 0, 0, 0, 1};
}  // namespace rootmotiontests

using namespace rootmotiontests;

TEST(RootMotionTest, AClipWithoutMotionCurvesMovesNothingAndKeepsItsStartAndStop)
{
    StartAnimatorTestsOnce();
    RootMotionOf clip(AnimatorScene::ArmClip("Raise", "Body/ArmL", 2));
    // A marker that the computation must leave alone. Between would wipe it with its reset, which
    // is why this test calls ComputeGenericRootMotion directly.
    clip.Motion().m_MotionStartX.t = {7, 7, 7, 0};
    ClipInput input;
    input.previousTime = 0.2f;
    input.time = 0.6f;
    ComputeGenericRootMotion(clip.Muscle(), input, clip.Motion(), clip.Memory());
    ExpectXformNear(clip.Motion().m_DX.t, float4{0, 0, 0, 0}, "delta");
    ExpectXformNear(clip.Motion().m_MotionX.q, QuatIdentity(), "motion");
    EXPECT_EQ(clip.Motion().m_MotionStartX.t.x, 7) << "untouched";
}

TEST(RootMotionTest, LoopsWrapForwardAndOnlyTheHeadingOfATiltCounts)
{
    StartAnimatorTestsOnce();
    // Here x is 10 times the normalized time, so it stands at 9 for time 0.9 and at 1 for time
    // 0.1.
    ClipDesc looping = MotionClip({0, 0, 0, 0, 0, 0, 1}, {10, 0, 0, 0, 0, 0, 1});
    looping.loopTime = true;
    RootMotionOf wrap(looping);
    // A previous time later than the current one means that a looping clip wrapped. The delta is
    // then 1 up to the end plus 1 from the start, 2 in all, and not 1 - 9 = -8.
    const MotionOutput& wrapped = wrap.Between(0.9f, 0.1f);
    EXPECT_NEAR(wrapped.m_DX.t.x, (10 - 9) + (1 - 0), 1e-4f) << "to the end, then on from the start";

    // A quarter turn about y with a pitch of 40 degrees about x on top of it.
    const float4 tilt{std::sin(0.349066f), 0, 0, std::cos(0.349066f)};
    // The tilt uses 0.349066, which is 20 degrees in radians and so half of the 40 degree pitch.
    const float4 turned = QuatMul(RotationY(90), tilt);
    RootMotionOf tilted(MotionClip(kStill, {0, 0, 0, turned.x, turned.y, turned.z, turned.w}));
    const MotionOutput& heading = tilted.Between(0, 1);
    // The delta may come out as either of the two quaternions for this rotation, so its sign is
    // aligned before the components are compared.
    ExpectXformNear(QuatAlign(RotationY(90), heading.m_DX.q), RotationY(90), "heading only");
    EXPECT_NEAR(heading.m_MotionX.q.x, 0, 1e-5f);
    EXPECT_NEAR(heading.m_MotionX.q.z, 0, 1e-5f);
}

TEST(RootMotionTest, TheClipSettingsShapeTheProcessedMotion)
{
    StartAnimatorTestsOnce();
    // An orientation offset of 90 degrees turns the frame, so a move along +x is one along +z in it.
    ClipDesc offset = MotionClip({2, 0, 3, 0, 0, 0, 1}, {3, 0, 3, 0, 0, 0, 1});
    offset.orientationOffsetY = 90;
    RootMotionOf turned(offset);
    // At time 0.75 x is 2.75, and from 0.25 to 0.75 it grows by 0.5. The offset changes the axis
    // of that displacement, not its length.
    const MotionOutput& a = turned.Between(0.25f, 0.75f);
    ExpectXformNear(a.m_MotionX.q, RotationY(90), "offset rotation");
    ExpectXformNear(a.m_MotionX.t, float4{2.75f, 0, 3, 0}, "translation unchanged");
    ExpectXformNear(a.m_DX.t, float4{0, 0, 0.5f, 0}, "turned displacement");
    ExpectXformNear(a.m_DX.q, QuatIdentity(), "no turn");

    ClipDesc level = MotionClip({2, 0.5f, 3, 0, 0, 0, 1}, {3, 0.5f, 3, 0, 0, 0, 1});
    // The level is added to the height: 0.5 + 0.1 = 0.6, in the current, start and stop transforms
    // alike.
    level.level = 0.1f;
    RootMotionOf raised(level);
    const MotionOutput& b = raised.Between(0, 1);
    EXPECT_NEAR(b.m_MotionX.t.y, 0.6f, 1e-6f);
    EXPECT_NEAR(b.m_MotionStartX.t.y, 0.6f, 1e-6f);
    EXPECT_NEAR(b.m_MotionStopX.t.y, 0.6f, 1e-6f);

    ClipDesc keep = MotionClip({2, 0.5f, 3, 0, 0, 0, 1}, {4, 0.5f, 5, 0, 0, 0, 1});
    // With this flag the start's x and z are taken off while the height stays. At time 0.5 the
    // curve is at (3, 0.5, 4), and less the start's 2 and 3 that leaves (1, 0.5, 1).
    keep.keepOriginalPositionXZ = true;
    RootMotionOf kept(keep);
    const MotionOutput& c = kept.Between(0, 0.5f);
    ExpectXformNear(c.m_MotionStartX.t, float4{0, 0.5f, 0, 0}, "the start at the origin");
    ExpectXformNear(c.m_MotionX.t, float4{1, 0.5f, 1, 0}, "the offset from the start");

    ClipDesc blend = MotionClip(kStill, {1, 0, 0, 0, RotationY(60).y, 0, RotationY(60).w});
    // The curves turn by 60 degrees over the clip, yet with this flag none of that turn may reach
    // the delta.
    blend.loopBlendOrientation = true;
    RootMotionOf steady(blend);
    for (float now : {0.3f, 0.7f, 1.0f})
        ExpectXformNear(steady.Between(0.1f, now).m_DX.q, QuatIdentity(), "never turns");
    // The curve covers 0.6 along x between these times, so the bound shows that only the turn was
    // removed.
    EXPECT_GT(steady.Between(0.1f, 0.7f).m_DX.t.x, 0.5f) << "it still moves";
}

TEST(RootMotionTest, ANonLoopingClipStandsStillAtEqualTimesEvenPastItsEnd)
{
    StartAnimatorTestsOnce();
    RootMotionOf clip(MotionClip(kStill, {4, 0, 0, 0, 0, 0, 1}));
    // The times lie inside the clip, exactly at its end and beyond it.
    for (float time : {0.5f, 1.0f, 1.7f})
    {
        const MotionOutput& motion = clip.Between(time, time);
        ExpectXformNear(motion.m_DX.t, float4{0, 0, 0, 0}, "still");
        ExpectXformNear(motion.m_DX.q, QuatIdentity(), "still");
    }
    // At 0.5 x is 2, and 1.7 is held at the end where x is 4, so the delta is 2.
    EXPECT_NEAR(clip.Between(0.5f, 1.7f).m_DX.t.x, 2, 1e-5f) << "clamped at the end";
}

namespace rootmotiontests
{
// The body carries the character forward along x; its motion curves say so.
ClipDesc WalkX()
{
    ClipDesc clip = MotionClip(kStill, {1, 0, 0, 0, 0, 0, 1});
    clip.name = "WalkX";
    // The bone follows the same path as the motion curves, at height 1. The two must agree for the
    // bone to stay over the root once the motion has moved it.
    clip.curves.push_back(VectorCurveDesc("Body", kPositionCurve, {{0, 0, 1, 0}, {1, 1, 1, 0}}));
    return clip;
}

ClipDesc WalkZ()
{
    // Another axis and twice the speed of WalkX, so the root's position tells which layer moved
    // it.
    ClipDesc clip = MotionClip(kStill, {0, 0, 2, 0, 0, 0, 1});
    clip.name = "WalkZ";
    clip.curves.push_back(VectorCurveDesc("Body", kPositionCurve, {{0, 0, 1, 0}, {1, 0, 1, 2}}));
    return clip;
}

ControllerDesc TwoLayers(const std::vector<std::pair<std::string, float>>& mask)
{
    ControllerDesc controller;
    // Layer 0 plays clip 0 and the top layer clip 1, so the scene's clips must be given in that
    // order.
    controller.machines = {StateMachineDesc{"Base", {StateDesc{"X", {ClipMotion(0)}}}},
                           StateMachineDesc{"Top", {StateDesc{"Z", {ClipMotion(1)}}}}};
    LayerDesc top;
    top.stateMachine = 1;
    top.mask = mask;
    controller.layers = {LayerDesc{}, top};
    return controller;
}

AvatarDesc Walker()
{
    AvatarDesc avatar = AnimatorScene::Character();
    // Index 1 is "Body", the bone that both walking clips animate.
    avatar.rootMotionBone = 1;
    return avatar;
}
}  // namespace rootmotiontests

TEST(RootMotionTest, AGenericAvatarMovesByItsRootMotionBone)
{
    const AvatarDesc walker = Walker();
    ControllerDesc controller = TwoLayers({});
    // The top layer and its machine go together: the layer points at machine 1, whose state plays
    // clip 1, and this scene is given a single clip.
    controller.layers.pop_back();
    controller.machines.pop_back();
    AnimatorScene scene(controller, {WalkX()}, true, &walker);
    // Two steps of 0.25 s bring the clip to 0.5 s, where WalkX has moved by 0.5.
    scene.Step(0.25f);
    scene.Step(0.25f);
    const Vector3f root = scene.TransformAt("").GetPosition();
    EXPECT_NEAR(root.x, 0.5f, 1e-5f) << "moved by the motion";
    EXPECT_NEAR(root.z, 0, 1e-5f);
    // The clip holds the bone at x 0.5 here. The root has already taken that distance, so leaving
    // it in the bone would move the body twice.
    EXPECT_NEAR(scene.LocalPosition("Body").x, 0, 1e-5f) << "the bone stays over the moved root";
    EXPECT_NEAR(scene.LocalPosition("Body").y, 1, 1e-5f);
}

TEST(RootMotionTest, ALaterLayerMovesTheRootOnlyWithTheBoneInItsMask)
{
    const AvatarDesc walker = Walker();
    struct Case
    {
        std::vector<std::pair<std::string, float>> mask;
        float x, z;
    };
    // After 0.5 s WalkX has covered 0.5 along x and WalkZ 1 along z. In the last case x is 0
    // because the override at full weight replaces layer 0's motion instead of adding to it.
    const Case cases[] = {
        {{{"Body/ArmL", 1}}, 0.5f, 0},  // the bone outside the mask: layer 0's motion
        {{{"Body", 0}}, 0.5f, 0},       // listed at weight 0
        {{{"Body", 1}}, 0, 1},          // an override layer of weight 1 takes over
    };
    for (const Case& c : cases)
    {
        // A new scene for each case, so the root starts from the same place and no motion carries
        // over.
        AnimatorScene scene(TwoLayers(c.mask), {WalkX(), WalkZ()}, true, &walker);
        scene.Step(0.25f);
        scene.Step(0.25f);
        const Vector3f root = scene.TransformAt("").GetPosition();
        // The failure message reads the first mask entry, so every case needs at least one.
        EXPECT_NEAR(root.x, c.x, 1e-5f) << c.mask[0].first << " " << c.mask[0].second;
        EXPECT_NEAR(root.z, c.z, 1e-5f) << c.mask[0].first << " " << c.mask[0].second;
    }
}
