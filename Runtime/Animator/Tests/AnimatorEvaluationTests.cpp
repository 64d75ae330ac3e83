// Animators evaluated end to end: clips sampled into the hierarchy, transitions blending two
// clips, clip times of looping and stopping clips, the defaults of what no clip drives, and
// parameters that curves drive.
#include <gtest/gtest.h>

#include "Runtime/Animator/Stridon/AnimatorMemory.h"
#include "Runtime/Animator/Stridon/AvatarRuntime.h"
#include "Runtime/Animator/Stridon/ControllerEvaluation.h"
#include "Runtime/Animator/Stridon/ControllerConstant.h"
#include "Runtime/Animator/Stridon/ControllerRuntime.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Animator/Stridon/ValueArrayConstant.h"
#include "Runtime/Core/Hash.h"
#include "Runtime/Animator/Stridon/StateMachine.h"
#include "Runtime/Animator/Tests/AnimatorScene.h"
#include "Runtime/Objects/Transform.h"

using namespace animatortests;
using namespace animatorbuilders;

namespace animatorevaluationtests
{
// One state without transitions, so the clip's time is simply the sum of the steps. The argument
// is the clip's index in the scene's list.
ControllerDesc OneState(int clip)
{
    ControllerDesc controller;
    controller.machines = {StateMachineDesc{"Base Layer", {StateDesc{"Only", {ClipMotion(clip)}}}}};
    controller.layers = {LayerDesc{}};
    return controller;
}
}  // namespace animatorevaluationtests

using namespace animatorevaluationtests;

TEST(AnimatorEvaluationTest, OneClipOnTheFirstLayerWritesStraightAndLeavesTheRestAtTheirValues)
{
    AnimatorScene scene(OneState(0), {AnimatorScene::ArmClip("Raise", "Body/ArmL", 2)});
    ASSERT_TRUE(scene.GetAnimator().IsBound());
    // Moved off its resting place, so that writing back a default for an undriven bone would show.
    scene.TransformAt("Body/ArmR").SetLocalPosition(Vector3f(3, 3, 3));
    scene.Step(0.25f);
    EXPECT_EQ(scene.LocalPosition("Body/ArmL"), Vector3f(-1, 0.5f, 0));
    EXPECT_EQ(scene.LocalPosition("Body/ArmR"), Vector3f(3, 3, 3)) << "nothing animates it";
    // The clip is now at 0.75 s: 2 x 0.75 = 1.5.
    scene.Step(0.5f);
    EXPECT_EQ(scene.LocalPosition("Body/ArmL"), Vector3f(-1, 1.5f, 0));
    // 1.75 s lies past the one-second clip, so it is held at its last key, y 2.
    scene.Step(1.0f);
    EXPECT_EQ(scene.LocalPosition("Body/ArmL"), Vector3f(-1, 2, 0)) << "a clip that does not loop stops at its end";
}

namespace animatorevaluationtests
{
// The workspace holds the slots, weights and clip times of an evaluation, so the tests read it
// right after the Step they ask about.
const stridon::ControllerWorkspace& WorkspaceOf(Animator& animator)
{
    return *animator.GetAvatarWorkspace()->m_ControllerWorkspace;
}

// A (raises the left arm to 2) -> B (lowers it to -2) on "Go" over the whole of A's second.
ControllerDesc Crossfade(float duration)
{
    ControllerDesc controller;
    // "Go" is a bool here, type 4, which SetTrigger sets just as it does a trigger.
    controller.parameters = {{"Go", 4}, {"Blend", 1}};
    StateDesc a{"A", {ClipMotion(0)}};
    a.transitions = {{"B", {{1, "Go"}}, duration}};
    controller.machines = {StateMachineDesc{"Base Layer", {a, StateDesc{"B", {ClipMotion(1)}}}}};
    controller.layers = {LayerDesc{}};
    return controller;
}

// The two clips mirror each other, y 2t against -2t, so the share of each state can be read from
// the height of the arm.
std::vector<ClipDesc> RaiseAndLower()
{
    return {AnimatorScene::ArmClip("Raise", "Body/ArmL", 2), AnimatorScene::ArmClip("Lower", "Body/ArmL", -2)};
}

// Two lookups: FindValueIndex gives the position in the list of all parameters, and that entry's
// m_Index the place among the floats. Nothing is checked, so the name must be a float parameter of
// the controller.
float ParameterValue(Animator& animator, const char* name)
{
    const stridon::ValueArrayConstant& values = *animator.GetController()->GetAsset()->m_Values;
    const int32_t index = stridon::FindValueIndex(&values, CRC32(name));
    return animator.GetAvatarMemory()->m_ControllerMemory->m_Values->m_FloatValues[values.m_ValueArray[static_cast<uint32_t>(index)].m_Index];
}
}  // namespace animatorevaluationtests

TEST(AnimatorEvaluationTest, ATransitionBlendsItsTwoStatesBySlotWeights)
{
    AnimatorScene scene(Crossfade(1), RaiseAndLower());
    Animator& animator = scene.GetAnimator();
    scene.Step(0.25f);  // A at 0.25
    animator.SetTrigger(CRC32("Go"));
    scene.Step(0.25f);  // the transition starts: A at 0.5, B at 0, blend 0
    scene.Step(0.25f);  // A at 0.75, B at 0.25, blend 0.25
    const stridon::ControllerWorkspace& workspace = WorkspaceOf(animator);
    // Both states' clips must be listed, the outgoing one first, before the entries below are
    // read.
    ASSERT_EQ(workspace.m_ClipInfoCount, 2);
    EXPECT_EQ(workspace.m_Slots->m_Weights[0], 0.75f);
    EXPECT_EQ(workspace.m_Slots->m_Weights[1], 0.25f);
    EXPECT_EQ(workspace.m_ClipInfos[0].m_Time, 0.75f);
    EXPECT_EQ(workspace.m_ClipInfos[1].m_Time, 0.25f);
    // B was at 0 in the step before, when the transition started, so its clip runs from 0 to 0.25
    // in this one.
    EXPECT_EQ(workspace.m_ClipInfos[1].m_PreviousTime, 0.0f);
    // Worked out: 0.75 x 1.5 is 1.125, plus 0.25 x -0.5 is -0.125, which gives y 1.
    EXPECT_FLOAT_EQ(scene.LocalPosition("Body/ArmL").y, 0.75f * 1.5f + 0.25f * -0.5f);
}

TEST(AnimatorEvaluationTest, AnInterruptedTransitionContinuesFromItsLastBlend)
{
    ControllerDesc controller = Crossfade(1);
    controller.parameters.push_back({"Back", 4});
    // "Back" leads to A both from B and from any state. The machine is still between A and B when
    // it is set, and it is the any-state transition that cuts in.
    controller.machines[0].states[1].transitions = {{"A", {{1, "Back"}}, 1}};
    controller.machines[0].anyState = {{"A", {{1, "Back"}}, 1, 0, false, true}};
    AnimatorScene scene(controller, RaiseAndLower());
    Animator& animator = scene.GetAnimator();
    animator.SetTrigger(CRC32("Go"));
    scene.Step(0.25f);
    scene.Step(0.25f);  // blend 0.25 of A -> B
    // A stands at 0.5 s (y 1) and B at 0.25 s (y -0.5), so the blend is 0.75 x 1 + 0.25 x -0.5 =
    // 0.625.
    const float blended = scene.LocalPosition("Body/ArmL").y;
    animator.SetTrigger(CRC32("Back"));
    scene.Step(0.25f);  // the any-state transition to A interrupts: it starts at blend 0
    const stridon::ControllerWorkspace& workspace = WorkspaceOf(animator);
    ASSERT_TRUE(animator.GetAvatarMemory()->m_ControllerMemory->StateMachineAt(0).m_InInterruptedTransition);
    // Slot 0 now holds the stored pose in place of a playing clip. At blend 0 it has the full
    // weight, so the arm does not jump when the target changes in mid-transition.
    EXPECT_EQ(workspace.m_Slots->m_Weights[0], 1.0f) << "the saved blend, weighted 1 - 0";
    EXPECT_FLOAT_EQ(scene.LocalPosition("Body/ArmL").y, blended) << "the last frame's blend, unchanged";
}

TEST(AnimatorEvaluationTest, ClipTimesWrapForLoopingClipsAndStopForOthers)
{
    float normalized = 0;
    // Without looping, 1.3 is held at 1, which maps onto the range 2 to 4 as its end.
    EXPECT_EQ(stridon::ComputeClipTime(false, false, normalized, 1.3f, 2, 4, 0), 4.0f) << "the stop time";
    // The offset is added before wrapping: 0.7 + 0.5 = 1.2, which wraps to 0.2, and 0.2 of the
    // range 0 to 10 is 2. The wrapped fraction also comes back through the reference argument.
    EXPECT_FLOAT_EQ(stridon::ComputeClipTime(true, false, normalized, 0.7f, 0, 10, 0.5f), 2.0f) << "20 % of the clip";
    EXPECT_FLOAT_EQ(normalized, 0.2f);
    // The same wrapped 0.2 is turned round to 0.8, hence 8.
    EXPECT_FLOAT_EQ(stridon::ComputeClipTime(true, true, normalized, 0.7f, 0, 10, 0.5f), 8.0f) << "reversed: 1 - u";

    ClipDesc looping = AnimatorScene::ArmClip("Loop", "Body/ArmL", 2);
    looping.loopTime = true;
    looping.cycleOffset = 0.5f;
    AnimatorScene scene(OneState(0), {looping});
    scene.Step(0.75f);
    // The offset counts in clip lengths: 0.75 + 0.5 = 1.25 wraps to 0.25, where the arm is at 2 x
    // 0.25.
    EXPECT_EQ(scene.LocalPosition("Body/ArmL").y, 0.5f) << "1.25 wraps to 0.25 of the clip";
}

TEST(AnimatorEvaluationTest, ACurveDrivesItsParameterAndTheBlendTreeFollowsIt)
{
    // Layer 0 plays a clip whose "Blend" curve rises; layer 1 blends two arm clips of the right
    // arm by "Blend".
    ClipDesc driver = AnimatorScene::ArmClip("Driver", "Body/ArmL", 2);
    // The curve is tied to the parameter by name alone, and its value equals the clip's time in
    // seconds.
    driver.curves.push_back(FloatCurveDesc("Blend", {{0, 0}, {1, 1}}));
    ControllerDesc controller;
    controller.parameters = {{"Blend", 1, 0}};
    MotionDesc tree;
    tree.parameter = "Blend";
    tree.children = {ClipMotion(1), ClipMotion(2)};
    // At 0 the whole weight is on "Up" and at 1 on "Down"; in between it is shared linearly.
    tree.thresholds = {0, 1};
    controller.machines = {StateMachineDesc{"Base Layer", {StateDesc{"Drive", {ClipMotion(0)}}}},
                           StateMachineDesc{"Arms", {StateDesc{"Mix", {tree}}}}};
    controller.layers = {LayerDesc{0}, LayerDesc{1}};
    AnimatorScene scene(controller, {driver, AnimatorScene::ArmClip("Up", "Body/ArmR", 4), AnimatorScene::ArmClip("Down", "Body/ArmR", -4)});
    Animator& animator = scene.GetAnimator();
    // "Blend" is a float, but the answer is not a type mismatch: being driven by a curve is
    // reported first.
    EXPECT_EQ(animator.SetTrigger(CRC32("Blend")), kParameterControlledByCurve);
    scene.Step(0.25f);
    EXPECT_EQ(ParameterValue(animator, "Blend"), 0.25f) << "the curve's value at 0.25";
    scene.Step(0.25f);
    // The tree read 0.25 (last frame's value): Up and Down at 0.5 s, weighted 0.75 and 0.25.
    EXPECT_FLOAT_EQ(scene.LocalPosition("Body/ArmR").y, 0.75f * 2 + 0.25f * -2);
    // The curve's new value is stored only after the tree has read the old one. Had the tree used
    // 0.5 already, the arms would cancel out at y 0 instead of 1.
    EXPECT_EQ(ParameterValue(animator, "Blend"), 0.5f);
}

TEST(AnimatorEvaluationTest, AnAdditiveLayerAddsItsChangeAndAMaskKeepsALayerOffOtherValues)
{
    ControllerDesc controller;
    controller.machines = {StateMachineDesc{"Base Layer", {StateDesc{"Base", {ClipMotion(0)}}}},
                           StateMachineDesc{"Add", {StateDesc{"Offset", {ClipMotion(1)}}}}};
    // The number is the state machine's index, so the additive and the masked layer both run
    // machine 1 with the same clip.
    LayerDesc additive{1};
    additive.blending = 1;
    additive.weight = 0.5f;
    LayerDesc masked{1};
    // The mask names only the right arm, while the clip drives the left one, so this layer has
    // nothing it may write.
    masked.mask = {{"Body/ArmR", 1}};
    controller.layers = {LayerDesc{0}, additive, masked};
    // Layer 1 and 2 play a clip that raises the left arm from y 0 by 4 a second.
    AnimatorScene scene(controller, {AnimatorScene::ArmClip("Raise", "Body/ArmL", 2), AnimatorScene::ArmClip("More", "Body/ArmL", 4)});
    scene.Step(0.25f);
    // Base 0.5; additive: (1 - 0) x 0.5 of its change from its start; the masked layer writes nothing there.
    EXPECT_FLOAT_EQ(scene.LocalPosition("Body/ArmL").y, 0.5f + 0.5f * 1.0f);
    // An additive layer adds the difference from the clip's start, not its value. Adding half of
    // the clip's own x of -1 would give -1.5.
    EXPECT_EQ(scene.LocalPosition("Body/ArmL").x, -1.0f) << "x: base -1, the additive change of x is 0";
}
