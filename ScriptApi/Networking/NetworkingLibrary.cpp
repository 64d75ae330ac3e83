/*
 * Lists the networking classes and installs SerializeScriptState as the function that packs script
 * state for the engine's networking.
 */
#include "ScriptApi/Networking/NetworkingLibrary.h"

#include "Runtime/Networking/NetworkScriptCalls.h"
#include "ScriptApi/Networking/BitStream.h"
#include "ScriptApi/Networking/HostData.h"
#include "ScriptApi/Networking/Network.h"
#include "ScriptApi/Networking/NetworkMessageInfo.h"
#include "ScriptApi/Networking/RPC.h"
#include "ScriptApi/Networking/ScriptStateSerialization.h"

namespace ZelvoEngine
{
const std::vector<managed::Class*>& RegisterNetworkingLibrary()
{
    static const std::vector<managed::Class*> classes = {
        NetworkPlayer::StaticClass(), NetworkViewID::StaticClass(), NetworkMessageInfo::StaticClass(),
        BitStream::StaticClass(),     RPC::StaticClass(),           HostData::StaticClass(),
        Network::StaticClass(),
    };
    // Stands outside the static initializer, so it runs on each call; repeating it sets the same
    // function again.
    SetScriptStateSerializer(&SerializeScriptState);
    return classes;
}
}  // namespace ZelvoEngine
