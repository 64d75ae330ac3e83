// What the animator does in the manager's passes: its evaluation job, clip events and root
// motion in the state pass; its value writes in the pose pass.
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorHierarchyBindings.h"
#include "Runtime/Animation/ControllerBindingSet.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animator/Stridon/AnimatorMemory.h"
#include "Runtime/Animator/Stridon/AvatarConstant.h"
#include "Runtime/Animator/Stridon/AvatarRuntime.h"
#include "Runtime/Animator/Stridon/ControllerConstant.h"
#include "Runtime/Animator/Stridon/ControllerEvaluation.h"
#include "Runtime/Animator/Stridon/ControllerRuntime.h"
#include "Runtime/Animator/Stridon/EvaluationWorkspace.h"
#include "Runtime/Animator/Stridon/MotionOutput.h"
#include "Runtime/Animator/Stridon/Skeleton.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Objects/AnimatorMoveData.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"

using namespace stridon;

namespace
{
constexpr uint32_t kOnAnimatorMoveMessageBit = 64;

Transform* OwnTransform(const Component& component)
{
    GameObject* object = component.GetGameObjectPtr();
    return object != nullptr ? static_cast<Transform*>(object->QueryTransform()) : nullptr;
}

// The generic pose of an animator without transforms: the animated values of each node from
// node 1 on, the reference pose where a node has none.
void ValuesToSkeletonPose(const Skeleton& skeleton, const SkeletonPose* reference, const ValueArray& values,
                          const EvaluationWorkspace& bindings, SkeletonPose& pose)
{
    for (uint32_t node = 1; node < skeleton.m_NodeCount && node < pose.m_X.size(); ++node)
    {
        xform x = reference != nullptr && node < reference->m_X.size() ? reference->m_X[node] : xform();
        if (node < bindings.m_SkeletonNodeCount)
        {
            const int32_t* slots = bindings.m_SkeletonSlots + node * 3;
            if (slots[0] >= 0 && static_cast<uint32_t>(slots[0]) < values.m_PositionValues.size())
                x.t = values.m_PositionValues[static_cast<uint32_t>(slots[0])];
            if (slots[1] >= 0 && static_cast<uint32_t>(slots[1]) < values.m_QuaternionValues.size())
                x.q = values.m_QuaternionValues[static_cast<uint32_t>(slots[1])];
            if (slots[2] >= 0 && static_cast<uint32_t>(slots[2]) < values.m_ScaleValues.size())
                x.s = values.m_ScaleValues[static_cast<uint32_t>(slots[2])];
        }
        pose.m_X[node] = x;
    }
}
}  // namespace

void Animator::PrepareStatePass(float deltaTime)
{
    if (m_AvatarInput != nullptr)
        m_AvatarInput->m_DeltaTime = m_Speed * deltaTime;
}

void* Animator::EvaluateAnimatorJob(void* userData)
{
    auto& animator = *static_cast<Animator*>(userData);
    animator.m_DeltaPosition = Vector3f(0, 0, 0);
    animator.m_DeltaRotation = Quaternionf(0, 0, 0, 1);
    if (animator.m_AvatarMemory == nullptr || animator.m_AvatarMemory->m_ControllerMemory.IsNull() ||
        animator.m_AnimatorBindings == nullptr || animator.m_AnimationSetMemory == nullptr)
        return nullptr;
    AvatarMemory& memory = *animator.m_AvatarMemory;
    const ControllerClipSet* clips = animator.m_AnimationSetBindings->m_ClipSet;
    EvaluateStateMachines(*animator.m_AvatarInput, *animator.m_AvatarOutput, memory, *animator.m_AvatarWorkspace,
                          animator.m_ControllerConstant, clips);
    EvaluateLayers(*animator.m_AnimatorBindings->m_Workspace, *animator.m_AvatarInput, *animator.m_AvatarOutput, memory,
                   *animator.m_AvatarWorkspace, *animator.m_AnimationSetMemory);
    const AvatarConstant& avatar = *animator.m_AvatarConstant;
    const MotionOutput* motion = animator.m_AvatarOutput->m_MotionOutput;
    if (avatar.HasMotion() && motion != nullptr)
    {
        const xform& root = memory.m_AvatarX;
        const float4 delta = QuatRotate(QuatNormalize(root.q), motion->m_DX.t * root.s);
        const float4 turn = QuatNormalize(motion->m_DX.q);
        animator.m_DeltaPosition = Vector3f(delta.x, delta.y, delta.z);
        animator.m_DeltaRotation = Quaternionf(turn.x, turn.y, turn.z, turn.w);
    }
    return nullptr;
}

void Animator::FireClipEvents()
{
    if (!m_FireClipEvents || m_AvatarWorkspace == nullptr || m_AvatarWorkspace->m_ControllerWorkspace == nullptr ||
        m_AnimationSetBindings == nullptr || !m_AnimationSetBindings->m_AnyClipHasEvents)
        return;
    RuntimeAnimatorController* controller = GetController();
    if (controller == nullptr)
        return;
    const std::vector<int32_t> clips = controller->GetAnimationClips();
    // The records are copied first: a handler may rebind the animator.
    const ControllerWorkspace& workspace = *m_AvatarWorkspace->m_ControllerWorkspace;
    const std::vector<AnimatorClipInfo> infos(workspace.m_ClipInfos, workspace.m_ClipInfos + workspace.m_ClipInfoCount);
    for (const AnimatorClipInfo& info : infos)
    {
        if (info.m_ClipID < 0 || static_cast<size_t>(info.m_ClipID) >= clips.size())
            continue;
        AnimationClip* clip = PPtr<AnimationClip>(clips[static_cast<size_t>(info.m_ClipID)]).Get();
        if (clip == nullptr || !clip->HasEvents())
            continue;
        const float from = info.m_Reverse ? info.m_Time : info.m_PreviousTime;
        const float to = info.m_Reverse ? info.m_PreviousTime : info.m_Time;
        clip->FireEventsBetween(from, to, *this);
    }
}

void Animator::ApplyRootMotion()
{
    Transform* transform = OwnTransform(*this);
    GameObject* gameObject = GetGameObjectPtr();
    if (transform == nullptr || gameObject == nullptr || m_AvatarConstant == nullptr || m_AvatarMemory == nullptr)
        return;
    const bool noRoot = !m_AvatarConstant->HasMotion();
    if ((gameObject->GetSupportedMessages() & kOnAnimatorMoveMessageBit) != 0)
    {
        MessageData none;
        SendMessage(kOnAnimatorMove, none);
    }
    else if (!m_ApplyRootMotion || noRoot)
    {
        if (m_AnimatorBindings != nullptr && m_AvatarOutput != nullptr && m_AvatarOutput->m_DynamicValuesOutput != nullptr &&
            HasRootTransformBinding(*m_AnimatorBindings))
            WriteRootTransform(*m_AnimatorBindings, *m_AvatarOutput->m_DynamicValuesOutput, *transform);
    }
    else
    {
        const float4 rotation = QuatNormalize(m_AvatarMemory->m_AvatarX.q);
        AnimatorMoveData data;
        data.deltaPosition = m_DeltaPosition;
        data.rotation = Quaternionf(rotation.x, rotation.y, rotation.z, rotation.w);
        data.gravityWeight =
            m_AvatarOutput != nullptr && m_AvatarOutput->m_MotionOutput != nullptr ? m_AvatarOutput->m_MotionOutput->m_GravityWeight : 0;
        data.handled = false;
        MessageData message = MessageData::FromPointer(&data, kAnimatorMoveMessageParameter);
        SendMessage(kOnAnimatorMoveBuiltin, message);
        if (!data.handled && m_AvatarMemory != nullptr)
        {
            const float4& t = m_AvatarMemory->m_AvatarX.t;
            transform->SetPositionAndRotation(Vector3f(t.x, t.y, t.z), data.rotation);
        }
    }
    // The next evaluation starts from where the body really is.
    if (m_AvatarMemory != nullptr)
    {
        const Vector3f position = transform->GetPosition();
        const Quaternionf rotation = transform->GetRotation();
        m_AvatarMemory->m_AvatarX.t = {position.x, position.y, position.z, 0};
        m_AvatarMemory->m_AvatarX.q = {rotation.x, rotation.y, rotation.z, rotation.w};
    }
}

int Animator::GetLayerCount() const
{
    return m_ControllerConstant != nullptr ? static_cast<int>(m_ControllerConstant->m_LayerArray.size()) : 0;
}

bool Animator::LayerHasIKPass(int layer) const
{
    return layer >= 0 && layer < GetLayerCount() &&
           m_ControllerConstant->m_LayerArray[static_cast<uint32_t>(layer)]->m_IKPass;
}

void Animator::SetPassFlags(bool ik, bool write)
{
    if (m_AvatarWorkspace == nullptr || m_AvatarWorkspace->m_ControllerWorkspace == nullptr)
        return;
    m_AvatarWorkspace->m_ControllerWorkspace->m_IKFlag = ik;
    m_AvatarWorkspace->m_ControllerWorkspace->m_WriteFlag = write;
}

void* Animator::WriteOutputJob(void* userData)
{
    auto& animator = *static_cast<Animator*>(userData);
    AvatarWorkspace* workspace = animator.m_AvatarWorkspace;
    if (workspace == nullptr || workspace->m_ControllerWorkspace == nullptr || !workspace->m_ControllerWorkspace->m_WriteFlag)
        return nullptr;
    workspace->m_ControllerWorkspace->m_WriteFlag = false;
    const ValueArray* values = animator.m_AvatarOutput != nullptr ? animator.m_AvatarOutput->m_DynamicValuesOutput : nullptr;
    if (values == nullptr || animator.m_AnimatorBindings == nullptr)
        return nullptr;
    if (animator.m_HasTransformHierarchy)
    {
        WriteTransformValues(*animator.m_AnimatorBindings, *values, OwnTransform(animator));
        return nullptr;
    }
    const AvatarConstant& avatar = *animator.m_AvatarConstant;
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    SkeletonPose* pose = animator.m_AvatarOutput->m_SkeletonPoseOutput;
    if (skeleton == nullptr || skeleton->m_NodeCount == 0 || pose == nullptr || pose->m_X.size() < skeleton->m_NodeCount)
        return nullptr;
    ValuesToSkeletonPose(*skeleton, avatar.m_AvatarSkeletonPose.Get(), *values, *animator.m_AnimatorBindings->m_Workspace,
                         *pose);
    pose->m_X[0] = animator.m_AvatarMemory->m_AvatarX;
    SkeletonPoseComputeGlobal(*skeleton, *pose, *pose);
    animator.m_AvatarMemory->m_SkeletonPoseOutputReady = true;
    return nullptr;
}

void Animator::FinishPosePass(float deltaTime)
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = OwnTransform(*this);
    if (gameObject == nullptr || transform == nullptr || !gameObject->IsActiveInHierarchy() || m_AvatarMemory == nullptr)
        return;
    if (m_HasTransformHierarchy)
        DispatchTransformChanges(*transform, m_AnimatorBindings, m_AvatarBindings);
    else if (m_AvatarConstant != nullptr && m_AvatarMemory->m_SkeletonPoseOutputReady && m_AvatarOutput != nullptr &&
             m_AvatarOutput->m_SkeletonPoseOutput != nullptr && m_AvatarBindings != nullptr)
        WriteExposedTransforms(*m_AvatarBindings, *m_AvatarOutput->m_SkeletonPoseOutput);
    if (m_AnimatorBindings != nullptr && m_AvatarOutput != nullptr && m_AvatarOutput->m_DynamicValuesOutput != nullptr)
    {
        WriteFloatValues(*m_AnimatorBindings, *m_AvatarOutput->m_DynamicValuesOutput);
        WriteObjectReferenceValues(*m_AnimatorBindings, *m_AvatarOutput->m_DynamicValuesOutput);
    }
    if (deltaTime != 0 && m_AvatarMemory != nullptr)
        m_AvatarMemory->m_FirstEval = false;
}
