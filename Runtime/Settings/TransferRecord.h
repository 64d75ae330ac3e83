#pragma once
// Compound fields in a transfer function shared by every transfer kind: a
// record is a node of its own in the type tree and nothing but its fields in
// the stream; a vector of records is a 32-bit count and the records, read
// back with its count checked against the bytes that remain.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "Runtime/Serialize/TransferFlags.h"

class BinaryReadTransfer;
class BinaryWriteTransfer;
class TypeTreeTransfer;

template <class TransferFunction>
void BeginTransferRecord(TransferFunction& transfer, const char* name, const char* typeName, const void* data,
                         int32_t fieldFlags = kNoFieldFlags)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.BeginTransfer(name, typeName, data, fieldFlags);
}

template <class TransferFunction>
void EndTransferRecord(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.EndTransfer();
}

// transferElement(transfer, element) moves one record's fields.
template <class TransferFunction, class T, class ElementTransfer>
void TransferRecordVector(TransferFunction& transfer, std::vector<T>& elements, const char* name,
                          const char* elementTypeName, size_t minimumStoredElementSize,
                          ElementTransfer transferElement, int32_t fieldFlags = kNoFieldFlags)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        transfer.BeginTransfer(name, "vector", &elements, fieldFlags);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
        T element{};
        transfer.BeginTransfer("data", elementTypeName, nullptr, kNoFieldFlags);
        transferElement(transfer, element);
        transfer.EndTransfer();
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
        return;
    }
    else if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        int32_t count = 0;
        transfer.ReadArraySize(count, minimumStoredElementSize);
        elements.resize(static_cast<size_t>(count));
    }
    else if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
    {
        transfer.WriteArraySize(static_cast<int32_t>(elements.size()));
    }
    for (T& element : elements)
        transferElement(transfer, element);
}

// The layout version of the node just opened; only the type tree records it.
template <class TransferFunction>
void SetTransferVersion(TransferFunction& transfer, int32_t version)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.SetVersion(version);
}
