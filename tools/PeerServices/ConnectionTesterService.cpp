/*
 * Answers connected peers that ask for their NAT type or whether their port can be reached. Poll
 * has to be called again and again, because it takes in the requests and later sees how the
 * connection attempts they started have ended. HandleReachabilityRequest notes each attempt in
 * m_Tests, and FinishReachability finds it there by target address and removes it.
 */
#include "tools/PeerServices/ConnectionTesterService.h"

#include <netinet/in.h>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/MessageIdentifiers.h"
#include "Platform/Peer/Packet.h"

namespace peerservices
{
namespace
{
constexpr uint8_t kIdTestReachability = 253;
constexpr uint8_t kIdCannotReach = 254;
constexpr uint8_t kNatNone = 0;
constexpr uint8_t kNatPortRestricted = 3;

bool IsLoopback(const peer::SystemAddress& address)
{
    // The address is kept in network byte order, so it is swapped before the first octet is taken:
    // 0x7F000001 shifted by 24 is 127.
    return (ntohl(address.binaryAddress) >> 24) == 127;
}
}  // namespace

void ConnectionTesterService::Poll()
{
    ForEachConnectedPacket([this](const peer::Packet& packet, uint8_t identifier, peer::BitStream& stream) {
        switch (identifier)
        {
        case peer::kIdNatTypeDetectionRequest:
            HandleNatTypeRequest(packet.systemAddress, stream);
            break;
        case kIdTestReachability:
            HandleReachabilityRequest(packet.systemAddress, stream);
            break;
        case peer::kIdConnectionRequestAccepted:
            FinishReachability(packet.systemAddress, true);
            break;
        case peer::kIdConnectionAttemptFailed:
        // However the attempt was turned down, no connection came about, so all of these give the
        // asker the same answer.
        case peer::kIdNoFreeIncomingConnections:
        case peer::kIdInvalidPassword:
        case peer::kIdConnectionBanned:
            FinishReachability(packet.systemAddress, false);
            break;
        default:
            break;
        }
    });
}

void ConnectionTesterService::HandleNatTypeRequest(const peer::SystemAddress& from, peer::BitStream& stream)
{
    peer::SystemAddress own;
    if (!stream.ReadInvertedAddress(own))
        return;
    // The fallback; a fixed answer wins over the comparison. A peer on the same machine may name
    // its network address yet arrive from loopback, so there equal ports are enough for 0.
    uint8_t type = kNatPortRestricted;
    if (m_ReportedNatType >= 0)
        type = static_cast<uint8_t>(m_ReportedNatType);
    else if (own == from || (IsLoopback(from) && own.port == from.port))
        type = kNatNone;
    peer::BitStream answer;
    answer.WriteUInt8(peer::kIdNatTypeDetectionResult);
    answer.WriteUInt8(type);
    m_Peer.Send(answer, peer::kHighPriority, peer::kReliableOrdered, 0, from, false);
}

void ConnectionTesterService::HandleReachabilityRequest(const peer::SystemAddress& from, peer::BitStream& stream)
{
    int32_t port = 0;
    // Checked before the cast to 16 bits, where 70000 would turn into port 4464. A bad request
    // gets no answer.
    if (!stream.ReadInt32(port) || port <= 0 || port > 0xFFFF)
        return;
    peer::SystemAddress target = from;
    target.port = static_cast<uint16_t>(port);
    // Noted before connecting, so that the immediate failure below finds the entry and its asker.
    m_Tests.push_back(Reachability{from, target});
    if (m_Peer.IsConnected(target, true) || !m_Peer.Connect(target.ToString(false).c_str(), target.port, nullptr, 0))
        FinishReachability(target, false);
}

void ConnectionTesterService::FinishReachability(const peer::SystemAddress& target, bool reached)
{
    // Ends only the first entry for the target, so two tests of one address take two results,
    // oldest first. An address without an entry is ignored.
    for (size_t i = 0; i < m_Tests.size(); ++i)
        if (m_Tests[i].target == target)
        {
            // Copied out, as erasing the entry destroys or overwrites it.
            const peer::SystemAddress asker = m_Tests[i].asker;
            m_Tests.erase(m_Tests.begin() + static_cast<long>(i));
            if (reached)
                m_Peer.CloseConnection(target, true);
            else
            {
                const uint8_t cannot = kIdCannotReach;
                m_Peer.Send(&cannot, 1, peer::kHighPriority, peer::kReliableOrdered, 0, asker, false);
            }
            return;
        }
}
}  // namespace peerservices
