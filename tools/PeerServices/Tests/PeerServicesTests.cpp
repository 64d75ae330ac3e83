// Our services over loopback, each started on a free port inside its test: NAT punch-through
// through the facilitator, the proxy's relay in both directions, the connection tester's two
// tests, and the master server's table with its ownership rules.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/LightweightDatabaseClient.h"
#include "Platform/Peer/MessageIdentifiers.h"
#include "Platform/Peer/NatPunchthroughClient.h"
#include "Platform/Peer/NatTypeDetectionClient.h"
#include "Platform/Peer/Peer.h"
#include "Platform/Peer/TableRows.h"
#include "TestSupport/PeerServices/PeerPump.h"
#include "tools/PeerServices/ConnectionTesterService.h"
#include "tools/PeerServices/Facilitator.h"
#include "tools/PeerServices/MasterServer.h"
#include "tools/PeerServices/ProxyServer.h"

namespace
{
using peer::BitStream;
using peer::Peer;
using testsupport::PeerPump;

// Peers on 127.0.0.1 with a manual clock, and a pump that also polls the service under test.
class ServiceTest : public ::testing::Test
{
protected:
    Peer& AddPeer(uint64_t guid, unsigned incoming = 0)
    {
        m_Peers.push_back(std::make_unique<Peer>(m_Clock));
        Peer& added = *m_Peers.back();
        added.SetGuid(peer::PeerGuid{guid});
        EXPECT_TRUE(added.Startup(4, 0, "127.0.0.1"));
        added.SetMaximumIncomingConnections(incoming);
        m_Pump.AddPeer(added);
        return added;
    }
    bool Connect(Peer& who, uint16_t port)
    {
        return who.Connect("127.0.0.1", port, nullptr, 0) &&
               m_Pump.Until([&] { return m_Pump.Has(who, peer::kIdConnectionRequestAccepted); });
    }
    static peer::SystemAddress Loopback(uint16_t port) { return peer::SystemAddress("127.0.0.1", port); }

    peer::ManualPeerClock m_Clock;
    std::vector<std::unique_ptr<Peer>> m_Peers;
    PeerPump m_Pump;
};

TEST_F(ServiceTest, TheFacilitatorBringsTwoPeersTogetherByGuid)
{
    peerservices::Facilitator facilitator(m_Clock);
    ASSERT_TRUE(facilitator.Start(0, "127.0.0.1"));
    m_Pump.AddPoll([&] { facilitator.Poll(); });
    Peer& client = AddPeer(10);
    Peer& server = AddPeer(20);
    peer::NatPunchthroughClient clientNat, serverNat;
    client.AttachPlugin(&clientNat);
    server.AttachPlugin(&serverNat);
    ASSERT_TRUE(Connect(client, facilitator.GetPort()));
    ASSERT_TRUE(Connect(server, facilitator.GetPort()));

    ASSERT_TRUE(clientNat.OpenNAT(peer::PeerGuid{99}, Loopback(facilitator.GetPort())));
    ASSERT_TRUE(m_Pump.Until([&] { return m_Pump.Has(client, peer::kIdNatTargetNotConnected); }));
    BitStream notConnected(m_Pump.Find(client, peer::kIdNatTargetNotConnected)->bytes.data(), 9);
    uint8_t identifier = 0;
    uint64_t target = 0;
    ASSERT_TRUE(notConnected.ReadUInt8(identifier) && notConnected.ReadUInt64(target));
    EXPECT_EQ(target, 99u);

    ASSERT_TRUE(clientNat.OpenNAT(peer::PeerGuid{20}, Loopback(facilitator.GetPort())));
    ASSERT_TRUE(m_Pump.Until([&] {
        return m_Pump.Has(client, peer::kIdNatPunchthroughSucceeded) && m_Pump.Has(server, peer::kIdNatPunchthroughSucceeded);
    }));
    const auto* asked = m_Pump.Find(client, peer::kIdNatPunchthroughSucceeded);
    const auto* answered = m_Pump.Find(server, peer::kIdNatPunchthroughSucceeded);
    EXPECT_EQ(asked->from, server.GetInternalID());
    EXPECT_EQ(asked->guid.g, 20u);
    EXPECT_EQ(asked->bytes[1], 1) << "this side asked";
    EXPECT_EQ(answered->from, client.GetInternalID());
    EXPECT_EQ(answered->bytes[1], 0);
}

TEST_F(ServiceTest, APunchThroughNobodyAnswersFailsAndATargetThatLeavesIsReported)
{
    peerservices::Facilitator facilitator(m_Clock);
    ASSERT_TRUE(facilitator.Start(0, "127.0.0.1"));
    m_Pump.AddPoll([&] { facilitator.Poll(); });
    Peer& client = AddPeer(10);
    Peer& server = AddPeer(20);
    peer::NatPunchthroughClient clientNat;
    client.AttachPlugin(&clientNat);
    ASSERT_TRUE(Connect(client, facilitator.GetPort()));
    ASSERT_TRUE(Connect(server, facilitator.GetPort()));
    // The server has no plugin: it never probes or answers.
    ASSERT_TRUE(clientNat.OpenNAT(peer::PeerGuid{20}, Loopback(facilitator.GetPort())));
    m_Pump.Settle();
    m_Clock.Advance(peer::NatPunchthroughClient::kAttemptMilliseconds);
    ASSERT_TRUE(m_Pump.Until([&] { return m_Pump.Has(client, peer::kIdNatPunchthroughFailed); }));
    const auto* failed = m_Pump.Find(client, peer::kIdNatPunchthroughFailed);
    EXPECT_EQ(failed->bytes[1] & 0x80, 0x80) << "the bit says this side asked";
    EXPECT_FALSE(m_Pump.Has(client, peer::kIdNatPunchthroughSucceeded));

    server.Shutdown(0);
    ASSERT_TRUE(m_Pump.Until([&] { return m_Pump.Has(client, peer::kIdNatConnectionToTargetLost); }));
}

TEST_F(ServiceTest, TheProxyRelaysBetweenAServerAndItsClientsOnly)
{
    peerservices::ProxyServer proxy(m_Clock);
    ASSERT_TRUE(proxy.Start(0, "127.0.0.1", 30000, 1));
    m_Pump.AddPoll([&] { proxy.Poll(); });
    Peer& server = AddPeer(1);
    Peer& other = AddPeer(2);
    Peer& client = AddPeer(3);
    ASSERT_TRUE(Connect(server, proxy.GetPort()));
    ASSERT_TRUE(Connect(other, proxy.GetPort()));
    ASSERT_TRUE(Connect(client, proxy.GetPort()));
    const peer::SystemAddress proxyAddress = Loopback(proxy.GetPort());

    BitStream setUp;
    setUp.WriteUInt8(136);
    setUp.WriteInt32(1);
    ASSERT_TRUE(server.Send(setUp, peer::kHighPriority, peer::kReliableOrdered, 0, proxyAddress, false));
    ASSERT_TRUE(other.Send(setUp, peer::kHighPriority, peer::kReliableOrdered, 0, proxyAddress, false));
    ASSERT_TRUE(m_Pump.Until([&] { return m_Pump.Has(server, 136) && m_Pump.Has(other, 136); }));
    BitStream reply(m_Pump.Find(server, 136)->bytes.data(), 7);
    uint8_t identifier = 0;
    int32_t version = 0;
    uint16_t port = 0;
    ASSERT_TRUE(reply.ReadUInt8(identifier) && reply.ReadInt32(version) && reply.ReadUInt16(port));
    EXPECT_EQ(port, 30000);
    EXPECT_EQ(m_Pump.Find(other, 136)->bytes[6], 0) << "the pool of one port is used up";

    // The client names the server; the server hears a relayed init with the client's address.
    BitStream init;
    init.WriteUInt8(132);
    init.WriteInt32(1);
    init.WriteInvertedAddress(server.GetInternalID());
    init.Write1();
    init.WriteUInt64(2);
    init.WriteBytes("pw", 2);
    init.Write0();
    init.WriteInt32(1);
    ASSERT_TRUE(client.Send(init, peer::kHighPriority, peer::kReliableOrdered, 0, proxyAddress, false));
    ASSERT_TRUE(m_Pump.Until([&] { return m_Pump.Has(server, 135); }));
    BitStream relayed(m_Pump.Find(server, 135)->bytes.data(), m_Pump.Find(server, 135)->bytes.size());
    peer::SystemAddress from;
    uint8_t inner = 0;
    int32_t proxyVersion = 0, protocol = 0;
    ASSERT_TRUE(relayed.ReadUInt8(identifier) && relayed.ReadInvertedAddress(from) && relayed.ReadUInt8(inner) &&
                relayed.ReadInt32(proxyVersion) && relayed.ReadInt32(protocol));
    EXPECT_EQ(from, client.GetInternalID());
    EXPECT_EQ(inner, 131);
    EXPECT_EQ(proxyVersion, peerservices::ProxyServer::kProxyVersion);
    EXPECT_EQ(protocol, 1);

    // The server's 134 reaches the client unwrapped; another server's does not.
    BitStream toClient;
    toClient.WriteUInt8(134);
    toClient.WriteInvertedAddress(client.GetInternalID());
    toClient.WriteUInt8(129);
    ASSERT_TRUE(other.Send(toClient, peer::kHighPriority, peer::kReliableOrdered, 0, proxyAddress, false));
    m_Pump.Settle();
    EXPECT_FALSE(m_Pump.Has(client, 129)) << "not its server";
    ASSERT_TRUE(server.Send(toClient, peer::kHighPriority, peer::kReliableOrdered, 0, proxyAddress, false));
    ASSERT_TRUE(m_Pump.Until([&] { return m_Pump.Has(client, 129); }));
    EXPECT_EQ(m_Pump.Find(client, 129)->from, proxyAddress);

    // A state message loses its 133 on the way; leaving is told as 19.
    m_Pump.Packets(server).clear();
    const uint8_t state[] = {133, 27, 0, 0, 0, 0, 0, 0, 0, 1, 127, 5};
    ASSERT_TRUE(client.Send(state, sizeof(state), peer::kHighPriority, peer::kReliableOrdered, 0, proxyAddress, false));
    ASSERT_TRUE(m_Pump.Until([&] { return m_Pump.Has(server, 135); }));
    const auto& wrapped = m_Pump.Find(server, 135)->bytes;
    ASSERT_EQ(wrapped.size(), 7 + sizeof(state) - 1);
    EXPECT_EQ(wrapped[7], 27);
    EXPECT_EQ(wrapped[16], 127);
    m_Pump.Packets(server).clear();
    client.CloseConnection(proxyAddress, true);
    ASSERT_TRUE(m_Pump.Until([&] { return m_Pump.Has(server, 135); }));
    EXPECT_EQ(m_Pump.Find(server, 135)->bytes[7], peer::kIdDisconnectionNotification);
}

TEST_F(ServiceTest, TheTesterReportsTheNatTypeAndTriesTheListeningPort)
{
    peerservices::ConnectionTesterService tester(m_Clock);
    ASSERT_TRUE(tester.Start(0, "127.0.0.1"));
    m_Pump.AddPoll([&] { tester.Poll(); });
    Peer& game = AddPeer(5, 4);
    Peer& asker = AddPeer(6);
    peer::NatTypeDetectionClient detection;
    asker.AttachPlugin(&detection);
    ASSERT_TRUE(Connect(asker, tester.GetPort()));
    const peer::SystemAddress testerAddress = Loopback(tester.GetPort());

    ASSERT_TRUE(detection.DetectNATType(testerAddress));
    ASSERT_TRUE(m_Pump.Until([&] { return m_Pump.Has(asker, peer::kIdNatTypeDetectionResult); }));
    EXPECT_EQ(m_Pump.Find(asker, peer::kIdNatTypeDetectionResult)->bytes[1], 0) << "nothing between them";
    m_Pump.Packets(asker).clear();
    tester.SetReportedNatType(5);
    ASSERT_TRUE(detection.DetectNATType(testerAddress));
    ASSERT_TRUE(m_Pump.Until([&] { return m_Pump.Has(asker, peer::kIdNatTypeDetectionResult); }));
    EXPECT_EQ(m_Pump.Find(asker, peer::kIdNatTypeDetectionResult)->bytes[1], 5);

    // A port that takes connections sees the tester arrive from its own address.
    BitStream request;
    request.WriteUInt8(253);
    request.WriteInt32(game.GetInternalID().port);
    ASSERT_TRUE(asker.Send(request, peer::kHighPriority, peer::kReliable, 0, testerAddress, false));
    ASSERT_TRUE(m_Pump.Until([&] { return m_Pump.Has(game, peer::kIdNewIncomingConnection); }));
    EXPECT_EQ(m_Pump.Find(game, peer::kIdNewIncomingConnection)->from, testerAddress);
    ASSERT_TRUE(m_Pump.Until([&] { return m_Pump.Has(game, peer::kIdDisconnectionNotification); }));
    EXPECT_FALSE(m_Pump.Has(asker, 254));

    // One that nobody answers is reported with 254 once the attempt runs out.
    Peer closed;
    ASSERT_TRUE(closed.Startup(1, 0, "127.0.0.1"));
    const int32_t closedPort = closed.GetInternalID().port;
    closed.Shutdown(0);
    BitStream unreachable;
    unreachable.WriteUInt8(253);
    unreachable.WriteInt32(closedPort);
    ASSERT_TRUE(asker.Send(unreachable, peer::kHighPriority, peer::kReliable, 0, testerAddress, false));
    m_Pump.Settle();
    m_Clock.Advance(6000);
    ASSERT_TRUE(m_Pump.Until([&] { return m_Pump.Has(asker, 254); }));
}

TEST_F(ServiceTest, TheMasterServerKeepsEachHostsRowForItsOwner)
{
    peerservices::MasterServer master(m_Clock);
    ASSERT_TRUE(master.Start(0, "127.0.0.1"));
    m_Pump.AddPoll([&] { master.Poll(); });
    Peer& host = AddPeer(40);
    Peer& intruder = AddPeer(41);
    peer::LightweightDatabaseClient hostTables, intruderTables;
    host.AttachPlugin(&hostTables);
    intruder.AttachPlugin(&intruderTables);
    ASSERT_TRUE(Connect(host, master.GetPort()));
    ASSERT_TRUE(Connect(intruder, master.GetPort()));
    const peer::SystemAddress masterAddress = Loopback(master.GetPort());
    const peer::ProtocolVersion version{{2, 0, 0}};

    std::vector<peer::NamedTableCell> cells(2);
    cells[0].columnName = "Game name";
    cells[0].cell.SetText("Arena");
    cells[1].columnName = "Port";
    cells[1].cell.SetNumber(25000);
    ASSERT_TRUE(hostTables.UpdateRow(version, "Racing", "", peer::kRowUpdateOrAdd, -1, cells, masterAddress, false));
    ASSERT_TRUE(m_Pump.Until([&] { return m_Pump.Has(host, 200); }));
    BitStream identifier(m_Pump.Find(host, 200)->bytes.data(), 5);
    uint8_t id = 0;
    uint32_t rowId = 0;
    ASSERT_TRUE(identifier.ReadUInt8(id) && identifier.ReadUInt32(rowId));
    const peer::Table* table = master.FindTable("Racing");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->columns.size(), 4u + 2 + 1);
    EXPECT_EQ(table->columns[4].name, "Game name");
    ASSERT_EQ(table->rows.size(), 1u);
    EXPECT_EQ(table->rows[0].rowId, rowId);
    EXPECT_EQ(table->rows[0].cells[6].text, "40") << "the host key is the host's GUID";

    // Another peer can neither change nor remove the row.
    cells[0].cell.SetText("Hijacked");
    ASSERT_TRUE(intruderTables.UpdateRow(version, "Racing", "", peer::kRowUpdateOrAdd, rowId, cells, masterAddress, false));
    ASSERT_TRUE(intruderTables.RemoveRow("Racing", "", rowId, masterAddress, false));
    m_Pump.Settle();
    ASSERT_EQ(master.FindTable("Racing")->rows.size(), 1u);
    EXPECT_EQ(master.FindTable("Racing")->rows[0].cells[4].text, "Arena");

    // A query answers with the table; an unknown one with 79.
    ASSERT_TRUE(intruderTables.QueryTable(version, "Racing", "", masterAddress, false));
    ASSERT_TRUE(intruderTables.QueryTable(version, "Sailing", "", masterAddress, false));
    ASSERT_TRUE(m_Pump.Until([&] {
        return m_Pump.Has(intruder, peer::kIdDatabaseQueryReply) && m_Pump.Has(intruder, peer::kIdDatabaseUnknownTable);
    }));
    const auto& answer = m_Pump.Find(intruder, peer::kIdDatabaseQueryReply)->bytes;
    BitStream reply(answer.data(), answer.size());
    reply.IgnoreBits(8);
    peer::Table read;
    ASSERT_TRUE(peer::ReadTable(reply, read));
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.rows[0].cells[5].number, 25000);

    // The row goes with its host.
    host.Shutdown(0);
    ASSERT_TRUE(m_Pump.Until([&] { return master.FindTable("Racing")->rows.empty(); }));
}

TEST(TableRows, TablesComeBackWholeAndCountsBeyondTheBytesAreRefused)
{
    peer::Table table;
    table.columns = {{"n", peer::kCellNumeric}, {"t", peer::kCellText}, {"b", peer::kCellBinary}};
    table.rows.resize(2);
    for (size_t r = 0; r < 2; ++r)
    {
        table.rows[r].rowId = static_cast<uint32_t>(r + 7);
        table.rows[r].cells.resize(3);
        table.rows[r].cells[0].SetNumber(1.5 * static_cast<double>(r));
        table.rows[r].cells[1].SetText(r == 0 ? "zero" : "one");
        const uint8_t bytes[3] = {1, 2, 3};
        if (r == 1)
            table.rows[r].cells[2].SetBytes(bytes, 3);
    }
    BitStream stream;
    peer::WriteTable(stream, table);
    peer::Table read;
    ASSERT_TRUE(peer::ReadTable(stream, read));
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[1].rowId, 8u);
    EXPECT_EQ(read.rows[1].cells[1].text, "one");
    EXPECT_FALSE(read.rows[0].cells[2].present);
    EXPECT_EQ(read.rows[1].cells[2].bytes, (std::vector<uint8_t>{1, 2, 3}));

    const struct
    {
        uint16_t columns;
        uint32_t rows;
        const char* why;
    } cases[] = {{65, 0, "more columns than a table has"}, {0, 1000000, "more rows than the bytes hold"}};
    for (const auto& c : cases)
    {
        BitStream bad;
        bad.WriteUInt16(c.columns);
        bad.WriteUInt32(c.rows);
        bad.WriteUInt32(0);
        EXPECT_FALSE(peer::ReadTable(bad, read)) << c.why;
        EXPECT_TRUE(read.rows.empty()) << c.why;
    }
    BitStream longCell;
    longCell.WriteUInt32(1u << 30);
    peer::TableCell cell;
    EXPECT_FALSE(peer::ReadCellValue(longCell, peer::kCellBinary, cell)) << "a block beyond the bytes left";
}
}  // namespace
