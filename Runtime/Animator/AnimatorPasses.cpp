// What the animator does in the manager's passes: its evaluation job, clip events and root
// motion in the state pass; its value writes in the pose pass.
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorHierarchyBindings.h"
#include "Runtime/Animation/ControllerBindingSet.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animator/Stridon/AnimatorMemory.h"
#include "Runtime/Animator/Stridon/AvatarConstant.h"
#include "Runtime/Animator/Stridon/AvatarPasses.h"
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

}  // namespace

void Animator::PrepareStatePass(float deltaTime)
{
    if (m_AvatarInput != nullptr)
        m_AvatarInput->m_DeltaTime = m_Speed * deltaTime;
}

// Works in three steps on the animator's memory, workspace and output: state machines, then
// layers, then root motion. It may run on a worker thread, so it leaves events and transforms to
// FireClipEvents and ApplyRootMotion, which the manager calls after the jobs.
void* Animator::EvaluateAnimatorJob(void* userData)
{
    auto& animator = *static_cast<Animator*>(userData);
    // Reset before the checks, so an animator that cannot be evaluated reports no motion instead
    // of that of its last step.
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
    MotionOutput* motion = animator.m_AvatarOutput->m_MotionOutput;
    if (avatar.HasMotion() && motion != nullptr)
    {
        // Motion of a humanoid is scaled to its avatar: with human scale 0.5, root scale 1 and an
        // unturned root, a step of (0, 0, 2) becomes (0, 0, 1).
        const float scale = avatar.IsHuman() ? avatar.m_Human->m_Scale : 1.0f;
        motion->m_TargetX.t = motion->m_TargetX.t * scale;
        // A reference into the memory that IntegrateRootMotion takes, so the deltas are worked out
        // before that call, from the root as this step found it.
        const xform& root = memory.m_AvatarX;
        const float4 delta = QuatRotate(QuatNormalize(root.q), motion->m_DX.t * root.s * scale);
        const float4 turn = QuatNormalize(motion->m_DX.q);
        animator.m_DeltaPosition = Vector3f(delta.x, delta.y, delta.z);
        animator.m_DeltaRotation = Quaternionf(turn.x, turn.y, turn.z, turn.w);
        IntegrateRootMotion(avatar, *animator.m_AvatarInput, *animator.m_AvatarOutput, memory, *animator.m_AvatarWorkspace);
    }
    return nullptr;
}

void Animator::FireClipEvents()
{
    // The workspace holds the clip records that are read below, and the set's event flag spares
    // the clip lookup when no clip has events.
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
        // The clip ID is an index into the controller's clip list, not an instance ID; one outside
        // the list is skipped.
        if (info.m_ClipID < 0 || static_cast<size_t>(info.m_ClipID) >= clips.size())
            continue;
        AnimationClip* clip = PPtr<AnimationClip>(clips[static_cast<size_t>(info.m_ClipID)]).Get();
        if (clip == nullptr || !clip->HasEvents())
            continue;
        // Reverse play swaps the ends: going back from 0.5 to 0.3 gives the range 0.3 to 0.5, the
        // same as going forwards from 0.3 to 0.5.
        const float from = info.m_Reverse ? info.m_Time : info.m_PreviousTime;
        const float to = info.m_Reverse ? info.m_PreviousTime : info.m_Time;
        clip->FireEventsBetween(from, to, *this);
    }
}

// Takes one of three ways: a script that handles the move message takes over, an animator without
// root motion gets its root values written if they are bound, and otherwise the integrated root
// moves the transform. At the end the transform is read back into the memory.
void Animator::ApplyRootMotion()
{
    Transform* transform = OwnTransform(*this);
    GameObject* gameObject = GetGameObjectPtr();
    if (transform == nullptr || gameObject == nullptr || m_AvatarConstant == nullptr || m_AvatarMemory == nullptr)
        return;
    const bool noRoot = !m_AvatarConstant->HasMotion();
    // The script is asked first, so it takes over even when m_ApplyRootMotion is off.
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
        // The position is a step while the rotation is the full orientation, so a receiver must
        // not add the rotation to the current one.
        data.deltaPosition = m_DeltaPosition;
        data.rotation = Quaternionf(rotation.x, rotation.y, rotation.z, rotation.w);
        data.gravityWeight =
            m_AvatarOutput != nullptr && m_AvatarOutput->m_MotionOutput != nullptr ? m_AvatarOutput->m_MotionOutput->m_GravityWeight : 0;
        // A receiver that sets this has dealt with the move, and the transform is then left alone
        // here.
        data.handled = false;
        MessageData message = MessageData::FromPointer(&data, kAnimatorMoveMessageParameter);
        SendMessage(kOnAnimatorMoveBuiltin, message);
        if (!data.handled && m_AvatarMemory != nullptr)
        {
            // Moving the root notifies every bone under it.
            if (m_HasTransformHierarchy && m_AvatarBindings != nullptr)
                PrefetchBoundTransformsForNotification(*m_AvatarBindings);
            const float4& t = m_AvatarMemory->m_AvatarX.t;
            transform->SetPositionAndRotation(Vector3f(t.x, t.y, t.z), data.rotation);
        }
    }
    // The next evaluation starts from where the body really is.
    if (m_AvatarMemory != nullptr)
    {
        // Read back after all three ways, so a move made by a script or a built-in receiver is
        // kept; the root's scale is not touched.
        const Vector3f position = transform->GetPosition();
        const Quaternionf rotation = transform->GetRotation();
        m_AvatarMemory->m_AvatarX.t = {position.x, position.y, position.z, 0};
        m_AvatarMemory->m_AvatarX.q = {rotation.x, rotation.y, rotation.z, rotation.w};
    }
}

// Returns 0 without a controller constant, which also makes LayerHasIKPass return false before it
// reads the constant.
int Animator::GetLayerCount() const
{
    return m_ControllerConstant != nullptr ? static_cast<int>(m_ControllerConstant->m_LayerArray.size()) : 0;
}

bool Animator::LayerHasIKPass(int layer) const
{
    return layer >= 0 && layer < GetLayerCount() &&
           m_ControllerConstant->m_LayerArray[static_cast<uint32_t>(layer)]->m_IKPass;
}

// The flags are how PosePass steers the shared jobs: EvaluateIKJob acts only while the IK flag is
// set, and WriteOutputJob uses up the write flag.
void Animator::SetPassFlags(bool ik, bool write)
{
    if (m_AvatarWorkspace == nullptr || m_AvatarWorkspace->m_ControllerWorkspace == nullptr)
        return;
    m_AvatarWorkspace->m_ControllerWorkspace->m_IKFlag = ik;
    m_AvatarWorkspace->m_ControllerWorkspace->m_WriteFlag = write;
}

void* Animator::PrepareHumanIKJob(void* userData)
{
    auto& animator = *static_cast<Animator*>(userData);
    if (animator.m_AvatarConstant == nullptr || animator.m_AvatarWorkspace == nullptr || animator.m_AvatarOutput == nullptr)
        return nullptr;
    PrepareHumanIK(*animator.m_AvatarConstant, *animator.m_AvatarInput, *animator.m_AvatarOutput,
                   *animator.m_AvatarMemory, *animator.m_AvatarWorkspace, animator.m_ControllerConstant);
    return nullptr;
}

void* Animator::EvaluateIKJob(void* userData)
{
    auto& animator = *static_cast<Animator*>(userData);
    AvatarWorkspace* workspace = animator.m_AvatarWorkspace;
    if (animator.m_AvatarConstant == nullptr || workspace == nullptr || animator.m_AvatarOutput == nullptr ||
        workspace->m_ControllerWorkspace == nullptr || !workspace->m_ControllerWorkspace->m_IKFlag)
        return nullptr;
    // A later IK pass that no script gave a goal would write the same skeleton again.
    if (animator.m_HumanSkeletonCurrent && animator.m_AvatarOutput->m_HumanPoseOutput != nullptr &&
        !HumanPoseNeedsIK(*animator.m_AvatarOutput->m_HumanPoseOutput))
        return nullptr;
    // From here on, passes without IK goals can skip the solve, while clearing m_OutputCurrent
    // makes the next WriteOutputJob write the new skeleton.
    animator.m_HumanSkeletonCurrent = true;
    animator.m_OutputCurrent = false;
    SolveHumanIK(*animator.m_AvatarConstant, *animator.m_AvatarInput, *animator.m_AvatarOutput, *animator.m_AvatarMemory,
                 *workspace, animator.m_ControllerConstant);
    WriteHumanSkeleton(*animator.m_AvatarConstant, *animator.m_AvatarInput, *animator.m_AvatarOutput,
                       *animator.m_AvatarMemory, *workspace, animator.m_ControllerConstant);
    return nullptr;
}

// Turns the evaluated values into a pose in one of two ways. With a transform hierarchy they go
// straight to the bound transforms; without one they fill a skeleton pose, which FinishPosePass
// copies to the exposed transforms.
void* Animator::WriteOutputJob(void* userData)
{
    auto& animator = *static_cast<Animator*>(userData);
    AvatarWorkspace* workspace = animator.m_AvatarWorkspace;
    if (workspace == nullptr || workspace->m_ControllerWorkspace == nullptr || !workspace->m_ControllerWorkspace->m_WriteFlag)
        return nullptr;
    // Taken down even when the output is current, so that the flag does not carry over into the
    // final run in PosePass.
    workspace->m_ControllerWorkspace->m_WriteFlag = false;
    if (animator.m_OutputCurrent)
        return nullptr;
    animator.m_OutputCurrent = true;
    const ValueArray* values = animator.m_AvatarOutput != nullptr ? animator.m_AvatarOutput->m_DynamicValuesOutput : nullptr;
    if (values == nullptr || animator.m_AnimatorBindings == nullptr)
        return nullptr;
    const AvatarConstant& avatar = *animator.m_AvatarConstant;
    if (animator.m_HasTransformHierarchy)
    {
        if (HasHumanSkeleton(avatar) && animator.m_AvatarBindings != nullptr && animator.m_AvatarOutput->m_SkeletonPoseOutput != nullptr)
            WriteSkeletonPose(*animator.m_AvatarBindings, *animator.m_AvatarOutput->m_SkeletonPoseOutput);
        WriteTransformValues(*animator.m_AnimatorBindings, *values, OwnTransform(animator));
        return nullptr;
    }
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    SkeletonPose* pose = animator.m_AvatarOutput->m_SkeletonPoseOutput;
    // Node 0 is written below, so an empty skeleton or a pose shorter than the node count must
    // stop here.
    if (skeleton == nullptr || skeleton->m_NodeCount == 0 || pose == nullptr || pose->m_X.size() < skeleton->m_NodeCount)
        return nullptr;
    const EvaluationWorkspace& bindings = *animator.m_AnimatorBindings->m_Workspace;
    // A humanoid's human nodes were written by WriteHumanSkeleton, its root with them.
    const bool human = HasHumanSkeleton(avatar) && avatar.m_HumanSkeletonReverseIndexArray.size() == skeleton->m_NodeCount;
    // The reverse index goes along only if it has one entry per skeleton node; otherwise null is
    // passed and the root is filled in below.
    ValuesToSkeletonPose(skeleton->m_NodeCount, avatar.m_AvatarSkeletonPose.Get(), *values,
                         {bindings.m_SkeletonSlots, bindings.m_SkeletonNodeCount}, *pose,
                         human ? avatar.m_HumanSkeletonReverseIndexArray.begin() : nullptr, 1);
    // The root is set before the global pose is computed, since the nodes under it build on it.
    if (!human)
        pose->m_X[0] = animator.m_AvatarMemory->m_AvatarX;
    SkeletonPoseComputeGlobal(*skeleton, *pose, *pose);
    animator.m_AvatarMemory->m_SkeletonPoseOutputReady = true;
    return nullptr;
}

void Animator::FinishPosePass(float deltaTime)
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = OwnTransform(*this);
    // An IK script may have switched the object off since the pass began, so its state is tested
    // here.
    if (gameObject == nullptr || transform == nullptr || !gameObject->IsActiveInHierarchy() || m_AvatarMemory == nullptr)
        return;
    // In this case the jobs have already written the transforms, and what is left is to announce
    // the changes.
    if (m_HasTransformHierarchy)
        DispatchTransformChanges(*transform, m_AnimatorBindings, m_AvatarBindings);
    else if (m_AvatarConstant != nullptr && m_AvatarMemory->m_SkeletonPoseOutputReady && m_AvatarOutput != nullptr &&
             m_AvatarOutput->m_SkeletonPoseOutput != nullptr && m_AvatarBindings != nullptr)
        WriteExposedTransforms(*m_AvatarBindings, *m_AvatarOutput->m_SkeletonPoseOutput);
    if (m_AnimatorBindings != nullptr && m_AvatarOutput != nullptr && m_AvatarOutput->m_DynamicValuesOutput != nullptr)
    {
        // Float and object reference values are written here, after the jobs, whether or not there
        // is a transform hierarchy.
        WriteFloatValues(*m_AnimatorBindings, *m_AvatarOutput->m_DynamicValuesOutput);
        WriteObjectReferenceValues(*m_AnimatorBindings, *m_AvatarOutput->m_DynamicValuesOutput);
    }
    // A pass with a delta of 0 does not count as the first evaluation, so the flag stays up until
    // time moves.
    if (deltaTime != 0 && m_AvatarMemory != nullptr)
        m_AvatarMemory->m_FirstEval = false;
}
