/*
 * Packs integers, quaternions and floats into a dense bit stream and restores them. The pack
 * methods empty the data and feed a BitWriter; the unpack methods first check that the data is
 * long enough and then take the items back with a BitReader in the same order and widths. Neither
 * side stores marks between items, so a change of width or order on one side must be made on the
 * other. The TransferPacked overloads read, write and describe each vector with one shared field
 * order.
 */
#include "Runtime/Animation/PackedBitVectors.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
class BitWriter
{
public:
    explicit BitWriter(std::vector<uint8_t>& data) : m_Data(data) {}
    // A new byte is added whenever the bit position reaches a multiple of eight, so items may
    // straddle bytes. Writing 5 in 3 bits and then 3 in 2 bits gives the byte 29, binary 11101.
    // Bits of the value above the width are dropped.
    void Write(uint32_t value, int bits)
    {
        for (int i = 0; i < bits; ++i, ++m_Bit)
        {
            if ((m_Bit & 7) == 0)
                m_Data.push_back(0);
            if ((value >> i) & 1u)
                m_Data.back() |= static_cast<uint8_t>(1u << (m_Bit & 7));
        }
    }

private:
    std::vector<uint8_t>& m_Data;
    uint64_t m_Bit = 0;
};

class BitReader
{
public:
    explicit BitReader(const std::vector<uint8_t>& data) : m_Data(data) {}
    // The caller has checked that the data holds every item it reads.
    uint32_t Read(int bits)
    {
        // A width of 0 touches no data; without this exit the last byte index below would wrap
        // around at position 0.
        if (bits == 0)
            return 0;
        const size_t first = static_cast<size_t>(m_Bit >> 3);
        const size_t last = static_cast<size_t>((m_Bit + static_cast<uint64_t>(bits) - 1) >> 3);
        // An item of up to 32 bits can begin at bit 7 of a byte and so span five bytes, which a
        // 64-bit window holds. Bytes are loaded from last to first so that the first ends up
        // lowest. For 10 bits at position 12, bytes 1 and 2 are loaded and shifted right by 4.
        uint64_t window = 0;
        for (size_t byte = last + 1; byte-- > first;)
            window = (window << 8) | m_Data[byte];
        window >>= (m_Bit & 7);
        m_Bit += static_cast<uint64_t>(bits);
        // The mask is built in 64 bits because a 32-bit shift by 32 would be undefined.
        return static_cast<uint32_t>(window & ((uint64_t(1) << bits) - 1));
    }

private:
    const std::vector<uint8_t>& m_Data;
    uint64_t m_Bit = 0;
};

// Whether the data holds `count` items of `bits` bits.
bool DataHolds(const std::vector<uint8_t>& data, uint64_t count, uint64_t bits)
{
    // The product is taken in 64 bits and rounded up to whole bytes: 3 items of 5 bits need 2
    // bytes. A width of 0 needs none, so a vector of zeros passes with empty data.
    return bits <= 32 && (count * bits + 7) / 8 <= data.size();
}

// Maps 0 to 1 onto 0 to 2^bits - 1 and truncates: 0.5 in 9 bits is 255.5 and becomes 255. The
// scale is a double because a float cannot hold 2^32 - 1 exactly.
uint32_t Quantise(float value01, int bits)
{
    const double scale = static_cast<double>((1ull << bits) - 1);
    // Not a number (a damaged clip's values) packs as 0 rather than an undefined conversion.
    const float clamped = value01 >= 0.0f ? std::min(value01, 1.0f) : 0.0f;
    return static_cast<uint32_t>(scale * clamped);
}

void ReadBytes(std::vector<uint8_t>& data, BinaryReadTransfer& transfer)
{
    int32_t length = 0;
    transfer.ReadArraySize(length, 1);
    data.resize(static_cast<size_t>(length));
    if (length > 0)
        transfer.ReadDirect(data.data(), data.size());
    // The alignment must match the one in WriteBytes, or the fields that follow are read from the
    // wrong position.
    transfer.Align();
}

void WriteBytes(const std::vector<uint8_t>& data, BinaryWriteTransfer& transfer)
{
    transfer.WriteArraySize(static_cast<int32_t>(data.size()));
    if (!data.empty())
        transfer.WriteDirect(data.data(), data.size());
    transfer.Align();
}

void DescribeBytes(const std::vector<uint8_t>& data, TypeTreeTransfer& transfer)
{
    transfer.TransferVectorOfValues(data, "m_Data");
    transfer.Align();
}
}  // namespace

void PackedIntVector::PackInts(const uint32_t* items, uint32_t count)
{
    uint32_t largest = 0;
    for (uint32_t i = 0; i < count; ++i)
        largest = std::max(largest, items[i]);
    m_NumItems = count;
    // A largest item of 5 gives log2(6), about 2.58, and so 3 bits. For 16777216 the added 1 is
    // lost in single precision and the result is 24, which the loop below raises to 25.
    m_BitSize = largest == 0 ? 0
                : largest == 0xFFFFFFFFu
                    ? 32
                    : static_cast<uint8_t>(std::ceil(std::log2(static_cast<float>(largest) + 1.0f)));
    // Single precision may round the width down at powers of two: make sure it holds the largest.
    while (m_BitSize < 32 && (largest >> m_BitSize) != 0)
        ++m_BitSize;
    m_Data.clear();
    BitWriter writer(m_Data);
    for (uint32_t i = 0; i < count; ++i)
        writer.Write(items[i], m_BitSize);
}

bool PackedIntVector::UnpackInts(std::vector<uint32_t>& items) const
{
    // The output is emptied before the check, so a failed unpack leaves no old items behind.
    items.clear();
    if (!DataHolds(m_Data, m_NumItems, m_BitSize))
        return false;
    items.resize(m_NumItems);
    BitReader reader(m_Data);
    for (uint32_t& item : items)
        item = reader.Read(m_BitSize);
    return true;
}

// Each quaternion takes 3 + 9 + 10 + 10 = 32 bits. The input must be of unit length, since the
// dropped component is rebuilt from the other three on that assumption.
void PackedQuatVector::PackQuats(const Quaternionf* values, uint32_t count)
{
    m_NumItems = count;
    m_Data.clear();
    BitWriter writer(m_Data);
    for (uint32_t i = 0; i < count; ++i)
    {
        const float* q = values[i].GetPtr();
        int largest = 0;
        for (int c = 1; c < 4; ++c)
            if (std::fabs(q[c]) > std::fabs(q[largest]))
                largest = c;
        // The header holds the index of the dropped component in its low two bits and its sign in
        // the third. On a tie the lowest index is dropped.
        writer.Write(static_cast<uint32_t>(largest) | (q[largest] < 0.0f ? 4u : 0u), 3);
        for (int c = 0; c < 4; ++c)
        {
            if (c == largest)
                continue;
            // The component after the dropped one, counted cyclically, gets the 9-bit field.
            // UnpackQuats repeats this rule, so both must change together.
            const int bits = c == (largest + 1) % 4 ? 9 : 10;
            writer.Write(Quantise((q[c] + 1.0f) * 0.5f, bits), bits);
        }
    }
}

bool PackedQuatVector::UnpackQuats(std::vector<Quaternionf>& values) const
{
    values.clear();
    if (!DataHolds(m_Data, m_NumItems, 32))
        return false;
    values.resize(m_NumItems);
    BitReader reader(m_Data);
    for (Quaternionf& value : values)
    {
        const uint32_t header = reader.Read(3);
        const int largest = static_cast<int>(header & 3u);
        float* q = value.GetPtr();
        float sum = 0.0f;
        for (int c = 0; c < 4; ++c)
        {
            if (c == largest)
                continue;
            const int bits = c == (largest + 1) % 4 ? 9 : 10;
            // Undoes the mapping from -1 to 1. Since packing truncates, a 0 stored in 10 bits as
            // 511 comes back as about -0.001.
            q[c] = static_cast<float>(reader.Read(bits) / (static_cast<double>((1u << bits) - 1) * 0.5) - 1.0);
            sum += q[c] * q[c];
        }
        // Quantisation can push the others' squares just above 1: no negative remainder.
        q[largest] = std::sqrt(std::max(0.0f, 1.0f - sum)) * ((header & 4u) != 0 ? -1.0f : 1.0f);
    }
    return true;
}

void PackedFloatVector::PackFloats(const float* values, uint32_t count, int bitSize)
{
    bitSize = std::min(bitSize, 32);
    float smallest = std::numeric_limits<float>::infinity(), largest = -smallest;
    for (uint32_t i = 0; i < count; ++i)
    {
        // The running value must be the first argument: std::min and std::max return it when the
        // comparison with a NaN fails, so a NaN does not spoil the range.
        smallest = std::min(smallest, values[i]);
        largest = std::max(largest, values[i]);
    }
    m_NumItems = count;
    m_Start = smallest;
    m_Range = largest - smallest;
    m_BitSize = static_cast<uint8_t>(bitSize);
    // Equal values give a range of 0; the zero factor then packs each of them as 0 instead of
    // dividing by zero.
    const float inverse = m_Range != 0.0f ? 1.0f / m_Range : 0.0f;
    m_Data.clear();
    BitWriter writer(m_Data);
    // With 2, 4 and 6 in 8 bits the start is 2 and the range 4, so 4 becomes 127.5, cut to 127,
    // and unpacks as about 3.992.
    for (uint32_t i = 0; i < count; ++i)
        writer.Write(Quantise((values[i] - m_Start) * inverse, bitSize), bitSize);
}

bool PackedFloatVector::UnpackFloats(std::vector<float>& values) const
{
    values.clear();
    if (!DataHolds(m_Data, m_NumItems, m_BitSize))
        return false;
    values.resize(m_NumItems);
    BitReader reader(m_Data);
    // The check above has limited the width to 32, so the shift is in range. The scale is 0 when
    // the range or the width is 0, and each item is then the start value.
    const double scale = (m_Range != 0.0f ? 1.0 / m_Range : 0.0) * static_cast<double>((1ull << m_BitSize) - 1);
    for (float& value : values)
    {
        const uint32_t item = reader.Read(m_BitSize);
        value = scale != 0.0 ? static_cast<float>(item / scale + m_Start) : m_Start;
    }
    return true;
}

void TransferPacked(PackedIntVector& vector, BinaryReadTransfer& transfer)
{
    transfer.Transfer(vector.m_NumItems);
    ReadBytes(vector.m_Data, transfer);
    // The width comes after the bytes in the stream, so it is not yet known while they are read.
    transfer.Transfer(vector.m_BitSize);
    transfer.Align();
}

void TransferPacked(const PackedIntVector& vector, BinaryWriteTransfer& transfer)
{
    transfer.Transfer(vector.m_NumItems);
    WriteBytes(vector.m_Data, transfer);
    transfer.Transfer(vector.m_BitSize);
    transfer.Align();
}

void TransferPacked(const PackedIntVector& vector, const char* name, TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer(name, "PackedBitVector", &vector, kNoFieldFlags);
    transfer.Transfer(vector.m_NumItems, "m_NumItems");
    DescribeBytes(vector.m_Data, transfer);
    transfer.Transfer(vector.m_BitSize, "m_BitSize");
    transfer.Align();
    transfer.EndTransfer();
}

// No width is stored, as an item is fixed at 32 bits; the record ends with the alignment after the
// bytes.
void TransferPacked(PackedQuatVector& vector, BinaryReadTransfer& transfer)
{
    transfer.Transfer(vector.m_NumItems);
    ReadBytes(vector.m_Data, transfer);
}

void TransferPacked(const PackedQuatVector& vector, BinaryWriteTransfer& transfer)
{
    transfer.Transfer(vector.m_NumItems);
    WriteBytes(vector.m_Data, transfer);
}

void TransferPacked(const PackedQuatVector& vector, const char* name, TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer(name, "PackedBitVector", &vector, kNoFieldFlags);
    transfer.Transfer(vector.m_NumItems, "m_NumItems");
    DescribeBytes(vector.m_Data, transfer);
    transfer.EndTransfer();
}

void TransferPacked(PackedFloatVector& vector, BinaryReadTransfer& transfer)
{
    // The range is stored before the start; the write and type tree overloads below keep the same
    // order.
    transfer.Transfer(vector.m_NumItems);
    transfer.Transfer(vector.m_Range);
    transfer.Transfer(vector.m_Start);
    ReadBytes(vector.m_Data, transfer);
    transfer.Transfer(vector.m_BitSize);
    transfer.Align();
}

void TransferPacked(const PackedFloatVector& vector, BinaryWriteTransfer& transfer)
{
    transfer.Transfer(vector.m_NumItems);
    transfer.Transfer(vector.m_Range);
    transfer.Transfer(vector.m_Start);
    WriteBytes(vector.m_Data, transfer);
    transfer.Transfer(vector.m_BitSize);
    transfer.Align();
}

void TransferPacked(const PackedFloatVector& vector, const char* name, TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer(name, "PackedBitVector", &vector, kNoFieldFlags);
    transfer.Transfer(vector.m_NumItems, "m_NumItems");
    transfer.Transfer(vector.m_Range, "m_Range");
    transfer.Transfer(vector.m_Start, "m_Start");
    DescribeBytes(vector.m_Data, transfer);
    transfer.Transfer(vector.m_BitSize, "m_BitSize");
    transfer.Align();
    transfer.EndTransfer();
}
