// Which runtime blocks an animator gets for which avatar and controller.
#include <gtest/gtest.h>

#include "Runtime/Animator/Stridon/AnimatorMemory.h"
#include "Runtime/Animator/Stridon/AvatarRuntime.h"
#include "Runtime/Animator/Stridon/ControllerRuntime.h"
#include "Runtime/Animator/Tests/AnimatorScene.h"

using namespace animatortests;
using namespace animatorbuilders;

namespace runtimeblocktests
{
// One state with a single blend tree over x and y. Its leaves all play clip 0 and differ only in
// position: three leaves sit at (0, 1), (1, 1) and (2, 1). The layers are equal default
// descriptions over the one state machine.
ControllerDesc Trees(int leaves, int layers)
{
    ControllerDesc controller;
    // Neither parameter is a bool or a trigger, which the first test relies on when it expects no
    // trigger reset flags.
    controller.parameters = {{"x", 1}, {"y", 1}};
    MotionDesc tree;
    tree.blendType = 3;
    tree.parameter = "x";
    tree.parameterY = "y";
    for (int i = 0; i < leaves; ++i)
    {
        tree.children.push_back(ClipMotion(0));
        tree.positions.push_back({static_cast<float>(i), 1});
    }
    controller.machines = {StateMachineDesc{"Base Layer", {StateDesc{"Tree", {tree}}}}};
    controller.layers.assign(static_cast<size_t>(layers), LayerDesc{});
    return controller;
}

// Follows motion through the output, the workspace and each layer's memory, since a block left in
// just one of them would be missed elsewhere. The blocks are read without a null check, so the
// animator must be bound first.
void ExpectNoMotion(Animator& animator)
{
    EXPECT_EQ(animator.GetAvatarOutput()->m_MotionOutput, nullptr);
    const stridon::ControllerWorkspace& workspace = *animator.GetAvatarWorkspace()->m_ControllerWorkspace;
    EXPECT_EQ(workspace.m_Slots->m_Motions, nullptr);
    EXPECT_EQ(workspace.m_LayerOutput.m_Motion, nullptr);
    const stridon::ControllerMemory& memory = *animator.GetAvatarMemory()->m_ControllerMemory;
    for (uint32_t i = 0; i < memory.m_LayerCount; ++i)
    {
        EXPECT_TRUE(memory.BlendingStateAt(i).m_MotionBlending.IsNull());
        EXPECT_TRUE(memory.BlendingStateAt(i).m_HumanPoseBlending.IsNull());
    }
}
}  // namespace runtimeblocktests

using namespace runtimeblocktests;

TEST(AnimatorRuntimeBlockTest, WithoutAvatarTheBlocksHaveNoSkeletonPoseNorMotion)
{
    AnimatorScene scene(Trees(3, 2), {AnimatorScene::ArmClip("Raise", "Body/ArmL", 2)});
    Animator& animator = scene.GetAnimator();
    ASSERT_TRUE(animator.IsBound());
    EXPECT_NE(animator.GetAvatarConstant(), nullptr) << "a default constant of its own";
    EXPECT_EQ(animator.GetAvatarOutput()->m_SkeletonPoseOutput, nullptr);
    EXPECT_EQ(animator.GetAvatarOutput()->m_HumanPoseOutput, nullptr);
    ExpectNoMotion(animator);

    const stridon::ControllerWorkspace& workspace = *animator.GetAvatarWorkspace()->m_ControllerWorkspace;
    // The numbers follow from Trees(3, 2): 3 * 2 = 6 slots, then 2 * 6 = 12 clip infos. Changing
    // the leaves or layers above means working them out again.
    EXPECT_EQ(workspace.m_Slots->m_Count, 6u) << "three clips blended at once, twice";
    EXPECT_EQ(workspace.m_ClipInfoCapacity, 2u * 6u);
    EXPECT_EQ(workspace.m_TriggerResetFlags, nullptr) << "no bool or trigger parameters";
    EXPECT_EQ(workspace.m_TriggerResetCount, 0u);
}

TEST(AnimatorRuntimeBlockTest, AGenericAvatarWithoutRootMotionBoneGetsNoMotionAnywhere)
{
    AvatarDesc character = AnimatorScene::Character();
    AnimatorScene generic(Trees(2, 2), {AnimatorScene::ArmClip("Raise", "Body/ArmL", 2)}, true, &character);
    ASSERT_TRUE(generic.GetAnimator().IsBound());
    ExpectNoMotion(generic.GetAnimator());

    // Bone 1 is Body. The first scene took its own copy of the description, so this affects only
    // the scene built next.
    character.rootMotionBone = 1;
    AnimatorScene moving(Trees(2, 2), {AnimatorScene::ArmClip("Raise", "Body/ArmL", 2)}, true, &character);
    Animator& animator = moving.GetAnimator();
    ASSERT_TRUE(animator.IsBound());
    EXPECT_NE(animator.GetAvatarOutput()->m_MotionOutput, nullptr) << "a root-motion bone: motion everywhere";
    EXPECT_NE(animator.GetAvatarWorkspace()->m_ControllerWorkspace->m_Slots->m_Motions, nullptr);
    // Looks at the second layer, so motion blending is not just a matter of the base layer.
    EXPECT_FALSE(animator.GetAvatarMemory()->m_ControllerMemory->BlendingStateAt(1).m_MotionBlending.IsNull());
    EXPECT_EQ(animator.GetAvatarOutput()->m_HumanPoseOutput, nullptr) << "but no human poses";

    // Without a transform hierarchy the skeleton pose carries the pose.
    animator.SetHasTransformHierarchy(false);
    // The flag shows in the blocks only after a new binding, and the output is fetched again
    // afterwards because the old one may be gone. The four entries are the bones of Character().
    animator.Rebind();
    ASSERT_NE(animator.GetAvatarOutput()->m_SkeletonPoseOutput, nullptr);
    EXPECT_EQ(animator.GetAvatarOutput()->m_SkeletonPoseOutput->m_X.size(), 4u);
}
