// State synchronisation of observed transforms: the server's passes to bare clients (initial state,
// delta-compressed updates, scope slots), and arriving state on the server and on a client manager,
// with the checks on who may send it.

#include <gtest/gtest.h>

#include "Platform/Peer/MessageIdentifiers.h"
#include "Platform/Peer/Peer.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Networking/NetworkValueStream.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/Tests/NetworkTestEnvironment.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace
{
Transform& TransformOf(NetworkView& view)
{
    return *static_cast<Transform*>(view.GetGameObject().QueryTransform());
}

// A transform state message as a peer sends it; with a reference the values carry flag bits.
peer::BitStream StateMessage(uint8_t identifier, const NetworkViewID& viewID, Vector3f position,
                             std::vector<uint8_t>* record = nullptr, const std::vector<uint8_t>* reference = nullptr)
{
    peer::BitStream stream;
    stream.WriteUInt8(peer::kIdTimestamp);
    stream.WriteUInt64(1234);
    stream.WriteUInt8(identifier);
    viewID.Write(stream);
    std::vector<uint8_t> unused;
    NetworkValueStream values(stream, record != nullptr ? record : &unused, reference, false);
    Quaternionf rotation(0, 0, 0, 1);
    Vector3f scale(1, 1, 1);
    values.Serialize(position);
    values.Serialize(rotation);
    values.Serialize(scale);
    return stream;
}

class NetworkServerStateTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        m_Server = &NewManager();
        StartServer(*m_Server);
    }

    peer::SystemAddress ServerAddress() const { return peer::SystemAddress("127.0.0.1", m_Server->GetOwnPort()); }
    void NextPass() { ClockOf(*m_Server).Advance(70); }

    NetworkManager* m_Server = nullptr;
};

TEST_F(NetworkServerStateTest, ReliableModeSendsOnlyRealChanges)
{
    NetworkView& view = NewTransformView("Box", NetworkView::kSyncReliableDeltaCompressed);
    view.AssignViewID(m_Server->AllocateViewID());
    peer::Peer& client = NewBarePeer();
    ASSERT_TRUE(JoinAsBareClient(client, *m_Server));
    ASSERT_TRUE(Until([&] { return CountOf(client, kInitialStateMessage) == 1; }));

    TransformOf(view).SetLocalPosition(Vector3f(0.000005f, 0, -0.000009f));
    NextPass();
    Settle(20);
    EXPECT_EQ(CountOf(client, kStateUpdateMessage), 0u) << "below the tolerance on every axis";

    TransformOf(view).SetLocalPosition(Vector3f(2, 0, 0));
    NextPass();
    ASSERT_TRUE(Until([&] { return CountOf(client, kStateUpdateMessage) == 1; }));
    // Header (1 + 8 + 1 bytes and a 16-bit identifier), then ten flag bits and one float.
    const BarePacket& update = PacketsOf(client).back();
    EXPECT_EQ(update.bytes.size(), 12u + (10 + 32 + 7) / 8);

    NextPass();
    Settle(20);
    EXPECT_EQ(CountOf(client, kStateUpdateMessage), 1u) << "nothing changed since";
}

TEST_F(NetworkServerStateTest, ReusedScopeSlotGetsTheInitialStateAgain)
{
    NetworkView& view = NewTransformView("Box", NetworkView::kSyncReliableDeltaCompressed);
    view.AssignViewID(m_Server->AllocateViewID());
    peer::Peer& first = NewBarePeer();
    ASSERT_TRUE(JoinAsBareClient(first, *m_Server));
    ASSERT_TRUE(Until([&] { return CountOf(first, kInitialStateMessage) == 1; }));
    first.CloseConnection(ServerAddress(), true);
    ASSERT_TRUE(Until([&] { return m_Server->GetPlayers().empty(); }));

    peer::Peer& second = NewBarePeer();
    ASSERT_TRUE(JoinAsBareClient(second, *m_Server));
    EXPECT_EQ(m_Server->GetPlayers()[0].scopeSlot, 0);
    NextPass();
    ASSERT_TRUE(Until([&] { return CountOf(second, kInitialStateMessage) == 1; }));
    EXPECT_EQ(CountOf(second, kStateUpdateMessage), 0u);
}

TEST_F(NetworkServerStateTest, PlayerBeyondTheScopeSetIsInScopeAndTheSetGrows)
{
    NetworkView& view = NewTransformView("Box", NetworkView::kSyncReliableDeltaCompressed);
    EXPECT_TRUE(view.CheckScopeSlot(3));
    view.SetScopeSlot(3, false);
    EXPECT_FALSE(view.CheckScopeSlot(3));

    // Out of scope, a player gets nothing.
    view.AssignViewID(m_Server->AllocateViewID());
    view.SetStateSynchronization(NetworkView::kSyncOff);
    peer::Peer& client = NewBarePeer();
    ASSERT_TRUE(JoinAsBareClient(client, *m_Server));
    m_Server->SetScope(view, 1, false);
    view.SetStateSynchronization(NetworkView::kSyncReliableDeltaCompressed);
    NextPass();
    Settle(20);
    EXPECT_EQ(CountOf(client, kInitialStateMessage), 0u);
}

TEST_F(NetworkServerStateTest, StateFromAClientCountsOnlyForViewsItOwns)
{
    NetworkView& serverView = NewTransformView("ServerBox", NetworkView::kSyncReliableDeltaCompressed);
    serverView.AssignViewID(m_Server->AllocateViewID());
    NetworkView& clientView = NewTransformView("ClientBox", NetworkView::kSyncReliableDeltaCompressed);
    peer::Peer& client = NewBarePeer();
    ASSERT_TRUE(JoinAsBareClient(client, *m_Server));
    clientView.AssignViewID(NetworkViewID::Allocated(50));

    client.Send(StateMessage(kInitialStateMessage, serverView.GetViewID(), Vector3f(5, 5, 5)), peer::kHighPriority,
                peer::kReliableOrdered, 0, ServerAddress(), false);
    client.Send(StateMessage(kInitialStateMessage, clientView.GetViewID(), Vector3f(3, 4, 5)), peer::kHighPriority,
                peer::kReliableOrdered, 0, ServerAddress(), false);
    ASSERT_TRUE(Until([&] { return TransformOf(clientView).GetLocalPosition().x == 3; }));
    EXPECT_EQ(TransformOf(serverView).GetLocalPosition().x, 0);
    EXPECT_TRUE(m_Log.Contains("who does not own it, was ignored"));
}

class NetworkClientStateTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        m_Client = &NewManager();
        m_FakeServer = &NewBarePeer();
        ASSERT_EQ(m_Client->Connect("127.0.0.1", m_FakeServer->GetInternalID().port, ""), 0);
        ASSERT_TRUE(Until([&] { return CountOf(*m_FakeServer, kClientInitMessage) > 0; }));
        m_ClientAddress = PacketsOf(*m_FakeServer).back().from;
        peer::BitStream assignment;
        assignment.WriteUInt8(kPlayerAssignmentMessage);
        for (int32_t value : {1, 0, 1})
            assignment.WriteInt32(value);
        assignment.WriteUInt32(50);
        assignment.WriteUInt32(1);
        assignment.WriteUInt32(1);
        SendFromServer(assignment);
        ASSERT_TRUE(Until([&] { return m_Client->IsClient(); }));
    }

    void SendFromServer(const peer::BitStream& stream)
    {
        m_FakeServer->Send(stream, peer::kHighPriority, peer::kReliableOrdered, 0, m_ClientAddress, false);
    }

    NetworkManager* m_Client = nullptr;
    peer::Peer* m_FakeServer = nullptr;
    peer::SystemAddress m_ClientAddress;
};

TEST_F(NetworkClientStateTest, UpdatesBeforeTheInitialStateAreDroppedThenDeltasApply)
{
    NetworkView& view = NewTransformView("Box", NetworkView::kSyncReliableDeltaCompressed);
    view.AssignViewID(NetworkViewID::Scene(0, 1));
    EXPECT_EQ(view.GetOwnerAddress().binaryAddress, 0u) << "scene views are the server's";

    std::vector<uint8_t> initialRecord;
    const peer::BitStream initial = StateMessage(kInitialStateMessage, view.GetViewID(), Vector3f(1, 2, 3), &initialRecord);
    std::vector<uint8_t> updateRecord;
    const peer::BitStream update =
        StateMessage(kStateUpdateMessage, view.GetViewID(), Vector3f(1, 7, 3), &updateRecord, &initialRecord);

    SendFromServer(update);
    ASSERT_TRUE(Until([&] { return m_Log.Contains("but no initial state has ever been sent"); }));
    EXPECT_EQ(TransformOf(view).GetLocalPosition().y, 0);

    SendFromServer(initial);
    ASSERT_TRUE(Until([&] { return TransformOf(view).GetLocalPosition().x == 1; }));
    SendFromServer(update);
    ASSERT_TRUE(Until([&] { return TransformOf(view).GetLocalPosition().y == 7; }));
    EXPECT_EQ(TransformOf(view).GetLocalPosition().z, 3) << "an unchanged value keeps the received one";
}

TEST_F(NetworkClientStateTest, StateForAViewThisClientOwnsIsIgnored)
{
    NetworkView& view = NewTransformView("Mine", NetworkView::kSyncReliableDeltaCompressed);
    view.AssignViewID(NetworkViewID::Allocated(55));
    EXPECT_EQ(view.GetOwnerAddress(), m_Client->GetOwnAddress());
    SendFromServer(StateMessage(kInitialStateMessage, view.GetViewID(), Vector3f(9, 9, 9)));
    ASSERT_TRUE(Until([&] { return m_Log.Contains("State update for an object this players owns"); }));
    EXPECT_EQ(TransformOf(view).GetLocalPosition().x, 0);
}
}  // namespace
