#pragma once
// AnimatorController: the controller asset stored in files: the compiled controller constant
// (one blob in the controller's chained allocator), the clips it plays and the table of its
// names. It builds the binding set of its clips when it loads (and again after a clip changed),
// and is a user of every clip it plays, so that a changed clip reaches its animators.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Animator/NameTable.h"
#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animator/Stridon/ChainedAllocator.h"
#include "Runtime/Animator/Stridon/StridonAllocator.h"

class AnimatorController : public RuntimeAnimatorController
{
public:
    static constexpr int kClassID = kAnimatorControllerClassID;
    static constexpr uint64_t kBlockSize = 4096;

    explicit AnimatorController(MemoryLabel label);
    ~AnimatorController() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    int GetClassIDVirtual() const override { return kClassID; }
    // A stored constant that fails its checks is dropped with an error: the controller then has none.
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    const stridon::ControllerConstant* GetAsset() override { return m_Controller; }
    // Builds the set first when the controller has a constant and no set (after a clip changed).
    const ControllerBindingSet* GetAnimationSetBindings() override;
    std::vector<int32_t> GetAnimationClips() const override { return m_AnimationClips; }
    std::string StringFromID(uint32_t id) const override;
    std::vector<int32_t> GetDependencyClips() const override { return m_AnimationClips; }

    // A constant built from code comes from this allocator; the controller drops its old one.
    stridon::memory::ChainedAllocator& GetAllocator() { return m_Allocator; }
    void SetAsset(stridon::ControllerConstant* constant, uint32_t size);
    uint32_t GetControllerSize() const { return m_ControllerSize; }
    void SetAnimationClips(const std::vector<int32_t>& clips) { m_AnimationClips = clips; }
    NameTable& GetNameTable() { return m_TOS; }

    // A played clip changed: the set made from it goes, and the animators are told.
    void OnClipChanged();

private:
    void ReleaseConstant();
    void FreeBindings();
    stridon::ControllerConstant& EnsureConstant();

    std::vector<int32_t> m_AnimationClips;
    stridon::memory::ChainedAllocator m_Allocator{kBlockSize};
    stridon::ControllerConstant* m_Controller = nullptr;
    uint32_t m_ControllerSize = 0;
    // The binding set lives in an allocator of its own, so that it can go alone.
    stridon::memory::StridonAllocator m_BindingAllocator;
    ControllerBindingSet* m_Bindings = nullptr;
    NameTable m_TOS;
};

void RegisterAnimatorControllerClass();
