#pragma once
// A stream of bits for building and parsing messages. Bits are packed most significant first into
// bytes with no alignment; typed values are stored in network byte order (big-endian). Every read
// checks what remains and answers false, leaving the value alone, when it runs short.
//
// Right-aligned bit writes take a value from its little-endian memory form: whole bytes first, each
// most significant bit first, then the low bits of the last, partial byte. Reads mirror them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace peer
{
struct SystemAddress;

class BitStream
{
public:
    BitStream() = default;
    // A stream holding a copy of the bytes, ready to read from the start.
    BitStream(const uint8_t* data, size_t length) { SetData(data, length); }

    // Empty, both positions at 0.
    void Reset();
    void ResetReadPointer() { m_ReadOffset = 0; }
    // Replaces the contents with a copy of the bytes; reading starts at 0.
    void SetData(const uint8_t* data, size_t length);
    // Replaces the contents with the first bitCount bits of data.
    void SetBits(const uint8_t* data, uint32_t bitCount);

    void Write0() { WriteBit(false); }
    void Write1() { WriteBit(true); }
    void WriteBit(bool value);
    void WriteBits(const uint8_t* input, uint32_t bitCount, bool rightAligned = true);
    void WriteBytes(const void* input, size_t length);
    // The unread bits of another stream, appended as they are.
    void WriteStream(const BitStream& other);
    void WriteUInt8(uint8_t value) { WriteBits(&value, 8); }
    void WriteUInt16(uint16_t value);
    void WriteUInt32(uint32_t value);
    void WriteInt32(int32_t value) { WriteUInt32(static_cast<uint32_t>(value)); }
    void WriteUInt64(uint64_t value);
    void WriteFloat(float value);
    // The address with every bit complemented, then the port.
    void WriteInvertedAddress(const SystemAddress& address);

    bool ReadBit(bool& value);
    bool ReadBits(uint8_t* output, uint32_t bitCount, bool rightAligned = true);
    bool ReadBytes(void* output, size_t length);
    bool ReadUInt8(uint8_t& value);
    bool ReadUInt16(uint16_t& value);
    bool ReadUInt32(uint32_t& value);
    bool ReadInt32(int32_t& value);
    bool ReadUInt64(uint64_t& value);
    bool ReadFloat(float& value);
    bool ReadInvertedAddress(SystemAddress& address);
    bool IgnoreBits(uint32_t bitCount);
    bool IgnoreBytes(uint32_t byteCount) { return IgnoreBits(byteCount * 8); }

    void AlignWriteToByteBoundary() { m_WriteOffset = (m_WriteOffset + 7) & ~7u; }
    void AlignReadToByteBoundary();

    const uint8_t* GetData() const { return m_Bytes.data(); }
    uint32_t GetNumberOfBitsUsed() const { return m_WriteOffset; }
    uint32_t GetNumberOfBytesUsed() const { return (m_WriteOffset + 7) / 8; }
    uint32_t GetReadOffset() const { return m_ReadOffset; }
    void SetReadOffset(uint32_t offset) { m_ReadOffset = offset <= m_WriteOffset ? offset : m_WriteOffset; }
    uint32_t GetNumberOfUnreadBits() const { return m_WriteOffset - m_ReadOffset; }

private:
    void Reserve(uint32_t bitCount);

    std::vector<uint8_t> m_Bytes;
    uint32_t m_WriteOffset = 0;
    uint32_t m_ReadOffset = 0;
};
}  // namespace peer
