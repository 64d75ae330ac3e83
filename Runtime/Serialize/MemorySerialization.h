#pragma once
// An object's stored state through a byte array in memory, with the binary
// transfers: what copies, instanced meshes and clip copies are built on.
// Works for any class with TransferWrite(BinaryWriteTransfer&) and
// TransferRead(BinaryReadTransfer&), engine objects first of all.

#include <cstdint>
#include <vector>

#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"

// Both log "Error while writing serialized data." (or "... reading ...") and
// return false when the stream fails: the sink refused, the sizes disagree, or
// a read ran past the array (it then reads zeros, never foreign bytes).
bool FinishWritingToVector(BinaryWriteTransfer& transfer, const std::vector<uint8_t>& bytes);
bool FinishReadingFromVector(BinaryReadTransfer& transfer, const std::vector<uint8_t>& bytes);

// Replaces the array's contents (its buffer is freed first) with the object's stored state.
template <class ObjectType>
bool WriteObjectToVector(ObjectType& object, std::vector<uint8_t>& bytes, uint32_t flags)
{
    std::vector<uint8_t>().swap(bytes);
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(flags, kCurrentTargetPlatform);
    transfer.GetCachedWriter().Init(writer);
    object.TransferWrite(transfer);
    return FinishWritingToVector(transfer, bytes);
}

template <class ObjectType>
bool ReadObjectFromVector(ObjectType& object, const std::vector<uint8_t>& bytes, uint32_t flags)
{
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer(flags);
    transfer.GetCachedReader().Init(reader, 0, bytes.size());
    object.TransferRead(transfer);
    return FinishReadingFromVector(transfer, bytes);
}
