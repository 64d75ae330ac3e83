// Network from script code: whether this peer is the server or a client, and network
// instantiation: nothing without a game or for a prefab the manager does not list, a clone (and a
// buffered call for later players) for one it lists, given by the game object or a component.
#include <gtest/gtest.h>

#include "Runtime/Core/GUID.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ScriptingCalls/Tests/CallResolution.h"
#include "Runtime/ScriptingCalls/Tests/CallsTestScripts.h"
#include "ScriptApi/Networking/Network.h"

namespace networkcallstests_detail
{
using namespace callstest;
using ObjectRef = managed::Ref<managed::Object>;
using InstantiateCall = ObjectRef(managed::Object*, Vector3f*, Quaternionf*, int32_t);

// Follows the wrapper's cached pointer to the native object. The answer is null both when the
// wrapper has no native object and when that object is not a game object, so the caller's null
// check covers both before the cast is relied on.
GameObject* NativeGameObject(const ObjectRef& wrapper)
{
    auto* object = static_cast<::Object*>(ScriptingWrapperToCachedPtr(wrapper.Get()));
    return object != nullptr && object->IsDerivedFrom(kGameObjectClassID) ? static_cast<GameObject*>(object) : nullptr;
}

class NetworkCallsTest : public CallsTest
{
protected:
    // Disconnects first, then takes the manager out of the context, then destroys it, so the
    // context never hands out a destroyed manager. A test that made no manager skips all of this.
    ~NetworkCallsTest() override
    {
        if (NetworkManager* manager = GetNetworkManagerPtr())
        {
            manager->Disconnect(0, true);
            SetManagerInContext(ManagerContext::kNetworkManager, nullptr);
            DestroySingleObject(manager);
        }
    }

    bool (*m_IsServer)() = ResolveCall<bool()>("ZelvoEngine.Network::get_isServer()");
    bool (*m_IsClient)() = ResolveCall<bool()>("ZelvoEngine.Network::get_isClient()");
    InstantiateCall* m_Instantiate = ResolveCall<InstantiateCall>(
        "ZelvoEngine.Network::INTERNAL_CALL_Instantiate(ZelvoEngine.Object,ZelvoEngine.Vector3&,ZelvoEngine.Quaternion&,"
        "System.Int32)");
};

TEST_F(NetworkCallsTest, OnlyAListedPrefabIsInstantiatedAndOnlyWhileAGameRuns)
{
    GameObject& prefab = Make("Crate");
    Vector3f position(1, 2, 3);
    Quaternionf rotation(0, 0, 0, 1);
    EXPECT_FALSE(m_IsServer());
    EXPECT_FALSE(m_IsClient());
    // No manager has been created here, so the refusal shows as a null reference and a logged
    // message, not as an exception.
    EXPECT_TRUE(m_Instantiate(Wrap(&prefab), &position, &rotation, 0).IsNull());
    EXPECT_TRUE(m_Log.Contains("Failed Network.Instantiate because we are not connected."));

    NetworkManager& manager = GetOrCreateNetworkManager();
    // The remaining checks need a running server, so a result other than 0 ends the test here.
    ASSERT_EQ(manager.InitializeServer(4, 0, "127.0.0.1"), 0);
    EXPECT_TRUE(m_IsServer());
    EXPECT_FALSE(m_IsClient());
    // The server now runs but the prefab is not registered yet. The message differs from the
    // unconnected one, and the buffered count of 0 shows that a refused call leaves nothing behind
    // for later players.
    EXPECT_TRUE(m_Instantiate(Wrap(&prefab), &position, &rotation, 0).IsNull());
    EXPECT_TRUE(m_Log.Contains("The prefab 'Crate' is not one that peers can instantiate over the network."));
    EXPECT_EQ(manager.GetBufferedRPCCount(), 0u);

    GUID asset;
    asset.data[0] = 7;
    manager.RegisterNetworkPrefab(asset, prefab);
    // Given by its transform, the prefab is its game object.
    const ObjectRef clone = m_Instantiate(Wrap(prefab.QueryTransform()), &position, &rotation, 3);
    GameObject* cloned = NativeGameObject(clone);
    ASSERT_NE(cloned, nullptr);
    // The call made this object, not Make, so its ID has to be added to m_Made by hand.
    m_Made.push_back(cloned->GetInstanceID());
    EXPECT_NE(cloned, &prefab);
    EXPECT_EQ(GetTransformOf(*cloned)->GetPosition(), position);
    // The count goes from 0 to 1: of the three calls so far, just the one that produced a clone
    // was buffered.
    EXPECT_EQ(manager.GetBufferedRPCCount(), 1u);
    // Null handed straight to the internal call raises with an empty message, even while the
    // server runs.
    EXPECT_EQ(Raised([&] { m_Instantiate(nullptr, &position, &rotation, 0); }), "NullReferenceException: ");
    m_Log.Clear();
}

TEST_F(NetworkCallsTest, AScriptsNullPrefabIsAnArgumentError)
{
    // This goes through the script-level method instead of the resolved internal call, so null
    // gets an ArgumentException with a text. The test starts no server, yet the null prefab is
    // what gets reported, not the missing connection.
    EXPECT_EQ(Raised([] {
                  ZelvoEngine::Network::Instantiate(nullptr, ZelvoEngine::Vector3(0, 0, 0),
                                                    ZelvoEngine::Quaternion(0, 0, 0, 1), 0);
              }),
              "ArgumentException: The prefab you want to instantiate is null.");
}
}  // namespace networkcallstests_detail
