/*
 * Holds the steps of the metadata reader that are too large or too rare to inline: byte swapping,
 * shortened 8-byte IDs, strings, skips and count checks. They share one position, which moves no
 * further than the end of the buffer, so the subtraction in GetRemaining cannot wrap.
 */
#include "Runtime/Persistent/MetadataCursor.h"

#include <algorithm>
#include <cstring>

void MetadataCursor::ReverseBytes(void* bytes, size_t size)
{
    uint8_t* first = static_cast<uint8_t*>(bytes);
    std::reverse(first, first + size);
}

bool MetadataCursor::ReadLowWordOfInt64(int32_t& value)
{
    // All 8 bytes must be present although 4 are used. Big-endian bytes 00 00 00 00 00 00 00 05
    // give the word at offset 4, which reverses to 5.
    if (GetRemaining() < 8)
        return false;
    // Little-endian: the low word comes first; big-endian: it comes last.
    const uint8_t* word = m_Data + m_Position + (m_BigEndian ? 4 : 0);
    uint8_t bytes[4];
    std::memcpy(bytes, word, 4);
    if (m_BigEndian)
        std::reverse(bytes, bytes + 4);
    std::memcpy(&value, bytes, 4);
    m_Position += 8;
    return true;
}

void MetadataCursor::ReadNullTerminatedString(std::string& text)
{
    text.clear();
    if (GetRemaining() == 0)
        return;
    const uint8_t* start = m_Data + m_Position;
    const void* nul = std::memchr(start, 0, GetRemaining());
    uint64_t length = nul ? static_cast<uint64_t>(static_cast<const uint8_t*>(nul) - start) : GetRemaining();
    text.assign(reinterpret_cast<const char*>(start), length);
    m_Position += length;
    if (nul)
        ++m_Position;
}

void MetadataCursor::SkipNullTerminatedString()
{
    if (GetRemaining() == 0)
        return;
    const uint8_t* start = m_Data + m_Position;
    const void* nul = std::memchr(start, 0, GetRemaining());
    m_Position = nul ? m_Position + static_cast<uint64_t>(static_cast<const uint8_t*>(nul) - start) + 1 : m_Size;
}

bool MetadataCursor::Skip(uint64_t size)
{
    if (size > GetRemaining())
        return false;
    m_Position += size;
    return true;
}

bool MetadataCursor::CanHold(int64_t count, uint64_t itemSize) const
{
    if (count < 0)
        return false;
    if (itemSize == 0)
        return true;
    // Dividing avoids the overflow that count * itemSize could have: with 100 bytes left and
    // 12-byte items, 100 / 12 is 8, so 8 items pass and 9 fail.
    return static_cast<uint64_t>(count) <= GetRemaining() / itemSize;
}
