/*
 * Builds and frees the blocks an animator evaluates its avatar through. The create functions look
 * at the kind of avatar and allocate only the poses that kind needs, leaving the other pointers
 * null, and the passes test such pointers to decide whether to run. The destroy functions release
 * what a block points to before the block itself and must be given the allocator that created it.
 */
#include "Runtime/Animator/Stridon/AvatarRuntime.h"

#include <new>

#include "Runtime/Animator/Stridon/Allocator.h"
#include "Runtime/Animator/Stridon/BlockAllocation.h"
#include "Runtime/Animator/Stridon/AnimatorMemory.h"
#include "Runtime/Animator/Stridon/AvatarConstant.h"
#include "Runtime/Animator/Stridon/HumanPose.h"
#include "Runtime/Animator/Stridon/MotionOutput.h"
#include "Runtime/Animator/Stridon/Skeleton.h"
#include "Runtime/Animator/Stridon/StateMachine.h"
#include "Runtime/Animator/Stridon/ValueArray.h"

namespace stridon
{
AvatarMemory* CreateAvatarMemory(memory::Allocator& allocator)
{
    return NewBlock<AvatarMemory>(allocator);
}

// Only returns the memory: no destructor runs and nothing the block points to is followed. A block
// that owns others has to release them first, as DestroyAvatarInput does with its goto records.
void FreeBlock(void* block, memory::Allocator& allocator)
{
    if (block != nullptr)
        allocator.Deallocate(block);
}

MotionOutput* CreateMotionOutput(memory::Allocator& allocator)
{
    return NewBlock<MotionOutput>(allocator);
}

HumanPose* CreateHumanPose(memory::Allocator& allocator)
{
    return NewBlock<HumanPose>(allocator);
}

AvatarInput* CreateAvatarInput(memory::Allocator& allocator)
{
    return NewBlock<AvatarInput>(allocator);
}

void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator)
{
    if (input == nullptr)
        return;
    FreeBlock(input->m_GotoStateInfos, allocator);
    allocator.Deallocate(input);
}

AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& avatar, memory::Allocator& allocator)
{
    AvatarWorkspace* workspace = NewBlock<AvatarWorkspace>(allocator);
    if (workspace == nullptr)
        return nullptr;
    // The scratch poses are sized by the human skeleton, not the avatar's. A humanoid without an
    // avatar skeleton gets neither set, because HasRootMotion is false for humanoids, and
    // HumanPassesRun then turns its passes away.
    if (avatar.IsHuman() && !avatar.m_AvatarSkeleton.IsNull())
    {
        const Skeleton& human = *avatar.m_Human->m_Skeleton;
        workspace->m_BodySkeletonPoseWs = CreateSkeletonPose(human, allocator);
        workspace->m_BodySkeletonPoseWsA = CreateSkeletonPose(human, allocator);
        workspace->m_BodySkeletonPoseWsB = CreateSkeletonPose(human, allocator);
        workspace->m_HumanPoseWs = CreateHumanPose(allocator);
        workspace->m_ZeroDoFPoseWs = CreateSkeletonPose(human, allocator);
        // The zero-DoF pose depends only on the human skeleton, so it is computed once here and
        // handed to the retargeting each frame.
        if (workspace->m_ZeroDoFPoseWs != nullptr)
            MakeZeroDoFPose(human, *workspace->m_ZeroDoFPoseWs);
    }
    else if (avatar.HasRootMotion() && !avatar.m_RootMotionSkeleton.IsNull())
    {
        workspace->m_RootMotionSkeletonPoseWsA = CreateSkeletonPose(*avatar.m_RootMotionSkeleton, allocator);
        workspace->m_RootMotionSkeletonPoseWsB = CreateSkeletonPose(*avatar.m_RootMotionSkeleton, allocator);
    }
    return workspace;
}

// m_ControllerWorkspace is not released here, so that block has to be freed separately, before the
// pointer to it is lost.
void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    DestroySkeletonPose(workspace->m_BodySkeletonPoseWs, allocator);
    DestroySkeletonPose(workspace->m_BodySkeletonPoseWsA, allocator);
    DestroySkeletonPose(workspace->m_BodySkeletonPoseWsB, allocator);
    DestroySkeletonPose(workspace->m_ZeroDoFPoseWs, allocator);
    DestroySkeletonPose(workspace->m_RootMotionSkeletonPoseWsA, allocator);
    DestroySkeletonPose(workspace->m_RootMotionSkeletonPoseWsB, allocator);
    FreeBlock(workspace->m_HumanPoseWs, allocator);
    allocator.Deallocate(workspace);
}

AvatarOutput* CreateAvatarOutput(const AvatarConstant& avatar, bool hasTransformHierarchy, memory::Allocator& allocator)
{
    AvatarOutput* output = NewBlock<AvatarOutput>(allocator);
    if (output == nullptr)
        return nullptr;
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    // A humanoid gets a skeleton pose in any case, as WriteHumanSkeleton writes into it. A generic
    // avatar gets one only when it has no transform hierarchy, and an empty skeleton gets none.
    if ((!hasTransformHierarchy || avatar.IsHuman()) && skeleton != nullptr && skeleton->m_NodeCount > 0)
        output->m_SkeletonPoseOutput = CreateSkeletonPose(*skeleton, allocator);
    // The same condition guards IntegrateRootMotion, which does nothing where this pointer is
    // null.
    if (avatar.HasMotion())
        output->m_MotionOutput = CreateMotionOutput(allocator);
    if (avatar.IsHuman())
    {
        output->m_HumanPoseBaseOutput = CreateHumanPose(allocator);
        output->m_HumanPoseOutput = CreateHumanPose(allocator);
    }
    return output;
}

void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    // The dynamic values are not created by CreateAvatarOutput; they are attached later, but this
    // block owns them from then on.
    DestroyValueArray(output->m_DynamicValuesOutput, allocator);
    DestroySkeletonPose(output->m_SkeletonPoseOutput, allocator);
    FreeBlock(output->m_MotionOutput, allocator);
    FreeBlock(output->m_HumanPoseBaseOutput, allocator);
    FreeBlock(output->m_HumanPoseOutput, allocator);
    allocator.Deallocate(output);
}
}  // namespace stridon
