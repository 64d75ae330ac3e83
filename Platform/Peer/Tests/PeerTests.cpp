// Peers over loopback: the handshake with GUIDs and passwords, refusals, sends and broadcasts,
// the timestamp translation, disconnect and loss notices, connect attempts that run out by the
// library clock, RPC by name, unconnected pings and datagrams. Every peer binds 127.0.0.1 on a free
// port; the tests pump them by hand.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/MessageIdentifiers.h"
#include "Platform/Peer/Packet.h"
#include "Platform/Peer/Peer.h"
#include "Platform/Peer/RpcParameters.h"
#include "TestSupport/PeerServices/PeerPump.h"

namespace
{
using peer::BitStream;
using peer::Peer;
using testsupport::PeerPump;

// Two started peers, each on its own hand-driven clock, with a pump that moves traffic and
// collects the packets each one receives. Nothing is connected yet; a test that needs a connection
// calls ConnectClient.
class PeerTest : public ::testing::Test
{
protected:
    PeerTest() : m_Server(m_ServerClock), m_Client(m_ClientClock)
    {
        m_Server.SetGuid(peer::PeerGuid{1111});
        m_Client.SetGuid(peer::PeerGuid{2222});
        EXPECT_TRUE(m_Server.Startup(4, 0, "127.0.0.1"));
        m_Server.SetMaximumIncomingConnections(4);
        EXPECT_TRUE(m_Client.Startup(2, 0, "127.0.0.1"));
        m_Pump.AddPeer(m_Server);
        m_Pump.AddPeer(m_Client);
    }

    // Startup was given port 0, so the port really bound has to be read back.
    uint16_t ServerPort() const { return m_Server.GetInternalID().port; }
    // Connects m_Client, or the given peer, and pumps until that peer holds the acceptance. False
    // means that Connect refused at once or the acceptance did not come.
    bool ConnectClient(const char* password = "", Peer* client = nullptr)
    {
        Peer& who = client != nullptr ? *client : m_Client;
        const int length = static_cast<int>(std::string(password).size());
        if (!who.Connect("127.0.0.1", ServerPort(), password, length))
            return false;
        // Collected packets stay until cleared, so an acceptance from an earlier connect satisfies
        // this wait too. A test that reconnects must also wait for the server's side.
        return m_Pump.Until([&] { return m_Pump.Has(who, peer::kIdConnectionRequestAccepted); });
    }

    // Members are built from top to bottom and destroyed in reverse, so the clocks exist before
    // the peers built on them and outlive them. The start values put the client 95000 ms behind
    // the server.
    peer::ManualPeerClock m_ServerClock{100000};
    peer::ManualPeerClock m_ClientClock{5000};
    Peer m_Server;
    Peer m_Client;
    PeerPump m_Pump;
};

TEST_F(PeerTest, ConnectingHandsBothSidesTheOtherAddressAndGuid)
{
    ASSERT_TRUE(ConnectClient());
    // The client's acceptance says nothing about the server having raised its own notice, so that
    // is awaited before Find's result is used.
    ASSERT_TRUE(m_Pump.Until([&] { return m_Pump.Has(m_Server, peer::kIdNewIncomingConnection); }));
    const auto* accepted = m_Pump.Find(m_Client, peer::kIdConnectionRequestAccepted);
    const auto* incoming = m_Pump.Find(m_Server, peer::kIdNewIncomingConnection);
    EXPECT_EQ(accepted->from, m_Server.GetInternalID());
    EXPECT_EQ(accepted->guid.g, 1111u);
    EXPECT_EQ(incoming->from, m_Client.GetInternalID());
    EXPECT_EQ(incoming->guid.g, 2222u);
    EXPECT_TRUE(m_Client.IsConnected(m_Server.GetInternalID()));
    // The server can look the client up both ways, from address to GUID and back.
    EXPECT_EQ(m_Server.GetGuidFromSystemAddress(m_Client.GetInternalID()).g, 2222u);
    EXPECT_EQ(m_Server.GetSystemAddressFromGuid(peer::PeerGuid{2222}), m_Client.GetInternalID());
    EXPECT_EQ(m_Client.NumberOfConnections(), 1u);
}

TEST_F(PeerTest, RefusalsArriveAsTheirNotices)
{
    m_Server.SetIncomingPassword("secret", 6);
    // Connect returns true although the password is wrong: the attempt has started, and the
    // refusal comes later as a packet.
    ASSERT_TRUE(m_Client.Connect("127.0.0.1", ServerPort(), "wrong", 5));
    ASSERT_TRUE(m_Pump.Until([&] { return m_Pump.Has(m_Client, peer::kIdInvalidPassword); }));
    EXPECT_FALSE(m_Pump.Has(m_Client, peer::kIdConnectionRequestAccepted));
    EXPECT_FALSE(m_Pump.Has(m_Server, peer::kIdNewIncomingConnection));
    // A refused attempt leaves no connection behind, so the same client can try again below.
    EXPECT_EQ(m_Client.NumberOfConnections(), 0u);
    ASSERT_TRUE(ConnectClient("secret")) << "the right password gets in";

    // A full server refuses the next one.
    m_Server.SetMaximumIncomingConnections(1);
    Peer third(m_ClientClock);
    ASSERT_TRUE(third.Startup(1, 0, "127.0.0.1"));
    m_Pump.AddPeer(third);
    // The right password is given, so the limit of one, already used by m_Client, is what refuses
    // this peer.
    ASSERT_TRUE(third.Connect("127.0.0.1", ServerPort(), "secret", 6));
    ASSERT_TRUE(m_Pump.Until([&] { return m_Pump.Has(third, peer::kIdNoFreeIncomingConnections); }));

    // Connecting again to where one is connected.
    m_Pump.Packets(m_Client).clear();
    // The packets were cleared first, so the notice awaited next comes from this attempt.
    EXPECT_TRUE(m_Client.Connect("127.0.0.1", ServerPort(), "secret", 6));
    ASSERT_TRUE(m_Pump.Until([&] { return m_Pump.Has(m_Client, peer::kIdAlreadyConnected); }));
}

TEST_F(PeerTest, SendsArriveInOrderAndBroadcastsSkipTheNamedAddress)
{
    Peer second(m_ClientClock);
    ASSERT_TRUE(second.Startup(1, 0, "127.0.0.1"));
    m_Pump.AddPeer(second);
    ASSERT_TRUE(ConnectClient());
    ASSERT_TRUE(ConnectClient("", &second));
    // Both clients may hold their acceptance before the server counts them, and the broadcast has
    // to find both connected.
    ASSERT_TRUE(m_Pump.Until([&] { return m_Server.NumberOfConnections() == 2; }));

    for (uint8_t i = 0; i < 20; ++i)
    {
        // The second byte numbers the messages 0 to 19 so that their order can be checked on
        // arrival.
        const uint8_t message[2] = {200, i};
        ASSERT_TRUE(m_Client.Send(message, 2, peer::kHighPriority, peer::kReliableOrdered, 0, m_Server.GetInternalID(), false));
    }
    const uint8_t broadcast[1] = {201};
    // With the broadcast flag set, the address names the peer to leave out instead of the one to
    // reach.
    ASSERT_TRUE(m_Server.Send(broadcast, 1, peer::kHighPriority, peer::kReliableOrdered, 0, m_Client.GetInternalID(), true));
    ASSERT_TRUE(m_Pump.Until([&] {
        int count = 0;
        for (const auto& packet : m_Pump.Packets(m_Server))
            count += packet.Identifier() == 200;
        return count == 20 && m_Pump.Has(second, 201);
    }));
    uint8_t expected = 0;
    for (const auto& packet : m_Pump.Packets(m_Server))
    {
        if (packet.Identifier() == 200)
        {
            EXPECT_EQ(packet.bytes[1], expected++);
        }
    }
    // An absence proves something only after a wrongly sent packet has had time to arrive.
    m_Pump.Settle();
    EXPECT_FALSE(m_Pump.Has(m_Client, 201)) << "the broadcast left out the named address";
    EXPECT_FALSE(m_Client.Send(broadcast, 1, peer::kHighPriority, peer::kReliableOrdered, 0,
                               peer::SystemAddress("127.0.0.1", 1), false))
        << "nobody is connected there";
}

TEST_F(PeerTest, TimestampsAreTranslatedToTheReceiversClock)
{
    ASSERT_TRUE(ConnectClient());
    // The client's clock runs 95 s behind the server's; a time stamped on the server 40 ms from now
    // reads on the client as its own time 40 ms from now.
    BitStream stamped;
    stamped.WriteUInt8(peer::kIdTimestamp);
    // The server writes 100000 + 40 = 100040, and the client must read 100040 - 95000 = 5040.
    // Neither clock is advanced in this test, so the result can be compared exactly.
    stamped.WriteUInt64(m_Server.GetTime() + 40);
    stamped.WriteUInt8(210);
    ASSERT_TRUE(m_Server.Send(stamped, peer::kHighPriority, peer::kReliableOrdered, 0, m_Client.GetInternalID(), false));
    ASSERT_TRUE(m_Pump.Until([&] {
        for (const auto& packet : m_Pump.Packets(m_Client))
            if (packet.Identifier() == peer::kIdTimestamp)
                return true;
        return false;
    }));
    for (const auto& packet : m_Pump.Packets(m_Client))
        if (packet.Identifier() == peer::kIdTimestamp)
        {
            BitStream read(packet.bytes.data(), packet.bytes.size());
            // The timestamp identifier stays in front, followed by eight bytes of time and then
            // the message's own identifier.
            uint8_t identifier = 0, inner = 0;
            uint64_t time = 0;
            ASSERT_TRUE(read.ReadUInt8(identifier) && read.ReadUInt64(time) && read.ReadUInt8(inner));
            EXPECT_EQ(time, m_Client.GetTime() + 40);
            EXPECT_EQ(inner, 210);
        }
}

TEST_F(PeerTest, ClosingWithNoticeAndShuttingDownTellTheOtherSide)
{
    ASSERT_TRUE(ConnectClient());
    ASSERT_TRUE(m_Pump.Until([&] { return m_Pump.Has(m_Server, peer::kIdNewIncomingConnection); }));
    m_Client.CloseConnection(m_Server.GetInternalID(), true);
    // The closing side drops the connection at once, before any pumping; the server learns of it
    // from the notice.
    EXPECT_FALSE(m_Client.IsConnected(m_Server.GetInternalID()));
    ASSERT_TRUE(m_Pump.Until([&] { return m_Pump.Has(m_Server, peer::kIdDisconnectionNotification); }));
    EXPECT_EQ(m_Pump.Find(m_Server, peer::kIdDisconnectionNotification)->guid.g, 2222u);

    ASSERT_TRUE(ConnectClient());
    // The server must count the client again before it shuts down, or it would have nobody to
    // tell.
    ASSERT_TRUE(m_Pump.Until([&] { return m_Server.NumberOfConnections() == 1; }));
    m_Pump.Packets(m_Client).clear();
    m_Server.Shutdown(0);
    EXPECT_FALSE(m_Server.IsActive());
    ASSERT_TRUE(m_Pump.Until([&] { return m_Pump.Has(m_Client, peer::kIdDisconnectionNotification); }));
    // An orderly shutdown is told apart from a connection that simply went silent.
    EXPECT_FALSE(m_Pump.Has(m_Client, peer::kIdConnectionLost));
}

TEST_F(PeerTest, AConnectAttemptWithNoAnswerFailsOnceItsAttemptsAreUsedByTheLibraryClock)
{
    // Started just to obtain a port number that was free a moment ago.
    Peer silent;
    ASSERT_TRUE(silent.Startup(1, 0, "127.0.0.1"));
    const uint16_t port = silent.GetInternalID().port;
    silent.Shutdown(0);  // the port is free again and nobody answers there
    ASSERT_TRUE(m_Client.Connect("127.0.0.1", port, nullptr, 0, 12, 500));
    m_Pump.Settle(5);
    // 12 attempts 500 ms apart end at 6000 ms: at 5999 the attempt must still be open, and one
    // more millisecond ends it.
    m_ClientClock.Advance(5999);
    m_Pump.Settle(5);
    EXPECT_FALSE(m_Pump.Has(m_Client, peer::kIdConnectionAttemptFailed)) << "12 x 500 ms have not passed";
    m_ClientClock.Advance(1);
    ASSERT_TRUE(m_Pump.Until([&] { return m_Pump.Has(m_Client, peer::kIdConnectionAttemptFailed); }));
    // The notice carries the address that was tried, as no connection exists to identify it.
    EXPECT_EQ(m_Pump.Find(m_Client, peer::kIdConnectionAttemptFailed)->from, peer::SystemAddress("127.0.0.1", port));
    EXPECT_EQ(m_Client.NumberOfConnections(), 0u);
    // The .invalid ending is reserved and does not resolve, so Connect itself returns false
    // instead of starting an attempt.
    EXPECT_FALSE(m_Client.Connect("no.such.host.invalid", port, nullptr, 0)) << "a name that does not resolve";
}

// What the handler saw, kept outside it so that the test can check calls after pumping.
struct RpcRecord
{
    std::vector<std::string> calls;
    uint32_t lastValue = 0;
    uint64_t lastTimestamp = 0;
    peer::SystemAddress lastSender;
};

// userData is the pointer given to RegisterRPC, so the record must live as long as calls can
// arrive. A timestamp of 0 in the record stands for a call without one.
void RecordCall(void* userData, const peer::RpcParameters& parameters)
{
    auto* record = static_cast<RpcRecord*>(userData);
    record->calls.push_back(parameters.functionName);
    BitStream stream;
    // The parameter length is counted in bits, not bytes.
    stream.SetBits(parameters.input, parameters.numberOfBitsOfData);
    stream.ReadUInt32(record->lastValue);
    record->lastTimestamp = parameters.hasTimestamp ? parameters.remoteTimestamp : 0;
    record->lastSender = parameters.sender;
}

TEST_F(PeerTest, RpcCallsRunTheirRegisteredHandlerWithTheTranslatedTimestamp)
{
    RpcRecord record;
    m_Server.RegisterRPC("Grant", &RecordCall, &record);
    ASSERT_TRUE(ConnectClient());
    BitStream parameters;
    parameters.WriteUInt32(77);
    // The client stamps 5000 - 10 = 4990, which the server must see as 4990 + 95000 = 99990, 10
    // before its own time.
    const uint64_t stamp = m_Client.GetTime() - 10;
    ASSERT_TRUE(m_Client.RPC("Grant", &parameters, peer::kHighPriority, peer::kReliableOrdered, 0,
                             m_Server.GetInternalID(), false, &stamp));
    ASSERT_TRUE(m_Pump.Until([&] { return !record.calls.empty(); }));
    EXPECT_EQ(record.calls[0], "Grant");
    EXPECT_EQ(record.lastValue, 77u);
    EXPECT_EQ(record.lastTimestamp, m_Server.GetTime() - 10);
    EXPECT_EQ(record.lastSender, m_Client.GetInternalID());

    // Malformed and unknown calls are refused with a reason.
    std::string error;
    // The two bytes behind the identifier cannot hold the flag bit, name length and 32-bit
    // parameter length, 41 bits, that the hand-built packet below writes.
    const uint8_t cut[] = {peer::kIdRPC, 0x00, 50};
    EXPECT_FALSE(m_Server.HandleRPCPacket(cut, sizeof(cut), m_Client.GetInternalID(), error));
    EXPECT_FALSE(error.empty());
    BitStream unknown;
    Peer::WriteRPCPacket(unknown, "Nobody", nullptr, nullptr);
    EXPECT_FALSE(m_Server.HandleRPCPacket(unknown.GetData(), unknown.GetNumberOfBytesUsed(), m_Client.GetInternalID(), error));
    // The reason names the function that was asked for.
    EXPECT_NE(error.find("Nobody"), std::string::npos);
    BitStream lying;
    lying.WriteUInt8(peer::kIdRPC);
    lying.Write0();
    lying.WriteUInt8(5);
    lying.WriteBytes("Grant", 5);
    // The name is registered and whole, so the claimed 2^30 bits of parameters, with none behind
    // them, are what must be refused.
    lying.WriteUInt32(1u << 30);
    EXPECT_FALSE(m_Server.HandleRPCPacket(lying.GetData(), lying.GetNumberOfBytesUsed(), m_Client.GetInternalID(), error))
        << "a parameter length beyond the packet";
    // None of the three refused packets reached the handler.
    EXPECT_EQ(record.calls.size(), 1u);

    // The proxy form wraps the call behind 134 and the destination.
    m_Pump.Packets(m_Server).clear();
    ASSERT_TRUE(m_Client.RPCThroughProxy("Grant", &parameters, peer::kHighPriority, peer::kReliableOrdered, 0,
                                         m_Server.GetInternalID(), peer::SystemAddress("10.1.2.3", 77), nullptr));
    ASSERT_TRUE(m_Pump.Until([&] { return m_Pump.Has(m_Server, 134); }));
    const auto* relayed = m_Pump.Find(m_Server, 134);
    BitStream wrapper(relayed->bytes.data(), relayed->bytes.size());
    uint8_t identifier = 0;
    peer::SystemAddress destination;
    ASSERT_TRUE(wrapper.ReadUInt8(identifier) && wrapper.ReadInvertedAddress(destination));
    EXPECT_EQ(destination, peer::SystemAddress("10.1.2.3", 77));
    // One identifier byte and six address bytes make the 7 that are skipped; the rest is an
    // ordinary RPC packet.
    EXPECT_TRUE(m_Server.HandleRPCPacket(relayed->bytes.data() + 7, static_cast<uint32_t>(relayed->bytes.size() - 7),
                                         destination, error));
    EXPECT_EQ(record.calls.size(), 2u);
    // The handler's sender is whatever address the caller of HandleRPCPacket passes, here the
    // unwrapped destination.
    EXPECT_EQ(record.lastSender, peer::SystemAddress("10.1.2.3", 77));
}

TEST_F(PeerTest, UnconnectedPingsAnswerWithAPongAndDatagramsArriveOutsideConnections)
{
    // No connection is made in this test, so the traffic below travels outside one.
    ASSERT_TRUE(m_Client.Ping("127.0.0.1", ServerPort()));
    ASSERT_TRUE(m_Pump.Until([&] { return m_Pump.Has(m_Client, peer::kIdPong); }));
    const auto* pong = m_Pump.Find(m_Client, peer::kIdPong);
    EXPECT_TRUE(pong->unconnected);
    EXPECT_EQ(pong->from, m_Server.GetInternalID());
    // The answer carries the server's GUID even without a handshake.
    EXPECT_EQ(pong->guid.g, 1111u);

    const uint8_t probe[3] = {220, 1, 2};
    ASSERT_TRUE(m_Client.SendUnconnected(m_Server.GetInternalID(), probe, 3));
    ASSERT_TRUE(m_Pump.Until([&] { return m_Pump.Has(m_Server, 220); }));
    EXPECT_TRUE(m_Pump.Find(m_Server, 220)->unconnected);
    // The three bytes arrive as sent, with the first serving as the identifier.
    EXPECT_EQ(m_Pump.Find(m_Server, 220)->bytes.size(), 3u);
    EXPECT_EQ(m_Server.NumberOfConnections(), 0u);
}
}  // namespace
