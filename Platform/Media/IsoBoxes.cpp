/*
 * Walks boxes by their sizes and reads big-endian fields from their payloads. ReadChildBoxes turns
 * each header into a payload range, FindBox picks one by type, and a FieldReader then reads within
 * it. Sizes from the file are checked before they move a position.
 */
#include "Platform/Media/IsoBoxes.h"

namespace media
{
namespace
{
uint64_t Big(const uint8_t* bytes, size_t count)
{
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}
}  // namespace

bool ReadBoxHeader(const uint8_t* head, size_t available, uint64_t room, BoxHeader& header)
{
    if (available < 8)
        return false;
    header.size = Big(head, 4);
    header.type = uint32_t(Big(head + 4, 4));
    header.headerSize = 8;
    // A size of 1 says that the real size follows the type as 64 bits.
    if (header.size == 1)
    {
        if (available < 16)
            return false;
        header.size = Big(head + 8, 8);
        header.headerSize = 16;
    }
    else if (header.size == 0)
    {
        header.size = room;
    }
    // A size that covers at least its header also keeps the walk below moving forward.
    return header.size >= header.headerSize;
}

bool ReadChildBoxes(const std::vector<uint8_t>& bytes, size_t begin, size_t end, std::vector<IsoBox>& boxes)
{
    boxes.clear();
    if (end > bytes.size() || begin > end)
        return false;
    size_t at = begin;
    while (at < end)
    {
        BoxHeader header;
        if (boxes.size() == kMaxBoxesPerLevel || !ReadBoxHeader(&bytes[at], end - at, end - at, header) ||
            header.size > end - at)
            return false;
        // A box at 100 of size 24 with a short header has its payload from 108 to 124, and the
        // next box starts at 124. If a later one fails, those found so far stay in the list.
        boxes.push_back(IsoBox{header.type, at + header.headerSize, at + size_t(header.size)});
        at += size_t(header.size);
    }
    return true;
}

const IsoBox* FindBox(const std::vector<IsoBox>& boxes, uint32_t type)
{
    for (const IsoBox& box : boxes)
        if (box.type == type)
            return &box;
    return nullptr;
}

uint64_t FieldReader::ReadN(size_t count)
{
    // Comparing with what is left avoids a sum that could overflow. A failed read leaves the
    // position where it was.
    if (m_Failed || m_End - m_At < count)
    {
        m_Failed = true;
        return 0;
    }
    const uint64_t value = Big(&m_Bytes[m_At], count);
    m_At += count;
    return value;
}

void FieldReader::Skip(size_t count)
{
    if (m_Failed || m_End - m_At < count)
    {
        m_Failed = true;
        return;
    }
    m_At += count;
}

std::vector<uint8_t> FieldReader::ReadBytes(size_t count)
{
    // Checked before the copy, so a huge count from the file allocates nothing.
    if (m_Failed || m_End - m_At < count)
    {
        m_Failed = true;
        return {};
    }
    std::vector<uint8_t> out(m_Bytes.begin() + std::ptrdiff_t(m_At), m_Bytes.begin() + std::ptrdiff_t(m_At + count));
    m_At += count;
    return out;
}
}  // namespace media
