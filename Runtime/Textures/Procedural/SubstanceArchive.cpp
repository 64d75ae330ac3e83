/*
 * Keeps a package's assembly bytes together with the linked data made from them, stored by
 * prototype name. The assembly is serialized with the object's name, while the linked data lives
 * only in memory and is built up by the linker at run time. An entry is written once and stays
 * until the archive is destroyed, so callers can hold the returned pointers for that long without
 * owning them.
 */
#include "Runtime/Textures/Procedural/SubstanceArchive.h"

#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace substancearchive_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(SubstanceArchive::kClassID, kNamedObjectClassID, "SubstanceArchive",
                          sizeof(SubstanceArchive), ProduceObject<SubstanceArchive>, false);
}
} // namespace substancearchive_detail

SubstanceArchive::SubstanceArchive(MemoryLabel label) : NamedObject(label) {}

// The map holds raw buffers, so they are freed by hand, with the label they were allocated under.
SubstanceArchive::~SubstanceArchive()
{
    for (auto& [name, stored] : m_LinkedData)
        FreeWithLabel(stored.bytes, kMemSubstance);
}

bool SubstanceArchive::HasLinkedBinaryData(const std::string& prototypeName) const
{
    return m_LinkedData.count(prototypeName) != 0;
}

const uint8_t* SubstanceArchive::GetLinkedBinaryData(const std::string& prototypeName) const
{
    auto it = m_LinkedData.find(prototypeName);
    return it != m_LinkedData.end() ? it->second.bytes : nullptr;
}

// Zero can mean either no entry or an empty one; HasLinkedBinaryData tells them apart.
size_t SubstanceArchive::GetLinkedBinarySize(const std::string& prototypeName) const
{
    auto it = m_LinkedData.find(prototypeName);
    return it != m_LinkedData.end() ? it->second.size : 0;
}

bool SubstanceArchive::SaveLinkedBinaryData(const std::string& prototypeName, const uint8_t* bytes, size_t size)
{
    // Replacing an entry would leave earlier callers of GetLinkedBinaryData with a dangling
    // pointer.
    if (HasLinkedBinaryData(prototypeName))
    {
        LogAtLine(kLogModeWarning, "Trying to save linked substance data to a package that already has it", __LINE__);
        return false;
    }
    // Empty data still gets a one-byte buffer, so a null result here means only that memory ran
    // out. The recorded size stays 0.
    uint8_t* copy = static_cast<uint8_t*>(
        AllocateWithLabel(size > 0 ? size : 1, 32, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (copy == nullptr)
    {
        LogAtLine(kLogModeWarning, "Could not allocate memory for a Substance package linked data", __LINE__);
        return false;
    }
    if (size > 0)
        std::memcpy(copy, bytes, size);
    m_LinkedData[prototypeName] = StoredBytes{ copy, size };
    return true;
}

template <class TransferFunction>
void SubstanceArchive::TransferFields(TransferFunction& transfer)
{
    // The stored name differs from the member's and is part of the serialized layout, so renaming
    // one does not call for renaming the other.
    transfer.TransferVectorOfValues(m_Assembly, "m_PackageData");
    transfer.Align();
}

void SubstanceArchive::TransferWrite(BinaryWriteTransfer& transfer)
{
    TransferName(transfer);
    TransferFields(transfer);
}

void SubstanceArchive::TransferRead(BinaryReadTransfer& transfer)
{
    TransferName(transfer);
    TransferFields(transfer);
}

// Must visit the fields in the same order as the read and write transfers, since it describes
// their layout.
void SubstanceArchive::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "SubstanceArchive", this, kNoFieldFlags);
    TransferName(transfer);
    TransferFields(transfer);
    transfer.EndTransfer();
}

void RegisterSubstanceArchiveClass()
{
    RegisterClassCallbacks(SubstanceArchive::kClassID, substancearchive_detail::RegisterClass, nullptr, nullptr, nullptr);
}
