/*
 * Tells scripts the peer's role and instantiates prefabs over the network, all through engine
 * internal calls. The functions are static, so no Network instance is passed to the engine.
 * Instantiate checks its prefab, converts position and rotation to engine types and casts the
 * returned object.
 */
#include "ScriptApi/Networking/Network.h"

#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Math/EngineValues.h"

namespace networkscriptclass_detail
{
const InternalCall<bool()> s_NetworkIsServer("ZelvoEngine.Network::get_isServer()");
const InternalCall<bool()> s_NetworkIsClient("ZelvoEngine.Network::get_isClient()");
// Position and rotation are passed by address, matching the & in the signature string. The
// compiler does not compare the two, so a change to one needs the same change in the other.
const InternalCall<managed::Ref<managed::Object>(managed::Object*, Vector3f*, Quaternionf*, int32_t)>
    s_NetworkInstantiate("ZelvoEngine.Network::INTERNAL_CALL_Instantiate(ZelvoEngine.Object,ZelvoEngine.Vector3&,"
                         "ZelvoEngine.Quaternion&,System.Int32)");

constexpr const char* kInstantiateOfNullPrefab = "The prefab you want to instantiate is null.";
}  // namespace networkscriptclass_detail

MANAGED_REGISTER(ZelvoEngine::Network, kEngineAssemblyName, "ZelvoEngine", "Network")
{
    builder.Sealed();
    MANAGED_METHOD(get_isServer);
    MANAGED_METHOD(get_isClient);
    MANAGED_METHOD(Instantiate);
}

namespace ZelvoEngine
{
using namespace networkscriptclass_detail;

bool Network::get_isServer()
{
    return s_NetworkIsServer();
}

bool Network::get_isClient()
{
    return s_NetworkIsClient();
}

managed::Ref<ZelvoEngine::Object> Network::Instantiate(managed::Object* prefab, Vector3 position, Quaternion rotation,
                                          int32_t group)
{
    // Has to come first: a null prefab is reported with this class's own message before the engine
    // is called.
    ZelvoEngine::Object::CheckNullArgument(prefab, kInstantiateOfNullPrefab);
    Vector3f enginePosition = ToEngine(position);
    Quaternionf engineRotation = ToEngine(rotation);
    // The call is typed to return a plain managed::Object, so the result is cast to the declared
    // return type.
    return managed::Cast<ZelvoEngine::Object>(s_NetworkInstantiate(prefab, &enginePosition, &engineRotation, group));
}
}  // namespace ZelvoEngine
