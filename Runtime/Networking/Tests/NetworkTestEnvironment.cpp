/*
 * Drives network managers and bare peers in one thread, so that a test decides when each frame
 * runs and when time passes. SetUp registers the classes, and the New functions create managers
 * and peers, each with its own manual clock. Round is the pump: it runs the managers' frames, then
 * the extra polls, then moves the bare peers' packets into lists that only grow until the test
 * ends. Until, Settle and the connecting helpers are built on it, and the counting functions read
 * what it collected. TearDown takes everything apart in dependency order.
 */
#include "Runtime/Networking/Tests/NetworkTestEnvironment.h"

#include "Platform/Peer/MessageIdentifiers.h"
#include "Platform/Peer/Packet.h"
#include "Platform/Peer/Peer.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Networking/MasterServerInterface.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

void StartNetworkingForTests()
{
    // Registration is for the whole process while SetUp runs for each test, so later calls must
    // return at once.
    static bool started = false;
    if (started)
        return;
    started = true;
    RegisterNetworkManagerClass();
    RegisterNetworkViewClass();
    RegisterMasterServerInterfaceClass();
    StartScriptingEngineOnce();
    CreateScriptManager({"ZelvoEngine.dll"});
}

int BarePacket::Identifier() const
{
    if (bytes.empty())
        return -1;
    // A timestamped packet has the marker in byte 0 and the time in bytes 1 to 8, so the real
    // identifier is byte 9. One shorter than ten bytes has none and is reported as the timestamp
    // marker itself.
    if (bytes[0] == peer::kIdTimestamp && bytes.size() >= 10)
        return bytes[9];
    return bytes[0];
}

namespace
{
// An RPC packet: 11, timestamp bit (and 64 bits), name length byte, name, bit count, bits.
bool ParseRPC(const std::vector<uint8_t>& bytes, std::string& name, uint64_t& timestamp)
{
    // The single timestamp bit shifts everything after it off the byte boundaries, so the packet
    // is read as a bit stream, not by index.
    peer::BitStream stream(bytes.data(), bytes.size());
    uint8_t identifier = 0, length = 0;
    bool stamped = false;
    timestamp = 0;
    if (!stream.ReadUInt8(identifier) || identifier != peer::kIdRPC || !stream.ReadBit(stamped))
        return false;
    if (stamped && !stream.ReadUInt64(timestamp))
        return false;
    if (!stream.ReadUInt8(length))
        return false;
    // The name is sized before its bytes are read, so a packet cut short leaves a name that must
    // not be used; RPCNameOf checks the result for that reason.
    name.resize(length);
    return stream.ReadBytes(name.data(), length);
}
}  // namespace

std::string RPCNameOf(const std::vector<uint8_t>& bytes)
{
    std::string name;
    uint64_t timestamp = 0;
    return ParseRPC(bytes, name, timestamp) ? name : std::string();
}

uint64_t RPCTimestampOf(const std::vector<uint8_t>& bytes)
{
    std::string name;
    uint64_t timestamp = 0;
    // The result can be ignored: the timestamp is zeroed first and stays 0 if the packet is no RPC
    // or has no stamp.
    ParseRPC(bytes, name, timestamp);
    return timestamp;
}

void NetworkTest::SetUp()
{
    StartNetworkingForTests();
    // Drops whatever starting the classes logged, so that a test finds only its own messages.
    m_Log.Clear();
}

void NetworkTest::TearDown()
{
    // Objects are kept by instance identifier because a test may have destroyed some already;
    // those no longer resolve and are skipped. They go before the managers, since views look up
    // the manager in the context.
    for (int instanceID : m_GameObjects)
        if (Object* object = Object::IDToPointer(instanceID))
            DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
    m_GameObjects.clear();
    for (ManagerEntry& entry : m_Managers)
    {
        entry.manager->Disconnect(0, true);
        // The context slot is emptied before the manager is destroyed, so that it never points to
        // a dead object.
        if (GetNetworkManagerPtr() == entry.manager)
            SetManagerInContext(ManagerContext::kNetworkManager, nullptr);
        DestroySingleObject(entry.manager);
    }
    // The entries own the clocks the managers were using, so they are released only after all
    // managers are gone.
    m_Managers.clear();
    m_Bares.clear();
    m_Polls.clear();
    m_WaitPeers.clear();
}

NetworkManager& NetworkTest::NewManager()
{
    auto* manager = static_cast<NetworkManager*>(CreateManagerFromCode(kNetworkManagerClassID));
    // Each clock starts elsewhere (100000, 107000, 114000), so times from two managers can't agree
    // by accident.
    ManagerEntry entry{manager, std::make_unique<peer::ManualPeerClock>(100000 + 7000 * m_Managers.size()),
                       std::make_shared<std::vector<AnnouncedMessage>>()};
    manager->UsePeerClock(*entry.clock);
    // The observer shares ownership of the list, because the entry is moved into the vector below
    // and may move again as that grows.
    std::shared_ptr<std::vector<AnnouncedMessage>> announced = entry.announced;
    manager->SetAnnounceObserver([announced](const ComponentMessage& message, int value) {
        announced->push_back(AnnouncedMessage{message.name, value});
    });
    // Tested before the entry is added, so just the first manager takes the context slot.
    if (m_Managers.empty())
        SetManagerInContext(ManagerContext::kNetworkManager, manager);
    m_Managers.push_back(std::move(entry));
    return *manager;
}

peer::Peer& NetworkTest::NewBarePeer(unsigned connections)
{
    // Entries are held by pointer, so a returned peer reference stays valid when more peers are
    // added.
    auto entry = std::make_unique<BareEntry>();
    entry->clock = std::make_unique<peer::ManualPeerClock>(50000 + 3000 * m_Bares.size());
    entry->peer = std::make_unique<peer::Peer>(*entry->clock);
    // An ASSERT can't be used in a function that returns a value, so a failed start is recorded
    // and the function goes on.
    EXPECT_TRUE(entry->peer->Startup(connections, 0, "127.0.0.1"));
    entry->peer->SetMaximumIncomingConnections(connections);
    m_Bares.push_back(std::move(entry));
    return *m_Bares.back()->peer;
}

peer::ManualPeerClock& NetworkTest::ClockOf(NetworkManager& manager)
{
    for (ManagerEntry& entry : m_Managers)
        if (entry.manager == &manager)
            return *entry.clock;
    // Marks the test as failed but still has to return a reference, so at least one manager must
    // exist.
    ADD_FAILURE() << "not a manager of this test";
    return *m_Managers.front().clock;
}

void NetworkTest::Round()
{
    for (ManagerEntry& entry : m_Managers)
        entry.manager->NetworkUpdate();
    for (const auto& poll : m_Polls)
        poll();
    for (auto& bare : m_Bares)
        while (peer::Packet* packet = bare->peer->ReceiveIgnoreRPC())
        {
            // The bytes are copied because the packet goes back to its peer right after.
            bare->packets.push_back(
                BarePacket{std::vector<uint8_t>(packet->data, packet->data + packet->length), packet->systemAddress});
            bare->peer->DeallocatePacket(packet);
        }
    // Wait briefly on one socket so that loopback traffic has time to arrive.
    for (ManagerEntry& entry : m_Managers)
        if (entry.manager->GetPeer().IsActive())
        {
            // One wait per round is enough, whichever socket it is on; waiting on every peer would
            // slow each round down.
            entry.manager->GetPeer().WaitForTraffic(1);
            return;
        }
    if (!m_Bares.empty())
        m_Bares.front()->peer->WaitForTraffic(1);
    else if (!m_WaitPeers.empty())
        m_WaitPeers.front()->WaitForTraffic(1);
}

bool NetworkTest::Until(const std::function<bool()>& done, int maxRounds)
{
    for (int round = 0; round < maxRounds; ++round)
    {
        if (done())
            return true;
        Round();
    }
    // The condition is tested before each round and once more after the last, so the effect of the
    // final round counts. With maxRounds 0 it is tested once.
    return done();
}

void NetworkTest::Settle(int rounds)
{
    for (int round = 0; round < rounds; ++round)
        Round();
}

uint16_t NetworkTest::StartServer(NetworkManager& server, int connections)
{
    EXPECT_EQ(server.InitializeServer(connections, 0, "127.0.0.1"), 0);
    return server.GetOwnPort();
}

bool NetworkTest::ConnectClient(NetworkManager& client, uint16_t port, const char* password)
{
    if (client.Connect("127.0.0.1", port, password) != 0)
        return false;
    // Pumping reaches only this fixture's managers, peers and polls, so the server has to be among
    // them.
    return Until([&] { return client.IsClient(); });
}

bool NetworkTest::JoinAsBareClient(peer::Peer& bare, NetworkManager& server)
{
    if (!bare.Connect("127.0.0.1", server.GetOwnPort(), "", 0))
        return false;
    // The init message can only be sent once the connection is accepted.
    if (!Until([&] { return CountOf(bare, peer::kIdConnectionRequestAccepted) > 0; }))
        return false;
    const peer::SystemAddress serverAddress("127.0.0.1", server.GetOwnPort());
    peer::BitStream init;
    init.WriteUInt8(kClientInitMessage);
    init.WriteInt32(kNetworkProtocolVersion);
    bare.Send(init, peer::kHighPriority, peer::kReliableOrdered, 0, serverAddress, false);
    // Counts cover the whole life of the peer, so on a second join an earlier assignment would
    // satisfy this at once.
    return Until([&] { return CountOf(bare, kPlayerAssignmentMessage) > 0; });
}

std::vector<BarePacket>& NetworkTest::PacketsOf(peer::Peer& bare)
{
    for (auto& entry : m_Bares)
        if (entry->peer.get() == &bare)
            return entry->packets;
    ADD_FAILURE() << "not a bare peer of this test";
    return m_Bares.front()->packets;
}

size_t NetworkTest::CountOf(peer::Peer& bare, int identifier)
{
    size_t count = 0;
    for (const BarePacket& packet : PacketsOf(bare))
        count += packet.Identifier() == identifier ? 1 : 0;
    return count;
}

size_t NetworkTest::CountRPC(peer::Peer& bare, const std::string& name)
{
    size_t count = 0;
    // Packets that are no RPC yield an empty name, so asking for an empty name would count those
    // as well.
    for (const BarePacket& packet : PacketsOf(bare))
        count += RPCNameOf(packet.bytes) == name ? 1 : 0;
    return count;
}

std::vector<AnnouncedMessage> NetworkTest::AnnouncedBy(NetworkManager& manager)
{
    // Returns a snapshot that later rounds don't extend; a manager from elsewhere gives an empty
    // list without failing the test.
    for (ManagerEntry& entry : m_Managers)
        if (entry.manager == &manager)
            return *entry.announced;
    return {};
}

NetworkView& NetworkTest::NewTransformView(const char* name, int mode)
{
    // The view has no identifier yet; the test assigns one when it wants the view on the network.
    GameObject& gameObject = CreateGameObjectWithComponents(name, {"Transform", "NetworkView"});
    m_GameObjects.push_back(gameObject.GetInstanceID());
    auto* view = static_cast<NetworkView*>(gameObject.QueryComponentDerivedFrom(kNetworkViewClassID));
    view->SetObserved(gameObject.QueryTransform());
    view->SetStateSynchronization(mode);
    return *view;
}

void NetworkTest::Track(GameObject& gameObject)
{
    m_GameObjects.push_back(gameObject.GetInstanceID());
}

bool Announced(const std::vector<AnnouncedMessage>& messages, const std::string& name, int value)
{
    for (const AnnouncedMessage& message : messages)
        if (message.name == name && message.value == value)
            return true;
    return false;
}
