// RPCs through a server manager from bare clients: relaying and buffering by mode, the replay to
// late joiners, removal (and who may ask for it), refused names, network destruction by owner.

#include <gtest/gtest.h>

#include "Platform/Peer/Peer.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessageInfo.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/Tests/NetworkTestEnvironment.h"
#include "Runtime/Objects/ComponentMessages.h"

namespace
{
// Each test starts with a running server manager, one view that carries an identifier of the
// server's own, and an invoker that records calls in m_Invoked where a script would run. Clients
// are bare peers that the tests join themselves; the first to join becomes player 1, the next
// player 2.
class NetworkRPCTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        m_Server = &NewManager();
        StartServer(*m_Server);
        m_View = &NewTransformView("Target", NetworkView::kSyncOff);
        // The identifier comes from the server's allocator, so the server owns this view; the
        // destroy test relies on a client being refused for it.
        m_View->AssignViewID(m_Server->AllocateViewID());
        m_Server->RegisterScriptRPC("Hit");
        // The recorder reads the single int32 that CallFrom puts last. The view identifier and the
        // mode must already be off the stream by then, or damage would hold their bits.
        m_Server->SetScriptRPCInvoker([this](NetworkView& view, const std::string& name, peer::BitStream& arguments,
                                             const NetworkMessageInfo& info) {
            int32_t damage = 0;
            arguments.ReadInt32(damage);
            m_Invoked.push_back(Invocation{&view, name, damage, info.sender});
        });
    }

    peer::SystemAddress ServerAddress() const { return peer::SystemAddress("127.0.0.1", m_Server->GetOwnPort()); }

    // A script call as a client sends it: the view, the mode, the arguments (one int32).
    void CallFrom(peer::Peer& client, const char* name, const NetworkViewID& viewID, int mode, int32_t damage)
    {
        // The order is what the server parses: identifier, one byte of mode, then the arguments. A
        // swap would make it read argument bits as the view or the mode.
        peer::BitStream parameters;
        viewID.Write(parameters);
        parameters.WriteUInt8(static_cast<uint8_t>(mode));
        parameters.WriteInt32(damage);
        const uint64_t now = client.GetTime();
        client.RPC(name, &parameters, peer::kHighPriority, peer::kReliableOrdered, 0, ServerAddress(), false, &now);
    }

    struct Invocation
    {
        NetworkView* view;
        std::string name;
        int32_t damage;
        int sender;
    };

    NetworkManager* m_Server = nullptr;
    NetworkView* m_View = nullptr;
    std::vector<Invocation> m_Invoked;
};

TEST_F(NetworkRPCTest, ModeSelectsRelayingAndBuffering)
{
    peer::Peer& caller = NewBarePeer();
    peer::Peer& other = NewBarePeer();
    ASSERT_TRUE(JoinAsBareClient(caller, *m_Server));
    ASSERT_TRUE(JoinAsBareClient(other, *m_Server));
    struct Case
    {
        int mode;
        bool relayed;
        bool buffered;
    };
    // Mode 0 just runs on the server, 4 is also buffered, 1 is also relayed, and 6 is both. After
    // all four rounds the other client has received two calls and the buffer holds two.
    const Case cases[] = {{0, false, false}, {4, false, true}, {1, true, false}, {6, true, true}};
    for (const Case& c : cases)
    {
        // Counts carry over from round to round, so each round compares differences: before mode 6
        // the other client already has one call from mode 1 and the buffer one from mode 4.
        const size_t relayedBefore = CountRPC(other, "Hit");
        const size_t bufferedBefore = m_Server->GetBufferedRPCCount();
        const size_t invokedBefore = m_Invoked.size();
        CallFrom(caller, "Hit", m_View->GetViewID(), c.mode, 7);
        // The recorded call shows that the server has handled the message. The extra polling
        // afterwards gives a relay time to arrive, including one that should not have been sent.
        ASSERT_TRUE(Until([&] { return m_Invoked.size() == invokedBefore + 1; })) << "mode " << c.mode;
        Settle(10);
        EXPECT_EQ(CountRPC(other, "Hit") - relayedBefore, c.relayed ? 1u : 0u) << "mode " << c.mode;
        EXPECT_EQ(m_Server->GetBufferedRPCCount() - bufferedBefore, c.buffered ? 1u : 0u) << "mode " << c.mode;
        EXPECT_EQ(CountRPC(caller, "Hit"), 0u) << "never back to the caller";
    }
    // The last entry is the mode 6 call; its sender is 1 because the caller joined before the
    // other client.
    EXPECT_EQ(m_Invoked.back().view, m_View);
    EXPECT_EQ(m_Invoked.back().damage, 7);
    EXPECT_EQ(m_Invoked.back().sender, 1);
}

TEST_F(NetworkRPCTest, LateJoinerGetsTheBufferStampedWithTheReplayTime)
{
    peer::BitStream arguments;
    arguments.WriteInt32(3);
    ASSERT_TRUE(m_Server->SendScriptRPC("Hit", *m_View, 4, arguments));
    ASSERT_TRUE(m_Server->SendScriptRPC("Hit", *m_View, 4, arguments));
    EXPECT_EQ(m_Server->GetBufferedRPCCount(), 2u);
    // Moving the clock after buffering separates the time of the calls from the time of the
    // replay. Without it the timestamp check would pass with either one.
    ClockOf(*m_Server).Advance(4321);
    // Taken before the join and compared for equality after it, so the server's clock has to stand
    // still while the client connects.
    const uint64_t replayTime = m_Server->GetPeer().GetTime();

    peer::Peer& late = NewBarePeer();
    ASSERT_TRUE(JoinAsBareClient(late, *m_Server));
    ASSERT_TRUE(Until([&] { return CountRPC(late, "Hit") == 2; }));
    for (const BarePacket& packet : PacketsOf(late))
    {
        // The join brings other packets too, so the timestamp is checked just on the replayed
        // calls.
        if (RPCNameOf(packet.bytes) == "Hit")
        {
            EXPECT_EQ(RPCTimestampOf(packet.bytes), replayTime);
        }
    }
}

TEST_F(NetworkRPCTest, RemovalByPlayerViewAndGroupMaskLogsEveryEntry)
{
    m_Server->SetDebugLevel(1);
    peer::BitStream arguments;
    for (int i = 0; i < 3; ++i)
        m_Server->SendScriptRPC("Hit", *m_View, 4, arguments);
    // A group mask of 0 selects no group, so nothing goes even though player -1 and the unassigned
    // view identifier put no limit on the choice.
    m_Server->RemoveRPC(-1, NetworkViewID(), 0);
    EXPECT_EQ(m_Server->GetBufferedRPCCount(), 3u);
    EXPECT_TRUE(m_Log.Contains("0 RPC function were removed with RemoveRPC"));
    m_Server->RemoveRPC(5, NetworkViewID(), ~0u);
    EXPECT_EQ(m_Server->GetBufferedRPCCount(), 3u) << "no call of player 5";
    // With -1, an unassigned identifier and all mask bits set, every buffered call matches, and
    // the three entries go at once.
    m_Server->RemoveRPC(-1, NetworkViewID(), ~0u);
    EXPECT_EQ(m_Server->GetBufferedRPCCount(), 0u);
    // The log is not cleared between the removals, so exactly 3 also proves that the two earlier
    // requests logged no entry as removed.
    EXPECT_EQ(m_Log.CountContaining("removed from RPC buffer."), 3u);
    EXPECT_TRUE(m_Log.Contains("3 RPC function were removed with RemoveRPC"));
}

TEST_F(NetworkRPCTest, ClientRemovalRequestTakesOnlyItsOwnCalls)
{
    peer::Peer& client = NewBarePeer();
    ASSERT_TRUE(JoinAsBareClient(client, *m_Server));
    peer::BitStream arguments;
    m_Server->SendScriptRPC("Hit", *m_View, 4, arguments);
    CallFrom(client, "Hit", m_View->GetViewID(), 4, 1);
    // Both calls must be in the buffer before the request is sent; otherwise a count of 1 could
    // mean a call still under way and not a removal.
    ASSERT_TRUE(Until([&] { return m_Server->GetBufferedRPCCount() == 2; }));

    // Everyone's calls, every group: only the client's own go.
    peer::BitStream request;
    // The request is laid out as message byte, player, view identifier and group mask, the same
    // three choices that RemoveRPC takes.
    request.WriteUInt8(kRemoveRPCsMessage);
    request.WriteInt32(-1);
    NetworkViewID().Write(request);
    request.WriteUInt32(~0u);
    client.Send(request, peer::kHighPriority, peer::kReliableOrdered, 0, ServerAddress(), false);
    ASSERT_TRUE(Until([&] { return m_Server->GetBufferedRPCCount() == 1; }));
    // The entry left is the server's own call, kept under player 0.
    EXPECT_EQ(m_Server->GetRPCBuffer().front().player, 0);
}

TEST_F(NetworkRPCTest, UnregisteredNamesAndMalformedCallsAreDropped)
{
    peer::Peer& client = NewBarePeer();
    ASSERT_TRUE(JoinAsBareClient(client, *m_Server));
    CallFrom(client, "Format", m_View->GetViewID(), 0, 1);
    peer::BitStream empty;
    // No parameters at all, so there is not even a view identifier to read.
    client.RPC("Hit", &empty, peer::kHighPriority, peer::kReliableOrdered, 0, ServerAddress(), false, nullptr);
    // Both calls travel reliably on the same ordered channel. Once the second has been logged the
    // first has been handled too, so its log line can be checked without another wait.
    ASSERT_TRUE(Until([&] { return m_Log.Contains("Malformed RPC 'Hit'"); }));
    EXPECT_TRUE(m_Log.Contains("RPC function 'Format' is not registered"));
    EXPECT_TRUE(m_Invoked.empty());
}

TEST_F(NetworkRPCTest, DisconnectingPlayerIsSkippedByRelayedCalls)
{
    peer::Peer& leaving = NewBarePeer();
    ASSERT_TRUE(JoinAsBareClient(leaving, *m_Server));
    bool sentDuringRemoval = false;
    m_Server->SetAnnounceObserver([&](const ComponentMessage& message, int) {
        if (std::string(message.name) != "OnPlayerDisconnected")
            return;
        peer::BitStream arguments;
        // Runs inside the announcement of the departure. Mode 1 relays to the other players, and
        // the only one there has been is the one leaving, so the call must succeed with nobody to
        // send to.
        sentDuringRemoval = m_Server->SendScriptRPC("Hit", *m_View, 1, arguments);
    });
    leaving.CloseConnection(ServerAddress(), true);
    ASSERT_TRUE(Until([&] { return m_Server->GetPlayers().empty(); }));
    EXPECT_TRUE(sentDuringRemoval);
    EXPECT_FALSE(m_Log.Contains("Couldn't send RPC function")) << "no send was tried to the leaving player";
}

TEST_F(NetworkRPCTest, DestroyComesOnlyFromTheViewsOwner)
{
    peer::Peer& owner = NewBarePeer();
    peer::Peer& other = NewBarePeer();
    // The join order matters: the owner becomes player 1, whose range holds identifier 60, and the
    // other client player 2.
    ASSERT_TRUE(JoinAsBareClient(owner, *m_Server));
    ASSERT_TRUE(JoinAsBareClient(other, *m_Server));
    // Player 1 owns batches 1 and 2 (identifiers 50 to 149).
    NetworkView& owned = NewTransformView("Owned", NetworkView::kSyncOff);
    owned.AssignViewID(NetworkViewID::Allocated(60));
    // A destroy call carries just the view identifier, with no mode byte as in CallFrom.
    auto destroyFrom = [&](peer::Peer& client, const NetworkViewID& viewID) {
        peer::BitStream parameters;
        viewID.Write(parameters);
        client.RPC(kNetworkDestroyRPC, &parameters, peer::kHighPriority, peer::kReliableOrdered, 0, ServerAddress(),
                   false, nullptr);
    };
    // Player 2 owns neither view: the first belongs to the server and the second to player 1. Each
    // attempt logs its own refusal, hence the count of 2.
    destroyFrom(other, m_View->GetViewID());
    destroyFrom(other, owned.GetViewID());
    ASSERT_TRUE(Until([&] { return m_Log.CountContaining("the sender does not own the view") == 2; }));
    Settle(10);
    EXPECT_EQ(CountRPC(owner, kNetworkDestroyRPC), 0u) << "a refused destroy is not relayed";

    destroyFrom(owner, owned.GetViewID());
    ASSERT_TRUE(Until([&] { return CountRPC(other, kNetworkDestroyRPC) == 1; }));
    EXPECT_EQ(CountRPC(owner, kNetworkDestroyRPC), 0u);
}
}  // namespace
