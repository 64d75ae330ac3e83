#pragma once
// The compiled avatar: the skeleton of the transforms under the avatar root with its reference
// and default poses, the humanoid description, and the skeleton used for root motion. One
// relocatable blob of offset-linked records.

#include <cstdint>

#include "Runtime/Animator/Stridon/BlobArray.h"
#include "Runtime/Animator/Stridon/Human.h"
#include "Runtime/Animator/Stridon/OffsetPtr.h"
#include "Runtime/Animator/Stridon/Skeleton.h"

namespace stridon
{
namespace memory
{
class Allocator;
}

struct AvatarConstant
{
    OffsetPtr<Skeleton> m_AvatarSkeleton;
    OffsetPtr<SkeletonPose> m_AvatarSkeletonPose;
    OffsetPtr<SkeletonPose> m_DefaultPose;
    // Per avatar-skeleton node, the CRC-32 of the node's own name.
    BlobArray<uint32_t> m_SkeletonNameIDArray;
    OffsetPtr<Human> m_Human;
    // Per human-skeleton node, the avatar-skeleton node with its ID (-1 none), and the reverse.
    BlobArray<int32_t> m_HumanSkeletonIndexArray;
    BlobArray<int32_t> m_HumanSkeletonReverseIndexArray;
    int32_t m_RootMotionBoneIndex = -1;
    xform m_RootMotionBoneX;
    OffsetPtr<Skeleton> m_RootMotionSkeleton;
    OffsetPtr<SkeletonPose> m_RootMotionSkeletonPose;
    BlobArray<int32_t> m_RootMotionSkeletonIndexArray;

    // The kinds of avatar every part of the runtime tells apart.
    bool IsHuman() const;
    bool HasRootMotion() const { return !IsHuman() && m_RootMotionBoneIndex != -1; }
    bool HasMotion() const { return IsHuman() || m_RootMotionBoneIndex != -1; }
};

// An avatar constant over records its caller keeps (null arguments give null links); it owns
// only the index maps, which DestroyAvatarConstant frees with it.
AvatarConstant* CreateAvatarConstant(Skeleton* avatarSkeleton, SkeletonPose* avatarSkeletonPose,
                                     SkeletonPose* defaultPose, Human* human, Skeleton* rootMotionSkeleton,
                                     int32_t rootMotionBoneIndex, const xform& rootMotionBoneX,
                                     memory::Allocator& allocator);
void DestroyAvatarConstant(AvatarConstant* constant, memory::Allocator& allocator);
}  // namespace stridon
