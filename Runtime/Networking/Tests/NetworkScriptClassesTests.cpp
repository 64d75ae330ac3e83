// The script-level networking classes: scripts declare OnSerializeNetworkView and
// OnNetworkInstantiate with them (a wrong signature is not taken), the message info reaches the
// script as the engine filled it, and a script's BitStream goes through the pass's value stream,
// so a script a view observes packs and unpacks its own state.

#include <gtest/gtest.h>

#include "Platform/Peer/BitStream.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Networking/NetworkMessageInfo.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Networking/NetworkScriptCalls.h"
#include "Runtime/Networking/NetworkValueStream.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/Tests/NetworkTestEnvironment.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Networking/BitStream.h"
#include "ScriptApi/Networking/NetworkMessageInfo.h"
#include "ScriptApi/Networking/NetworkingLibrary.h"

namespace networkclasstests
{
// Sends one number as its state and keeps the message info of each callback, so a test can check
// both what was carried over and what the engine told the script.
class Crate : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(Crate, ZelvoEngine::MonoBehaviour)
public:
    void OnSerializeNetworkView(ZelvoEngine::BitStream* stream, ZelvoEngine::NetworkMessageInfo info)
    {
        // One line serves both directions: the value is passed by reference, written to the stream
        // when packing and overwritten from it when unpacking.
        stream->Serialize(m_Health);
        m_Passes.push_back(info);
    }
    void OnNetworkInstantiate(ZelvoEngine::NetworkMessageInfo info) { m_Instantiated.push_back(info); }
    int32_t m_Health = 0;
    std::vector<ZelvoEngine::NetworkMessageInfo> m_Passes;
    std::vector<ZelvoEngine::NetworkMessageInfo> m_Instantiated;
};

// Destroys another view's game object while its own state is packed.
GameObject* g_GameObjectToDestroy = nullptr;

// Acts once, on the first pack after a test has set g_GameObjectToDestroy. Its own value is
// serialized before the destruction, so its state is complete and must still be sent.
class ViewDestroyer : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ViewDestroyer, ZelvoEngine::MonoBehaviour)
public:
    void OnSerializeNetworkView(ZelvoEngine::BitStream* stream, ZelvoEngine::NetworkMessageInfo)
    {
        stream->Serialize(m_Health);
        if (g_GameObjectToDestroy != nullptr)
            DestroyGameObjectHierarchy(*g_GameObjectToDestroy);
        // Cleared right away, since the next pass would otherwise destroy a game object that is
        // already gone. A test also reads the null as proof that the script ran.
        g_GameObjectToDestroy = nullptr;
    }
    int32_t m_Health = 0;
};

// Has the right method names with an int32_t where the engine expects its own types.
class WrongCrate : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(WrongCrate, ZelvoEngine::MonoBehaviour)
public:
    void OnSerializeNetworkView(int32_t) {}
    void OnNetworkInstantiate(int32_t) {}
};
}  // namespace networkclasstests

MANAGED_REGISTER(networkclasstests::Crate, ZelvoEngine::kEngineImage, "", "NetworkTestCrate")
{
    MANAGED_FIELD(m_Health);
    MANAGED_NATIVE_FIELD(m_Passes);
    MANAGED_NATIVE_FIELD(m_Instantiated);
    MANAGED_METHOD(OnSerializeNetworkView);
    MANAGED_METHOD(OnNetworkInstantiate);
}

MANAGED_REGISTER(networkclasstests::ViewDestroyer, ZelvoEngine::kEngineImage, "", "NetworkTestViewDestroyer")
{
    MANAGED_FIELD(m_Health);
    MANAGED_METHOD(OnSerializeNetworkView);
}

// Both methods are registered, so a lookup by name can find them and the signature is what rules
// them out.
MANAGED_REGISTER(networkclasstests::WrongCrate, ZelvoEngine::kEngineImage, "", "NetworkTestWrongCrate")
{
    MANAGED_METHOD(OnSerializeNetworkView);
    MANAGED_METHOD(OnNetworkInstantiate);
}

namespace
{
using networkclasstests::Crate;
using networkclasstests::ViewDestroyer;
using networkclasstests::WrongCrate;

// Adds scripts to views by hand. The manager is created for each test but not started; a test that
// needs a server starts it itself.
class NetworkScriptClassesTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        // Runs ahead of everything else in the set-up, so the script-side networking types are in
        // place before a class whose methods take them is used.
        ZelvoEngine::RegisterNetworkingLibrary();
        NetworkTest::SetUp();
        m_Manager = &NewManager();
    }

    NetworkManager* m_Manager = nullptr;

    ::MonoBehaviour& AddScript(GameObject& gameObject, managed::Class* scriptClass, managed::Object* instance)
    {
        // The native component is created, tied to the game object in both directions, and then
        // given its class and instance. The instance comes in as a plain pointer; the tests keep
        // it in a managed::Ref of their own.
        auto* behaviour = static_cast<::MonoBehaviour*>(
            Object::CreateByClassID(kMonoBehaviourClassID, 0, kMemBaseObject, kCreateObjectDefault));
        behaviour->SetGameObjectInternal(&gameObject);
        gameObject.AddComponentInternal(behaviour);
        behaviour->SetScriptClass(scriptClass, instance);
        return *behaviour;
    }
};

TEST_F(NetworkScriptClassesTest, NetworkMessagesAreTakenOnlyWithTheirSignatures)
{
    GameObject& gameObject = NewTransformView("Crate", NetworkView::kSyncOff).GetGameObject();
    managed::Ref<Crate> crate = managed::New<Crate>();
    managed::Ref<WrongCrate> wrong = managed::New<WrongCrate>();
    ::MonoBehaviour& right = AddScript(gameObject, Crate::StaticClass(), crate.Get());
    ::MonoBehaviour& bad = AddScript(gameObject, WrongCrate::StaticClass(), wrong.Get());
    // Both scripts sit on the same game object and define the same names, so the parameters alone
    // make the difference.
    EXPECT_TRUE(right.GetMethod(kScriptOnSerializeNetworkView));
    EXPECT_TRUE(right.GetMethod(kScriptOnNetworkInstantiate));
    EXPECT_FALSE(bad.GetMethod(kScriptOnSerializeNetworkView));
    EXPECT_FALSE(bad.GetMethod(kScriptOnNetworkInstantiate));
    EXPECT_TRUE(m_Log.Contains("The function parameters have to be of type: BitStream"));
    EXPECT_TRUE(m_Log.Contains("The function parameters have to be of type: NetworkMessageInfo"));
    m_Log.Clear();
}

TEST_F(NetworkScriptClassesTest, OnNetworkInstantiateGetsTheMessageInfo)
{
    GameObject& gameObject = NewTransformView("Crate", NetworkView::kSyncOff).GetGameObject();
    managed::Ref<Crate> crate = managed::New<Crate>();
    AddScript(gameObject, Crate::StaticClass(), crate.Get());
    NetworkMessageInfo info;
    // The three values differ from one another and from what a fresh info would likely hold. 12.5
    // is exact in binary, so the timestamp can be compared for equality.
    info.timestamp = 12.5;
    info.sender = 3;
    info.viewID = NetworkViewID::Allocated(151);
    CallOnNetworkInstantiate(gameObject, info);
    ASSERT_EQ(crate->m_Instantiated.size(), 1u);
    const ZelvoEngine::NetworkMessageInfo& got = crate->m_Instantiated[0];
    EXPECT_EQ(got.get_timestamp(), 12.5);
    // The script sees its own types: a player with an index, and an identifier that ToEngine turns
    // back into the engine's for the comparison.
    EXPECT_EQ(got.get_sender().index, 3);
    EXPECT_EQ(got.get_networkViewID().ToEngine(), NetworkViewID::Allocated(151));
}

TEST_F(NetworkScriptClassesTest, ObservedScriptPacksAndUnpacksItsOwnState)
{
    NetworkView& sending = NewTransformView("Sending", NetworkView::kSyncUnreliable);
    NetworkView& receiving = NewTransformView("Receiving", NetworkView::kSyncUnreliable);
    sending.AssignViewID(NetworkViewID::Scene(0, 8));
    receiving.AssignViewID(NetworkViewID::Scene(0, 9));
    managed::Ref<Crate> source = managed::New<Crate>();
    managed::Ref<Crate> target = managed::New<Crate>();
    // Each view observes its own script, so packing one and unpacking the other moves the value
    // from source to target with no manager or connection in between.
    sending.SetObserved(&AddScript(sending.GetGameObject(), Crate::StaticClass(), source.Get()));
    receiving.SetObserved(&AddScript(receiving.GetGameObject(), Crate::StaticClass(), target.Get()));
    source->m_Health = 77;

    peer::BitStream state;
    sending.PackState(state, nullptr, nullptr, kInitialStateMessage);
    ASSERT_EQ(source->m_Passes.size(), 1u);
    // When packing, the info names the view being packed, here scene identifier 8.
    EXPECT_EQ(source->m_Passes[0].get_networkViewID().ToEngine(), NetworkViewID::Scene(0, 8));
    // The header the manager reads before it hands the rest to the view.
    uint8_t byte = 0;
    uint64_t time = 0;
    NetworkViewID viewID;
    // The header is a marker byte, the 64-bit time, the message byte and the view identifier. The
    // && reads them in that order, reusing one variable for both bytes. Left unread, they would be
    // taken for the script's health.
    ASSERT_TRUE(state.ReadUInt8(byte) && state.ReadUInt64(time) && state.ReadUInt8(byte) && viewID.Read(state));
    NetworkMessageInfo info;
    info.timestamp = 3.25;
    info.sender = 0;
    // The info given to UnpackState is made up here, with the receiving view's identifier. The
    // script must get this one, so 3.25 below cannot have come from the packed header.
    info.viewID = NetworkViewID::Scene(0, 9);
    receiving.UnpackState(state, info, kInitialStateMessage);
    EXPECT_EQ(target->m_Health, 77);
    ASSERT_EQ(target->m_Passes.size(), 1u);
    EXPECT_EQ(target->m_Passes[0].get_timestamp(), 3.25);
    EXPECT_EQ(target->m_Passes[0].get_sender().index, 0);
}

// A script that destroys another view while the state pass runs: that view is not sent (nor
// touched once freed), and the views after it still are.
TEST_F(NetworkScriptClassesTest, AViewDestroyedDuringTheStatePassIsSkippedAndTheRestAreSent)
{
    StartServer(*m_Manager);
    NetworkView& destroyer = NewTransformView("Destroyer", NetworkView::kSyncUnreliable);
    NetworkView& destroyed = NewTransformView("Destroyed", NetworkView::kSyncUnreliable);
    NetworkView& last = NewTransformView("Last", NetworkView::kSyncUnreliable);
    // Creation and identifiers follow the same order. The case needs the destroyer packed before
    // the view it destroys, and a further view after that one.
    for (NetworkView* view : {&destroyer, &destroyed, &last})
        view->AssignViewID(m_Manager->AllocateViewID());
    managed::Ref<ViewDestroyer> script = managed::New<ViewDestroyer>();
    destroyer.SetObserved(&AddScript(destroyer.GetGameObject(), ViewDestroyer::StaticClass(), script.Get()));
    // Set before the client joins, so that the first pack of the destroyer's state does it. From
    // then on the reference to the destroyed view must not be used.
    networkclasstests::g_GameObjectToDestroy = &destroyed.GetGameObject();

    peer::Peer& client = NewBarePeer();
    ASSERT_TRUE(JoinAsBareClient(client, *m_Manager));
    // Three views less the destroyed one leaves two initial states. The polling that follows would
    // let a third one arrive and break the second check.
    ASSERT_TRUE(Until([&] { return CountOf(client, kInitialStateMessage) == 2; }));
    Settle(20);
    EXPECT_EQ(CountOf(client, kInitialStateMessage), 2u) << "the destroyer's and the last view's";
    // Null means that the script did run, so the count of 2 does not come from a destruction that
    // never happened.
    EXPECT_EQ(networkclasstests::g_GameObjectToDestroy, nullptr);
}

TEST_F(NetworkScriptClassesTest, BitStreamWritesAndReadsThroughTheAttachedStream)
{
    peer::BitStream bits;
    // The script-side stream works on whatever value stream is attached to it. Attach takes a
    // pointer, so the script stream must be given another one, or null, before it is used again
    // once the attached stream is gone.
    managed::Ref<ZelvoEngine::BitStream> script = managed::New<ZelvoEngine::BitStream>();
    bool flag = true;
    int32_t health = -42;
    float speed = 2.5f;
    ZelvoEngine::Vector3 where(1, 2, 3);
    ZelvoEngine::Quaternion turn(0, 0.6f, 0, 0.8f);
    ZelvoEngine::NetworkViewID view = ZelvoEngine::NetworkViewID::From(NetworkViewID::Scene(2, 7));
    ZelvoEngine::NetworkPlayer player;
    player.index = 5;
    // The same steps write and later read, which keeps the order of the seven values equal on both
    // sides. The captures are references, so the reading pass fills the test's own variables.
    auto pass = [&] {
        script->Serialize(flag);
        script->Serialize(health);
        script->Serialize(speed);
        script->Serialize(where);
        script->Serialize(turn);
        script->Serialize(view);
        script->Serialize(player);
    };
    {
        // The second argument picks the direction: false writes to the bits, true reads from them.
        NetworkValueStream writer(bits, false);
        script->Attach(&writer);
        EXPECT_TRUE(script->get_isWriting());
        EXPECT_FALSE(script->get_isReading());
        pass();
        EXPECT_TRUE(writer.IsOk());
    }
    // Every variable is changed from what was written; otherwise a reading pass that did nothing
    // would go unnoticed.
    flag = false;
    health = 0;
    speed = 0;
    where = ZelvoEngine::Vector3();
    turn = ZelvoEngine::Quaternion();
    view = ZelvoEngine::NetworkViewID();
    player.index = -1;
    {
        NetworkValueStream reader(bits, true);
        // Replaces the writer, whose scope has ended, before the script stream is used again.
        script->Attach(&reader);
        EXPECT_TRUE(script->get_isReading());
        pass();
        EXPECT_TRUE(reader.IsOk());
    }
    EXPECT_TRUE(flag);
    EXPECT_EQ(health, -42);
    EXPECT_EQ(speed, 2.5f);
    EXPECT_EQ(where.y, 2);
    EXPECT_EQ(where.z, 3);
    // The rotation is compared with a small tolerance, while 2.5 and the whole numbers are exact
    // in a float.
    EXPECT_FLOAT_EQ(turn.y, 0.6f);
    EXPECT_FLOAT_EQ(turn.w, 0.8f);
    EXPECT_EQ(view.ToEngine(), NetworkViewID::Scene(2, 7));
    EXPECT_EQ(player.index, 5);

    // Detached: nothing read, nothing changed.
    script->Attach(nullptr);
    // With nothing attached the stream counts as neither reading nor writing, so testing one of
    // the two does not tell the other.
    EXPECT_FALSE(script->get_isReading());
    EXPECT_FALSE(script->get_isWriting());
    health = 9;
    script->Serialize(health);
    EXPECT_EQ(health, 9);
}
}  // namespace
