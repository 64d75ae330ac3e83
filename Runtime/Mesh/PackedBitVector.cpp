/*
 * Packs float and integer arrays into streams of equally wide items, unpacks them, and moves the
 * packed form through the binary and type tree transfers. Packing scans the input first to find
 * the range or the largest value, sizes a zeroed buffer, then writes the items through BitWriter;
 * unpacking walks the same bits with BitReader. The item count and bit size are stored beside the
 * bytes and are needed to read them back, so data that was loaded should pass IsConsistent before
 * it is unpacked. A separate helper converts float colours to bytes.
 */
#include "Runtime/Mesh/PackedBitVector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace packedbitvector_detail
{
constexpr int kMaxBitSize = 32;

// Rounds up to whole bytes: 5 items of 3 bits are 15 bits and take 2 bytes. The product is formed
// in 64 bits because a 32-bit item count times 32 bits would overflow 32.
size_t DataBytes(uint64_t items, int bitSize)
{
    return size_t((items * uint64_t(bitSize) + 7) / 8);
}

// Sets bits and never clears them, so the buffer must start zeroed, as both packing functions
// arrange with assign. Value bits above the given width are dropped.
class BitWriter
{
public:
    explicit BitWriter(uint8_t* data) : m_Data(data) {}
    void Write(uint32_t value, int bits)
    {
        for (int i = 0; i < bits; ++i, ++m_Bit)
            if (value & (uint32_t(1) << i))
                m_Data[m_Bit / 8] |= uint8_t(1u << (m_Bit % 8));
    }

private:
    uint8_t* m_Data;
    uint64_t m_Bit = 0;
};

// Starts at any bit, which lets UnpackFloats begin in the middle of a vector. It holds no length,
// so the caller must know that the data covers the bits it asks for.
class BitReader
{
public:
    BitReader(const uint8_t* data, uint64_t firstBit) : m_Data(data), m_Bit(firstBit) {}
    uint32_t Read(int bits)
    {
        uint32_t value = 0;
        for (int i = 0; i < bits; ++i, ++m_Bit)
            if (m_Data[m_Bit / 8] & (1u << (m_Bit % 8)))
                value |= uint32_t(1) << i;
        return value;
    }

private:
    const uint8_t* m_Data;
    uint64_t m_Bit;
};

// Gives 0 for 0, 3 for 5 and 32 for 0xFFFFFFFF. The width test comes first because shifting a
// 32-bit value by 32 is undefined.
int BitLength(uint32_t value)
{
    int bits = 0;
    while (bits < 32 && (value >> bits) != 0)
        ++bits;
    return bits;
}

uint32_t MaxValue(int bits)
{
    // 32 bits need their own case for the same reason: 1 << 32 is undefined on a 32-bit type.
    return bits >= 32 ? 0xFFFFFFFFu : (uint32_t(1) << bits) - 1;
}

// The largest value sets the width for all items: {1, 5, 2} needs 3 bits each, 9 bits in total, 2
// bytes. If all values are zero the width is 0 and no bytes are stored, but the item count is
// kept, so unpacking still yields that many zeros.
template <class T>
void PackValues(PackedIntVector& vector, const T* values, int count)
{
    uint32_t largest = 0;
    for (int i = 0; i < count; ++i)
        largest = std::max<uint32_t>(largest, values[i]);
    vector.m_BitSize = uint8_t(BitLength(largest));
    vector.m_NumItems = uint32_t(std::max(count, 0));
    vector.m_Data.assign(DataBytes(vector.m_NumItems, vector.m_BitSize), 0);
    BitWriter writer(vector.m_Data.data());
    for (int i = 0; i < count; ++i)
        writer.Write(values[i], vector.m_BitSize);
}

// Writes m_NumItems values, so the destination must have room for that many. The cast to T keeps
// the low 16 bits when unpacking to uint16_t.
template <class T>
void UnpackValues(const PackedIntVector& vector, T* destination)
{
    BitReader reader(vector.m_Data.data(), 0);
    for (uint32_t i = 0; i < vector.m_NumItems; ++i)
        destination[i] = T(reader.Read(vector.m_BitSize) & MaxValue(vector.m_BitSize));
}

void TransferBytes(BinaryWriteTransfer& transfer, std::vector<uint8_t>& bytes)
{
    transfer.WriteArraySize(int32_t(bytes.size()));
    transfer.TransferTypelessData(int32_t(bytes.size()), bytes.data());
}

void TransferBytes(BinaryReadTransfer& transfer, std::vector<uint8_t>& bytes)
{
    int32_t count = 0;
    transfer.ReadArraySize(count, 1);
    std::vector<uint8_t>(size_t(count)).swap(bytes);
    transfer.TransferTypelessData(count, bytes.data(), bytes.size());
}

void TypeTreeOfBytes(TypeTreeTransfer& transfer, std::vector<uint8_t>& bytes)
{
    transfer.BeginTransfer("m_Data", "vector", &bytes, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    uint8_t element = 0;
    transfer.Transfer(element, "data");
    transfer.EndArrayTransfer();
    transfer.Align();
    transfer.EndTransfer();
}
}

using namespace packedbitvector_detail;

void PackedFloatVector::PackFloats(const float* source, int itemsPerChunk, int chunkStride, int chunkCount,
                                   int bitSize, bool adjust)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(source);
    auto item = [&](int chunk, int i)
    {
        float value;
        std::memcpy(&value, bytes + size_t(chunk) * chunkStride + size_t(i) * sizeof(float), sizeof value);
        return value;
    };
    float start = std::numeric_limits<float>::infinity();
    float maximum = -std::numeric_limits<float>::infinity();
    for (int chunk = 0; chunk < chunkCount; ++chunk)
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            const float value = item(chunk, i);
            // NaN is left out of the range, since it has no place in it. It is later written as 0
            // and so unpacks as the start value.
            if (std::isnan(value))
                continue;
            start = std::min(start, value);
            maximum = std::max(maximum, value);
        }
    const float range = maximum - start;
    // With 8 bits asked for, a range of 10 adds ceil(3.32) = 4 and gives 12 bits, while a range of
    // 0.1 adds -3 and gives 5.
    if (adjust && range > 0)
        bitSize += int(std::ceil(std::log2(range)));
    // A tiny adjusted range still needs one bit to tell its ends apart.
    if (adjust && range > 0 && bitSize < 1)
        bitSize = 1;
    bitSize = std::clamp(bitSize, 0, kMaxBitSize);
    m_NumItems = uint32_t(std::max(itemsPerChunk, 0) * std::max(chunkCount, 0));
    // Without a finite minimum, as for empty or all-NaN input, the infinite start and negative
    // infinite range are stored.
    m_Start = std::isfinite(start) ? start : std::numeric_limits<float>::infinity();
    m_Range = std::isfinite(start) ? range : -std::numeric_limits<float>::infinity();
    m_BitSize = uint8_t(bitSize);
    m_Data.assign(DataBytes(m_NumItems, bitSize), 0);
    BitWriter writer(m_Data.data());
    const float steps = float(MaxValue(bitSize));
    for (int chunk = 0; chunk < chunkCount; ++chunk)
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            float t = (item(chunk, i) - start) * (1.0f / range);
            if (t < 0)
                t = 0;
            else if (t > 1)
                t = 1;
            // Truncated, not rounded: at 8 bits with start 0 and range 10, the item 5 gives 127.5,
            // is stored as 127 and unpacks to about 4.98. A range of 0 makes this NaN, which is
            // stored as 0 and unpacks to the start value.
            const float scaled = steps * t;
            // float(2^32 - 1) rounds up to 2^32, which no uint32_t holds.
            const uint32_t q = std::isnan(scaled) ? 0u
                               : double(scaled) >= double(MaxValue(bitSize)) ? MaxValue(bitSize)
                                                                            : uint32_t(double(scaled));
            writer.Write(q, bitSize);
        }
}

void PackedFloatVector::UnpackFloats(float* destination, int itemsPerChunk, int chunkStride, int firstItem,
                                     int chunkCount) const
{
    // Also keeps the division below from dividing by zero.
    if (itemsPerChunk <= 0)
        return;
    if (chunkCount == -1)
        chunkCount = int(m_NumItems / uint32_t(itemsPerChunk));
    // Items are not byte aligned: at 5 bits each, item 3 begins at bit 15.
    BitReader reader(m_Data.data(), uint64_t(firstItem) * m_BitSize);
    const float steps = float(MaxValue(m_BitSize));
    uint8_t* out = reinterpret_cast<uint8_t*>(destination);
    for (int chunk = 0; chunk < chunkCount; ++chunk)
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            const uint32_t q = reader.Read(m_BitSize);
            // Bit size 0 stores nothing: every item is the start value.
            const float value = m_BitSize == 0 ? m_Start : float(q) / ((1.0f / m_Range) * steps) + m_Start;
            std::memcpy(out + size_t(chunk) * chunkStride + size_t(i) * sizeof(float), &value, sizeof value);
        }
}

bool PackedFloatVector::IsConsistent() const
{
    // More data than needed is accepted; only too little, or too wide an item, fails.
    return m_BitSize <= kMaxBitSize && m_Data.size() >= DataBytes(m_NumItems, m_BitSize);
}

// The binary forms, the same fields both ways.
template <class TransferFunction>
void TransferFloatVector(TransferFunction& transfer, PackedFloatVector& vector)
{
    transfer.Transfer(vector.m_NumItems);
    transfer.Transfer(vector.m_Range);
    transfer.Transfer(vector.m_Start);
    TransferBytes(transfer, vector.m_Data);
    transfer.Transfer(vector.m_BitSize);
    transfer.Align();
}

template <class TransferFunction>
void TransferIntVector(TransferFunction& transfer, PackedIntVector& vector)
{
    transfer.Transfer(vector.m_NumItems);
    TransferBytes(transfer, vector.m_Data);
    transfer.Transfer(vector.m_BitSize);
    transfer.Align();
}

void PackedFloatVector::Transfer(BinaryWriteTransfer& transfer)
{
    TransferFloatVector(transfer, *this);
}

void PackedFloatVector::Transfer(BinaryReadTransfer& transfer)
{
    TransferFloatVector(transfer, *this);
}

// Names the fields in the order TransferFloatVector moves them. The integer form uses the same
// type name but has no range or start.
void PackedFloatVector::Transfer(TypeTreeTransfer& transfer, const char* name)
{
    transfer.BeginTransfer(name, "PackedBitVector", this, kNoFieldFlags);
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Range, "m_Range");
    transfer.Transfer(m_Start, "m_Start");
    TypeTreeOfBytes(transfer, m_Data);
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
    transfer.EndTransfer();
}

void PackedIntVector::PackInts(const uint32_t* values, int count)
{
    PackValues(*this, values, count);
}

void PackedIntVector::PackInts(const uint16_t* values, int count)
{
    PackValues(*this, values, count);
}

void PackedIntVector::UnpackInts(uint32_t* destination) const
{
    UnpackValues(*this, destination);
}

void PackedIntVector::UnpackInts(uint16_t* destination) const
{
    UnpackValues(*this, destination);
}

bool PackedIntVector::IsConsistent() const
{
    return m_BitSize <= kMaxBitSize && m_Data.size() >= DataBytes(m_NumItems, m_BitSize);
}

void PackedIntVector::Transfer(BinaryWriteTransfer& transfer)
{
    TransferIntVector(transfer, *this);
}

void PackedIntVector::Transfer(BinaryReadTransfer& transfer)
{
    TransferIntVector(transfer, *this);
}

void PackedIntVector::Transfer(TypeTreeTransfer& transfer, const char* name)
{
    transfer.BeginTransfer(name, "PackedBitVector", this, kNoFieldFlags);
    transfer.Transfer(m_NumItems, "m_NumItems");
    TypeTreeOfBytes(transfer, m_Data);
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
    transfer.EndTransfer();
}

void PackColorChannels(uint8_t out[4], const float rgba[4])
{
    for (int i = 0; i < 4; ++i)
    {
        const float c = rgba[i];
        // Tested first because NaN fails both comparisons and would otherwise reach the integer
        // conversion. Exactly 1 falls to the last branch, where 255.5 truncates to 255.
        if (std::isnan(c) || c <= 0)
            out[i] = 0;
        else if (c > 1)
            out[i] = 255;
        else
            out[i] = uint8_t(c * 255.0f + 0.5f);
    }
}
