/*
 * Supplies skinning with bone matrices taken from an Animator's skeleton pose, behind the
 * IAnimation interface. BindBonesToSkeleton turns bone name hashes into 16-bit node indices, with
 * which CalculateSkinMatrices and the skin matrix job pick nodes from a pose. The former falls
 * back to the avatar's default pose when the Animator has no pose output; the latter works from a
 * record alone and also applies the root matrix and any bind poses. Registration creates one
 * shared instance, and unregistration withdraws and deletes it.
 */
#include "Runtime/Animator/StridonAnimation.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/Stridon/AvatarConstant.h"
#include "Runtime/Animator/Stridon/Skeleton.h"
#include "Runtime/Animator/Stridon/StridonAllocator.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Transform.h"

using namespace stridon;

namespace
{
// 1/sqrt(v) from the hardware estimate refined by two Newton-Raphson steps.
float ReciprocalSqrtRefined(float v)
{
#if defined(__SSE__)
    float y = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(v)));
#else
    float y = 1.0f / std::sqrt(v);
#endif
    // Each step roughly doubles the number of correct digits: for v = 4 an estimate of 0.49
    // becomes about 0.4997 and then almost exactly 0.5. v must be above zero, since the estimate
    // for 0 is infinite.
    y = y * (1.5f - 0.5f * v * y * y);
    y = y * (1.5f - 0.5f * v * y * y);
    return y;
}

void NodeMatrix(const xform& x, Matrix4x4f& out)
{
    // This is the squared length, as ReciprocalSqrtRefined expects. A zero quaternion cannot be
    // normalized and is replaced by the identity rotation.
    const float length = x.q.x * x.q.x + x.q.y * x.q.y + x.q.z * x.q.z + x.q.w * x.q.w;
    const float k = length > 0 ? ReciprocalSqrtRefined(length) : 0.0f;
    const Quaternionf rotation = length > 0 ? Quaternionf(x.q.x * k, x.q.y * k, x.q.z * k, x.q.w * k)
                                            : Quaternionf(0, 0, 0, 1);
    out.SetTRS(Vector3f(x.t.x, x.t.y, x.t.z), rotation, Vector3f(x.s.x, x.s.y, x.s.z));
}

// A failed binding leaves 0xFFFF behind: no index is read outside the pose.
bool IndicesInside(const uint16_t* indices, int count, uint32_t nodes)
{
    for (int i = 0; i < count; ++i)
        if (indices[i] >= nodes)
            return false;
    return true;
}

// Does not check the indices itself; callers run IndicesInside first.
void PoseMatrices(const SkeletonPose& pose, const uint16_t* indices, int count, Matrix4x4f* out)
{
    for (int i = 0; i < count; ++i)
        NodeMatrix(pose.m_X[indices[i]], out[i]);
}

Animator* AsAnimator(Object& object)
{
    return object.IsDerivedFrom(kAnimatorClassID) ? static_cast<Animator*>(&object) : nullptr;
}

void* SkinMatrixJob(void* data)
{
    auto& record = *static_cast<SkinMatrixJobRecord*>(data);
    const auto* pose = static_cast<const SkeletonPose*>(record.skeletonPose);
    // With nothing to read or write the job ends early and leaves the destination as it was.
    if (pose == nullptr || record.destination == nullptr || record.boneCount <= 0)
        return nullptr;
    for (int i = 0; i < record.boneCount; ++i)
    {
        // The renderer never hands a failed binding over; an index outside stays in place.
        if (record.boneIndices[i] < pose->m_X.size())
            NodeMatrix(pose->m_X[record.boneIndices[i]], record.destination[i]);
        else
            record.destination[i].SetIdentity();
    }
    // Second pass over the same buffer: the node matrices in destination are operands here and are
    // overwritten by the results, so the loop above has to finish first.
    if (record.bindPoses != nullptr)
        MultiplyMatrixPalette(record.rootMatrix, record.destination, record.bindPoses, record.destination,
                              record.boneCount);
    else
        for (int i = 0; i < record.boneCount; ++i)
            record.destination[i] = record.rootMatrix * record.destination[i];
    return nullptr;
}

StridonAnimation* s_Animation = nullptr;
}  // namespace

const void* StridonAnimation::GetSkeletonPose(Object& object)
{
    Animator* animator = AsAnimator(object);
    return animator != nullptr ? animator->GetSkeletonPoseOutput() : nullptr;
}

// Every failure is found before out is written, so a call that returns false leaves the matrices
// untouched.
bool StridonAnimation::CalculateSkinMatrices(Object& object, const uint16_t* boneIndices, int count, Matrix4x4f* out)
{
    Animator* animator = AsAnimator(object);
    if (animator == nullptr)
        return false;
    if (const auto* pose = static_cast<const SkeletonPose*>(GetSkeletonPose(object)))
    {
        if (!IndicesInside(boneIndices, count, pose->m_X.size()))
            return false;
        PoseMatrices(*pose, boneIndices, count, out);
        return true;
    }
    const AvatarConstant* constant = animator->GetAvatarConstant();
    // An Animator whose own constant is missing or has no skeleton can still be served from its
    // avatar's asset. Without an avatar the constant stays as it was, and the next check rejects
    // it.
    if (constant == nullptr || constant->m_AvatarSkeleton.IsNull())
        if (Avatar* avatar = animator->GetAvatar())
            constant = avatar->GetAsset();
    if (constant == nullptr || constant->m_AvatarSkeleton.IsNull() || constant->m_DefaultPose.IsNull())
        return false;
    const Skeleton& skeleton = *constant->m_AvatarSkeleton;
    // Node 0 is written below, so an empty skeleton has to be turned away here.
    if (skeleton.m_NodeCount == 0 || !IndicesInside(boneIndices, count, skeleton.m_NodeCount))
        return false;
    memory::StridonAllocator allocator(kMemAnimation);
    SkeletonPose* pose = CreateSkeletonPose(skeleton, allocator);
    if (pose == nullptr)
        return false;
    CopySkeletonPose(*constant->m_DefaultPose, *pose);
    if (Transform* transform = animator->GetGameObjectPtr() != nullptr
                                   ? static_cast<Transform*>(animator->GetGameObjectPtr()->QueryTransform())
                                   : nullptr)
    {
        const Vector3f position = transform->GetPosition();
        const Quaternionf rotation = transform->GetRotation();
        const Vector3f scale = transform->GetWorldScaleLossy();
        // Node 0 takes the object's world transform before the global pass, so that the nodes
        // under it inherit it. Without a Transform it keeps the default pose's value.
        pose->m_X[0] = xform{{position.x, position.y, position.z, 0},
                             {rotation.x, rotation.y, rotation.z, rotation.w},
                             {scale.x, scale.y, scale.z, 1}};
    }
    SkeletonPoseComputeGlobal(skeleton, *pose, *pose);
    PoseMatrices(*pose, boneIndices, count, out);
    DestroySkeletonPose(pose, allocator);
    return true;
}

IAnimation::SkinMatrixJobFunction StridonAnimation::GetSkinMatrixJob()
{
    return &SkinMatrixJob;
}

bool StridonAnimation::BindBonesToSkeleton(Object& object, const uint32_t* boneNameHashes, int count,
                                           uint16_t* outIndices)
{
    Animator* animator = AsAnimator(object);
    if (animator == nullptr || animator->HasTransformHierarchy())
        return false;
    const AvatarConstant* constant = animator->GetAvatarConstant();
    if (constant == nullptr || constant->m_AvatarSkeleton.IsNull())
        return false;
    // An empty bone list succeeds, but only after the checks for an Animator and its skeleton have
    // passed.
    if (count <= 0)
        return true;
    const Skeleton& skeleton = *constant->m_AvatarSkeleton;
    for (int i = 0; i < count; ++i)
    {
        const int32_t node = FindSkeletonNode(skeleton, boneNameHashes[i]);
        // An index the renderer's 16 bits cannot hold fails like a missing one.
        outIndices[i] = node >= 0 && node < 0xFFFF ? static_cast<uint16_t>(node) : uint16_t(0xFFFF);
        // 0xFFFF is the failure mark, so 65534 is the largest node index that can be bound. The
        // first failure ends the loop: earlier entries are filled in, later ones are not touched.
        if (outIndices[i] == 0xFFFF)
        {
            const Avatar* avatar = animator->GetAvatar();
            LogMessage(FormatString(kAvatarBonesMismatchFormat, avatar != nullptr ? avatar->GetName() : "").c_str(), 0,
                       "", __LINE__, kLogModeError, avatar != nullptr ? avatar->GetInstanceID() : 0, 0);
            return false;
        }
    }
    return true;
}

void RegisterStridonAnimation()
{
    // A repeated call reuses the existing instance and only installs it again.
    if (s_Animation == nullptr)
        s_Animation = new StridonAnimation();
    SetIAnimation(s_Animation);
}

void UnregisterStridonAnimation()
{
    // Only this instance is withdrawn, so another implementation installed in the meantime stays
    // in place. It happens before the delete, so the interface is not left pointing to a freed
    // object.
    if (GetIAnimation() == s_Animation)
        SetIAnimation(nullptr);
    delete s_Animation;
    // Clearing the pointer lets a later RegisterStridonAnimation create a new instance.
    s_Animation = nullptr;
}
