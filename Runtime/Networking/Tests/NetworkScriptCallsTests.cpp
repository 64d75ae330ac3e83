// Script RPCs arriving at a client's view run the script methods their classes list as RPC methods,
// with arguments read by the methods' declared parameters; other names and unsupported parameter
// types are never called, and an array count is checked against the bits left.

#include <gtest/gtest.h>

#include "Platform/Managed/Array.h"
#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/Peer.h"
#include "Platform/Peer/StringCompressor.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessageInfo.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Networking/NetworkScriptCalls.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/Tests/NetworkTestEnvironment.h"
#include "Runtime/Objects/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace networkscripttests
{
// The list is a function-local static, built on first use, because the script methods and the
// tests both need it. It outlives a single test, so SetUp empties it.
std::vector<std::string>& Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

// Each method appends one line to Heard(), so a test sees which methods ran, in what order and
// with which arguments. The signatures are chosen to cover the ways arguments are read or refused.
class Turret : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(Turret, ZelvoEngine::MonoBehaviour)
public:
    void Hit(int32_t damage, bool critical) { Heard().push_back("hit " + std::to_string(damage) + (critical ? " critical" : "")); }
    // std::to_string prints six decimals, so 1.5 and -2 are heard as "1.500000" and "-2.000000".
    void Aim(ZelvoEngine::Vector3 at) { Heard().push_back("aim " + std::to_string(at.x) + " " + std::to_string(at.z)); }
    void Say(managed::String* text) { Heard().push_back("say " + (text != nullptr ? text->ToUtf8() : std::string("null"))); }
    void Sum(managed::Array<int32_t>* values)
    {
        int32_t total = 0;
        for (int32_t value : *values)
            total += value;
        Heard().push_back("sum " + std::to_string(total));
    }
    // Listed as an RPC method like the others, so that a refusal can come just from its double
    // parameter.
    void Precise(double) { Heard().push_back("precise"); }
    // Known to the script class and to the manager, but left out of the class's RPC methods. A
    // refusal therefore comes from that list and not from a missing method.
    void Secret() { Heard().push_back("secret"); }
};
}  // namespace networkscripttests

using namespace networkscripttests;

MANAGED_REGISTER(networkscripttests::Turret, ZelvoEngine::kEngineImage, "", "NetworkTestTurret")
{
    MANAGED_METHOD(Hit);
    MANAGED_METHOD(Aim);
    MANAGED_METHOD(Say);
    MANAGED_METHOD(Sum);
    MANAGED_METHOD(Precise);
    MANAGED_METHOD(Secret);
}

namespace
{
// A real client manager faces a bare peer that plays the server, so the tests decide every bit the
// client receives. SetUp goes through the connection by hand and then puts a Turret script on a
// view.
class NetworkScriptCallsTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        Heard().clear();
        for (const char* name : {"Hit", "Aim", "Say", "Sum", "Precise"})
            RegisterNetworkRPCMethod(Turret::StaticClass(), name);
        m_Client = &NewManager();
        m_FakeServer = &NewBarePeer();
        ASSERT_EQ(m_Client->Connect("127.0.0.1", m_FakeServer->GetInternalID().port, ""), 0);
        // Connect returning 0 means just that the attempt has begun. The init message shows that
        // the link is up, and its packet gives the address to which the fake server sends.
        ASSERT_TRUE(Until([&] { return CountOf(*m_FakeServer, kClientInitMessage) > 0; }));
        m_ClientAddress = PacketsOf(*m_FakeServer).back().from;
        // The fake server has to answer with a player assignment before the manager counts as a
        // client. The values are written in the order and widths the client reads.
        peer::BitStream assignment;
        assignment.WriteUInt8(kPlayerAssignmentMessage);
        for (int32_t value : {1, 0, 1})
            assignment.WriteInt32(value);
        assignment.WriteUInt32(50);
        assignment.WriteUInt32(0);
        m_FakeServer->Send(assignment, peer::kHighPriority, peer::kReliableOrdered, 0, m_ClientAddress, false);
        ASSERT_TRUE(Until([&] { return m_Client->IsClient(); }));

        m_View = &NewTransformView("Turret", NetworkView::kSyncOff);
        m_View->AssignViewID(NetworkViewID::Scene(0, 4));
        // This is the engine's native component, told apart from the script base class by the
        // leading colons. It is attached to the game object first and then given the script
        // instance, which m_Script holds.
        auto* behaviour = static_cast<::MonoBehaviour*>(
            Object::CreateByClassID(kMonoBehaviourClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Script = managed::New<Turret>();
        GameObject& gameObject = m_View->GetGameObject();
        behaviour->SetGameObjectInternal(&gameObject);
        gameObject.AddComponentInternal(behaviour);
        behaviour->SetScriptClass(Turret::StaticClass(), m_Script.Get());
        // Secret is included here, so it passes the manager's check of names and is stopped later,
        // at the view's script.
        for (const char* name : {"Hit", "Aim", "Say", "Sum", "Precise", "Secret"})
            m_Client->RegisterScriptRPC(name);
    }

    // A call from the server: the view, mode 0, then the arguments' bits.
    void Call(const char* name, const peer::BitStream& arguments)
    {
        peer::BitStream parameters;
        m_View->GetViewID().Write(parameters);
        parameters.WriteUInt8(0);
        parameters.WriteStream(arguments);
        m_FakeServer->RPC(name, &parameters, peer::kHighPriority, peer::kReliableOrdered, 0, m_ClientAddress, false,
                          nullptr);
    }

    NetworkManager* m_Client = nullptr;
    peer::Peer* m_FakeServer = nullptr;
    peer::SystemAddress m_ClientAddress;
    NetworkView* m_View = nullptr;
    managed::Ref<Turret> m_Script;
};

TEST_F(NetworkScriptCallsTest, ArgumentsAreReadByTheDeclaredParameters)
{
    // The bits follow the signature Hit(int32_t, bool): an int32, then a single bit, here set,
    // which adds " critical" to the line.
    peer::BitStream hit;
    hit.WriteInt32(12);
    hit.Write1();
    Call("Hit", hit);
    peer::BitStream aim;
    for (float value : {1.5f, 0.0f, -2.0f})
        aim.WriteFloat(value);
    Call("Aim", aim);
    peer::BitStream say;
    peer::WriteCompressedString(say, "hello there");
    Call("Say", say);
    peer::BitStream sum;
    // An array is a count followed by its elements: 3, then 1, 2 and 39, which add up to 42.
    sum.WriteInt32(3);
    for (int32_t value : {1, 2, 39})
        sum.WriteBytes(&value, 4);
    Call("Sum", sum);
    ASSERT_TRUE(Until([&] { return Heard().size() == 4; }));
    // The list can be compared in order because the calls share one reliable ordered channel.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"hit 12 critical", "aim 1.500000 -2.000000", "say hello there",
                                                 "sum 42"}));
}

TEST_F(NetworkScriptCallsTest, UnlistedNamesUnsupportedTypesAndShortArraysAreNeverCalled)
{
    Call("Secret", peer::BitStream());
    peer::BitStream precise;
    // Gives the double its full 64 bits, so the call is turned down for the type and not for
    // missing data.
    precise.WriteUInt64(1);
    Call("Precise", precise);
    // A count of a billion elements with four bytes behind it.
    peer::BitStream huge;
    // A billion int32 elements would need 32 billion bits, more than a 32-bit counter can hold,
    // while 32 bits are left. The count has to be refused before an array of that size is made.
    huge.WriteInt32(1000000000);
    huge.WriteInt32(7);
    Call("Sum", huge);
    peer::BitStream shortHit;
    // Hit needs an int32 and one more bit; this gives it 8 bits.
    shortHit.WriteUInt8(1);
    Call("Hit", shortHit);
    ASSERT_TRUE(Until([&] {
        // The three mismatches are Precise, Sum and the short Hit. Secret gets the other message,
        // since its arguments are not the reason.
        return m_Log.CountContaining("parameters didn't match the function declaration") == 3 &&
               m_Log.Contains("is no RPC method");
    }));
    // More polling after the refusals, so that a method run by mistake would still show up in the
    // list.
    Settle(5);
    EXPECT_TRUE(Heard().empty());
}
}  // namespace
