// Animators evaluated end to end: clips sampled into the hierarchy, transitions blending two
// clips, clip times of looping and stopping clips, the defaults of what no clip drives, and
// parameters that curves drive.
#include <gtest/gtest.h>

#include "Runtime/Animator/Stridon/AnimatorMemory.h"
#include "Runtime/Animator/Stridon/AvatarRuntime.h"
#include "Runtime/Animator/Stridon/ControllerRuntime.h"
#include "Runtime/Animator/Stridon/StateMachine.h"
#include "Runtime/Animator/Tests/AnimatorScene.h"
#include "Runtime/Objects/Transform.h"

using namespace animatortests;
using namespace animatorfixtures;

namespace animatorevaluationtests
{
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
    scene.TransformAt("Body/ArmR").SetLocalPosition(Vector3f(3, 3, 3));
    scene.Step(0.25f);
    EXPECT_EQ(scene.LocalPosition("Body/ArmL"), Vector3f(-1, 0.5f, 0));
    EXPECT_EQ(scene.LocalPosition("Body/ArmR"), Vector3f(3, 3, 3)) << "nothing animates it";
    scene.Step(0.5f);
    EXPECT_EQ(scene.LocalPosition("Body/ArmL"), Vector3f(-1, 1.5f, 0));
    scene.Step(1.0f);
    EXPECT_EQ(scene.LocalPosition("Body/ArmL"), Vector3f(-1, 2, 0)) << "a clip that does not loop stops at its end";
}
