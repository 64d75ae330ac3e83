#include "Client/flow/FlowFrame.h"

namespace svc {
namespace flow {

Bytes buildFrame(uint8_t type, const unsigned char* payload, size_t length)
{
    Bytes frame;
    frame.reserve(FrameHeaderSize + length);
    const uint32_t size = static_cast<uint32_t>(length);
    const unsigned char header[FrameHeaderSize] = {1,
                                                   type,
                                                   0,
                                                   0,
                                                   static_cast<unsigned char>(size >> 24),
                                                   static_cast<unsigned char>(size >> 16),
                                                   static_cast<unsigned char>(size >> 8),
                                                   static_cast<unsigned char>(size)};
    frame.insert(frame.end(), header, header + FrameHeaderSize);
    if (length > 0)
        frame.insert(frame.end(), payload, payload + length);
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
