#pragma once
// The animator module's answer to skinned meshes whose animator has no transforms below it: the
// mesh's bones bound to avatar-skeleton nodes by name hash, and skinning matrices built from the
// animator's evaluated skeleton, at once or as a job over the renderer's record. Published with
// SetIAnimation while the Animator class is initialised.

#include "Runtime/Modules/IAnimation.h"

class StridonAnimation final : public IAnimation
{
public:
    virtual ~StridonAnimation() = default;

    // The animator's evaluated global skeleton pose (a stridon::SkeletonPose), or null before it
    // has one.
    const void* GetSkeletonPose(Object& animator) override;
    // False when an index lies outside the skeleton, or there is no skeleton to pose; before the
    // first evaluation the default pose stands at the animator's transform.
    bool CalculateSkinMatrices(Object& animator, const uint16_t* boneIndices, int count, Matrix4x4f* out) override;
    SkinMatrixJobFunction GetSkinMatrixJob() override;
    // The indices before an unmatched bone are written, the unmatched one as 0xFFFF, none after.
    bool BindBonesToSkeleton(Object& animator, const uint32_t* boneNameHashes, int count,
                             uint16_t* outIndices) override;
};

// Module start and end: one instance registered, destroyed and unregistered.
void RegisterStridonAnimation();
void UnregisterStridonAnimation();
