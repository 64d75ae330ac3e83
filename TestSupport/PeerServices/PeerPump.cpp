/*
 * Drives peers and polled services in rounds on the calling thread, keeping received packets per
 * peer so that tests can search them after Until or Settle returns.
 */
#include "TestSupport/PeerServices/PeerPump.h"

#include "Platform/Peer/Packet.h"
#include "Platform/Peer/Peer.h"

namespace testsupport
{
void PeerPump::AddPeer(peer::Peer& peer)
{
    m_Peers.push_back(Entry{&peer, {}});
}

void PeerPump::AddPoll(std::function<void()> poll)
{
    m_Polls.push_back(std::move(poll));
}

void PeerPump::Round()
{
    for (Entry& entry : m_Peers)
        while (peer::Packet* packet = entry.peer->Receive())
        {
            // The bytes are copied because the packet is given back to the peer right after.
            entry.packets.push_back(ReceivedPacket{std::vector<uint8_t>(packet->data, packet->data + packet->length),
                                                   packet->systemAddress, packet->guid, packet->unconnected});
            entry.peer->DeallocatePacket(packet);
        }
    for (const auto& poll : m_Polls)
        poll();
    // Wait on one socket at a time, briefly, so that every peer is serviced often.
    for (Entry& entry : m_Peers)
        if (entry.peer->WaitForTraffic(1))
            break;
}

bool PeerPump::Until(const std::function<bool()>& done, int maxRounds)
{
    for (int round = 0; round < maxRounds; ++round)
    {
        if (done())
            return true;
        Round();
    }
    // Checks once more after the last round, so the condition is tested even when maxRounds is 0.
    return done();
}

void PeerPump::Settle(int rounds)
{
    for (int round = 0; round < rounds; ++round)
        Round();
}

std::vector<ReceivedPacket>& PeerPump::Packets(peer::Peer& peer)
{
    for (Entry& entry : m_Peers)
        if (entry.peer == &peer)
            return entry.packets;
    // An unknown peer is added and pumped from now on. Growing the vector may move the entries, so
    // don't hold references from earlier calls across this.
    m_Peers.push_back(Entry{&peer, {}});
    return m_Peers.back().packets;
}

const ReceivedPacket* PeerPump::Find(peer::Peer& peer, uint8_t identifier)
{
    for (const ReceivedPacket& packet : Packets(peer))
        if (packet.Identifier() == identifier)
            return &packet;
    return nullptr;
}
}  // namespace testsupport
