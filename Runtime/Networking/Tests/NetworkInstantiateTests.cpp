// Network instantiation: the prefab found by GUID and cloned whole or from one component, its views
// numbered in hierarchy order (mismatched counts logged), bad calls dropped, and on the server the
// relay and buffer only for senders whose group is enabled.

#include <gtest/gtest.h>

#include "Platform/Peer/Peer.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Networking/NetworkValueStream.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/Tests/NetworkTestEnvironment.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace
{
const GUID kCrateAsset = {{11, 22, 33, 44}};

// Writes the parameters of the instantiate RPC by hand, so that tests can send calls a real sender
// would not make. A count of -1 stands for the true number of identifiers; another value is
// written as it is, whatever follows it.
peer::BitStream InstantiateCall(int32_t group, const GUID& asset, uint8_t componentIndex,
                                const std::vector<NetworkViewID>& viewIDs, int32_t count = -1)
{
    peer::BitStream stream;
    NetworkValueStream values(stream, false);
    values.Serialize(group);
    for (uint32_t word : asset.data)
    {
        // The GUID's unsigned words travel as int32_t with the same 32 bits.
        int32_t value = static_cast<int32_t>(word);
        values.Serialize(value);
    }
    values.Serialize(componentIndex);
    Vector3f position(4, 5, 6);
    Quaternionf rotation(0, 0, 0, 1);
    values.Serialize(position);
    values.Serialize(rotation);
    int32_t written = count >= 0 ? count : static_cast<int32_t>(viewIDs.size());
    values.Serialize(written);
    for (NetworkViewID viewID : viewIDs)
        values.Serialize(viewID);
    return stream;
}

// Shared by the client and server fixtures below: a prefab with two views, and a way to read back
// the identifiers its clone received.
class NetworkInstantiateTest : public NetworkTest
{
protected:
    // A crate with a view, and a lid child with another.
    GameObject& MakeCratePrefab(NetworkManager& manager)
    {
        GameObject& crate = CreateGameObjectWithComponents("Crate", {"Transform", "NetworkView"});
        GameObject& lid = CreateGameObjectWithComponents("Lid", {"Transform", "NetworkView"});
        // Puts the lid below the crate, so hierarchy order is the crate's view first, then the
        // lid's. Tracking the root is enough, as the lid belongs to it.
        static_cast<Transform*>(lid.QueryTransform())->SetParent(static_cast<Transform*>(crate.QueryTransform()));
        Track(crate);
        manager.RegisterNetworkPrefab(kCrateAsset, crate);
        return crate;
    }

    // The views of the clone rooted where the view with the identifier is.
    std::vector<NetworkViewID> ViewIDsOfCloneWith(NetworkManager& manager, const NetworkViewID& viewID)
    {
        NetworkView* view = manager.FindView(viewID);
        // An unknown identifier gives an empty list, which tests use both to wait for a clone and
        // to show that none was made.
        if (view == nullptr)
            return {};
        Transform* root = static_cast<Transform*>(view->GetGameObject().QueryTransform());
        // Climbs to the top, so the identifier of the lid's view would lead to the same list as
        // the crate's.
        while (root->GetParent() != nullptr)
            root = root->GetParent();
        // Runs on each successful call, so a clone looked up twice, as in the numbering test, is
        // handed to Track twice.
        Track(*root->GetGameObjectPtr());
        std::vector<NetworkViewID> viewIDs;
        std::vector<Transform*> pending = {root};
        // Breadth-first walk: children are appended while the loop runs, hence an index, since
        // push_back may invalidate iterators. For a crate clone the order is crate, then lid.
        for (size_t i = 0; i < pending.size(); ++i)
        {
            GameObject& gameObject = *pending[i]->GetGameObjectPtr();
            for (int c = 0; c < gameObject.GetComponentCount(); ++c)
                if (gameObject.GetComponentPtrAtIndex(c)->IsDerivedFrom(kNetworkViewClassID))
                    viewIDs.push_back(static_cast<NetworkView*>(gameObject.GetComponentPtrAtIndex(c))->GetViewID());
            for (int child = 0; child < pending[i]->GetChildCount(); ++child)
                pending.push_back(pending[i]->GetChild(child));
        }
        return viewIDs;
    }
};

// A real client manager connected to a bare peer that plays the server, so the tests decide
// exactly which instantiate calls arrive.
class NetworkClientInstantiateTest : public NetworkInstantiateTest
{
protected:
    void SetUp() override
    {
        NetworkInstantiateTest::SetUp();
        m_Client = &NewManager();
        m_FakeServer = &NewBarePeer();
        ASSERT_EQ(m_Client->Connect("127.0.0.1", m_FakeServer->GetInternalID().port, ""), 0);
        // The client init shows that the connection stands, and its sender is the address that
        // later calls are sent to.
        ASSERT_TRUE(Until([&] { return CountOf(*m_FakeServer, kClientInitMessage) > 0; }));
        m_ClientAddress = PacketsOf(*m_FakeServer).back().from;
        peer::BitStream assignment;
        assignment.WriteUInt8(kPlayerAssignmentMessage);
        // In order: protocol version 1, the server's index 0 and the client's own index 1. A batch
        // size of 50 and a count of zero batches follow, so the client becomes a player without
        // view identifiers of its own.
        for (int32_t value : {1, 0, 1})
            assignment.WriteInt32(value);
        assignment.WriteUInt32(50);
        assignment.WriteUInt32(0);
        m_FakeServer->Send(assignment, peer::kHighPriority, peer::kReliableOrdered, 0, m_ClientAddress, false);
        ASSERT_TRUE(Until([&] { return m_Client->IsClient(); }));
        // The prefab has to be registered before a call arrives, since the client looks it up by
        // GUID.
        MakeCratePrefab(*m_Client);
    }

    void CallFromServer(const peer::BitStream& parameters)
    {
        m_FakeServer->RPC(kNetworkInstantiateRPC, &parameters, peer::kHighPriority, peer::kReliableOrdered, 0,
                          m_ClientAddress, false, nullptr);
    }

    NetworkManager* m_Client = nullptr;
    peer::Peer* m_FakeServer = nullptr;
    peer::SystemAddress m_ClientAddress;
};

TEST_F(NetworkClientInstantiateTest, ViewsAreNumberedInHierarchyOrderAndMismatchesLogged)
{
    const NetworkViewID a = NetworkViewID::Allocated(101), b = NetworkViewID::Allocated(102),
                        c = NetworkViewID::Allocated(103);
    struct Case
    {
        std::vector<NetworkViewID> sent;
        uint8_t componentIndex;
        std::vector<NetworkViewID> expected;
        bool mismatch;
    };
    // The prefab has two views. Three identifiers leave the third unused, and one leaves the lid's
    // view with the unassigned identifier; both are logged as mismatches. The cases use different
    // identifiers because earlier clones still exist and FindView would find them.
    const Case cases[] = {
        {{a, b}, 255, {a, b}, false},
        {{NetworkViewID::Allocated(201), NetworkViewID::Allocated(202), c}, 255,
         {NetworkViewID::Allocated(201), NetworkViewID::Allocated(202)}, true},
        {{NetworkViewID::Allocated(301)}, 255, {NetworkViewID::Allocated(301), NetworkViewID()}, true},
        // The first component (the transform) stands for its game object.
        {{NetworkViewID::Allocated(401), NetworkViewID::Allocated(402)}, 0,
         {NetworkViewID::Allocated(401), NetworkViewID::Allocated(402)}, false},
    };
    for (const Case& test : cases)
    {
        // Otherwise the mismatch logged for an earlier case would still be found in the last one,
        // which expects none.
        m_Log.Clear();
        CallFromServer(InstantiateCall(0, kCrateAsset, test.componentIndex, test.sent));
        ASSERT_TRUE(Until([&] { return !ViewIDsOfCloneWith(*m_Client, test.sent[0]).empty(); }))
            << test.sent[0].ToString();
        EXPECT_EQ(ViewIDsOfCloneWith(*m_Client, test.sent[0]), test.expected) << test.sent[0].ToString();
        EXPECT_EQ(m_Log.Contains("non-matching number of view id's"), test.mismatch) << test.sent[0].ToString();
        NetworkView* first = m_Client->FindView(test.sent[0]);
        const Vector3f position = static_cast<Transform*>(first->GetGameObject().QueryTransform())->GetPosition();
        EXPECT_EQ(position.x, 4);
        EXPECT_EQ(position.z, 6);
    }
}

TEST_F(NetworkClientInstantiateTest, BadCallsCreateNothing)
{
    const GUID unknown = {{9, 9, 9, 9}};
    struct Case
    {
        peer::BitStream call;
        const char* log;
    };
    // Each call breaks one rule: an unknown GUID, component 9 of an object with far fewer, a count
    // of 0x7FFFFFFF with one identifier behind it, and group 40 where a player's group mask has
    // bits 0 to 31.
    Case cases[] = {
        {InstantiateCall(0, unknown, 255, {NetworkViewID::Allocated(501)}), "couldn't be found in the project"},
        {InstantiateCall(0, kCrateAsset, 9, {NetworkViewID::Allocated(502)}), "component index is out of bounds"},
        {InstantiateCall(0, kCrateAsset, 255, {NetworkViewID::Allocated(503)}, 0x7FFFFFFF), "malformed parameters"},
        {InstantiateCall(40, kCrateAsset, 255, {NetworkViewID::Allocated(504)}), "group of the network view is disabled"},
    };
    m_Client->SetDebugLevel(1);
    for (Case& test : cases)
    {
        CallFromServer(test.call);
        // The log line shows that the call has been handled. Without this wait the views could be
        // absent just because the packet had not arrived yet.
        ASSERT_TRUE(Until([&] { return m_Log.Contains(test.log); })) << test.log;
    }
    m_Log.Clear();
    for (uint32_t id = 501; id <= 504; ++id)
        EXPECT_EQ(m_Client->FindView(NetworkViewID::Allocated(id)), nullptr);
}

// The other side: a real server manager, with bare peers as its players.
class NetworkServerInstantiateTest : public NetworkInstantiateTest
{
protected:
    void SetUp() override
    {
        NetworkInstantiateTest::SetUp();
        m_Server = &NewManager();
        StartServer(*m_Server);
        m_Crate = &MakeCratePrefab(*m_Server);
    }

    NetworkManager* m_Server = nullptr;
    GameObject* m_Crate = nullptr;
};

TEST_F(NetworkServerInstantiateTest, ServerInstantiationIsSentAndBufferedForLaterPlayers)
{
    peer::Peer& early = NewBarePeer();
    ASSERT_TRUE(JoinAsBareClient(early, *m_Server));
    GameObject* clone = m_Server->NetworkInstantiate(*m_Crate, Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), 0);
    ASSERT_NE(clone, nullptr);
    Track(*clone);
    EXPECT_NE(clone, m_Crate);
    // One buffered call even though a player was there to receive it; the buffer is what serves
    // the player who joins later.
    EXPECT_EQ(m_Server->GetBufferedRPCCount(), 1u);
    ASSERT_TRUE(Until([&] { return CountRPC(early, kNetworkInstantiateRPC) == 1; }));

    peer::Peer& late = NewBarePeer();
    ASSERT_TRUE(JoinAsBareClient(late, *m_Server));
    ASSERT_TRUE(Until([&] { return CountRPC(late, kNetworkInstantiateRPC) == 1; }));
}

TEST_F(NetworkServerInstantiateTest, SenderOutsideTheGroupIsNeitherPerformedRelayedNorBuffered)
{
    peer::Peer& sender = NewBarePeer();
    peer::Peer& other = NewBarePeer();
    ASSERT_TRUE(JoinAsBareClient(sender, *m_Server));
    ASSERT_TRUE(JoinAsBareClient(other, *m_Server));
    // Player 1 is the sender, as indices follow the order of joining. From here on the server does
    // not accept packets about group 3 from it.
    m_Server->SetReceivingGroup(1, 3, false);
    const peer::SystemAddress serverAddress("127.0.0.1", m_Server->GetOwnPort());
    auto send = [&](int32_t group, uint32_t firstID) {
        // A call takes two identifiers for the two views, so the calls below use 60 and 61, then
        // 70 and 71.
        const peer::BitStream call = InstantiateCall(
            group, kCrateAsset, 255, {NetworkViewID::Allocated(firstID), NetworkViewID::Allocated(firstID + 1)});
        sender.RPC(kNetworkInstantiateRPC, &call, peer::kHighPriority, peer::kReliableOrdered, 0, serverAddress, false,
                   nullptr);
    };
    // The refused call goes first on the same ordered channel. Once the other peer has the call
    // for group 0, the server has already dealt with this one, so a count of 1 shows it was not
    // relayed, and the one buffered call is the second.
    send(3, 60);
    send(0, 70);
    ASSERT_TRUE(Until([&] { return CountRPC(other, kNetworkInstantiateRPC) == 1; }));
    EXPECT_EQ(m_Server->GetBufferedRPCCount(), 1u);
    EXPECT_EQ(ViewIDsOfCloneWith(*m_Server, NetworkViewID::Allocated(60)).size(), 0u);
    EXPECT_EQ(ViewIDsOfCloneWith(*m_Server, NetworkViewID::Allocated(70)).size(), 2u);
    // The sender made its own clone, so the relay leaves it out.
    EXPECT_EQ(CountRPC(sender, kNetworkInstantiateRPC), 0u);
}
}  // namespace

namespace
{
TEST_F(NetworkClientInstantiateTest, ScriptComponentWithoutItsScriptIsReported)
{
    GameObject& prefab = CreateGameObjectWithComponents("Broken", {"Transform", "NetworkView"});
    Track(prefab);
    std::string error;
    // Added by its bare class name, so the component has no script behind it.
    ASSERT_NE(AddComponentByName(prefab, "MonoBehaviour", &error), nullptr) << error;
    const GUID asset = {{5, 6, 7, 8}};
    m_Client->RegisterNetworkPrefab(asset, prefab);
    CallFromServer(InstantiateCall(0, asset, 255, {NetworkViewID::Allocated(601)}));
    ASSERT_TRUE(Until([&] { return m_Log.Contains("Network instantiated object, Broken(Clone), has a missing script"); }));
    // The missing script is reported but does not stop the instantiation: the clone exists and its
    // view has its identifier.
    EXPECT_EQ(ViewIDsOfCloneWith(*m_Client, NetworkViewID::Allocated(601)).size(), 1u);
}
}  // namespace
