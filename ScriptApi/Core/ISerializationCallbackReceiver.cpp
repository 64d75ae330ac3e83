/*
 * Registers the interface and its two callbacks, so that the managed side knows them by name.
 */
#include "ScriptApi/Core/ISerializationCallbackReceiver.h"

#include "Runtime/Mono/MonoManager.h"

MANAGED_REGISTER(ZelvoEngine::ISerializationCallbackReceiver, kEngineAssemblyName, "ZelvoEngine", "ISerializationCallbackReceiver")
{
    MANAGED_METHOD(OnBeforeSerialize);
    MANAGED_METHOD(OnAfterDeserialize);
}
