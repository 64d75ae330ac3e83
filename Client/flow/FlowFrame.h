#pragma once
// The frames of the flow router's socket: an 8-byte header (1, the frame
// type, two zero bytes, the payload length as a big-endian 32-bit number),
// then the payload. FrameReader takes frames out of the received byte stream,
// whatever the chunk boundaries.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace svc {
namespace flow {

using Bytes = std::vector<unsigned char>;

enum FrameType : uint8_t
{
    HandshakeFrame = 0,
    DataFrame = 1,
    SetRecipientsFrame = 2,
    SwitchoverFrame = 3,
    ResponseFrame = 4,
    PingFrame = 5,
    LeftFlowNotificationFrame = 6,
    JoinFlowNotificationFrame = 7,
};

const size_t FrameHeaderSize = 8;
// A frame announcing more is refused: the connection is closed.
const uint32_t MaxFramePayload = 4u << 20;

// Header and payload in one vector.
Bytes buildFrame(uint8_t type, const unsigned char* payload, size_t length);
Bytes buildFrame(uint8_t type, const Bytes& payload);

class FrameReader
{
public:
    using FrameHandler = std::function<void(uint8_t type, const Bytes& payload)>;

    // Calls the handler for every frame completed by the chunk, in order.
    // False when a header announces more than MaxFramePayload: the stream is
    // then unusable and the reader takes nothing more.
    bool append(const unsigned char* data, size_t length, const FrameHandler& handler);
    void reset();
    // Bytes held for the unfinished frame.
    size_t bufferedBytes() const { return m_buffer.size(); }

private:
    Bytes m_buffer;
    uint8_t m_type = 0;
    uint32_t m_length = 0;
    bool m_headerComplete = false;
    bool m_refused = false;
};

}
}
