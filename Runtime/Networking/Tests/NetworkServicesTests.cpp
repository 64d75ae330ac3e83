// The network manager with our services on 127.0.0.1: the connection tester's results and time-out,
// NAT punch-through at the facilitator, the internal-address connect by ping, and relaying through
// the proxy server (set-up, relayed clients, who may send relayed messages).

#include <gtest/gtest.h>

#include "Platform/Peer/MessageIdentifiers.h"
#include "Platform/Peer/Peer.h"
#include "Runtime/Networking/ConnectionTester.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Networking/NetworkValueStream.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/Tests/NetworkTestEnvironment.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "tools/PeerServices/ConnectionTesterService.h"
#include "tools/PeerServices/Facilitator.h"
#include "tools/PeerServices/ProxyServer.h"

namespace
{
peer::SystemAddress Loopback(uint16_t port)
{
    return peer::SystemAddress("127.0.0.1", port);
}


// Runs a connection tester service next to one game manager. The service is started but not
// polled, and a test that wants answers calls PollTester; without that the manager waits in vain.
class ConnectionTesterTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        // Port 0 lets the system pick a free one, so GetPort is asked for it after the start and
        // not before.
        ASSERT_TRUE(m_Tester.Start(0, "127.0.0.1"));
        m_Game = &NewManager();
        m_Game->SetTesterAddress(Loopback(m_Tester.GetPort()));
        AddWaitPeer(m_Tester.GetPeer());
    }
    void PollTester() { AddPoll([this] { m_Tester.Poll(); }); }

    // Must stay declared ahead of the service, which takes it in its initializer: members are
    // built in order of declaration and destroyed in reverse.
    peer::ManualPeerClock m_Clock{70000};
    peerservices::ConnectionTesterService m_Tester{m_Clock};
    NetworkManager* m_Game = nullptr;
};

TEST_F(ConnectionTesterTest, NatTypesBecomeStatusesAndAnUnknownTypeIsAnError)
{
    PollTester();
    struct Case
    {
        int natType;
        int status;
    };
    // The pairs are the type the service reports and the status expected from it. Type 5 is the
    // unknown one, which gives -2 and the log line checked at the end.
    for (const Case& c : {Case{0, 2}, Case{1, 7}, Case{3, 5}, Case{5, -2}})
    {
        m_Tester.SetReportedNatType(c.natType);
        // Each round starts afresh: the call returns the undetermined status although the round
        // before ended with another.
        EXPECT_EQ(m_Game->TestConnection(true), ConnectionTester::kStatusUndetermined);
        // Waits for any result and not for the expected one, so a wrong status shows up as a clear
        // mismatch and not as a time-out.
        ASSERT_TRUE(Until([&] { return m_Game->GetTesterStatus() != ConnectionTester::kStatusUndetermined; }))
            << c.natType;
        EXPECT_EQ(m_Game->GetTesterStatus(), c.status) << c.natType;
    }
    EXPECT_TRUE(m_Log.Contains("Connection Tester returned invalid NAT type."));
}

TEST_F(ConnectionTesterTest, ReachableServerPortIsReported)
{
    PollTester();
    // The server has to be listening before the test is asked for, since it is this server's port
    // that the tester tries to reach.
    StartServer(*m_Game, 4);
    m_Game->TestConnection(false);
    ASSERT_TRUE(Until([&] { return m_Game->GetTesterStatus() != ConnectionTester::kStatusUndetermined; }));
    EXPECT_EQ(m_Game->GetTesterStatus(), ConnectionTester::kStatusReachable);
}

TEST_F(ConnectionTesterTest, TestRunningPastAMinuteEndsAsAnErrorThatStays)
{
    // The tester is never polled: it never answers.
    m_Game->TestConnection(true);
    Settle(5);
    EXPECT_EQ(m_Game->GetTesterStatus(), ConnectionTester::kStatusUndetermined);
    // The clock counts milliseconds, so 61000 is one second past the limit and the test need not
    // wait for a real minute.
    ClockOf(*m_Game).Advance(61000);
    Settle(3);
    EXPECT_EQ(m_Game->GetTesterStatus(), ConnectionTester::kStatusError);
    EXPECT_TRUE(m_Log.Contains("Timeout during connection test"));
    // Further polling must neither start the test again nor clear the error.
    Settle(5);
    EXPECT_EQ(m_Game->GetTesterStatus(), ConnectionTester::kStatusError);
}

TEST_F(NetworkTest, NatPunchthroughReachesAServerByGuid)
{
    peer::ManualPeerClock clock(90000);
    peerservices::Facilitator facilitator(clock);
    ASSERT_TRUE(facilitator.Start(0, "127.0.0.1"));
    AddPoll([&] { facilitator.Poll(); });
    NetworkManager& server = NewManager();
    NetworkManager& client = NewManager();
    for (NetworkManager* manager : {&server, &client})
    {
        manager->SetFacilitatorAddress(Loopback(facilitator.GetPort()));
        manager->SetDebugLevel(1);
    }
    // Set ahead of the start, so that the server comes up with NAT in use and connects to the
    // facilitator, which the wait below checks.
    server.SetUseNat(true);
    StartServer(server, 4);
    // A client can be led to this server by its GUID once the facilitator knows it, so connecting
    // earlier would race with the server's own connection.
    ASSERT_TRUE(Until([&] { return m_Log.Contains("Connected to facilitator at"); }));

    // No peer has this GUID. The call still returns 0 because the attempt has begun, and the
    // failure comes later as an announcement.
    ASSERT_EQ(client.ConnectByGuid(peer::PeerGuid{424242}, ""), 0);
    ASSERT_TRUE(Until([&] { return Announced(AnnouncedBy(client), "OnFailedToConnect", peer::kIdNatTargetNotConnected); }));

    // The same manager tries again, which also shows that the failed attempt left nothing behind
    // that blocks a new one.
    ASSERT_EQ(client.ConnectByGuid(server.GetPeer().GetGuid(), ""), 0);
    ASSERT_TRUE(Until([&] { return client.IsClient(); }));
    EXPECT_EQ(client.GetOwnPlayerIndex(), 1);
    EXPECT_TRUE(m_Log.Contains("Successfully performed NAT punchthrough to"));
    facilitator.Stop();
}

TEST_F(NetworkTest, InternalAddressConnectTakesTheFirstPongOnly)
{
    NetworkManager& server = NewManager();
    NetworkManager& client = NewManager();
    const uint16_t port = StartServer(server, 4);
    // The same address is listed twice, so two pongs come back from one server. A client that
    // acted on both would connect twice.
    ASSERT_EQ(client.ConnectToInternalAddresses({"127.0.0.1", "127.0.0.1"}, port, ""), 0);
    ASSERT_TRUE(Until([&] { return client.IsClient(); }));
    // The client may be connected before the second pong is in, so some polling is needed before
    // the pongs are counted.
    Settle(10);
    EXPECT_EQ(m_Log.CountContaining("Received pong from"), 2u) << "the second pong is only logged";
    EXPECT_EQ(server.GetPlayers().size(), 1u);

    // Nobody answers: after 5 s the attempt fails with -5.
    NetworkManager& lonely = NewManager();
    ASSERT_EQ(lonely.ConnectToInternalAddresses({"127.0.0.1"}, 9, ""), 0);
    // 5100 ms is just past the limit, reached by moving the manager's clock and not by waiting.
    ClockOf(lonely).Advance(5100);
    Settle(3);
    EXPECT_TRUE(Announced(AnnouncedBy(lonely), "OnFailedToConnect", -5));
}

// Puts a proxy service in front of one server. SetUp merely creates the server, so a test can
// still set it up, with a password for instance, before StartProxy starts both.
class ProxyTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        m_Server = &NewManager();
    }
    void StartProxy(unsigned relayPorts)
    {
        // Relay ports are handed out from 21000 on: with a count of 4 the first server gets 21000,
        // and with 0 there is none to give.
        ASSERT_TRUE(m_Proxy.Start(0, "127.0.0.1", 21000, relayPorts));
        AddPoll([this] { m_Proxy.Poll(); });
        // The proxy's port is known once it has started, and the server must have the address
        // before its own start, so these steps cannot be swapped.
        m_Server->SetProxy(true, Loopback(m_Proxy.GetPort()), "");
        StartServer(*m_Server, 4);
    }

    peer::ManualPeerClock m_Clock{30000};
    peerservices::ProxyServer m_Proxy{m_Clock};
    NetworkManager* m_Server = nullptr;
};

TEST_F(ProxyTest, SetUpWithoutAFreePortAnnouncesFailureAndKeepsTheRelayPort)
{
    StartProxy(0);
    // The result of the set-up travels as the number in the announcement: -1 here for the failure,
    // -2 in the next test for a server reached through the proxy.
    ASSERT_TRUE(Until([&] { return Announced(AnnouncedBy(*m_Server), "OnServerInitialized", -1); }));
    EXPECT_EQ(m_Server->GetRelayPort(), 0);
}

TEST_F(ProxyTest, ClientThroughTheProxyPlaysAsARelayedPlayer)
{
    StartProxy(4);
    ASSERT_TRUE(Until([&] { return Announced(AnnouncedBy(*m_Server), "OnServerInitialized", -2); }));
    EXPECT_EQ(m_Server->GetRelayPort(), 21000);

    NetworkManager& client = NewManager();
    client.SetProxy(true, Loopback(m_Proxy.GetPort()), "");
    // The client asks for the server's own port, yet the address it ends up with is the proxy's,
    // as checked below.
    ASSERT_TRUE(ConnectClient(client, m_Server->GetOwnPort()));
    ASSERT_EQ(m_Server->GetPlayers().size(), 1u);
    EXPECT_TRUE(m_Server->GetPlayers()[0].relayed);
    EXPECT_EQ(client.GetServerAddress(), Loopback(m_Proxy.GetPort()));
    // Relayed players get identifiers like direct ones: 100 free ones, which fits a range such as
    // 50 to 149.
    EXPECT_EQ(client.GetViewIDAllocator().FreeCount(), 100);

    client.Disconnect(100, true);
    ASSERT_TRUE(Until([&] { return m_Server->GetPlayers().empty(); })) << "the proxy tells of the client's leaving";
}

TEST_F(ProxyTest, RelayedStateTakesItsIdentifierBehindTheTimestamp)
{
    StartProxy(4);
    // The relay port stays 0 until the proxy has answered, so a value other than 0 tells that the
    // server can be reached through it.
    ASSERT_TRUE(Until([&] { return m_Server->GetRelayPort() != 0; }));
    // A bare client behind the proxy, owning identifiers 50 to 149.
    peer::Peer& client = NewBarePeer();
    const peer::SystemAddress proxy = Loopback(m_Proxy.GetPort());
    ASSERT_TRUE(client.Connect("127.0.0.1", proxy.port, "", 0));
    ASSERT_TRUE(Until([&] { return CountOf(client, peer::kIdConnectionRequestAccepted) > 0; }));
    peer::BitStream init;
    // This init goes to the proxy, so it has to name the server it is meant for, which a direct
    // init does not.
    init.WriteUInt8(kRelayedClientInitMessage);
    init.WriteInt32(1);
    init.WriteInvertedAddress(Loopback(m_Server->GetOwnPort()));
    init.Write0();
    init.Write0();
    init.WriteInt32(kNetworkProtocolVersion);
    client.Send(init, peer::kHighPriority, peer::kReliableOrdered, 0, proxy, false);
    ASSERT_TRUE(Until([&] { return CountOf(client, kPlayerAssignmentMessage) > 0; }));

    NetworkView& view = NewTransformView("Relayed", NetworkView::kSyncReliableDeltaCompressed);
    // Identifier 60 lies in the range this client was assigned, so the state comes from the view's
    // owner.
    view.AssignViewID(NetworkViewID::Allocated(60));
    peer::BitStream state;
    // From the outside in: the relay prefix, the timestamp marker and time, the message byte, the
    // view identifier, then the values. The server has to step over the prefix and the timestamp
    // to find which message it holds.
    state.WriteUInt8(kRelayedStatePrefix);
    state.WriteUInt8(peer::kIdTimestamp);
    state.WriteUInt64(client.GetTime());
    state.WriteUInt8(kInitialStateMessage);
    NetworkViewID::Allocated(60).Write(state);
    // Continues on the same bits, right behind the identifier. The order of position, rotation and
    // scale is the one the view reads.
    NetworkValueStream values(state, false);
    Vector3f position(7, 8, 9), scale(1, 1, 1);
    Quaternionf rotation(0, 0, 0, 1);
    values.Serialize(position);
    values.Serialize(rotation);
    values.Serialize(scale);
    client.Send(state, peer::kHighPriority, peer::kReliableOrdered, 0, proxy, false);
    Transform& transform = *static_cast<Transform*>(view.GetGameObject().QueryTransform());
    ASSERT_TRUE(Until([&] { return transform.GetLocalPosition().x == 7; }));
}

TEST_F(ProxyTest, RelayedMessagesComeOnlyFromOurProxy)
{
    StartProxy(4);
    ASSERT_TRUE(Until([&] { return m_Server->GetRelayPort() != 0; }));
    // A client connected directly pretends to relay a client init and a departure.
    peer::Peer& impostor = NewBarePeer();
    ASSERT_TRUE(JoinAsBareClient(impostor, *m_Server));
    peer::BitStream forged;
    // The envelope a proxy would send: the relay message, the address of the supposed client, then
    // that client's own message.
    forged.WriteUInt8(kRelayFromClientMessage);
    forged.WriteInvertedAddress(Loopback(4444));
    forged.WriteUInt8(kClientInitMessage);
    forged.WriteInt32(2);
    forged.WriteInt32(kNetworkProtocolVersion);
    // Sent straight to the server's own port, so it arrives from the impostor's address and not
    // from the proxy's.
    impostor.Send(forged, peer::kHighPriority, peer::kReliableOrdered, 0, Loopback(m_Server->GetOwnPort()), false);
    ASSERT_TRUE(Until([&] { return m_Log.Contains("which is not our proxy, ignored"); }));
    // The one player is the impostor, who joined directly; an accepted init would have made it
    // two.
    EXPECT_EQ(m_Server->GetPlayers().size(), 1u);
}

TEST_F(ProxyTest, RelayedClientMeetsTheServersPassword)
{
    // Set before StartProxy, which also starts the server.
    m_Server->SetIncomingPassword("secret");
    StartProxy(4);
    ASSERT_TRUE(Until([&] { return m_Server->GetRelayPort() != 0; }));
    NetworkManager& wrong = NewManager();
    wrong.SetProxy(true, Loopback(m_Proxy.GetPort()), "");
    // Connect returns 0 in spite of the wrong password, because the server judges it later. The
    // wait is therefore on the server's log line, after which no player may have been added.
    ASSERT_EQ(wrong.Connect("127.0.0.1", m_Server->GetOwnPort(), "guess"), 0);
    ASSERT_TRUE(Until([&] { return m_Log.Contains("gave a wrong password"); }));
    EXPECT_TRUE(m_Server->GetPlayers().empty());

    // A fresh client with the right password gets in on the same server, so the refusal before was
    // about the password and not the route.
    NetworkManager& right = NewManager();
    right.SetProxy(true, Loopback(m_Proxy.GetPort()), "");
    ASSERT_TRUE(ConnectClient(right, m_Server->GetOwnPort(), "secret"));
    EXPECT_EQ(m_Server->GetPlayers().size(), 1u);
}
}  // namespace
