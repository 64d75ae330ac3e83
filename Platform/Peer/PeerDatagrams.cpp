// The peer's datagrams outside connections: pings and their pongs, and user datagrams, sent on
// the host's socket and taken from it before ENet reads them.

#include "Platform/Peer/Peer.h"

#include <enet/enet.h>

#include <cstring>
#include <memory>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/MessageIdentifiers.h"
#include "Platform/Peer/Packet.h"

namespace peer
{
namespace
{
// Datagrams outside connections start with these bytes; ENet reads them as a compressed packet of a
// peer that does not exist, so they never reach its protocol.
constexpr uint8_t kDatagramMagic[4] = {0xFF, 0x7E, 'Z', 'P'};
enum DatagramKind : uint8_t
{
    kDatagramPing = 1,
    kDatagramPong = 2,
    kDatagramUser = 3,
};

bool SendDatagram(ENetSocket socket, const SystemAddress& to, const BitStream& datagram)
{
    ENetAddress target{};
    target.host = to.binaryAddress;
    target.port = to.port;
    ENetBuffer buffer;
    buffer.data = const_cast<uint8_t*>(datagram.GetData());
    buffer.dataLength = datagram.GetNumberOfBytesUsed();
    return enet_socket_send(socket, &target, &buffer, 1) > 0;
}
}  // namespace

bool Peer::Ping(const char* host, uint16_t port)
{
    SystemAddress target;
    if (m_Host == nullptr || !ResolveHostName(host, target))
        return false;
    target.port = port;
    BitStream ping;
    ping.WriteBytes(kDatagramMagic, sizeof(kDatagramMagic));
    ping.WriteUInt8(kDatagramPing);
    ping.WriteUInt64(GetTime());
    return SendDatagram(m_Host->socket, target, ping);
}

bool Peer::SendUnconnected(const SystemAddress& address, const uint8_t* data, uint32_t length)
{
    if (m_Host == nullptr || data == nullptr || length == 0 || length > 1200)
        return false;
    BitStream datagram;
    datagram.WriteBytes(kDatagramMagic, sizeof(kDatagramMagic));
    datagram.WriteUInt8(kDatagramUser);
    datagram.WriteBytes(data, length);
    return SendDatagram(m_Host->socket, address, datagram);
}

bool Peer::HandleDatagram(const SystemAddress& from, const uint8_t* data, size_t length)
{
    if (length < sizeof(kDatagramMagic) + 1 || std::memcmp(data, kDatagramMagic, sizeof(kDatagramMagic)) != 0)
        return false;
    BitStream stream(data + sizeof(kDatagramMagic), length - sizeof(kDatagramMagic));
    uint8_t kind = 0;
    stream.ReadUInt8(kind);
    switch (kind)
    {
    case kDatagramPing:
    {
        uint64_t time = 0;
        if (!stream.ReadUInt64(time))
            break;
        BitStream pong;
        pong.WriteBytes(kDatagramMagic, sizeof(kDatagramMagic));
        pong.WriteUInt8(kDatagramPong);
        pong.WriteUInt64(time);
        pong.WriteUInt64(m_Guid.g);
        SendDatagram(m_Host->socket, from, pong);
        break;
    }
    case kDatagramPong:
    {
        uint64_t time = 0, guid = 0;
        if (!stream.ReadUInt64(time) || !stream.ReadUInt64(guid))
            break;
        auto packet = std::make_unique<Packet>();
        BitStream body;
        body.WriteUInt8(kIdPong);
        body.WriteUInt64(time);
        packet->storage.assign(body.GetData(), body.GetData() + body.GetNumberOfBytesUsed());
        packet->systemAddress = from;
        packet->guid.g = guid;
        packet->unconnected = true;
        QueuePacket(std::move(packet));
        break;
    }
    case kDatagramUser:
    {
        const size_t bodyLength = length - sizeof(kDatagramMagic) - 1;
        if (bodyLength == 0)
            break;
        auto packet = std::make_unique<Packet>();
        const uint8_t* body = data + sizeof(kDatagramMagic) + 1;
        packet->storage.assign(body, body + bodyLength);
        packet->systemAddress = from;
        packet->unconnected = true;
        QueuePacket(std::move(packet));
        break;
    }
    default:
        break;
    }
    return true;
}
}  // namespace peer
