#pragma once
// Script RPCs: an arriving call runs a script method of the view's game object, with its arguments
// read from the call's parameter bits. Only methods a script class declares as RPC methods (an
// allow-list by name per class, inherited by subclasses) are ever called; other names are dropped
// with a log.
#include <cstdint>
#include <string>

namespace managed
{
class Class;
struct Method;
}
namespace peer
{
class BitStream;
}
class GameObject;
class MonoBehaviour;
class NetworkView;
struct NetworkMessageInfo;
struct NetworkViewID;

// Puts the method name on the class's list of RPC methods.
void RegisterNetworkRPCMethod(managed::Class* scriptClass, const std::string& methodName);
// Whether the class or a base lists the name.
bool IsNetworkRPCMethod(managed::Class* scriptClass, const std::string& methodName);

// Runs the method on the behaviour's script with arguments read, by its declared parameters, from
// a plain value stream over the parameters: Boolean 1 bit, Int32, Single, String (compressed, at
// most 4096 bytes), NetworkPlayer (int32), NetworkViewID, Vector3, Quaternion, NetworkMessageInfo
// (from the info, nothing read), and one-dimensional arrays of Boolean, Byte, Int32, Single,
// NetworkPlayer, NetworkViewID, Vector3 or Quaternion (an int32 count, checked against the bits
// left before anything is sized, then the elements' bytes). Any other parameter type, or a stream
// that runs short, leaves the method uncalled with an error. True when it ran without exception.
bool InvokeNetworkMethod(MonoBehaviour& behaviour, const managed::Method* method, peer::BitStream& parameters,
                         const NetworkMessageInfo& info, int contextInstanceID);

// The manager's default script RPC invoker: on each script of the view's game object whose class
// lists the name as an RPC method, the method of that name.
void InvokeScriptRPC(NetworkView& view, const std::string& name, peer::BitStream& arguments,
                     const NetworkMessageInfo& info);

// Tells the scripts of a network-instantiated hierarchy ("OnNetworkInstantiate", with the info),
// in hierarchy order; a script component without its script is logged.
void CallOnNetworkInstantiate(GameObject& root, const NetworkMessageInfo& info);
