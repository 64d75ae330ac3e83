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
// The cast and the dereference are unchecked, so the view's game object must carry a Transform, as
// those from NewTransformView do.
Transform& TransformOf(NetworkView& view)
{
    return *static_cast<Transform*>(view.GetGameObject().QueryTransform());
}

// A transform state message as a peer sends it; with a reference the values carry flag bits.
peer::BitStream StateMessage(uint8_t identifier, const NetworkViewID& viewID, Vector3f position,
                             std::vector<uint8_t>* record = nullptr, const std::vector<uint8_t>* reference = nullptr)
{
    // The fields carry no tags, so their order is the format: timestamp marker, 64-bit time,
    // message identifier, view identifier, then position, rotation and scale. Without a reference
    // the values are ten plain floats; with one, each float becomes a flag bit, followed by the
    // float only if it differs from the reference.
    peer::BitStream stream;
    stream.WriteUInt8(peer::kIdTimestamp);
    stream.WriteUInt64(1234);
    stream.WriteUInt8(identifier);
    viewID.Write(stream);
    // The value stream is given a record to fill in either case; this one takes it when the caller
    // wants none.
    std::vector<uint8_t> unused;
    NetworkValueStream values(stream, record != nullptr ? record : &unused, reference, false);
    Quaternionf rotation(0, 0, 0, 1);
    Vector3f scale(1, 1, 1);
    values.Serialize(position);
    values.Serialize(rotation);
    values.Serialize(scale);
    return stream;
}

// Runs a real server manager against bare peers, so a test can count and read exactly what reaches
// a client.
class NetworkServerStateTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        // The base set-up registers the manager class that NewManager creates from, so it has to
        // come first.
        NetworkTest::SetUp();
        m_Server = &NewManager();
        StartServer(*m_Server);
    }

    // The server starts on port 0 and gets a free port, so the address can only be built once it
    // is running.
    peer::SystemAddress ServerAddress() const { return peer::SystemAddress("127.0.0.1", m_Server->GetOwnPort()); }
    // Only moves the server's manual clock on; the pass itself happens in a later Round, so Until
    // or Settle must follow.
    void NextPass() { ClockOf(*m_Server).Advance(70); }

    NetworkManager* m_Server = nullptr;
};

TEST_F(NetworkServerStateTest, ReliableModeSendsOnlyRealChanges)
{
    NetworkView& view = NewTransformView("Box", NetworkView::kSyncReliableDeltaCompressed);
    view.AssignViewID(m_Server->AllocateViewID());
    peer::Peer& client = NewBarePeer();
    ASSERT_TRUE(JoinAsBareClient(client, *m_Server));
    // The initial state has to be out before the box moves, because the updates counted below are
    // differences from it.
    ASSERT_TRUE(Until([&] { return CountOf(client, kInitialStateMessage) == 1; }));

    TransformOf(view).SetLocalPosition(Vector3f(0.000005f, 0, -0.000009f));
    NextPass();
    // Silence can't be waited for with Until, so a fixed number of rounds gives an unwanted update
    // time to show up.
    Settle(20);
    EXPECT_EQ(CountOf(client, kStateUpdateMessage), 0u) << "below the tolerance on every axis";

    TransformOf(view).SetLocalPosition(Vector3f(2, 0, 0));
    NextPass();
    ASSERT_TRUE(Until([&] { return CountOf(client, kStateUpdateMessage) == 1; }));
    // Header (1 + 8 + 1 bytes and a 16-bit identifier), then ten flag bits and one float.
    const BarePacket& update = PacketsOf(client).back();
    // Only x changed, so 10 flags and 32 value bits make 42 bits, rounded up to 6 bytes: 18 in
    // all. The reference points into the peer's packet vector, which later rounds may reallocate,
    // so it is read before pumping again.
    EXPECT_EQ(update.bytes.size(), 12u + (10 + 32 + 7) / 8);

    // Sending x = 2 must also have made it the new reference. Against the old one, x would still
    // differ and a second update would go out.
    NextPass();
    Settle(20);
    EXPECT_EQ(CountOf(client, kStateUpdateMessage), 1u) << "nothing changed since";
}

// The bytes a view packs, reused buffers and all: the header, then the values in full for an
// initial state, and flag bits with only the changed values behind them for an update.
TEST_F(NetworkServerStateTest, PackedStateBytesOnTheWire)
{
    // No client joins here: PackState is called directly, and its output is compared byte for
    // byte.
    NetworkView& view = NewTransformView("Box", NetworkView::kSyncReliableDeltaCompressed);
    view.AssignViewID(m_Server->AllocateViewID());
    peer::BitStream header;
    header.WriteUInt8(peer::kIdTimestamp);
    // The server's clock is not advanced during this test, so one timestamp header fits all three
    // expected messages.
    header.WriteUInt64(ClockOf(*m_Server).NowMilliseconds());
    const auto headerWith = [&](uint8_t identifier) {
        std::vector<uint8_t> bytes(header.GetData(), header.GetData() + header.GetNumberOfBytesUsed());
        peer::BitStream rest;
        rest.WriteUInt8(identifier);
        view.GetViewID().Write(rest);
        bytes.insert(bytes.end(), rest.GetData(), rest.GetData() + rest.GetNumberOfBytesUsed());
        return bytes;
    };
    const auto bytesOf = [](const peer::BitStream& stream) {
        return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
    };

    peer::BitStream stream;
    std::vector<uint8_t> initialRecord;
    TransformOf(view).SetLocalPosition(Vector3f(1.25f, 0, 0));
    // Without a reference the state is packed in full and counts as something to send: 12 header
    // bytes and 40 value bytes.
    EXPECT_TRUE(view.PackState(stream, &initialRecord, nullptr, kInitialStateMessage));
    std::vector<uint8_t> expected = headerWith(kInitialStateMessage);
    // Position (1.25, 0, 0), rotation (0, 0, 0, 1), scale (1, 1, 1): big-endian floats.
    const uint8_t x[4] = {0x3F, 0xA0, 0x00, 0x00};
    const uint8_t one[4] = {0x3F, 0x80, 0x00, 0x00};
    const uint8_t zero[4] = {0, 0, 0, 0};
    for (const uint8_t* value : {x, zero, zero, zero, zero, zero, one, one, one, one})
        expected.insert(expected.end(), value, value + 4);
    EXPECT_EQ(bytesOf(stream), expected);
    EXPECT_EQ(initialRecord.size(), 40u);

    // Unchanged: ten 0 flags in two bytes, the padding zero though the longer message before had
    // set bits there, and nothing had to travel.
    std::vector<uint8_t> sameRecord;
    // The stream still holds the 52-byte initial message. The result must be just the 14 bytes of
    // the new one, so PackState has to start the stream afresh.
    EXPECT_FALSE(view.PackState(stream, &sameRecord, &initialRecord, kStateUpdateMessage));
    expected = headerWith(kStateUpdateMessage);
    expected.insert(expected.end(), {0x00, 0x00});
    EXPECT_EQ(bytesOf(stream), expected);
    // The record is filled with the complete state even when no value travels, so it can serve as
    // the next reference.
    EXPECT_EQ(sameRecord, initialRecord);

    // Position x to 2 and scale z to 3: flag 1 and 2.0f, eight 0 flags, flag 1 and 3.0f, padding.
    TransformOf(view).SetLocalPosition(Vector3f(2, 0, 0));
    TransformOf(view).SetLocalScale(Vector3f(1, 1, 3));
    std::vector<uint8_t> updateRecord;
    EXPECT_TRUE(view.PackState(stream, &updateRecord, &initialRecord, kStateUpdateMessage));
    expected = headerWith(kStateUpdateMessage);
    // 74 bits fill ten bytes. Flag 1 ahead of 2.0f (0x40000000) shifts the float by one bit,
    // giving 0xA0. The second set flag is bit 41, so 3.0f (0x40400000) starts at bit 42, which
    // gives 0x50 and 0x10; the last six bits are padding.
    for (uint8_t byte : {0xA0, 0x00, 0x00, 0x00, 0x00, 0x50, 0x10, 0x00, 0x00, 0x00})
        expected.push_back(byte);
    EXPECT_EQ(bytesOf(stream), expected);
}

TEST_F(NetworkServerStateTest, ReusedScopeSlotGetsTheInitialStateAgain)
{
    NetworkView& view = NewTransformView("Box", NetworkView::kSyncReliableDeltaCompressed);
    view.AssignViewID(m_Server->AllocateViewID());
    peer::Peer& first = NewBarePeer();
    ASSERT_TRUE(JoinAsBareClient(first, *m_Server));
    ASSERT_TRUE(Until([&] { return CountOf(first, kInitialStateMessage) == 1; }));
    first.CloseConnection(ServerAddress(), true);
    // The server must have dropped the first player before the second joins, or slot 0 would still
    // be taken and nothing would be reused.
    ASSERT_TRUE(Until([&] { return m_Server->GetPlayers().empty(); }));

    peer::Peer& second = NewBarePeer();
    ASSERT_TRUE(JoinAsBareClient(second, *m_Server));
    EXPECT_EQ(m_Server->GetPlayers()[0].scopeSlot, 0);
    NextPass();
    ASSERT_TRUE(Until([&] { return CountOf(second, kInitialStateMessage) == 1; }));
    // What was noted for slot 0 belongs to the player who left. Carried over, it would make the
    // newcomer look as if it already held the initial state.
    EXPECT_EQ(CountOf(second, kStateUpdateMessage), 0u);
}

TEST_F(NetworkServerStateTest, PlayerBeyondTheScopeSetIsInScopeAndTheSetGrows)
{
    NetworkView& view = NewTransformView("Box", NetworkView::kSyncReliableDeltaCompressed);
    // No slot has been set yet, so slot 3 lies beyond the set and counts as in scope. Setting it
    // to false must grow the set far enough to remember that.
    EXPECT_TRUE(view.CheckScopeSlot(3));
    view.SetScopeSlot(3, false);
    EXPECT_FALSE(view.CheckScopeSlot(3));

    // Out of scope, a player gets nothing.
    view.AssignViewID(m_Server->AllocateViewID());
    // Joining pumps many rounds. With synchronisation off, no initial state can slip out before
    // the scope is withdrawn; it is turned on again only after that.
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
    // The joined client has to be the owner of identifier 50, since its state for this view is
    // expected to be applied.
    clientView.AssignViewID(NetworkViewID::Allocated(50));

    // The message for the server's own view goes first on the same reliable ordered channel. Once
    // the second one has taken effect, the first has been handled too, so the checks below need no
    // extra rounds.
    client.Send(StateMessage(kInitialStateMessage, serverView.GetViewID(), Vector3f(5, 5, 5)), peer::kHighPriority,
                peer::kReliableOrdered, 0, ServerAddress(), false);
    client.Send(StateMessage(kInitialStateMessage, clientView.GetViewID(), Vector3f(3, 4, 5)), peer::kHighPriority,
                peer::kReliableOrdered, 0, ServerAddress(), false);
    ASSERT_TRUE(Until([&] { return TransformOf(clientView).GetLocalPosition().x == 3; }));
    EXPECT_EQ(TransformOf(serverView).GetLocalPosition().x, 0);
    EXPECT_TRUE(m_Log.Contains("who does not own it, was ignored"));
}

// Turns the roles round: the manager under test is the client, and a bare peer plays the server
// with hand-written messages.
class NetworkClientStateTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        m_Client = &NewManager();
        m_FakeServer = &NewBarePeer();
        ASSERT_EQ(m_Client->Connect("127.0.0.1", m_FakeServer->GetInternalID().port, ""), 0);
        // The client's init message shows that the connection stands, and its sender address is
        // where the replies must go.
        ASSERT_TRUE(Until([&] { return CountOf(*m_FakeServer, kClientInitMessage) > 0; }));
        m_ClientAddress = PacketsOf(*m_FakeServer).back().from;
        // The assignment is the type byte followed by three signed and three unsigned 32-bit
        // values, in this order.
        peer::BitStream assignment;
        assignment.WriteUInt8(kPlayerAssignmentMessage);
        for (int32_t value : {1, 0, 1})
            assignment.WriteInt32(value);
        assignment.WriteUInt32(50);
        assignment.WriteUInt32(1);
        assignment.WriteUInt32(1);
        SendFromServer(assignment);
        // The tests rely on the client knowing who it is, as ownership of a view is judged by
        // that. A fatal failure here keeps the test body from running.
        ASSERT_TRUE(Until([&] { return m_Client->IsClient(); }));
    }

    // Everything goes out on one reliable ordered channel, so messages arrive in the order the
    // test sends them.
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
    // This call fills initialRecord, which the update below is encoded against, so the two can't
    // be swapped. Only y differs (2 to 7), so the update carries a single float.
    const peer::BitStream initial = StateMessage(kInitialStateMessage, view.GetViewID(), Vector3f(1, 2, 3), &initialRecord);
    std::vector<uint8_t> updateRecord;
    const peer::BitStream update =
        StateMessage(kStateUpdateMessage, view.GetViewID(), Vector3f(1, 7, 3), &updateRecord, &initialRecord);

    SendFromServer(update);
    // Waiting for the log line proves that the update arrived and was refused; the unchanged y
    // alone could mean it was still on its way.
    ASSERT_TRUE(Until([&] { return m_Log.Contains("but no initial state has ever been sent"); }));
    EXPECT_EQ(TransformOf(view).GetLocalPosition().y, 0);

    SendFromServer(initial);
    ASSERT_TRUE(Until([&] { return TransformOf(view).GetLocalPosition().x == 1; }));
    // The very same bytes are accepted now that the client holds a state to apply them to. The z
    // of 3 is not in them and must come from that stored state.
    SendFromServer(update);
    ASSERT_TRUE(Until([&] { return TransformOf(view).GetLocalPosition().y == 7; }));
    EXPECT_EQ(TransformOf(view).GetLocalPosition().z, 3) << "an unchanged value keeps the received one";
}

TEST_F(NetworkClientStateTest, StateForAViewThisClientOwnsIsIgnored)
{
    NetworkView& view = NewTransformView("Mine", NetworkView::kSyncReliableDeltaCompressed);
    view.AssignViewID(NetworkViewID::Allocated(55));
    // Makes sure the view counts as this client's own, as otherwise the test would not reach the
    // ownership check.
    EXPECT_EQ(view.GetOwnerAddress(), m_Client->GetOwnAddress());
    SendFromServer(StateMessage(kInitialStateMessage, view.GetViewID(), Vector3f(9, 9, 9)));
    ASSERT_TRUE(Until([&] { return m_Log.Contains("State update for an object this players owns"); }));
    EXPECT_EQ(TransformOf(view).GetLocalPosition().x, 0);
}
}  // namespace
