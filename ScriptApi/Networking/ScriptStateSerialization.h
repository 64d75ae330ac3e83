#pragma once
// Runs a behaviour's OnSerializeNetworkView with a BitStream over the pass's value stream (and the
// message info when the method takes it); RegisterNetworkingLibrary installs it in the networking.
class MonoBehaviour;
class NetworkValueStream;
struct NetworkMessageInfo;

namespace ZelvoEngine
{
void SerializeScriptState(::MonoBehaviour& behaviour, NetworkValueStream& values, const ::NetworkMessageInfo& info);
}
