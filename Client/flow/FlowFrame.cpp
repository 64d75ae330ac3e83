#include "Client/flow/FlowFrame.h"

#include <cstring>

namespace svc {
namespace flow {

Bytes buildFrame(uint8_t type, const unsigned char* payload, size_t length)
{
    Bytes frame(FrameHeaderSize + length, 0);
    const uint32_t size = static_cast<uint32_t>(length);
    frame[0] = 1;
    frame[1] = type;
    frame[4] = static_cast<unsigned char>(size >> 24);
    frame[5] = static_cast<unsigned char>(size >> 16);
    frame[6] = static_cast<unsigned char>(size >> 8);
    frame[7] = static_cast<unsigned char>(size);
    if (length > 0)
        std::memcpy(frame.data() + FrameHeaderSize, payload, length);
    return frame;
}

Bytes buildFrame(uint8_t type, const Bytes& payload)
{
    return buildFrame(type, payload.data(), payload.size());
}

bool FrameReader::append(const unsigned char* data, size_t length, const FrameHandler& handler)
{
    if (m_refused)
        return false;
    m_buffer.insert(m_buffer.end(), data, data + length);
    size_t consumed = 0;
    while (true)
    {
        if (!m_headerComplete)
        {
            if (m_buffer.size() - consumed < FrameHeaderSize)
                break;
            const unsigned char* header = m_buffer.data() + consumed;
            m_type = header[1];
            m_length = (uint32_t(header[4]) << 24) | (uint32_t(header[5]) << 16) | (uint32_t(header[6]) << 8) |
                       uint32_t(header[7]);
            consumed += FrameHeaderSize;
            m_headerComplete = true;
            if (m_length > MaxFramePayload)
            {
                m_refused = true;
                m_buffer.clear();
                return false;
            }
        }
        if (m_buffer.size() - consumed < m_length)
            break;
        const Bytes payload(m_buffer.begin() + static_cast<std::ptrdiff_t>(consumed),
                            m_buffer.begin() + static_cast<std::ptrdiff_t>(consumed + m_length));
        consumed += m_length;
        m_headerComplete = false;
        handler(m_type, payload);
    }
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(consumed));
    return true;
}

void FrameReader::reset()
{
    m_buffer.clear();
    m_headerComplete = false;
    m_refused = false;
    m_length = 0;
}

}
}
