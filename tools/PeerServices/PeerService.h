#pragma once
// What each of our network services is: a peer listening on one port for at most
// kServiceConnections peers, stopped at once, with the peer open to the tests.
#include <cstdint>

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
    peer::Peer m_Peer;
};
}  // namespace peerservices
