/*
 * Serialises the list of assets a level needs, in four matching passes: write, read, remap of
 * references and description of the layout. Each pass over the stored data handles the NamedObject
 * part first and m_Assets second, and that order must stay the same in all of them.
 * PreloadLevelOperation reads the finished list to decide what to load ahead of the level.
 */
#include "Runtime/Player/PreloadData.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace preloaddata_detail
{
// m_FileID and m_PathID of one stored reference.
constexpr size_t kStoredPPtrSize = 8;

void RegisterClass()
{
    // The base class has to be registered before a class that names it as its parent.
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(kPreloadDataClassID, kNamedObjectClassID, "PreloadData", sizeof(PreloadData),
                          ProduceObject<PreloadData>, false);
}
}  // namespace preloaddata_detail

void PreloadData::TransferWrite(BinaryWriteTransfer& transfer)
{
    NamedObject::TransferWrite(transfer);
    transfer.WriteArraySize(static_cast<int32_t>(m_Assets.size()));
    // Iterates over copies, so the transfer cannot alter the instance IDs held in m_Assets.
    for (int32_t asset : m_Assets)
        transfer.TransferPPtr(asset, "data", "PPtr<Object>");
}

void PreloadData::TransferRead(BinaryReadTransfer& transfer)
{
    NamedObject::TransferRead(transfer);
    // A corrupt count must not cause a huge allocation. At 8 bytes a reference, a count of 13
    // needs 104 bytes and is refused when 100 remain; the list is then left empty.
    int32_t count = 0;
    // Checked against the bytes that remain before the list is sized.
    if (!transfer.ReadArraySize(count, preloaddata_detail::kStoredPPtrSize))
    {
        m_Assets.clear();
        return;
    }
    m_Assets.assign(static_cast<size_t>(count), 0);
    for (int32_t& asset : m_Assets)
        transfer.TransferPPtr(asset, "data", "PPtr<Object>");
}

void PreloadData::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    for (int32_t& asset : m_Assets)
        transfer.RemapPPtr(asset);
}

void PreloadData::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "PreloadData", this, kNoFieldFlags);
    TransferName(transfer);
    transfer.BeginTransfer("m_Assets", "vector", &m_Assets, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    // A placeholder that describes the element type, since the layout is the same for an empty
    // list. The three closing calls end Array, m_Assets and Base, innermost first.
    int32_t element = 0;
    transfer.TransferPPtr(element, "data", "PPtr<Object>", kNoFieldFlags);
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
    transfer.EndTransfer();
}

void RegisterPreloadDataClass()
{
    RegisterClassCallbacks(kPreloadDataClassID, preloaddata_detail::RegisterClass, nullptr, nullptr, nullptr);
}
