/*
 * Assembles an avatar constant from finished parts and adds the index maps between its skeletons.
 * The parts are linked, not copied, so they must outlive the constant, and DestroyAvatarConstant
 * frees only the maps and the block itself.
 */
#include "Runtime/Animator/Stridon/AvatarConstant.h"

#include <new>

#include "Runtime/Animator/Stridon/Allocator.h"

namespace stridon
{
// A human record alone is not enough; it must also report itself as humanoid.
bool AvatarConstant::IsHuman() const
{
    const Human* human = m_Human.Get();
    return human != nullptr && human->IsHumanoid();
}

// The skeletons and the human may be null, in which case the maps that need them are not built. A
// non-null result means that the block exists, not that every map could be allocated.
AvatarConstant* CreateAvatarConstant(Skeleton* avatarSkeleton, SkeletonPose* avatarSkeletonPose,
                                     SkeletonPose* defaultPose, Human* human, Skeleton* rootMotionSkeleton,
                                     int32_t rootMotionBoneIndex, const xform& rootMotionBoneX,
                                     memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(AvatarConstant), alignof(AvatarConstant));
    if (memory == nullptr)
        return nullptr;
    auto* constant = new (memory) AvatarConstant();
    constant->m_AvatarSkeleton.Set(avatarSkeleton);
    constant->m_AvatarSkeletonPose.Set(avatarSkeletonPose);
    constant->m_DefaultPose.Set(defaultPose);
    constant->m_Human.Set(human);
    constant->m_RootMotionSkeleton.Set(rootMotionSkeleton);
    constant->m_RootMotionBoneIndex = rootMotionBoneIndex;
    constant->m_RootMotionBoneX = rootMotionBoneX;
    const uint32_t avatarNodes = avatarSkeleton != nullptr ? avatarSkeleton->m_NodeCount : 0;
    if (human != nullptr && human->m_Skeleton.Get() != nullptr && avatarSkeleton != nullptr)
    {
        const Skeleton& humanSkeleton = *human->m_Skeleton;
        // The forward map has an entry per human node and the reverse one an entry per avatar
        // node: 25 and 60 nodes give arrays of 25 and 60. Both must exist before filling starts,
        // and the forward map is filled first because the reverse is derived from it.
        if (constant->m_HumanSkeletonIndexArray.Allocate(allocator, humanSkeleton.m_NodeCount, 4) &&
            constant->m_HumanSkeletonReverseIndexArray.Allocate(allocator, avatarNodes, 4))
        {
            BuildSkeletonIndexMap(constant->m_HumanSkeletonIndexArray.begin(), humanSkeleton, *avatarSkeleton);
            InvertSkeletonIndexMap(constant->m_HumanSkeletonReverseIndexArray.begin(),
                                   constant->m_HumanSkeletonIndexArray.begin(), humanSkeleton.m_NodeCount, avatarNodes);
        }
    }
    else if (rootMotionBoneIndex != -1 && rootMotionSkeleton != nullptr && avatarSkeleton != nullptr)
    {
        // Reached only when the human maps do not apply, so a constant gets one kind of map or the
        // other. An index of -1 stands for no root motion bone and leaves this map out.
        if (constant->m_RootMotionSkeletonIndexArray.Allocate(allocator, rootMotionSkeleton->m_NodeCount, 4))
            BuildSkeletonIndexMap(constant->m_RootMotionSkeletonIndexArray.begin(), *rootMotionSkeleton,
                                  *avatarSkeleton);
    }
    return constant;
}

void DestroyAvatarConstant(AvatarConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    // The maps are released before the block, because their addresses are read from it.
    allocator.Deallocate(constant->m_RootMotionSkeletonIndexArray.begin());
    allocator.Deallocate(constant->m_HumanSkeletonReverseIndexArray.begin());
    allocator.Deallocate(constant->m_HumanSkeletonIndexArray.begin());
    allocator.Deallocate(constant);
}
}  // namespace stridon
