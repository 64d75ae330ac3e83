// The passes after the evaluation on a humanoid animator: it walks by root motion, its feet stand
// at their goals, the feet are stabilised and spaced, and the solver runs only when asked.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/Stridon/AnimatorMemory.h"
#include "Runtime/Animator/Stridon/AvatarConstant.h"
#include "Runtime/Animator/Stridon/AvatarPasses.h"
#include "Runtime/Animator/Stridon/AvatarRuntime.h"
#include "Runtime/Animator/Stridon/ControllerRuntime.h"
#include "Runtime/Animator/Stridon/HumanBones.h"
#include "Runtime/Animator/Stridon/HumanPose.h"
#include "Runtime/Animator/Stridon/MotionOutput.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Animator/Tests/AnimatorScene.h"
#include "Runtime/Animator/Tests/AnimatorTestEnvironment.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/Transform.h"

using namespace animatortests;
using namespace animatorbuilders;
using namespace stridon;

namespace avatarpassestests
{
// Fifty steps make one second, the length of the walk clip.
constexpr float kStep = 0.02f;

// The root's rest transform is worked out when the avatar is built, so an avatar is made just to
// read it. It is copied before the avatar goes, as the constant goes with it. The description must
// be a human one, since m_Human is read unchecked.
xform RestRoot(const AvatarDesc& description)
{
    Avatar& avatar = NewAvatar(description);
    const xform root = avatar.GetAsset()->m_Human->m_RootX;
    DestroySingleObject(&avatar);
    return root;
}

// One key for the seven curves of a transform: time, then x, y, z of the position and x, y, z, w
// of the rotation. The position's fourth component is dropped.
std::vector<float> TransformKey(float time, const float4& t, const float4& q)
{
    return {time, t.x, t.y, t.z, q.x, q.y, q.z, q.w};
}

// A looping clip whose motion and root move `speed` units along x a second, muscles at rest.
ClipDesc WalkClip(const xform& root, float speed = 1)
{
    // Motion and root move by the same step between the keys at 0 and 1 second, so the body keeps
    // its place relative to the motion and travels only with it. A speed of 0 gives a clip that
    // stands still.
    ClipDesc clip;
    clip.name = "Walk";
    clip.loopTime = true;
    const float4 step{speed, 0, 0, 0};
    const float4 identity{0, 0, 0, 1};
    clip.curves = HumanTransformCurves(kMotionTransform, {TransformKey(0, {}, identity), TransformKey(1, step, identity)});
    for (CurveDesc& curve : HumanTransformCurves(kRootTransform, {TransformKey(0, root.t, root.q), TransformKey(1, root.t + step, root.q)}))
        clip.curves.push_back(curve);
    return clip;
}

// A single state without transitions or parameters, so the clip plays in every frame at full
// weight.
ControllerDesc OneState(bool ikOnFeet)
{
    StateDesc state;
    state.name = "Walk";
    state.motions = {ClipMotion(0)};
    state.ikOnFeet = ikOnFeet;
    StateMachineDesc machine;
    machine.states = {state};
    ControllerDesc controller;
    controller.machines = {machine};
    controller.layers = {LayerDesc{}};
    return controller;
}

// A humanoid animator without transforms below it (its skeleton lives in the animator).
class Humanoid
{
public:
    Humanoid(const ClipDesc& clip, bool ikOnFeet, const AvatarDesc& description = SyntheticHumanoid())
        : m_Description(description)
    {
        // The scene gets the address of the member, not of the parameter: the parameter may be the
        // default temporary, which is gone once the constructor returns. The member is declared
        // before the scene, so it is built earlier and destroyed later.
        m_Scene = std::make_unique<AnimatorScene>(OneState(ikOnFeet), std::vector<ClipDesc>{clip}, true, &m_Description);
        Animator& animator = m_Scene->GetAnimator();
        animator.SetHasTransformHierarchy(false);
        // Rebinds after the switch, so that the animator is set up for having no transforms below
        // it.
        animator.Rebind();
    }

    Animator& GetAnimator() { return m_Scene->GetAnimator(); }
    AnimatorScene& Scene() { return *m_Scene; }
    const AvatarConstant& Constant() { return *GetAnimator().GetAvatarConstant(); }
    AvatarMemory& Memory() { return *GetAnimator().GetAvatarMemory(); }
    // The animator gives out its state as const. The accessors here cast that away so that a test
    // can set up a situation by hand and run one pass on it.
    AvatarOutput& Output() { return *const_cast<AvatarOutput*>(GetAnimator().GetAvatarOutput()); }
    AvatarWorkspace& Workspace() { return *const_cast<AvatarWorkspace*>(GetAnimator().GetAvatarWorkspace()); }
    AvatarInput& Input() { return *const_cast<AvatarInput*>(GetAnimator().GetAvatarInput()); }
    stridon::Human& Human() { return *const_cast<stridon::Human*>(Constant().m_Human.Get()); }
    const ControllerConstant* Controller() { return GetAnimator().GetControllerConstant(); }
    HumanPose& Full() { return *Output().m_HumanPoseOutput; }
    // The world transform of a body bone in the animator's evaluated skeleton.
    const xform& Bone(int humanBone)
    {
        // The reference leads into the live pose, which the next step overwrites. A test that
        // wants an earlier place must copy it, as the walking test does with its rest positions.
        const SkeletonPose& pose = *GetAnimator().GetSkeletonPoseOutput();
        return pose.m_X[static_cast<uint32_t>(HumanBoneIndex(m_Description, humanBone))];
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Scene->Step(kStep);
    }
    // Runs the pass that prepares the goals once more on the present state, without a new
    // evaluation, so values a test has just put into memory, input or workspace are the ones it
    // works with.
    void Prepare() { PrepareHumanIK(Constant(), Input(), Output(), Memory(), Workspace(), Controller()); }

private:
    AvatarDesc m_Description;
    std::unique_ptr<AnimatorScene> m_Scene;
};

void ExpectNear3(const float4& a, const float4& b, float tolerance, const char* what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}
}  // namespace avatarpassestests

using namespace avatarpassestests;

TEST(AvatarPassesTest, AHumanoidWalksByRootMotionWithItsBodyAlong)
{
    StartAnimatorTestsOnce();
    const AvatarDesc description = SyntheticHumanoid();
    Humanoid figure(WalkClip(RestRoot(description)), false, description);
    // One step comes first, so that the places compared below are those of an evaluated pose. The
    // 50 steps after it cover one full loop of the clip, so the motion must also carry over the
    // loop's end: taken back there, the walk would end near its start instead of 1 unit on.
    figure.Steps(1);
    const float4 restHips = figure.Bone(kHips).t;
    const float4 restFoot = figure.Bone(kLeftFoot).t;
    const float start = figure.Scene().TransformAt("").GetPosition().x;
    EXPECT_NEAR(restHips.y, 0.95f, 1e-3f) << "the hips stand at their rest height";
    figure.Steps(50);
    const Vector3f position = figure.Scene().TransformAt("").GetPosition();
    EXPECT_NEAR(position.x - start, 1.0f, 1e-4f) << "one second at one unit a second";
    EXPECT_NEAR(position.y, 0.0f, 1e-5f);
    EXPECT_NEAR(position.z, 0.0f, 1e-5f);
    ExpectNear3(figure.Bone(kHips).t, restHips + float4{1, 0, 0, 0}, 1e-3f, "the hips came along");
    ExpectNear3(figure.Bone(kLeftFoot).t, restFoot + float4{1, 0, 0, 0}, 1e-3f, "and the feet");
}

TEST(AvatarPassesTest, WithIKOnFeetTheFeetStandAtTheirGoals)
{
    StartAnimatorTestsOnce();
    const AvatarDesc description = SyntheticHumanoid();
    const xform root = RestRoot(description);
    ClipDesc clip = WalkClip(root, 0);
    // Knees a little bent, so that the legs know their planes (a straight leg cannot bend).
    clip.curves.push_back(MuscleCurveDesc(21, {{0, -0.2f}}));
    clip.curves.push_back(MuscleCurveDesc(29, {{0, -0.2f}}));
    // The feet where the clip puts them; a goal is where the foot's axes reach to from the ankle.
    std::vector<xform> goals;
    {
        // A first figure without IK shows where the clip alone puts the feet. Goals made from
        // those places can be reached, and without the lift added below they would leave the legs
        // as they are.
        Humanoid free(clip, false, description);
        free.Steps(1);
        for (int bone : {kLeftFoot, kRightFoot})
        {
            const Skeleton& skeleton = *free.Human().m_Skeleton;
            // The node counts in the human skeleton, while Bone looks into the avatar's skeleton
            // by the description's index. The two are looked up separately.
            const int32_t node = HumanNode(free.Human(), bone);
            const float length = skeleton.m_AxesArray[static_cast<uint32_t>(skeleton.NodeAt(node).m_AxesId)].m_Length;
            xform goal = free.Bone(bone);
            goal.q = BoneToAxesFrame(skeleton, node, goal.q);
            // Moves the goal from the ankle along the x of the foot's axes by their length. The
            // rotation must already be in the axes' frame, so the line before has to come first.
            goal.t = goal.t + QuatRotate(goal.q, float4{length, 0, 0, 0});
            goals.push_back(goal);
        }
    }
    // Only the left foot is lifted, so the right one shows that the goals do not affect each
    // other.
    goals[0].t = goals[0].t + float4{0, 0.25f, 0, 0};
    for (int g = 0; g < 2; ++g)
    {
        const xform inClip = XformInvMul(root, goals[g]);  // a clip's goals are relative to its root
        // A goal takes seven curves, so the right foot's start 7 after the left's. Both keys hold
        // the same value: the root does not move in this clip, so one relative goal fits all its
        // times.
        for (CurveDesc& curve : HumanTransformCurves(kGoalTransform + 7 * g, {TransformKey(0, inClip.t, inClip.q)}))
            clip.curves.push_back(curve);
    }
    Humanoid figure(clip, true, description);
    for (int frame = 0; frame < 5; ++frame)
    {
        figure.Steps(1);
        ExpectNear3(figure.Bone(kLeftFoot).t, figure.Memory().m_LeftFootX.t, 1e-4f, "left foot at its goal");
        ExpectNear3(figure.Bone(kRightFoot).t, figure.Memory().m_RightFootX.t, 1e-4f, "right foot at its goal");
    }
    // The checks in the loop compare the feet with the remembered goals and would pass if both had
    // ignored the clip. This one needs the lift itself to arrive.
    EXPECT_NEAR(figure.Bone(kLeftFoot).t.y - figure.Bone(kRightFoot).t.y, 0.25f, 1e-4f) << "the left foot lifted";
}

TEST(AvatarPassesTest, StabilisedFeetMoveNoFasterThanAllowed)
{
    StartAnimatorTestsOnce();
    const AvatarDesc description = SyntheticHumanoid();
    Humanoid figure(WalkClip(RestRoot(description)), true, description);
    figure.Steps(2);
    figure.Prepare();
    // A copy, since Prepare writes this same goal again in every case below.
    const xform goal = figure.Full().m_GoalArray[0].m_X;
    struct Case
    {
        float speedT, speedQ, moved;
        const char* what;
    };
    // Below the floors the foot stands; up to 1 it may move at its speed, above that twice as fast.
    for (const Case& c : {Case{0.05f, 0.1f, 0.0f, "still"}, Case{1.0f, 0.1f, 0.1f, "at speed 1"},
                          Case{1.25f, 0.1f, 0.25f, "doubled to 2.5"}, Case{3.0f, 0.1f, 0.5f, "fast enough"}})
    {
        xform foot = goal;
        // Puts the remembered foot half a unit short of the goal, along the goal's own x, and the
        // next line turns it by about 5.7 degrees (twice the arc tangent of 0.05).
        foot.t = goal.t - QuatRotate(goal.q, float4{0.5f, 0, 0, 0});
        foot.q = QuatNormalize(QuatMul(goal.q, float4{0, 0.05f, 0, 1}));
        figure.Memory().m_LeftFootX = foot;
        // The remembered foot was put there by hand and has to count as that of an earlier frame.
        figure.Memory().m_FirstEval = false;
        figure.Input().m_StabilizeFeet = true;
        // With 0.1 seconds, speed 1 allows 0.1 units. Speed 1.25 is doubled to 2.5 and allows
        // 0.25. Speed 3 becomes 6 and would allow 0.6, but the goal is 0.5 away and the foot stops
        // there. Speed 0.05 is under the floor and allows nothing.
        figure.Input().m_DeltaTime = 0.1f;
        figure.Workspace().m_AvatarX = figure.Memory().m_AvatarX;  // the avatar itself stands
        figure.Workspace().m_LeftFootSpeedT = c.speedT;
        figure.Workspace().m_LeftFootSpeedQ = c.speedQ;
        figure.Prepare();
        const xform& reached = figure.Full().m_GoalArray[0].m_X;
        EXPECT_NEAR(Length3(reached.t - foot.t), c.moved, 1e-5f) << c.what;
        // The absolute value is taken because q and -q are the same rotation. A result of 1 means
        // the foot kept its old rotation; had it turned to the goal's, the product would be about
        // 0.9988, far outside the tolerance.
        EXPECT_NEAR(std::fabs(Dot4(reached.q, foot.q)), 1.0f, 1e-6f) << c.what << ": turning too slowly to turn";
        EXPECT_EQ(figure.Full().m_GoalArray[0].m_WeightT, 1.0f);
    }
}

TEST(AvatarPassesTest, FeetSpacingShiftsTheGoalsApartAlongTheirZ)
{
    StartAnimatorTestsOnce();
    AvatarDesc description = SyntheticHumanoid();
    description.human.scale = 1.5f;
    Humanoid figure(WalkClip(RestRoot(description)), true, description);
    figure.Steps(1);
    figure.Prepare();
    const xform left = figure.Full().m_GoalArray[0].m_X, right = figure.Full().m_GoalArray[1].m_X;
    // Set only after the goals without it were copied. Each foot moves by spacing times scale, 0.1
    // * 1.5 = 0.15, along the z of its own goal: the left one towards minus, the right one towards
    // plus.
    figure.Human().m_FeetSpacing = 0.1f;
    figure.Prepare();
    ExpectNear3(figure.Full().m_GoalArray[0].m_X.t, left.t + QuatRotate(left.q, float4{0, 0, -0.15f, 0}), 1e-5f, "left");
    ExpectNear3(figure.Full().m_GoalArray[1].m_X.t, right.t + QuatRotate(right.q, float4{0, 0, 0.15f, 0}), 1e-5f,
                "right");
}

TEST(AvatarPassesTest, WithoutWeightsTheSolverDoesNotRunButTheFeetAreKept)
{
    StartAnimatorTestsOnce();
    const AvatarDesc description = SyntheticHumanoid();
    Humanoid figure(WalkClip(RestRoot(description)), false, description);
    figure.Steps(1);
    figure.Prepare();
    SkeletonPose& global = *figure.Workspace().m_BodySkeletonPoseWsA;
    // Fills the solver's pose with a mark. If the 7s are still there after the call, no pose was
    // computed; if they are gone, the solver ran.
    for (uint32_t i = 0; i < global.m_X.size(); ++i)
        global.m_X[i].t = float4{7, 7, 7, 0};
    // A value the evaluation would not give, so finding it in memory shows that the foot was taken
    // from the goal even though the solver did not run.
    figure.Full().m_GoalArray[1].m_X.t = float4{0.3f, 0.1f, 0.2f, 0};
    SolveHumanIK(figure.Constant(), figure.Input(), figure.Output(), figure.Memory(), figure.Workspace(),
                 figure.Controller());
    EXPECT_EQ(global.m_X[1].t, (float4{7, 7, 7, 0})) << "no global pose computed";
    EXPECT_EQ(figure.Memory().m_RightFootX.t, (float4{0.3f, 0.1f, 0.2f, 0}));

    // Any weight runs it, and every weight is cleared afterwards.
    figure.Full().m_LookAtWeight = float4{0, 0, 0.5f, 0};
    // The weights are on the look-at and on one goal's rotation, with none on a foot.
    figure.Full().m_GoalArray[2].m_WeightR = 0.5f;
    SolveHumanIK(figure.Constant(), figure.Input(), figure.Output(), figure.Memory(), figure.Workspace(),
                 figure.Controller());
    EXPECT_NE(global.m_X[1].t, (float4{7, 7, 7, 0}));
    // Weights last for one solve. Whoever wants IK in the next frame has to set them again.
    EXPECT_EQ(figure.Full().m_LookAtWeight, (float4{0, 0, 0, 0}));
    EXPECT_EQ(figure.Full().m_GoalArray[2].m_WeightR, 0.0f);
}

TEST(AvatarPassesTest, AnUnmappedHumanNodeIsNotWritten)
{
    StartAnimatorTestsOnce();
    const AvatarDesc description = SyntheticHumanoid();
    Humanoid figure(WalkClip(RestRoot(description)), true, description);
    auto& map = const_cast<AvatarConstant&>(figure.Constant()).m_HumanSkeletonIndexArray;
    const int32_t hand = HumanBoneIndex(description, kLeftHand);
    const int32_t kept = map[static_cast<uint32_t>(hand)];
    // Changes the map of the live constant, so it must happen before the steps. The same index is
    // used for this map and for the avatar's pose below, so the test relies on both skeletons
    // numbering the hand alike.
    map[static_cast<uint32_t>(hand)] = -1;
    figure.Steps(2);
    // The hand keeps its reference pose below its forearm.
    const xform expected = XformMul(figure.Bone(kLeftLowerArm),
                                    figure.Constant().m_AvatarSkeletonPose->m_X[static_cast<uint32_t>(hand)]);
    ExpectNear3(figure.Bone(kLeftHand).t, expected.t, 1e-5f, "the hand at its reference place");
    map[static_cast<uint32_t>(hand)] = kept;
}

TEST(AvatarPassesTest, AGenericAvatarWithoutRootMotionKeepsItsTransform)
{
    ControllerDesc controller = OneState(false);
    ClipDesc clip = AnimatorScene::ArmClip("Arm", "Body/ArmL", 2);
    AnimatorScene scene(controller, {clip}, true);
    scene.Step(kStep);
    Animator& animator = scene.GetAnimator();
    AvatarMemory& memory = *animator.GetAvatarMemory();
    AvatarOutput& output = *const_cast<AvatarOutput*>(animator.GetAvatarOutput());
    // A start other than zero, so that a transform reset to the origin would be noticed as well as
    // one that moved.
    memory.m_AvatarX.t = float4{0.5f, 0, 0, 0};
    MotionOutput motion;
    motion.m_DX.t = float4{1, 2, 3, 0};
    MotionOutput* kept = output.m_MotionOutput;
    // The output points at a local for the length of this call. The old pointer must be put back
    // before the end of the test, as the local is destroyed before the scene.
    output.m_MotionOutput = &motion;
    IntegrateRootMotion(*animator.GetAvatarConstant(), *animator.GetAvatarInput(), output, memory,
                        *const_cast<AvatarWorkspace*>(animator.GetAvatarWorkspace()));
    output.m_MotionOutput = kept;
    EXPECT_EQ(memory.m_AvatarX.t, (float4{0.5f, 0, 0, 0}));
}

TEST(AvatarPassesTest, SkeletonValuesGoBothWaysAndSkippedNodesStay)
{
    // The value arrays below point straight into these vectors, so the vectors must not grow, and
    // what is written to the arrays is read here.
    std::vector<float4> positions{{1, 2, 3, 0}, {4, 5, 6, 0}}, rotations{{0, 0.6f, 0, 0.8f}}, scales{{2, 2, 2, 1}};
    ValueArray values;
    values.m_PositionValues.count = 2;
    values.m_PositionValues.data.Set(positions.data());
    values.m_QuaternionValues.count = 1;
    values.m_QuaternionValues.data.Set(rotations.data());
    values.m_ScaleValues.count = 1;
    values.m_ScaleValues.data.Set(scales.data());
    // Node 1 has a position and a rotation, node 2 a position and a scale, node 3 nothing.
    const int32_t triples[] = {-1, -1, -1, 0, 0, -1, 1, -1, 0, -1, -1, -1};
    // Each node has three indices, for position, rotation and scale, and -1 means that it has no
    // such value. Node 2, with 1, -1, 0, takes position 1, scale 0 and the default rotation.
    std::vector<xform> defaults(4), transforms(4);
    defaults[1].s = {3, 3, 3, 1};
    defaults[3].t = {9, 9, 9, 0};
    transforms[0].t = {5, 5, 5, 0};
    SkeletonPose reference, pose;
    reference.m_X.count = pose.m_X.count = 4;
    reference.m_X.data.Set(defaults.data());
    pose.m_X.data.Set(transforms.data());
    for (const bool skipLast : {false, true})
    {
        const int32_t skip[] = {-1, -1, -1, skipLast ? 7 : -1};
        // Reset in each round, because the first one writes the default into node 3.
        transforms[3].t = {1, 1, 1, 0};
        // The last argument is the first node to write, so node 0 keeps its 5s although its triple
        // would give it the default. Node 3 has no values and gets the default 9s, unless its skip
        // entry is 7 instead of -1, when it keeps its 1s.
        ValuesToSkeletonPose(4, &reference, values, {triples, 4}, pose, skip, 1);
        EXPECT_EQ(transforms[0].t, (float4{5, 5, 5, 0})) << "below the first node";
        EXPECT_EQ(transforms[1].t, positions[0]);
        EXPECT_EQ(transforms[1].q, rotations[0]);
        EXPECT_EQ(transforms[1].s, defaults[1].s) << "no scale value: the default pose's";
        EXPECT_EQ(transforms[2].t, positions[1]);
        EXPECT_EQ(transforms[2].s, scales[0]);
        EXPECT_EQ(transforms[3].t, (skipLast ? float4{1, 1, 1, 0} : defaults[3].t));
    }
    transforms[1].t = {-1, -2, -3, 0};
    transforms[2].s = {0.5f, 0.5f, 0.5f, 1};
    // Goes the other way through the same triples: only components with an index are written back.
    // Node 2's position was not changed, so its value stays 4, 5, 6.
    SkeletonPoseToValues(pose, {triples, 4}, values);
    EXPECT_EQ(positions[0], (float4{-1, -2, -3, 0}));
    EXPECT_EQ(scales[0], (float4{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(positions[1], transforms[2].t);
}
