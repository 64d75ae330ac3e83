#pragma once
// Animator: the component that plays one state-machine controller on its game object and the
// transforms below it, through an optional Avatar. It stores the two asset references and five
// settings; at run time it owns the bound runtime of its controller: the avatar and controller
// blocks built from the constants, the bindings to its hierarchy and the parameter values. It
// does nothing by itself each frame: the AnimatorManager evaluates it in batches, in a state
// pass (controller, clip events, root motion) and a pose pass (values written to the scene).

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Animator/Stridon/StridonAllocator.h"
#include "Runtime/Animator/Stridon/Xform.h"
#include "Runtime/Assets/UserList.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/Behaviour.h"

class Avatar;
class Renderer;
class RuntimeAnimatorController;
class Transform;
struct ControllerBindingSet;
struct ControllerHierarchyBindings;
struct SkeletonTransformBindings;

namespace stridon
{
struct AnimationSetMemory;
struct AvatarConstant;
struct AvatarInput;
struct AvatarMemory;
struct AvatarOutput;
struct AvatarWorkspace;
struct ControllerConstant;
struct SkeletonPose;
}  // namespace stridon

// What SetTrigger and ResetTrigger answer.
enum AnimatorParameterError
{
    kParameterOk = 0,
    kParameterTypeMismatch = 1,
    kParameterDoesNotExist = 2,
    kAnimatorNotBound = 3,
    kParameterControlledByCurve = 4,
    kAnimatorInPlayback = 5,
};

class Animator : public Behaviour
{
public:
    static constexpr int kClassID = kAnimatorClassID;

    enum CullingMode
    {
        kCullNone = 0,
        kCullByRenderers = 1,
    };
    enum UpdateMode
    {
        kUpdateScaled = 0,
        kUpdateFixed = 1,
        kUpdateUnscaled = 2,
    };

    explicit Animator(MemoryLabel label);
    ~Animator() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // Bits 1, 2 and 8 copy the transform's world position, rotation and scale into the avatar
    // memory while bound; other bits are ignored.
    virtual void TransformChanged(int flags);

    // ---- assets and settings ----
    RuntimeAnimatorController* GetController() const;
    Avatar* GetAvatar() const;
    void SetControllerID(int32_t instanceID) { m_Controller = instanceID; }
    int32_t GetControllerID() const { return m_Controller; }
    void SetAvatarID(int32_t instanceID) { m_Avatar = instanceID; }
    int GetCullingMode() const { return m_CullingMode; }
    void SetCullingMode(int mode) { m_CullingMode = mode; }
    int GetUpdateMode() const { return m_UpdateMode; }
    void SetUpdateMode(int mode) { m_UpdateMode = mode; }
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    void SetApplyRootMotion(bool apply) { m_ApplyRootMotion = apply; }
    bool HasTransformHierarchy() const { return m_HasTransformHierarchy; }
    void SetHasTransformHierarchy(bool has) { m_HasTransformHierarchy = has; }
    float GetSpeed() const { return m_Speed; }

    // ---- the bound runtime ----
    // Rebinds first when not bound.
    const stridon::AvatarConstant* GetAvatarConstant();
    const stridon::SkeletonPose* GetSkeletonPoseOutput() const;
    // Rebinds when the memory or its controller part is missing; true once both are there.
    bool IsBound();
    // The avatar asset has a human whose skeleton has nodes.
    bool IsHuman() const;
    void Rebind();
    void ClearBindings();

    // ---- parameters ----
    int SetTrigger(uint32_t id) { return SetTriggerValue(id, true); }
    int ResetTrigger(uint32_t id) { return SetTriggerValue(id, false); }
    int SetTriggerValue(uint32_t id, bool value);
    // Logs the message of a non-zero code with the parameter's name.
    static void ReportParameterError(int code, const std::string& name);

    // ---- culling ----
    void SetupCulling();
    void SetVisible(bool visible);
    bool IsVisible() const { return m_Visible; }

    // ---- the manager's side ----
    int32_t m_ManagerIndex = -1;
    int32_t m_FixedManagerIndex = -1;
    // Whether the animator sits in the list its update mode selects.
    bool IsInListOfItsUpdateMode() const;
    void PrepareStatePass(float deltaTime);
    // The evaluation job of the state pass: state machines, layers, the root-motion delta.
    static void* EvaluateAnimatorJob(void* animator);
    void FireClipEvents();
    void ApplyRootMotion();
    // The humanoid jobs of the pose pass: the human pose retargeted with its feet goals; then,
    // when the IK flag is set, the IK solved and the human skeleton written.
    static void* PrepareHumanIKJob(void* animator);
    static void* EvaluateIKJob(void* animator);
    // The value writes of the pose pass, when the write flag is set (a job).
    static void* WriteOutputJob(void* animator);
    void FinishPosePass(float deltaTime);
    int GetLayerCount() const;
    bool LayerHasIKPass(int layer) const;
    void SetPassFlags(bool ik, bool write);
    // A pose pass starts: the human skeleton and the output are written again at least once.
    void BeginPosePass() { m_HumanSkeletonCurrent = m_OutputCurrent = false; }
    stridon::AvatarMemory* GetAvatarMemory() const { return m_AvatarMemory; }
    const stridon::AvatarOutput* GetAvatarOutput() const { return m_AvatarOutput; }
    const stridon::AvatarWorkspace* GetAvatarWorkspace() const { return m_AvatarWorkspace; }
    const stridon::AvatarInput* GetAvatarInput() const { return m_AvatarInput; }
    const stridon::ControllerConstant* GetControllerConstant() const { return m_ControllerConstant; }
    const ControllerHierarchyBindings* GetAnimatorBindings() const { return m_AnimatorBindings; }
    const Vector3f& GetDeltaPosition() const { return m_DeltaPosition; }
    const Quaternionf& GetDeltaRotation() const { return m_DeltaRotation; }

private:
    void BuildAvatarRuntime(Transform& root);
    bool BuildControllerRuntime(RuntimeAnimatorController& controller, Transform& root);
    Transform& FindRoot();
    void CollectAnimatedRenderers();
    void UnregisterCullingRenderers();
    static void RendererEvent(void* userData, Object* sender, int eventIndex);
    void CopyTransformToAvatar(int flags);
    void SyncManagerMembership();

    // Stored.
    int32_t m_Avatar = 0;
    int32_t m_Controller = 0;
    int32_t m_CullingMode = kCullNone;
    int32_t m_UpdateMode = kUpdateScaled;
    bool m_ApplyRootMotion = true;
    // Within one pose pass: the later IK passes asked for nothing new, so what was written stands.
    bool m_HumanSkeletonCurrent = false;
    bool m_OutputCurrent = false;
    bool m_HasTransformHierarchy = true;
    bool m_AllowConstantClipSamplingOptimization = true;

    // Run time.
    bool m_Visible = false;
    stridon::memory::StridonAllocator m_Allocator;
    const stridon::AvatarConstant* m_AvatarConstant = nullptr;
    stridon::AvatarInput* m_AvatarInput = nullptr;
    stridon::AvatarOutput* m_AvatarOutput = nullptr;
    stridon::AvatarMemory* m_AvatarMemory = nullptr;
    stridon::AvatarWorkspace* m_AvatarWorkspace = nullptr;
    const stridon::ControllerConstant* m_ControllerConstant = nullptr;
    stridon::AnimationSetMemory* m_AnimationSetMemory = nullptr;
    ControllerHierarchyBindings* m_AnimatorBindings = nullptr;
    SkeletonTransformBindings* m_AvatarBindings = nullptr;
    const ControllerBindingSet* m_AnimationSetBindings = nullptr;
    uint64_t m_MemorySize = 0;
    bool m_OwnsAvatarConstant = false;
    Vector3f m_DeltaPosition = Vector3f(0, 0, 0);
    Quaternionf m_DeltaRotation = Quaternionf(0, 0, 0, 1);
    float m_Speed = 1;
    int32_t m_RecorderMode = 0;
    bool m_FireClipEvents = true;
    std::vector<Renderer*> m_CullingRenderers;
    std::vector<Renderer*> m_AnimatedRenderers;
    UserListNode m_AvatarUser;
    UserListNode m_ControllerUser;
};

void RegisterAnimatorClass();
