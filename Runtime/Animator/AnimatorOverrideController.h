#pragma once
// AnimatorOverrideController: plays another controller's state machines with some of its clips
// replaced. It answers an animator's controller queries by forwarding them to the controller it
// overrides (the source), substituting clips pair by pair, and keeps its own binding set, built
// from the substituted clips. It is a user of the source, so that a change there frees the set.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animator/Stridon/StridonAllocator.h"

// A clip of the source and the clip that plays in its place (instance IDs; 0 for none).
struct AnimationClipOverride
{
    int32_t m_OriginalClip = 0;
    int32_t m_OverrideClip = 0;
};

class AnimatorOverrideController : public RuntimeAnimatorController
{
public:
    static constexpr int kClassID = kAnimatorOverrideControllerClassID;

    explicit AnimatorOverrideController(MemoryLabel label);
    ~AnimatorOverrideController() override;

    int GetClassIDVirtual() const override { return kClassID; }
    // Links to the source and tells this controller's own users.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // The source's constant, or null.
    const stridon::ControllerConstant* GetAsset() override;
    // Built on first use from the played clips.
    const ControllerBindingSet* GetAnimationSetBindings() override;
    // The source's clips with every resolvable override in place of its original.
    std::vector<int32_t> GetAnimationClips() const override;
    std::string StringFromID(uint32_t id) const override;
    // As the played clips, but a pair's override ID even when it does not resolve (0 for none).
    std::vector<int32_t> GetDependencyClips() const override;

    void BuildBindingSet();
    // Frees the set and tells the animators that play this controller to rebind.
    void ReleaseBindingSet();

    int32_t GetSourceController() const { return m_Controller; }
    void SetSourceController(int32_t instanceID) { m_Controller = instanceID; }
    const std::vector<AnimationClipOverride>& GetClips() const { return m_Clips; }
    void SetClips(const std::vector<AnimationClipOverride>& clips) { m_Clips = clips; }

private:
    // The source, unless it does not resolve or leads back here through other overrides.
    RuntimeAnimatorController* Source() const;
    const AnimationClipOverride* FindPair(int32_t originalClip) const;
    std::vector<int32_t> SourceClips() const;

    int32_t m_Controller = 0;
    std::vector<AnimationClipOverride> m_Clips;
    ControllerBindingSet* m_BindingSet = nullptr;
    stridon::memory::StridonAllocator m_Allocator;
    UserListNode m_ControllerLink;
    // Set while a query or a message is forwarded through this controller: a chain of overrides
    // that leads back here stops instead of recursing without end.
    mutable bool m_Forwarding = false;
};

void RegisterAnimatorOverrideControllerClass();
