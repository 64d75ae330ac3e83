// Network: the script-level face of the network manager in its context slot.
#include <cstdint>

#include "Platform/Managed/Managed.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingCallsCommon.h"

namespace networkcalls_detail
{
// Asking does not create a manager, so a script that queries before networking is in use gets
// false here and from Network_GetIsClient alike.
bool Network_GetIsServer()
{
    const NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr && manager->IsServer();
}

bool Network_GetIsClient()
{
    const NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr && manager->IsClient();
}

// A prefab given by one of its components stands for its game object.
GameObject& ResolvePrefab(managed::Object* wrapper)
{
    // Resolved first as a plain engine object just to learn its kind; the wrapper is then resolved
    // again by the function that fits that kind, so both branches end at a game object.
    Object& object = ResolveObject(wrapper, kObjectClassID);
    if (object.IsDerivedFrom(kComponentClassID))
        return ResolveComponentGameObject(wrapper);
    return ResolveGameObject(wrapper);
}

// Position and rotation are read through their pointers, so the caller must supply both.
managed::Ref<managed::Object> Network_Instantiate(managed::Object* prefab, Vector3f* position, Quaternionf* rotation,
                                                  int32_t group)
{
    // The prefab is resolved before the manager is fetched, so a prefab that fails to resolve does
    // not bring a manager into being. Unlike the two queries, this call creates the manager when
    // there is none.
    GameObject& source = ResolvePrefab(prefab);
    return WrapObject(GetOrCreateNetworkManager().NetworkInstantiate(source, *position, *rotation, group));
}
}  // namespace networkcalls_detail

using namespace networkcalls_detail;

void RegisterNetworkCalls()
{
    RegisterInternalCall("ZelvoEngine.Network::get_isServer", &Network_GetIsServer);
    RegisterInternalCall("ZelvoEngine.Network::get_isClient", &Network_GetIsClient);
    RegisterInternalCall("ZelvoEngine.Network::INTERNAL_CALL_Instantiate", &Network_Instantiate);
}
