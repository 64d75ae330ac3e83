// The network manager between processes' worth of peers on 127.0.0.1: the handshake and player
// indices, disconnection, dispatch rules, and the checks on who may send what.

#include <gtest/gtest.h>

#include "Platform/Peer/MessageIdentifiers.h"
#include "Platform/Peer/Peer.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Networking/Tests/NetworkTestEnvironment.h"

namespace
{

using NetworkManagerTest = NetworkTest;

// Follows one server through a client that joins and leaves and a second one that takes its place,
// comparing what both ends record.
TEST_F(NetworkManagerTest, ClientsGetIndicesInOrderOfArrivalNeverReusedWhileScopeSlotsAre)
{
    NetworkManager& server = NewManager();
    NetworkManager& first = NewManager();
    NetworkManager& second = NewManager();
    server.SetIncomingPassword("letmein");
    const uint16_t port = StartServer(server);
    ASSERT_TRUE(ConnectClient(first, port, "letmein"));

    EXPECT_EQ(first.GetOwnPlayerIndex(), 1);
    ASSERT_EQ(first.GetPlayers().size(), 1u);
    EXPECT_EQ(first.GetPlayers()[0].playerIndex, 0) << "the client's only record is the server's";
    ASSERT_EQ(server.GetPlayers().size(), 1u);
    EXPECT_EQ(server.GetPlayers()[0].scopeSlot, 0);
    EXPECT_TRUE(Announced(AnnouncedBy(server), "OnPlayerConnected", 1));
    EXPECT_TRUE(Announced(AnnouncedBy(first), "OnConnectedToServer", 0));
    // Reserve 100 in batches of 50: two batches, the client's and the server's view of who owns them.
    EXPECT_EQ(first.GetViewIDAllocator().FreeCount(), 100);
    // Identifier 75 lies in a batch handed to player 1; the server must name that player as the
    // owner, and the client must count it as its own.
    EXPECT_EQ(server.GetViewIDAllocator().FindOwner(NetworkViewID::Allocated(75)), 1);
    EXPECT_TRUE(first.IsOwnViewID(NetworkViewID::Allocated(75)));

    first.Disconnect(200, true);
    // The slot is free only after the server has dropped the player. Connecting the second client
    // earlier could give it slot 1.
    ASSERT_TRUE(Until([&] { return server.GetPlayers().empty(); }));
    EXPECT_TRUE(Announced(AnnouncedBy(server), "OnPlayerDisconnected", 1));

    ASSERT_TRUE(ConnectClient(second, port, "letmein"));
    // The index moves on to 2 although player 1 is gone, so an old index cannot come to mean a new
    // player. The slot is reused because it is a position in the views' bit sets.
    EXPECT_EQ(second.GetOwnPlayerIndex(), 2);
    ASSERT_EQ(server.GetPlayers().size(), 1u);
    EXPECT_EQ(server.GetPlayers()[0].scopeSlot, 0) << "the freed slot is taken again";
}

TEST_F(NetworkManagerTest, RefusedConnectionsReachScriptsWithTheNotice)
{
    NetworkManager& server = NewManager();
    NetworkManager& client = NewManager();
    server.SetIncomingPassword("right");
    const uint16_t port = StartServer(server);
    // Returns 0 because the attempt has started; the wrong password shows up later, as an
    // announcement carrying the peer's message identifier.
    ASSERT_EQ(client.Connect("127.0.0.1", port, "wrong"), 0);
    ASSERT_TRUE(Until([&] { return Announced(AnnouncedBy(client), "OnFailedToConnect", peer::kIdInvalidPassword); }));
    EXPECT_FALSE(client.IsClient());
    EXPECT_TRUE(m_Log.Contains("did not set the correct password"));
    // An empty address is turned down by the call itself, with an error code and no connection
    // attempt.
    EXPECT_EQ(client.Connect("", port, ""), NetworkManager::kErrorEmptyConnectTarget);
}

TEST_F(NetworkManagerTest, DisconnectAnnouncesOnlyWhenConnectedAndBeforeThePlayersGo)
{
    NetworkManager& idle = NewManager();
    // Disconnecting a manager that was not connected must stay silent, so scripts are not told of
    // the loss of a game they did not have.
    idle.Disconnect(0, true);
    EXPECT_TRUE(AnnouncedBy(idle).empty());

    NetworkManager& server = NewManager();
    NetworkManager& client = NewManager();
    ASSERT_TRUE(ConnectClient(client, StartServer(server)));
    // Records how many players existed at the moment of the announcement. A value of 1 means
    // scripts could still see the server's record; 0 would mean it was cleared too early or
    // nothing was announced.
    size_t playersWhenAnnounced = 0;
    client.SetAnnounceObserver([&](const ComponentMessage& message, int value) {
        if (std::string(message.name) == "OnDisconnectedFromServer" && value == peer::kIdDisconnectionNotification)
            playersWhenAnnounced = client.GetPlayers().size();
    });
    client.Disconnect(100, true);
    // No wait is needed: the announcement and the clearing of the players both happen inside
    // Disconnect.
    EXPECT_EQ(playersWhenAnnounced, 1u);
    EXPECT_TRUE(client.GetPlayers().empty());
    EXPECT_EQ(client.GetPeerKind(), NetworkManager::kNotConnected);
}

TEST_F(NetworkManagerTest, ClientLosesTheGameOnlyWithTheServer)
{
    NetworkManager& server = NewManager();
    NetworkManager& client = NewManager();
    peer::Peer& service = NewBarePeer();
    ASSERT_TRUE(ConnectClient(client, StartServer(server)));

    // A connection to something else (a service), then its loss.
    ASSERT_TRUE(client.GetPeer().Connect("127.0.0.1", service.GetInternalID().port, "", 0));
    ASSERT_TRUE(Until([&] { return CountOf(service, peer::kIdNewIncomingConnection) > 0; }));
    EXPECT_EQ(CountOf(service, kClientInitMessage), 0u) << "a service is sent no client init";
    service.CloseConnection(PacketsOf(service).back().from, true);
    // Nothing is expected to happen, so there is no condition to wait for; the pause gives a wrong
    // reaction time to show.
    Settle();
    EXPECT_TRUE(client.IsClient());
    EXPECT_FALSE(Announced(AnnouncedBy(client), "OnDisconnectedFromServer", peer::kIdDisconnectionNotification));

    server.Disconnect(200, true);
    ASSERT_TRUE(Until([&] { return !client.IsClient(); }));
    EXPECT_TRUE(client.GetPlayers().empty());
    EXPECT_TRUE(Announced(AnnouncedBy(client), "OnDisconnectedFromServer", peer::kIdDisconnectionNotification));
}

TEST_F(NetworkManagerTest, OneClientInitPerConnection)
{
    NetworkManager& server = NewManager();
    peer::Peer& bare = NewBarePeer();
    StartServer(server);
    // The join already contains a complete handshake with one client init, so the init sent below
    // is the second on this connection.
    ASSERT_TRUE(JoinAsBareClient(bare, server));
    peer::BitStream init;
    init.WriteUInt8(kClientInitMessage);
    init.WriteInt32(kNetworkProtocolVersion);
    bare.Send(init, peer::kHighPriority, peer::kReliableOrdered, 0, peer::SystemAddress("127.0.0.1", server.GetOwnPort()),
              false);
    Settle();
    EXPECT_EQ(server.GetPlayers().size(), 1u);
    // This one assignment is the answer to the first init; the repeated init gets a log line and
    // no reply.
    EXPECT_EQ(CountOf(bare, kPlayerAssignmentMessage), 1u);
    EXPECT_TRUE(m_Log.Contains("Second client init"));
}

TEST_F(NetworkManagerTest, PlayerAssignmentOnlyFromOurServerAndOnlyOnce)
{
    NetworkManager& client = NewManager();
    peer::Peer& fakeServer = NewBarePeer();
    peer::Peer& stranger = NewBarePeer();
    const peer::SystemAddress serverAddress("127.0.0.1", fakeServer.GetInternalID().port);
    ASSERT_EQ(client.Connect("127.0.0.1", serverAddress.port, ""), 0);
    // At this point the client has sent its init and waits for an assignment, the state in which a
    // forged one could do harm.
    ASSERT_TRUE(Until([&] { return CountOf(fakeServer, kClientInitMessage) > 0; }));
    const peer::SystemAddress clientAddress = PacketsOf(fakeServer).back().from;

    // Fields in order: protocol version, the server's index 0, the receiver's own index, the batch
    // size 50, a batch count of 1 and that one batch.
    auto assignment = [](int32_t ownIndex, uint32_t batch) {
        peer::BitStream stream;
        stream.WriteUInt8(kPlayerAssignmentMessage);
        stream.WriteInt32(kNetworkProtocolVersion);
        stream.WriteInt32(0);
        stream.WriteInt32(ownIndex);
        stream.WriteUInt32(50);
        stream.WriteUInt32(1);
        stream.WriteUInt32(batch);
        return stream;
    };
    // From a peer we never connected to, outside any connection.
    const peer::BitStream spoofed = assignment(9, 7);
    // Sent outside a connection, with a well-formed assignment, so its origin is the one thing
    // that can rule it out.
    stranger.SendUnconnected(clientAddress, spoofed.GetData(), spoofed.GetNumberOfBytesUsed());
    Settle();
    EXPECT_FALSE(client.IsClient());

    // Both are sent back to back on the same ordered channel, so the first arrives first. Index 3
    // and batch 2 must survive; index 4 or batch 5 would mean that the second replaced them.
    fakeServer.Send(assignment(3, 2), peer::kHighPriority, peer::kReliableOrdered, 0, clientAddress, false);
    fakeServer.Send(assignment(4, 5), peer::kHighPriority, peer::kReliableOrdered, 0, clientAddress, false);
    ASSERT_TRUE(Until([&] { return client.IsClient(); }));
    Settle();
    EXPECT_EQ(client.GetOwnPlayerIndex(), 3);
    EXPECT_EQ(client.GetPlayers().size(), 1u);
    EXPECT_EQ(client.GetViewIDAllocator().GetOwnBatches(), std::vector<int32_t>{2}) << "the allocator is kept";
    EXPECT_TRUE(m_Log.Contains("Second player assignment"));
}

TEST_F(NetworkManagerTest, MalformedAssignmentWithAHugeBatchCountIsDropped)
{
    NetworkManager& client = NewManager();
    peer::Peer& fakeServer = NewBarePeer();
    ASSERT_EQ(client.Connect("127.0.0.1", fakeServer.GetInternalID().port, ""), 0);
    ASSERT_TRUE(Until([&] { return CountOf(fakeServer, kClientInitMessage) > 0; }));
    peer::BitStream stream;
    stream.WriteUInt8(kPlayerAssignmentMessage);
    // Protocol version, the server's index, own index and batch size are valid; the fault lies in
    // the count written next.
    for (int32_t value : {1, 0, 1, 50})
        stream.WriteInt32(value);
    // Announces 2147483647 batches with none behind it. At four bytes each, that would be about 8
    // GB for a reader that reserved room before comparing the count with the packet's size.
    stream.WriteUInt32(0x7FFFFFFFu);
    fakeServer.Send(stream, peer::kHighPriority, peer::kReliableOrdered, 0, PacketsOf(fakeServer).back().from, false);
    Settle();
    EXPECT_FALSE(client.IsClient());
    EXPECT_TRUE(m_Log.Contains("Malformed player assignment"));
}

TEST_F(NetworkManagerTest, ShortTimestampedPacketIsDispatchedAsTheTimestampAndLoggedUnhandled)
{
    NetworkManager& server = NewManager();
    peer::Peer& bare = NewBarePeer();
    StartServer(server);
    ASSERT_TRUE(JoinAsBareClient(bare, server));
    // Nine bytes: the timestamp identifier and an eight-byte time, with no message identifier
    // after them. Dispatch falls back to the first byte, the 27 in the log line.
    const uint8_t shortPacket[] = {peer::kIdTimestamp, 0, 0, 0, 0, 0, 0, 0, 1};
    bare.Send(shortPacket, sizeof(shortPacket), peer::kHighPriority, peer::kReliableOrdered, 0,
              peer::SystemAddress("127.0.0.1", server.GetOwnPort()), false);
    ASSERT_TRUE(Until([&] { return m_Log.Contains("Unhandled message 27 from"); }));
}

TEST_F(NetworkManagerTest, HandlerThatStopsTheQueueLeavesTheRestForALaterFrame)
{
    NetworkManager& server = NewManager();
    peer::Peer& bare = NewBarePeer();
    StartServer(server);
    // Stops the queue from inside the handling of the client init, while the packet sent after it
    // may already be waiting.
    server.SetAnnounceObserver([&](const ComponentMessage& message, int) {
        if (std::string(message.name) == "OnPlayerConnected")
            server.SetMessageQueueRunning(false);
    });
    ASSERT_TRUE(bare.Connect("127.0.0.1", server.GetOwnPort(), "", 0));
    ASSERT_TRUE(Until([&] { return CountOf(bare, peer::kIdConnectionRequestAccepted) > 0; }));
    const peer::SystemAddress serverAddress("127.0.0.1", server.GetOwnPort());
    peer::BitStream init;
    init.WriteUInt8(kClientInitMessage);
    init.WriteInt32(kNetworkProtocolVersion);
    // The join is done by hand here so that the init and the unknown packet can follow each other
    // directly, without waiting for an assignment in between.
    bare.Send(init, peer::kHighPriority, peer::kReliableOrdered, 0, serverAddress, false);
    const uint8_t unknown[] = {140};
    bare.Send(unknown, 1, peer::kHighPriority, peer::kReliableOrdered, 0, serverAddress, false);
    bare.Flush();
    ASSERT_TRUE(Until([&] { return !server.IsMessageQueueRunning(); }));
    // The server goes on being updated during this pause, but packet 140 must stay undispatched
    // while the queue is stopped.
    Settle();
    EXPECT_FALSE(m_Log.Contains("Unhandled message 140"));
    // Starting the queue again must deliver the packet, which shows that it was held back and not
    // lost.
    server.SetMessageQueueRunning(true);
    ASSERT_TRUE(Until([&] { return m_Log.Contains("Unhandled message 140"); }));
}

TEST_F(NetworkManagerTest, StatePassesRunAtTheSendRateOnlyWithPlayers)
{
    NetworkManager& server = NewManager();
    NetworkView& view = NewTransformView("Box", 2);
    StartServer(server);
    // The view needs an identifier from the server before a player joins, since state is sent
    // under it.
    view.AssignViewID(server.AllocateViewID());
    // Without players no pass runs, so none has taken the current time when the first one joins.
    Settle(5);

    peer::Peer& bare = NewBarePeer();
    ASSERT_TRUE(JoinAsBareClient(bare, server));
    ASSERT_TRUE(Until([&] { return CountOf(bare, kInitialStateMessage) == 1; })) << "at once, the clock standing still";
    // Unreliable mode sends every pass, and a pass at most every 1/15 s of library time.
    peer::ManualPeerClock& clock = ClockOf(server);
    // Repeated updates without clock movement must not send state: the rate follows the clock, not
    // the number of frames.
    Settle(10);
    EXPECT_EQ(CountOf(bare, kStateUpdateMessage), 0u) << "the clock has not moved";
    for (int pass = 1; pass <= 3; ++pass)
    {
        // 1/15 s is about 66.7 ms, so 67 is the smallest whole step that makes one pass due; 66
        // would fall short.
        clock.Advance(67);
        ASSERT_TRUE(Until([&] { return CountOf(bare, kStateUpdateMessage) == static_cast<size_t>(pass); }));
        // The count is checked again after more updates, because the wait above ends at the first
        // match and would miss a second pass in the same step.
        Settle(5);
        EXPECT_EQ(CountOf(bare, kStateUpdateMessage), static_cast<size_t>(pass));
    }
}
}  // namespace
