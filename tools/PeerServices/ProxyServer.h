#pragma once
// The proxy relay. A game server connects and asks for relaying (136, version 1); it is answered
// with the proxy's version and a relay port from the pool (0 when none is left). A client connects
// and names the server it wants (132); from then on whatever the client sends reaches that server
// wrapped as 135 with the client's address (a state message loses its 133 prefix on the way), and
// the server reaches its clients by wrapping messages as 134 with the client's address. A server
// reaches only its own clients. When a client leaves, its server hears 135 with 19.
#include <cstdint>
#include <map>

#include "Platform/Peer/Peer.h"
#include "tools/PeerServices/PeerService.h"

namespace peerservices
{
class ProxyServer : public PeerService
{
public:
    static constexpr int32_t kProxyVersion = 2;

    explicit ProxyServer(peer::PeerClock& clock = peer::GetSystemPeerClock()) : PeerService(clock) {}
    // relayPorts: how many relay ports the pool hands out, from firstRelayPort up.
    bool Start(uint16_t port, const char* bindAddress = nullptr, uint16_t firstRelayPort = 20000,
               unsigned relayPorts = 16);
    void Poll();

private:
    void HandleServerSetUp(const peer::SystemAddress& server);
    void HandleClientInit(const peer::SystemAddress& client, peer::BitStream& stream);
    void HandleFromServer(const peer::SystemAddress& server, peer::BitStream& stream);
    void ForwardFromClient(const peer::SystemAddress& client, const uint8_t* data, uint32_t length);
    void HandleLeaving(const peer::SystemAddress& address);

    uint16_t m_FirstRelayPort = 0;
    unsigned m_RelayPorts = 0;
    std::map<peer::SystemAddress, uint16_t> m_Servers;  // server -> its relay port
    std::map<peer::SystemAddress, peer::SystemAddress> m_Clients;  // client -> its server
};
}  // namespace peerservices
