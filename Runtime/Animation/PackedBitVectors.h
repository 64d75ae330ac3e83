#pragma once
// Packed bit vectors: items written one after another into a byte array, each
// lowest bit first. Unsigned integers of a common width, quaternions in 32 bits
// (largest component dropped), and floats quantised between a start and a range.

#include <cstdint>
#include <vector>

#include "Runtime/Math/Quaternionf.h"

class BinaryReadTransfer;
class BinaryWriteTransfer;
class TypeTreeTransfer;

struct PackedIntVector
{
    uint32_t m_NumItems = 0;
    std::vector<uint8_t> m_Data;
    uint8_t m_BitSize = 0;

    // Width: the smallest that holds the largest item.
    void PackInts(const uint32_t* items, uint32_t count);
    // False when the data is too short for the items or the width is above 32.
    bool UnpackInts(std::vector<uint32_t>& items) const;
};

struct PackedQuatVector
{
    uint32_t m_NumItems = 0;
    std::vector<uint8_t> m_Data;

    void PackQuats(const Quaternionf* values, uint32_t count);
    bool UnpackQuats(std::vector<Quaternionf>& values) const;
};

struct PackedFloatVector
{
    uint32_t m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    std::vector<uint8_t> m_Data;
    uint8_t m_BitSize = 0;

    void PackFloats(const float* values, uint32_t count, int bitSize);
    bool UnpackFloats(std::vector<float>& values) const;
};

// Stored forms ("PackedBitVector" in type trees); reads refuse counts the stream cannot back.
void TransferPacked(PackedIntVector& vector, BinaryReadTransfer& transfer);
void TransferPacked(const PackedIntVector& vector, BinaryWriteTransfer& transfer);
void TransferPacked(const PackedIntVector& vector, const char* name, TypeTreeTransfer& transfer);
void TransferPacked(PackedQuatVector& vector, BinaryReadTransfer& transfer);
void TransferPacked(const PackedQuatVector& vector, BinaryWriteTransfer& transfer);
void TransferPacked(const PackedQuatVector& vector, const char* name, TypeTreeTransfer& transfer);
void TransferPacked(PackedFloatVector& vector, BinaryReadTransfer& transfer);
void TransferPacked(const PackedFloatVector& vector, BinaryWriteTransfer& transfer);
void TransferPacked(const PackedFloatVector& vector, const char* name, TypeTreeTransfer& transfer);
