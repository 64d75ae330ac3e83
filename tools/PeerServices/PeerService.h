#pragma once
// What each of our network services is: a peer listening on one port for at most
// kServiceConnections peers, stopped at once, with the peer open to the tests.
#include <cstdint>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/Packet.h"
#include "Platform/Peer/Peer.h"

namespace peerservices
{
class PeerService
{
public:
    explicit PeerService(peer::PeerClock& clock) : m_Peer(clock) {}
    // False when the port cannot be had. Port 0: any free one.
    bool Start(uint16_t port, const char* bindAddress = nullptr);
    void Stop() { m_Peer.Shutdown(0); }
    peer::Peer& GetPeer() { return m_Peer; }
    uint16_t GetPort() const { return m_Peer.GetInternalID().port; }

protected:
    // Hands every packet that has arrived on a connection to `handle` (packet, its identifier, a
    // stream past the identifier), then frees it; datagrams outside connections are dropped.
    template <class Handle>
    void ForEachConnectedPacket(Handle handle)
    {
        while (peer::Packet* packet = m_Peer.Receive())
        {
            peer::BitStream stream(packet->data, packet->length);
            uint8_t identifier = 0;
            stream.ReadUInt8(identifier);
            if (!packet->unconnected)
                handle(*packet, identifier, stream);
            m_Peer.DeallocatePacket(packet);
        }
    }

    peer::Peer m_Peer;
};
}  // namespace peerservices
