/*
 * Loads, stores and drops the constant of an avatar and tells its users when it changes. Reading
 * replaces the constant as a whole: the allocator is emptied, the new data is read into it and
 * validated, and a failure at any step leaves the avatar with no constant. AwakeFromLoad and the
 * destructor notify the user list. m_Avatar points into m_Allocator, so the two have to be reset
 * together, as ReleaseConstant does.
 */
#include "Runtime/Animator/Avatar.h"

#include <new>
#include <string>

#include "Runtime/Animator/AvatarConstantTransfer.h"
#include "Runtime/Animator/Stridon/AvatarConstant.h"
#include "Runtime/Animator/Stridon/ConstantValidation.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
// A stored size larger than this many bytes per remaining stored byte is damage: nothing is
// reserved for it (the constant still reads, block by block).
constexpr uint64_t kAvatarSizeExpansion = 16;
}  // namespace

Avatar::Avatar(MemoryLabel label) : NamedObject(label), m_UserList(this)
{
}

Avatar::~Avatar()
{
    // Users are told first, while the name table and the constant still exist for a handler that
    // looks at them.
    m_UserList.SendMessage(kOnDidModifyAvatar);
    m_UserList.Clear();
    m_TOS.clear();
    ReleaseConstant();
}

void Avatar::AwakeFromLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeFromLoad(mode);
    m_UserList.SendMessage(kOnDidModifyAvatar);
}

bool Avatar::IsHuman() const
{
    return m_Avatar != nullptr && m_Avatar->IsHuman();
}

void Avatar::CheckConsistency()
{
    NamedObject::CheckConsistency();
    if (m_Avatar == nullptr || !m_Avatar->IsHuman() || m_Avatar->m_AvatarSkeleton.IsNull())
        return;
    const stridon::Skeleton& human = *m_Avatar->m_Human->m_Skeleton;
    // Only the entry count is compared: 0 entries for 25 human nodes are rebuilt, while 25 entries
    // are kept whatever they hold.
    if (m_Avatar->m_HumanSkeletonIndexArray.size() == human.m_NodeCount)
        return;
    if (m_Avatar->m_HumanSkeletonIndexArray.Allocate(m_Allocator, human.m_NodeCount, 4))
        stridon::BuildSkeletonIndexMap(m_Avatar->m_HumanSkeletonIndexArray.begin(), human, *m_Avatar->m_AvatarSkeleton);
}

void Avatar::SetAsset(stridon::AvatarConstant* constant, uint32_t size)
{
    if (m_Avatar != constant)
        m_Avatar = constant;
    m_AvatarSize = size;
}

void Avatar::ReleaseConstant()
{
    m_Avatar = nullptr;
    m_Allocator.Reset();
}

// An avatar without a constant gets a default-built one here, so that TransferWrite has a full
// sequence of fields to store.
stridon::AvatarConstant& Avatar::EnsureConstant()
{
    if (m_Avatar == nullptr)
    {
        m_Allocator.Reserve(m_AvatarSize);
        m_Avatar = new (m_Allocator.Allocate(sizeof(stridon::AvatarConstant), alignof(stridon::AvatarConstant)))
            stridon::AvatarConstant();
    }
    return *m_Avatar;
}

void Avatar::TransferWrite(BinaryWriteTransfer& transfer)
{
    TransferName(transfer);
    transfer.Transfer(m_AvatarSize, "m_AvatarSize");
    WriteAvatarConstant(EnsureConstant(), transfer);
    WriteNameTable(m_TOS, transfer);
}

void Avatar::TransferRead(BinaryReadTransfer& transfer)
{
    TransferName(transfer);
    transfer.Transfer(m_AvatarSize, "m_AvatarSize");
    ReleaseConstant();
    // A stored size of 160000 is reserved in one go only if 160000 / 16 = 10000 stored bytes are
    // still there to back it.
    if (transfer.CheckElementCount(m_AvatarSize / kAvatarSizeExpansion, 1))
        m_Allocator.Reserve(m_AvatarSize);
    m_Avatar = new (m_Allocator.Allocate(sizeof(stridon::AvatarConstant), alignof(stridon::AvatarConstant)))
        stridon::AvatarConstant();
    bool ok = ReadAvatarConstant(*m_Avatar, transfer, m_Allocator);
    // The read stands left of && so that it runs even after a failed constant; the other way
    // round, short-circuiting would skip the name table.
    ok = ReadNameTable(m_TOS, transfer) && ok;
    // The text for a failed read; validation runs only after a complete read and may put its own
    // reason here.
    std::string fault = "its stored data is damaged";
    if (ok && !stridon::ValidateAvatarConstant(*m_Avatar, fault))
        ok = false;
    if (!ok)
    {
        ErrorStringObject(FormatString("The Avatar '%s' could not be read: %s.", GetName(), fault.c_str()), GetInstanceID());
        ReleaseConstant();
    }
}

void Avatar::TransferRemapPPtrs(RemapPPtrTransfer&)
{
}

void Avatar::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "Avatar", this, kNoFieldFlags);
    TransferName(transfer);
    transfer.Transfer(m_AvatarSize, "m_AvatarSize");
    // With nothing loaded, a temporary empty constant supplies the fields to describe, and
    // m_Avatar stays null, unlike in EnsureConstant.
    stridon::AvatarConstant standIn;
    DescribeAvatarConstant(m_Avatar != nullptr ? *m_Avatar : standIn, transfer);
    DescribeNameTable(m_TOS, transfer);
    transfer.EndTransfer();
}

namespace
{
void RegisterAvatarClassNow()
{
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(kAvatarClassID, kNamedObjectClassID, "Avatar", sizeof(Avatar), ProduceObject<Avatar>, false);
}
}  // namespace

void RegisterAvatarClass()
{
    RegisterClassCallbacks(kAvatarClassID, RegisterAvatarClassNow, nullptr, nullptr, nullptr);
}
