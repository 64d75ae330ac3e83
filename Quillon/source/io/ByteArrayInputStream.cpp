#include "Quillon/source/io/ByteArrayInputStream.h"

#include <algorithm>
#include <cstring>

namespace io {

ByteArrayInputStream::ByteArrayInputStream(InputStream& source) : m_name(source.getName()), m_position(0)
{
    m_bytes = readAll(source);
}

int32_t ByteArrayInputStream::read(void* destination, int32_t count)
{
    const int32_t taken = std::max(0, std::min(count, available()));
    if (taken > 0)
        std::memcpy(destination, m_bytes.data() + m_position, static_cast<size_t>(taken));
    m_position += taken;
    return taken;
}

int32_t ByteArrayInputStream::skip(int32_t count)
{
    const int32_t taken = std::max(0, std::min(count, available()));
    m_position += taken;
    return taken;
}

bool ByteArrayInputStream::seek(int32_t offset, int32_t origin)
{
    const int64_t size = static_cast<int64_t>(m_bytes.size());
    int64_t position = m_position;
    if (origin == FromStart)
        position = offset;
    else if (origin == FromCurrent)
        position += offset;
    else if (origin == FromEnd)
        position = size + offset;
    m_position = static_cast<int32_t>(std::clamp<int64_t>(position, 0, size));
    return true;
}

int32_t ByteArrayInputStream::available()
{
    return static_cast<int32_t>(m_bytes.size()) - m_position;
}

std::string ByteArrayInputStream::getName()
{
    return m_name.empty() ? std::string("ByteArrayInputStream") : m_name;
}

}
