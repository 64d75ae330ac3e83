#pragma once
// The assets a level needs before its own objects: the object with local ID 1
// of the level's shared-assets file. A leaf for the unused-asset scan, which
// marks it but does not follow its references.

#include <cstdint>
#include <vector>

#include "Runtime/Objects/NamedObject.h"

class PreloadData : public NamedObject
{
public:
    static constexpr int kClassID = kPreloadDataClassID;

    explicit PreloadData(MemoryLabel label) : NamedObject(label) {}

    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // Instance IDs.
    std::vector<int32_t> m_Assets;
};

void RegisterPreloadDataClass();
