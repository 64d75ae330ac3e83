#include "Platform/Peer/BitStream.h"

#include <cstring>

#include "Platform/Peer/SystemAddress.h"

namespace peer
{
void BitStream::Reset()
{
    m_Bytes.clear();
    m_WriteOffset = 0;
    m_ReadOffset = 0;
}

void BitStream::SetData(const uint8_t* data, size_t length)
{
    m_Bytes.assign(data, data + length);
    m_WriteOffset = static_cast<uint32_t>(length * 8);
    m_ReadOffset = 0;
}

void BitStream::SetBits(const uint8_t* data, uint32_t bitCount)
{
    SetData(data, (bitCount + 7) / 8);
    m_WriteOffset = bitCount;
}

void BitStream::Reserve(uint32_t bitCount)
{
    const size_t needed = (static_cast<size_t>(m_WriteOffset) + bitCount + 7) / 8;
    if (needed <= m_Bytes.size())
        return;
    // A reset stream keeps its capacity: take it whole at once rather than growing byte by byte
    // through every message that reuses the stream.
    const size_t grown = needed < 2 * m_Bytes.size() ? 2 * m_Bytes.size() : needed;
    m_Bytes.resize(grown > m_Bytes.capacity() ? grown : m_Bytes.capacity(), 0);
}

void BitStream::WriteBit(bool value)
{
    Reserve(1);
    const uint8_t mask = static_cast<uint8_t>(0x80u >> (m_WriteOffset & 7));
    uint8_t& byte = m_Bytes[m_WriteOffset >> 3];
    byte = value ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
    ++m_WriteOffset;
}

void BitStream::WriteBits(const uint8_t* input, uint32_t bitCount, bool rightAligned)
{
    Reserve(bitCount);
    for (uint32_t byteIndex = 0; bitCount > 0; ++byteIndex)
    {
        const uint32_t take = bitCount >= 8 ? 8 : bitCount;
        uint8_t value = input[byteIndex];
        if (take < 8 && rightAligned)
            value = static_cast<uint8_t>(value << (8 - take));
        // The top `take` bits of value go at the write offset; bits past it are free to overwrite.
        const uint32_t shift = m_WriteOffset & 7;
        uint8_t* out = &m_Bytes[m_WriteOffset >> 3];
        out[0] = static_cast<uint8_t>((out[0] & ~(0xFFu >> shift)) | (value >> shift));
        if (shift + take > 8)
            out[1] = static_cast<uint8_t>(value << (8 - shift));
        m_WriteOffset += take;
        bitCount -= take;
    }
}

void BitStream::WriteBytes(const void* input, size_t length)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(input);
    if ((m_WriteOffset & 7) == 0)
    {
        Reserve(static_cast<uint32_t>(length * 8));
        if (length > 0)
            std::memcpy(&m_Bytes[m_WriteOffset >> 3], bytes, length);
        m_WriteOffset += static_cast<uint32_t>(length * 8);
        return;
    }
    WriteBits(bytes, static_cast<uint32_t>(length * 8));
}

void BitStream::WriteStream(const BitStream& other)
{
    Reserve(other.GetNumberOfUnreadBits());
    for (uint32_t offset = other.m_ReadOffset; offset < other.m_WriteOffset; ++offset)
        WriteBit((other.m_Bytes[offset >> 3] & (0x80u >> (offset & 7))) != 0);
}

void BitStream::WriteUInt16(uint16_t value)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    WriteBytes(bytes, 2);
}

void BitStream::WriteUInt32(uint32_t value)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                              static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    WriteBytes(bytes, 4);
}

void BitStream::WriteUInt64(uint64_t value)
{
    WriteUInt32(static_cast<uint32_t>(value >> 32));
    WriteUInt32(static_cast<uint32_t>(value));
}

void BitStream::WriteFloat(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    WriteUInt32(bits);
}

void BitStream::WriteInvertedAddress(const SystemAddress& address)
{
    const uint32_t inverted = ~address.binaryAddress;
    WriteBytes(&inverted, 4);
    WriteUInt16(address.port);
}

bool BitStream::ReadBit(bool& value)
{
    if (m_ReadOffset >= m_WriteOffset)
        return false;
    value = (m_Bytes[m_ReadOffset >> 3] & (0x80u >> (m_ReadOffset & 7))) != 0;
    ++m_ReadOffset;
    return true;
}

bool BitStream::ReadBits(uint8_t* output, uint32_t bitCount, bool rightAligned)
{
    if (bitCount > GetNumberOfUnreadBits())
        return false;
    for (uint32_t byteIndex = 0; bitCount > 0; ++byteIndex)
    {
        const uint32_t take = bitCount >= 8 ? 8 : bitCount;
        const uint32_t shift = m_ReadOffset & 7;
        const uint8_t* in = &m_Bytes[m_ReadOffset >> 3];
        uint32_t value = static_cast<uint32_t>(in[0] << shift) & 0xFFu;
        if (shift + take > 8)
            value |= in[1] >> (8 - shift);
        value &= (0xFF00u >> take) & 0xFFu;  // the top `take` bits
        if (take < 8 && rightAligned)
            value >>= 8 - take;
        output[byteIndex] = static_cast<uint8_t>(value);
        m_ReadOffset += take;
        bitCount -= take;
    }
    return true;
}

bool BitStream::ReadBytes(void* output, size_t length)
{
    if (length * 8 > GetNumberOfUnreadBits())
        return false;
    uint8_t* bytes = static_cast<uint8_t*>(output);
    if ((m_ReadOffset & 7) == 0)
    {
        if (length > 0)
            std::memcpy(bytes, &m_Bytes[m_ReadOffset >> 3], length);
        m_ReadOffset += static_cast<uint32_t>(length * 8);
        return true;
    }
    return ReadBits(bytes, static_cast<uint32_t>(length * 8));
}

bool BitStream::ReadUInt8(uint8_t& value)
{
    return ReadBits(&value, 8);
}

bool BitStream::ReadUInt16(uint16_t& value)
{
    uint8_t bytes[2];
    if (!ReadBytes(bytes, 2))
        return false;
    value = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
    return true;
}

bool BitStream::ReadUInt32(uint32_t& value)
{
    uint8_t bytes[4];
    if (!ReadBytes(bytes, 4))
        return false;
    value = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
            static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
    return true;
}

bool BitStream::ReadInt32(int32_t& value)
{
    uint32_t bits = 0;
    if (!ReadUInt32(bits))
        return false;
    value = static_cast<int32_t>(bits);
    return true;
}

bool BitStream::ReadUInt64(uint64_t& value)
{
    if (GetNumberOfUnreadBits() < 64)
        return false;
    uint32_t high = 0, low = 0;
    ReadUInt32(high);
    ReadUInt32(low);
    value = static_cast<uint64_t>(high) << 32 | low;
    return true;
}

bool BitStream::ReadFloat(float& value)
{
    uint32_t bits = 0;
    if (!ReadUInt32(bits))
        return false;
    std::memcpy(&value, &bits, sizeof(value));
    return true;
}

bool BitStream::ReadInvertedAddress(SystemAddress& address)
{
    if (GetNumberOfUnreadBits() < 48)
        return false;
    uint32_t inverted = 0;
    ReadBytes(&inverted, 4);
    ReadUInt16(address.port);
    address.binaryAddress = ~inverted;
    return true;
}

bool BitStream::IgnoreBits(uint32_t bitCount)
{
    if (bitCount > GetNumberOfUnreadBits())
        return false;
    m_ReadOffset += bitCount;
    return true;
}

void BitStream::AlignReadToByteBoundary()
{
    const uint32_t aligned = (m_ReadOffset + 7) & ~7u;
    m_ReadOffset = aligned <= m_WriteOffset ? aligned : m_WriteOffset;
}
}  // namespace peer
