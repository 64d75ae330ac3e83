// The master-server interface against our master server on 127.0.0.1: registration through the
// game's peer, the host list of a query, the automatic updates and their limits, odd replies
// (malformed address cells, messages), and a redirect to another master server.

#include <gtest/gtest.h>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/MessageIdentifiers.h"
#include "Platform/Peer/Peer.h"
#include "Runtime/Networking/MasterServerInterface.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/Tests/NetworkTestEnvironment.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/ManagerContext.h"
#include "tools/PeerServices/MasterServer.h"

namespace
{
// Fixture with a real master server and two interfaces in one process: m_Registrar registers the
// game that m_Server hosts, and m_Querier reads the host list. The master server and both
// interfaces take their time from the manual m_Clock, so a test passes throttles and update
// intervals with Advance instead of sleeping.
class MasterServerInterfaceTest : public NetworkTest
{
protected:
    // The master server has to be running before NewInterface is called, because MasterAddress
    // reads the port it was given; it is started with port 0 and asked for the real one
    // afterwards.
    void SetUp() override
    {
        NetworkTest::SetUp();
        ASSERT_TRUE(m_Master.Start(0, "127.0.0.1"));
        AddPoll([this] { m_Master.Poll(); });
        AddWaitPeer(m_Master.GetPeer());
        m_Server = &NewManager();
        m_Registrar = NewInterface(true);
        m_Querier = NewInterface(false);
        // The querier plays a third process: a game that is no server.
        m_Querier->UseNetworkManager(NewManager());
    }

    // The polls added by this fixture hold raw pointers to the interfaces, so none of them may run
    // once the loop has destroyed those. The master server is stopped last, after the interfaces
    // that talk to it are gone.
    void TearDown() override
    {
        NetworkTest::TearDown();
        for (MasterServerInterface* face : m_Interfaces)
        {
            // The registrar was put in the context slot, the querier was not. The slot is cleared
            // before the object in it is destroyed, so it does not keep a dangling pointer.
            if (GetMasterServerInterfacePtr() == face)
                SetManagerInContext(ManagerContext::kMasterServerInterface, nullptr);
            DestroySingleObject(face);
        }
        m_Master.Stop();
    }

    // In the context slot (the one the network manager hands replies to) or standing alone.
    MasterServerInterface* NewInterface(bool inContext)
    {
        auto* face = static_cast<MasterServerInterface*>(CreateManagerFromCode(kMasterServerInterfaceClassID));
        face->UsePeerClock(m_Clock);
        face->SetMasterServerAddress(MasterAddress(m_Master));
        // An announcement becomes one string of name and value, such as "OnMasterServerEvent 3",
        // which HasEvent and Query compare whole. Both interfaces append to the same list, so an
        // entry does not tell which of them announced it.
        face->SetAnnounceObserver([this](const ComponentMessage& message, int value) {
            m_Events.push_back(std::string(message.name) + " " + std::to_string(value));
        });
        if (inContext)
            SetManagerInContext(ManagerContext::kMasterServerInterface, face);
        m_Interfaces.push_back(face);
        AddPoll([face] { face->NetworkUpdate(); });
        return face;
    }

    static peer::SystemAddress MasterAddress(peerservices::MasterServer& master)
    {
        return peer::SystemAddress("127.0.0.1", master.GetPort());
    }

    // Searches everything announced since the test began. An event from an earlier step satisfies
    // it too, so repeated events have to be counted, as Query does.
    bool HasEvent(const std::string& event) const
    {
        return std::find(m_Events.begin(), m_Events.end(), event) != m_Events.end();
    }

    // Null means no table for the type or a row count other than one, so a test can wait for a
    // host to appear and also for it to go. The pointer leads into the table's own rows; fetch it
    // again after polling instead of keeping it.
    const peer::TableRow* RowOf(peerservices::MasterServer& master, const char* type)
    {
        const peer::Table* table = master.FindTable(type);
        return table != nullptr && table->rows.size() == 1 ? &table->rows[0] : nullptr;
    }

    // Queries and waits for the answer: a host list, or the table is unknown.
    bool Query(const char* type)
    {
        // Counted before the query is sent, since old entries stay in the list and the log: with
        // one host list already announced, the wait ends at the second. True also covers an
        // unknown type, so callers still check the list itself.
        const size_t lists = std::count(m_Events.begin(), m_Events.end(), std::string("OnMasterServerEvent 4"));
        const size_t unknown = m_Log.CountContaining("Unkown game type");
        m_Querier->QueryHostList(type);
        return Until([&] {
            return size_t(std::count(m_Events.begin(), m_Events.end(), std::string("OnMasterServerEvent 4"))) > lists ||
                   m_Log.CountContaining("Unkown game type") > unknown;
        });
    }

    // Must stay declared above m_Master, whose initializer takes a reference to it; members are
    // constructed in declaration order.
    peer::ManualPeerClock m_Clock{500000};
    peerservices::MasterServer m_Master{m_Clock};
    NetworkManager* m_Server = nullptr;
    MasterServerInterface* m_Registrar = nullptr;
    MasterServerInterface* m_Querier = nullptr;
    std::vector<MasterServerInterface*> m_Interfaces;
    std::vector<std::string> m_Events;
};

TEST_F(MasterServerInterfaceTest, RegisteredHostIsListedByAQuery)
{
    StartServer(*m_Server, 8);
    m_Server->SetIncomingPassword("pw");
    m_Registrar->RegisterHost("Racing", "Arena", "fast cars");
    // Without this wait the query could reach the master server before the row exists.
    ASSERT_TRUE(Until([&] { return HasEvent("OnMasterServerEvent 3"); }));
    EXPECT_GE(m_Registrar->GetHostIdentifier(), 0);

    ASSERT_TRUE(Query("Racing"));
    ASSERT_EQ(m_Querier->GetHostList().size(), 1u);
    const HostData& host = m_Querier->GetHostList()[0];
    EXPECT_EQ(host.gameType, "Racing");
    EXPECT_EQ(host.gameName, "Arena");
    EXPECT_EQ(host.comment, "fast cars");
    EXPECT_EQ(host.port, m_Server->GetOwnPort());
    // No client is connected, yet the count is 1 and the limit is 8 + 1 = 9, because a host that
    // is not dedicated takes a place of its own.
    EXPECT_EQ(host.connectedPlayers, 1) << "the host counts itself";
    EXPECT_EQ(host.playerLimit, 9);
    EXPECT_TRUE(host.passwordProtected);
    EXPECT_EQ(host.useNat, 0);
    EXPECT_FALSE(host.guid.empty());
}

TEST_F(MasterServerInterfaceTest, DedicatedServerCountsNeitherItselfNorItsSlot)
{
    StartServer(*m_Server, 8);
    // Set before RegisterHost, like the NAT flag, because the cells are read as soon as the
    // registration is confirmed.
    m_Registrar->SetDedicatedServer(true);
    m_Server->SetUseNat(true);
    m_Registrar->RegisterHost("Racing", "Arena", "");
    ASSERT_TRUE(Until([&] { return HasEvent("OnMasterServerEvent 3"); }));
    const auto& cells = m_Registrar->GetRowCells();
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_EQ(cells[0].cell.number, 1) << "NAT in use";
    EXPECT_EQ(cells[2].columnName, "Connected players");
    // With the same limit of 8 as the test above, a dedicated server reports 0 players and a limit
    // of 8, not 1 and 9.
    EXPECT_EQ(cells[2].cell.number, 0);
    EXPECT_EQ(cells[3].cell.number, 8);
}

TEST_F(MasterServerInterfaceTest, RegistrationChecksAndTheTwoSecondThrottle)
{
    m_Registrar->RegisterHost("Racing", "Arena", "");
    // Checked without waiting, so the refusal has to be announced inside the RegisterHost call
    // itself.
    EXPECT_TRUE(HasEvent("OnMasterServerEvent 2")) << "no server is running";
    StartServer(*m_Server, 4);
    m_Registrar->RegisterHost("", "Arena", "");
    m_Registrar->RegisterHost("Racing", "", "");
    EXPECT_TRUE(HasEvent("OnMasterServerEvent 0"));
    EXPECT_TRUE(HasEvent("OnMasterServerEvent 1"));

    // The clock has not moved since the refused calls, so this registration gets through only if
    // refusals do not start the throttle.
    m_Registrar->RegisterHost("Racing", "First", "");
    ASSERT_TRUE(Until([&] { return RowOf(m_Master, "Racing") != nullptr; }));
    // 1500 ms is still inside the two seconds, so the registration as "Second" has to be dropped.
    // Settle then gives a row sent by mistake time to arrive.
    m_Clock.Advance(1500);
    m_Registrar->RegisterHost("Racing", "Second", "");
    Settle();
    // The game name is cell 1 of the row the interface sends and cell 5 of the master server's
    // row; the player count moves likewise from 2 to 6.
    EXPECT_EQ(m_Registrar->GetRowCells()[1].cell.text, "First");
    EXPECT_EQ(RowOf(m_Master, "Racing")->cells[5].text, "First");
}

TEST_F(MasterServerInterfaceTest, AutomaticUpdatesNeedAGameNameOfTwoCharacters)
{
    // Both rounds use the same server and registrar, so the end of a round has to undo what the
    // round did.
    for (const char* name : {"X", "XY"})
    {
        NetworkManager& client = NewManager();
        const uint16_t port = StartServer(*m_Server, 4);
        m_Registrar->RegisterHost("Racing", name, "");
        ASSERT_TRUE(Until([&] { return RowOf(m_Master, "Racing") != nullptr && m_Registrar->GetHostIdentifier() >= 0; }))
            << name;
        ASSERT_TRUE(ConnectClient(client, port));
        // The client has joined before the clock moves, so an automatic update that is due now
        // carries 2 players, the host and the client.
        m_Clock.Advance(11000);
        const bool updates = std::string(name).size() >= 2;
        // The result is ignored because for "X" the wait is meant to run out, hence its shorter
        // limit; the check below decides. Reading through RowOf without a null check relies on the
        // row awaited above.
        Until([&] { return RowOf(m_Master, "Racing")->cells[6].number == 2; }, updates ? 2000 : 200);
        EXPECT_EQ(RowOf(m_Master, "Racing")->cells[6].number, updates ? 2 : 1) << name;
        client.Disconnect(100, true);
        m_Server->Disconnect(100, true);
        // A row left over from "X" would satisfy the next round's wait at once, before "XY" is
        // registered.
        ASSERT_TRUE(Until([&] { return RowOf(m_Master, "Racing") == nullptr; })) << "the row goes with its host";
        // Steps past the two second throttle before the next registration.
        m_Clock.Advance(3000);
    }
}

TEST_F(MasterServerInterfaceTest, OddRepliesAreCheckedAgainstThePacket)
{
    ASSERT_TRUE(Query("Nothing"));  // the query peer is connected now; the table is unknown
    const peer::SystemAddress querier("127.0.0.1", m_Querier->GetQueryPeer().GetInternalID().port);

    // A host whose address cell is 20 bytes long.
    peer::Table table;
    for (int i = 0; i < 13; ++i)
        table.columns.push_back(peer::TableColumn{"c" + std::to_string(i), i == 5 || i == 11 || i == 12 ? peer::kCellText
                                                                         : i == 9 ? peer::kCellBinary
                                                                                  : peer::kCellNumeric});
    peer::TableRow row;
    row.cells.resize(13);
    // Cells start as numbers; 5, 9, 11 and 12 are then overwritten so that they match their text
    // and binary columns.
    for (int i = 0; i < 13; ++i)
        row.cells[size_t(i)].SetNumber(1);
    row.cells[5].SetText("Odd");
    row.cells[11].SetText("");
    row.cells[12].SetText("key");
    // Seven characters of an address followed by 13 zero bytes. The host is still listed, but the
    // cell's size gets it logged and leaves the host without addresses.
    const uint8_t twenty[20] = {'1', '.', '2', '.', '3', '.', '4'};
    row.cells[9].SetBytes(twenty, sizeof(twenty));
    row.cells[10].SetNumber(4000);
    table.rows.push_back(row);
    peer::BitStream reply;
    reply.WriteUInt8(peer::kIdDatabaseQueryReply);
    peer::WriteTable(reply, table);
    ASSERT_TRUE(m_Master.SendRaw(querier, reply));
    ASSERT_TRUE(Until([&] { return m_Querier->GetHostList().size() == 1; }));
    EXPECT_TRUE(m_Log.Contains("Malformed data inside IP information packet. Size was 20"));
    EXPECT_TRUE(m_Querier->GetHostList()[0].addresses.empty());

    // A message of length 0 logs nothing; a length beyond the packet shows what is there, escaped.
    peer::BitStream empty;
    empty.WriteUInt8(202);
    empty.WriteInt32(0);
    m_Master.SendRaw(querier, empty);
    peer::BitStream lying;
    lying.WriteUInt8(202);
    // Claims 1000000 bytes where four follow. The text must end with the packet, and the line feed
    // and the byte 1 appear as \x0A and \x01.
    lying.WriteInt32(1000000);
    lying.WriteBytes("hi\n\x01", 4);
    m_Master.SendRaw(querier, lying);
    ASSERT_TRUE(Until([&] { return m_Log.Contains("Message from master server:"); }));
    // Leaves time for a line from the empty message to turn up, so that a count of one proves it
    // logged nothing.
    Settle(10);
    EXPECT_EQ(m_Log.CountContaining("Message from master server:"), 1u);
    EXPECT_TRUE(m_Log.Contains("Message from master server: hi\\x0A\\x01"));
}

TEST_F(MasterServerInterfaceTest, AfterARedirectTheNextQueryGoesToTheNewMasterServer)
{
    peerservices::MasterServer second(m_Clock);
    ASSERT_TRUE(second.Start(0, "127.0.0.1"));
    AddPoll([&] { second.Poll(); });
    StartServer(*m_Server, 4);
    // Moves the registrar alone. The querier still asks the first master server, which does not
    // know the type, so Query succeeds with an empty list.
    m_Registrar->SetMasterServerAddress(MasterAddress(second));
    m_Registrar->RegisterHost("Racing", "Elsewhere", "");
    ASSERT_TRUE(Until([&] { return RowOf(second, "Racing") != nullptr; }));

    ASSERT_TRUE(Query("Racing"));
    EXPECT_TRUE(m_Querier->GetHostList().empty());
    const peer::SystemAddress querier("127.0.0.1", m_Querier->GetQueryPeer().GetInternalID().port);
    ASSERT_TRUE(m_Master.SendRedirect(querier, MasterAddress(second), peer::SystemAddress("127.0.0.1", 50005)));
    // QueryHostList is not called again: the redirect by itself makes the querier ask the second
    // master server and take over its address.
    ASSERT_TRUE(Until([&] { return m_Querier->GetHostList().size() == 1; }));
    EXPECT_EQ(m_Querier->GetMasterServerAddress(), MasterAddress(second));
    EXPECT_EQ(m_Querier->GetHostList()[0].gameName, "Elsewhere");
    second.Stop();
}
}  // namespace
