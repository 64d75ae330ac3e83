#include "tools/PeerServices/ProxyServer.h"

#include <vector>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/MessageIdentifiers.h"
#include "Platform/Peer/Packet.h"
#include "tools/PeerServices/ServiceDefaults.h"

namespace peerservices
{
namespace
{
constexpr uint8_t kIdRelayedClientInit = 132;
constexpr uint8_t kIdClientStatePrefix = 133;
constexpr uint8_t kIdToClient = 134;
constexpr uint8_t kIdFromClient = 135;
constexpr uint8_t kIdRelaySetUp = 136;
constexpr uint8_t kIdClientInit = 131;
// The longest password a relayed init may carry.
constexpr uint64_t kMaxPasswordBytes = 256;
}  // namespace

bool ProxyServer::Start(uint16_t port, const char* bindAddress, uint16_t firstRelayPort, unsigned relayPorts)
{
    if (!PeerService::Start(port, bindAddress))
        return false;
    m_FirstRelayPort = firstRelayPort;
    m_RelayPorts = relayPorts;
    return true;
}

void ProxyServer::Poll()
{
    while (peer::Packet* packet = m_Peer.ReceiveIgnoreRPC())
    {
        peer::BitStream stream(packet->data, packet->length);
        uint8_t identifier = 0;
        stream.ReadUInt8(identifier);
        const peer::SystemAddress from = packet->systemAddress;
        const bool clientMessage = identifier == peer::kIdRPC || identifier == peer::kIdTimestamp ||
                                   identifier >= peer::kIdUserPacketEnum;
        if (packet->unconnected)
        {
            // Datagrams outside connections are not relayed.
        }
        else if (identifier == peer::kIdDisconnectionNotification || identifier == peer::kIdConnectionLost)
            HandleLeaving(from);
        else if (identifier == kIdRelaySetUp)
            HandleServerSetUp(from);
        else if (identifier == kIdRelayedClientInit)
            HandleClientInit(from, stream);
        else if (identifier == kIdToClient)
            HandleFromServer(from, stream);
        else if (clientMessage && m_Clients.count(from) != 0)
            ForwardFromClient(from, packet->data, packet->length);
        m_Peer.DeallocatePacket(packet);
    }
}

void ProxyServer::HandleServerSetUp(const peer::SystemAddress& server)
{
    uint16_t relayPort = 0;
    if (m_Servers.count(server) != 0)
        relayPort = m_Servers[server];
    else
    {
        std::vector<bool> taken(m_RelayPorts, false);
        for (const auto& entry : m_Servers)
            if (entry.second >= m_FirstRelayPort && static_cast<unsigned>(entry.second - m_FirstRelayPort) < m_RelayPorts)
                taken[entry.second - m_FirstRelayPort] = true;
        for (unsigned i = 0; i < m_RelayPorts; ++i)
            if (!taken[i])
            {
                relayPort = static_cast<uint16_t>(m_FirstRelayPort + i);
                m_Servers[server] = relayPort;
                break;
            }
    }
    peer::BitStream reply;
    reply.WriteUInt8(kIdRelaySetUp);
    reply.WriteInt32(kProxyVersion);
    reply.WriteUInt16(relayPort);
    m_Peer.Send(reply, peer::kHighPriority, peer::kReliableOrdered, 0, server, false);
}

void ProxyServer::HandleClientInit(const peer::SystemAddress& client, peer::BitStream& stream)
{
    int32_t version = 0, protocol = 0;
    peer::SystemAddress server;
    bool hasPassword = false, useNat = false;
    uint64_t passwordLength = 0;
    std::string password;
    if (!stream.ReadInt32(version) || !stream.ReadInvertedAddress(server) || !stream.ReadBit(hasPassword))
        return;
    if (hasPassword)
    {
        if (!stream.ReadUInt64(passwordLength) || passwordLength > kMaxPasswordBytes ||
            passwordLength * 8 > stream.GetNumberOfUnreadBits())
            return;
        password.resize(passwordLength);
        stream.ReadBytes(password.data(), passwordLength);
    }
    if (!stream.ReadBit(useNat) || !stream.ReadInt32(protocol))
        return;
    if (m_Servers.count(server) == 0)
    {
        // Nobody relays there: the client is let go.
        m_Peer.CloseConnection(client, true);
        return;
    }
    m_Clients[client] = server;
    // The server checks the password itself: it travels behind the init's protocol version.
    peer::BitStream init;
    init.WriteUInt8(kIdFromClient);
    init.WriteInvertedAddress(client);
    init.WriteUInt8(kIdClientInit);
    init.WriteInt32(kProxyVersion);
    init.WriteInt32(protocol);
    init.WriteBit(hasPassword);
    if (hasPassword)
    {
        init.WriteUInt16(static_cast<uint16_t>(password.size()));
        init.WriteBytes(password.data(), password.size());
    }
    m_Peer.Send(init, peer::kHighPriority, peer::kReliableOrdered, 0, server, false);
}

void ProxyServer::HandleFromServer(const peer::SystemAddress& server, peer::BitStream& stream)
{
    peer::SystemAddress client;
    if (!stream.ReadInvertedAddress(client))
        return;
    const auto found = m_Clients.find(client);
    if (found == m_Clients.end() || found->second != server || stream.GetNumberOfUnreadBits() < 8)
        return;
    const uint32_t offset = stream.GetReadOffset() / 8;
    const uint8_t* message = stream.GetData() + offset;
    const uint32_t length = stream.GetNumberOfBytesUsed() - offset;
    // State goes unreliably as it came; everything else in order.
    const bool state = message[0] == peer::kIdTimestamp && length > 9 && message[9] == 127;
    m_Peer.Send(message, length, peer::kHighPriority, state ? peer::kUnreliableSequenced : peer::kReliableOrdered, 0,
                client, false);
}

void ProxyServer::ForwardFromClient(const peer::SystemAddress& client, const uint8_t* data, uint32_t length)
{
    const peer::SystemAddress server = m_Clients[client];
    uint32_t skip = 0;
    if (data[0] == kIdClientStatePrefix)
        skip = 1;
    if (length <= skip)
        return;
    peer::BitStream wrapped;
    wrapped.WriteUInt8(kIdFromClient);
    wrapped.WriteInvertedAddress(client);
    wrapped.WriteBytes(data + skip, length - skip);
    m_Peer.Send(wrapped, peer::kHighPriority, peer::kReliableOrdered, 0, server, false);
}

void ProxyServer::HandleLeaving(const peer::SystemAddress& address)
{
    const auto client = m_Clients.find(address);
    if (client != m_Clients.end())
    {
        peer::BitStream left;
        left.WriteUInt8(kIdFromClient);
        left.WriteInvertedAddress(address);
        left.WriteUInt8(peer::kIdDisconnectionNotification);
        m_Peer.Send(left, peer::kHighPriority, peer::kReliableOrdered, 0, client->second, false);
        m_Clients.erase(client);
    }
    if (m_Servers.erase(address) == 0)
        return;
    for (auto it = m_Clients.begin(); it != m_Clients.end();)
    {
        if (it->second != address)
        {
            ++it;
            continue;
        }
        m_Peer.CloseConnection(it->first, true);
        it = m_Clients.erase(it);
    }
}
}  // namespace peerservices
