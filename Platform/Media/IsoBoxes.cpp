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

bool ReadChildBoxes(const std::vector<uint8_t>& bytes, size_t begin, size_t end, std::vector<IsoBox>& boxes)
{
    boxes.clear();
    if (end > bytes.size() || begin > end)
        return false;
    size_t at = begin;
    while (at < end)
    {
        if (end - at < 8 || boxes.size() == kMaxBoxesPerLevel)
            return false;
        uint64_t size = Big(&bytes[at], 4);
        const uint32_t type = uint32_t(Big(&bytes[at + 4], 4));
        size_t header = 8;
        if (size == 1)
        {
            if (end - at < 16)
                return false;
            size = Big(&bytes[at + 8], 8);
            header = 16;
        }
        else if (size == 0)
        {
            size = end - at;
        }
        if (size < header || size > end - at)
            return false;
        boxes.push_back(IsoBox{type, at + header, at + size_t(size)});
        at += size_t(size);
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
