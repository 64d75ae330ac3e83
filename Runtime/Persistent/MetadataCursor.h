#pragma once
// Reads the fields of a serialized file's metadata from one buffer in either
// byte order. Every read checks that the field lies inside the buffer; a read
// past the end fails and leaves the value untouched.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class MetadataCursor
{
public:
    MetadataCursor(const uint8_t* data, uint64_t size, bool bigEndian)
        : m_Data(data), m_Size(size), m_BigEndian(bigEndian)
    {
    }

    // Inline: a file's object table is read field by field.
    bool ReadUInt32(uint32_t& value) { return ReadBytes(&value, sizeof(value)); }
    bool ReadInt32(int32_t& value) { return ReadBytes(&value, sizeof(value)); }
    bool ReadUInt16(uint16_t& value) { return ReadBytes(&value, sizeof(value)); }
    bool ReadInt16(int16_t& value) { return ReadBytes(&value, sizeof(value)); }
    // An 8-byte local ID of which only the low 32 bits are kept.
    bool ReadLowWordOfInt64(int32_t& value);
    // The bytes up to the first NUL or the end of the buffer, whichever comes first.
    void ReadNullTerminatedString(std::string& text);
    void SkipNullTerminatedString();
    bool Skip(uint64_t size);

    uint64_t GetPosition() const { return m_Position; }
    uint64_t GetRemaining() const { return m_Size - m_Position; }
    // Whether count items of at least itemSize bytes each can still follow.
    bool CanHold(int64_t count, uint64_t itemSize) const;

private:
    // Always inline: with its size known the copy is one load.
    __attribute__((always_inline)) bool ReadBytes(void* destination, size_t size)
    {
        if (size > GetRemaining())
            return false;
        std::memcpy(destination, m_Data + m_Position, size);
        // Host order is little-endian.
        if (m_BigEndian)
            ReverseBytes(destination, size);
        m_Position += size;
        return true;
    }
    static void ReverseBytes(void* bytes, size_t size);

    const uint8_t* m_Data;
    uint64_t m_Size;
    uint64_t m_Position = 0;
    bool m_BigEndian;
};
