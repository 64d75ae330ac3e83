#pragma once
// Arrays of the stored forms of the camera-and-renderer classes in all four
// transfer kinds: a vector node "Array" of "data" elements in the type tree, a
// 32-bit count (checked against the bytes that remain) and the elements in the
// stream, and for references each element through the remapper.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// Bytes of one stored reference: m_FileID and m_PathID.
inline constexpr size_t kStoredPPtrSize = 8;

template <class TransferFunction, class Allocator>
void TransferPPtrArray(TransferFunction& transfer, std::vector<int32_t, Allocator>& instanceIDs, const char* name,
                       const char* typeName, int32_t fieldFlags = kNoFieldFlags)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        transfer.BeginTransfer(name, "vector", &instanceIDs, fieldFlags);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
        int32_t element = 0;
        transfer.TransferPPtr(element, "data", typeName);
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    }
    else if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        int32_t count = 0;
        transfer.ReadArraySize(count, kStoredPPtrSize);
        instanceIDs.assign(static_cast<size_t>(count), 0);
        for (int32_t& instanceID : instanceIDs)
            transfer.TransferPPtr(instanceID, "data", typeName);
    }
    else if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
    {
        transfer.WriteArraySize(static_cast<int32_t>(instanceIDs.size()));
        for (int32_t instanceID : instanceIDs)
            transfer.TransferPPtr(instanceID, "data", typeName);
    }
    else
    {
        transfer.PushFieldFlags(fieldFlags);
        for (int32_t& instanceID : instanceIDs)
            transfer.RemapPPtr(instanceID);
        transfer.PopFieldFlags();
    }
}

// Plain 32-bit values; the remap kind has nothing to do.
template <class TransferFunction, class T, class Allocator>
void TransferValueArray(TransferFunction& transfer, std::vector<T, Allocator>& values, const char* name,
                        int32_t fieldFlags = kNoFieldFlags)
{
    static_assert(std::is_arithmetic_v<T>, "plain values only");
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        transfer.BeginTransfer(name, "vector", &values, fieldFlags);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
        T element{};
        transfer.Transfer(element, "data");
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    }
    else if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        int32_t count = 0;
        transfer.ReadArraySize(count, sizeof(T));
        values.resize(static_cast<size_t>(count));
        if (count > 0)
            transfer.ReadDirect(values.data(), values.size() * sizeof(T));
    }
    else if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
    {
        transfer.WriteArraySize(static_cast<int32_t>(values.size()));
        for (const T& value : values)
            transfer.Transfer(value);
    }
}
