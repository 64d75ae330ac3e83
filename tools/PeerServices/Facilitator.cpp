/*
 * Introduces two connected peers by sending each the other's address and guid, so that they can
 * try to connect to one another. Poll empties the receive queue, passing requests to HandleRequest
 * and departures to HandleLeaving, and then drops the pairings whose time is up. m_Pairings links
 * the two handlers: a target that leaves while its pairing lasts is reported to the asker.
 */
#include "tools/PeerServices/Facilitator.h"

#include <algorithm>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/MessageIdentifiers.h"
#include "Platform/Peer/Packet.h"

namespace peerservices
{
void Facilitator::Poll()
{
    while (peer::Packet* packet = m_Peer.Receive())
    {
        peer::BitStream stream(packet->data, packet->length);
        uint8_t identifier = 0;
        stream.ReadUInt8(identifier);
        if (identifier == peer::kIdNatPunchthroughRequest && !packet->unconnected)
            HandleRequest(packet->systemAddress, packet->guid, stream);
        else if (identifier == peer::kIdDisconnectionNotification || identifier == peer::kIdConnectionLost)
            HandleLeaving(packet->guid);
        // The handlers take the packet's address and guid by reference, so it is released only
        // after they return.
        m_Peer.DeallocatePacket(packet);
    }
    // Expiry comes after the packets, so a departure read in this round still finds a pairing that
    // has just run out. The end is inclusive: one lasting until 5000 goes at 5000.
    const uint64_t now = m_Peer.GetTime();
    m_Pairings.erase(std::remove_if(m_Pairings.begin(), m_Pairings.end(),
                                    [now](const Pairing& pairing) { return pairing.until <= now; }),
                     m_Pairings.end());
}

void Facilitator::HandleRequest(const peer::SystemAddress& from, const peer::PeerGuid& asker, peer::BitStream& stream)
{
    peer::PeerGuid target;
    if (!stream.ReadUInt64(target.g))
        return;
    const peer::SystemAddress targetAddress = m_Peer.GetSystemAddressFromGuid(target);
    peer::BitStream answer;
    // Asking for oneself is answered like asking for an unknown peer. The wanted guid is sent back
    // to show which request failed.
    if (targetAddress.IsUnassigned() || target == asker)
    {
        answer.WriteUInt8(peer::kIdNatTargetNotConnected);
        answer.WriteUInt64(target.g);
        m_Peer.Send(answer, peer::kHighPriority, peer::kReliableOrdered, 0, from, false);
        return;
    }
    answer.WriteUInt8(peer::kIdNatConnectAt);
    answer.WriteUInt64(target.g);
    answer.WriteInvertedAddress(targetAddress);
    // The closing byte tells the two sides apart: 1 goes to the asker and 0 to the target.
    answer.WriteUInt8(1);
    m_Peer.Send(answer, peer::kHighPriority, peer::kReliableOrdered, 0, from, false);
    peer::BitStream toTarget;
    toTarget.WriteUInt8(peer::kIdNatConnectAt);
    toTarget.WriteUInt64(asker.g);
    toTarget.WriteInvertedAddress(from);
    toTarget.WriteUInt8(0);
    m_Peer.Send(toTarget, peer::kHighPriority, peer::kReliableOrdered, 0, targetAddress, false);
    // Each request adds its own pairing with its own end time, even for a pair already listed.
    m_Pairings.push_back(Pairing{asker, target, m_Peer.GetTime() + kPairingMilliseconds});
}

void Facilitator::HandleLeaving(const peer::PeerGuid& left)
{
    for (const Pairing& pairing : m_Pairings)
        if (pairing.target == left)
        {
            const peer::SystemAddress asker = m_Peer.GetSystemAddressFromGuid(pairing.asker);
            // The asker is gone as well, so there is nobody to tell.
            if (asker.IsUnassigned())
                continue;
            peer::BitStream lost;
            lost.WriteUInt8(peer::kIdNatConnectionToTargetLost);
            lost.WriteUInt64(left.g);
            m_Peer.Send(lost, peer::kHighPriority, peer::kReliableOrdered, 0, asker, false);
        }
    // Erased only after the loop above, which would lose its place otherwise. Pairings whose asker
    // left go too, without a message to the target.
    m_Pairings.erase(std::remove_if(m_Pairings.begin(), m_Pairings.end(),
                                    [&](const Pairing& p) { return p.target == left || p.asker == left; }),
                     m_Pairings.end());
}
}  // namespace peerservices
