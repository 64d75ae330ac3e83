#pragma once
// What the skinned mesh renderer needs of the animator module: the skeleton of an animator's
// avatar, bound to a mesh's bones by name hash, and the world matrices of its bones, either at
// once or through a job over a record the renderer fills. The module publishes itself with
// SetIAnimation; an empty slot means there is no animator.

#include <cstdint>

#include "Runtime/Math/Matrix4x4f.h"

class Object;

// One renderer's skinning matrices: for each bone i, destination[i] = rootMatrix x the skeleton's
// world matrix of boneIndices[i] x bindPoses[i] (bind poses may be null: identity).
struct SkinMatrixJobRecord
{
    const void* skeletonPose = nullptr;
    const uint16_t* boneIndices = nullptr;
    Matrix4x4f rootMatrix;
    int32_t boneCount = 0;
    const Matrix4x4f* bindPoses = nullptr;
    Matrix4x4f* destination = nullptr;
};

class IAnimation
{
public:
    typedef void* (*SkinMatrixJobFunction)(void* record);

    // The animator's current skeleton pose for the job, or null.
    virtual const void* GetSkeletonPose(Object& animator) = 0;
    // World matrices (position, normalised rotation, scale) of the skeleton bones named by indices.
    virtual bool CalculateSkinMatrices(Object& animator, const uint16_t* boneIndices, int count,
                                       Matrix4x4f* out) = 0;
    // Runs one SkinMatrixJobRecord; null when the module has no job.
    virtual SkinMatrixJobFunction GetSkinMatrixJob() = 0;
    // The skeleton index of every name hash; logs the avatar message and fails when one is missing
    // (or the animator has no avatar).
    virtual bool BindBonesToSkeleton(Object& animator, const uint32_t* boneNameHashes, int count,
                                     uint16_t* outIndices) = 0;

protected:
    ~IAnimation() = default;
};

// What BindBonesToSkeleton logs, with the avatar's name, when a bone is missing from the skeleton.
inline constexpr const char* kAvatarBonesMismatchFormat =
    "The input bones do not match the skeleton of the Avatar(%s).\nPlease check if the Avatar is generated in "
    "optimized mode, or if the Avatar is valid for the attached SkinnedMeshRenderer.";
