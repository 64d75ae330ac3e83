#pragma once
// Pumps peers by hand: each round receives every packet of every peer (keeping a copy) and polls
// every service, then waits a little on the peers' sockets. Until() stops when its condition holds
// or after a bounded number of rounds (about five seconds of waiting at most).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Peer/PeerGuid.h"
#include "Platform/Peer/SystemAddress.h"

namespace peer
{
class Peer;
}

namespace testsupport
{
struct ReceivedPacket
{
    std::vector<uint8_t> bytes;
    peer::SystemAddress from;
    peer::PeerGuid guid;
    bool unconnected = false;

    uint8_t Identifier() const { return bytes.empty() ? 0 : bytes[0]; }
};

class PeerPump
{
public:
    // The peer's packets are taken by the pump and kept (RPC packets run through their handlers).
    void AddPeer(peer::Peer& peer);
    // Something else to poll each round (a service, a manager's frame).
    void AddPoll(std::function<void()> poll);

    void Round();
    bool Until(const std::function<bool()>& done, int maxRounds = 500);
    // Rounds, for traffic that should not change anything.
    void Settle(int rounds = 20);

    std::vector<ReceivedPacket>& Packets(peer::Peer& peer);
    // The first packet of the peer with the identifier, or null.
    const ReceivedPacket* Find(peer::Peer& peer, uint8_t identifier);
    bool Has(peer::Peer& peer, uint8_t identifier) { return Find(peer, identifier) != nullptr; }

private:
    struct Entry
    {
        peer::Peer* peer;
        std::vector<ReceivedPacket> packets;
    };
    std::vector<Entry> m_Peers;
    std::vector<std::function<void()>> m_Polls;
};
}  // namespace testsupport
