#pragma once
// Avatar: the asset that describes a character rig to the animator: its compiled avatar
// constant (skeleton, poses, humanoid description, root-motion skeleton), kept as one blob in
// the avatar's own chained allocator, and the table of its names. Animators link themselves to
// its user list and hear "OnDidModifyAvatar" when it is loaded again or destroyed.

#include <cstdint>

#include "Runtime/Animator/NameTable.h"
#include "Runtime/Animator/Stridon/ChainedAllocator.h"
#include "Runtime/Assets/UserList.h"
#include "Runtime/Objects/NamedObject.h"

namespace stridon
{
struct AvatarConstant;
}

class Avatar : public NamedObject
{
public:
    static constexpr int kClassID = kAvatarClassID;
    static constexpr uint64_t kBlockSize = 4096;

    explicit Avatar(MemoryLabel label);
    ~Avatar() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Rebuilds the human index map when it does not hold one entry per human node.
    void CheckConsistency() override;
    int GetClassIDVirtual() const override { return kClassID; }
    // A stored constant that fails its checks is dropped with an error: the avatar then has none.
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // Null until loaded or set.
    const stridon::AvatarConstant* GetAsset() const { return m_Avatar; }
    bool IsHuman() const;
    // The allocator a constant built from code must come from, and the constant it built there
    // (with the byte size it takes); the avatar drops its old one first.
    stridon::memory::ChainedAllocator& GetAllocator() { return m_Allocator; }
    void SetAsset(stridon::AvatarConstant* constant, uint32_t size);
    uint32_t GetAvatarSize() const { return m_AvatarSize; }

    NameTable& GetNameTable() { return m_TOS; }
    UserList& GetUserList() { return m_UserList; }

private:
    void ReleaseConstant();
    stridon::AvatarConstant& EnsureConstant();

    stridon::memory::ChainedAllocator m_Allocator{kBlockSize};
    stridon::AvatarConstant* m_Avatar = nullptr;
    NameTable m_TOS;
    uint32_t m_AvatarSize = 0;
    UserList m_UserList;
};

void RegisterAvatarClass();
