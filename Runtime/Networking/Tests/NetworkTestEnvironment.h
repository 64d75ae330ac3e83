#pragma once
// The object model started once with the networking classes, and a fixture with network managers
// and bare peers on 127.0.0.1, all on manual library clocks, pumped by hand: each round runs every
// manager's frame and collects every bare peer's packets (RPC packets too, unrun).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/PeerClock.h"
#include "Platform/Peer/SystemAddress.h"
#include "TestSupport/Log/LogMessageCapture.h"

class GameObject;
class NetworkManager;
class NetworkView;
struct ComponentMessage;
namespace peer
{
class Peer;
}

void StartNetworkingForTests();

struct AnnouncedMessage
{
    std::string name;
    int value = 0;
};

struct BarePacket
{
    std::vector<uint8_t> bytes;
    peer::SystemAddress from;

    // The identifier behind a timestamp.
    int Identifier() const;
};

class NetworkTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A manager on its own clock; the first one made is put in the context slot, where views find it.
    NetworkManager& NewManager();
    // A bare peer started on 127.0.0.1 with room for the connections, incoming ones allowed.
    peer::Peer& NewBarePeer(unsigned connections = 4);
    peer::ManualPeerClock& ClockOf(NetworkManager& manager);

    // Something else to run each round (a service, another manager's frame).
    void AddPoll(std::function<void()> poll) { m_Polls.push_back(std::move(poll)); }
    // A peer to wait on for traffic when no manager's peer is active.
    void AddWaitPeer(peer::Peer& peer) { m_WaitPeers.push_back(&peer); }
    void Round();
    bool Until(const std::function<bool()>& done, int maxRounds = 2000);
    void Settle(int rounds = 30);

    // Starts a server on a free loopback port, answering its port.
    uint16_t StartServer(NetworkManager& server, int connections = 8);
    // Connects a client manager to the server and pumps until it has its player index.
    bool ConnectClient(NetworkManager& client, uint16_t port, const char* password = "");
    // Connects a bare peer to a manager's server and sends the client init; pumps until assigned.
    bool JoinAsBareClient(peer::Peer& bare, NetworkManager& server);

    std::vector<BarePacket>& PacketsOf(peer::Peer& bare);
    size_t CountOf(peer::Peer& bare, int identifier);
    // The RPC packets a bare peer got for the name.
    size_t CountRPC(peer::Peer& bare, const std::string& name);
    std::vector<AnnouncedMessage> AnnouncedBy(NetworkManager& manager);

    // An active game object with a transform and a view observing it, with the identifier.
    NetworkView& NewTransformView(const char* name, int mode);
    // Destroyed with the test.
    void Track(GameObject& gameObject);

    LogMessageCapture m_Log;

private:
    struct ManagerEntry
    {
        NetworkManager* manager;
        std::unique_ptr<peer::ManualPeerClock> clock;
        std::shared_ptr<std::vector<AnnouncedMessage>> announced;
    };
    struct BareEntry
    {
        std::unique_ptr<peer::ManualPeerClock> clock;
        std::unique_ptr<peer::Peer> peer;
        std::vector<BarePacket> packets;
    };
    std::vector<ManagerEntry> m_Managers;
    std::vector<std::unique_ptr<BareEntry>> m_Bares;
    std::vector<int> m_GameObjects;
    std::vector<std::function<void()>> m_Polls;
    std::vector<peer::Peer*> m_WaitPeers;
};

bool Announced(const std::vector<AnnouncedMessage>& messages, const std::string& name, int value);

// An RPC packet's name, or empty when the bytes are no RPC packet.
std::string RPCNameOf(const std::vector<uint8_t>& bytes);
// The timestamp an RPC packet carries (0 without one).
uint64_t RPCTimestampOf(const std::vector<uint8_t>& bytes);
