/*
 * Lets a script behaviour read or write its network state for one pass. A fresh BitStream is
 * attached to the pass's values, handed to the script method with the message info, and detached
 * after the call; a script exception is logged instead of being handed to the caller.
 */
#include "ScriptApi/Networking/ScriptStateSerialization.h"

#include "Platform/Managed/Method.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Networking/NetworkMessageInfo.h"
#include "ScriptApi/Networking/BitStream.h"
#include "ScriptApi/Networking/NetworkMessageInfo.h"

namespace ZelvoEngine
{
void SerializeScriptState(::MonoBehaviour& behaviour, NetworkValueStream& values, const ::NetworkMessageInfo& info)
{
    const ScriptingMethodRef method = behaviour.GetMethod(kScriptOnSerializeNetworkView);
    managed::Object* instance = behaviour.GetInstance();
    // A behaviour without the method or without an instance takes no part, and values is left
    // untouched.
    if (!method || instance == nullptr)
        return;
    managed::Ref<BitStream> stream = managed::New<BitStream>();
    stream->Attach(&values);
    NetworkMessageInfo scriptInfo = NetworkMessageInfo::From(info);
    // The BitStream is an object and goes in as its own pointer; the info is a value type and goes
    // in as the address of the local.
    void* arguments[] = {stream.Get(), &scriptInfo};
    managed::Ref<managed::Exception> exception;
    ScriptingInvokeMethod(method, instance, arguments, &exception, 0);
    // The script may keep the object; the pass's stream ends here.
    stream->Attach(nullptr);
    if (exception)
        LogScriptingException(exception.Get(), behaviour.GetInstanceID());
}
}  // namespace ZelvoEngine
