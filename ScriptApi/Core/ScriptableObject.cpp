/*
 * Connects script objects to the engine, which makes the native side of each one. Construct asks
 * the engine to set up an object that already exists on the managed side, while the two
 * CreateInstance overloads ask it to make a new one from a class name or a type.
 */
#include "ScriptApi/Core/ScriptableObject.h"

#include "Runtime/Mono/InternalCalls.h"

namespace
{
using ObjectResult = managed::Ref<managed::Object>;

const InternalCall<void(managed::Object*)> s_InternalCreateScriptableObject(
    "ZelvoEngine.ScriptableObject::Internal_CreateScriptableObject(ZelvoEngine.ScriptableObject)");
const InternalCall<ObjectResult(managed::String*)> s_CreateInstance(
    "ZelvoEngine.ScriptableObject::CreateInstance(System.String)");
const InternalCall<ObjectResult(managed::Object*)> s_CreateInstanceFromType(
    "ZelvoEngine.ScriptableObject::CreateInstanceFromType(System.Type)");

using CreateByName = managed::Ref<ZelvoEngine::ScriptableObject> (*)(managed::Ref<managed::String>);
using CreateByType = managed::Ref<ZelvoEngine::ScriptableObject> (*)(managed::Ref<managed::Object>);
}  // namespace

MANAGED_REGISTER(ZelvoEngine::ScriptableObject, ZelvoEngine::kEngineImage, "ZelvoEngine", "ScriptableObject")
{
    // Both overloads are static, so plain function pointer types, not member pointers, select
    // them.
    MANAGED_METHOD_OVERLOAD(CreateInstance, CreateByName);
    MANAGED_METHOD_OVERLOAD(CreateInstance, CreateByType);
}

namespace ZelvoEngine
{
// Passes this object itself to the engine, so a derived Construct() that relies on the engine
// object must run this one first.
void ScriptableObject::Construct()
{
    s_InternalCreateScriptableObject(this);
}

// The engine call is typed to return a plain managed object, so the result is cast before it is
// handed on.
managed::Ref<ScriptableObject> ScriptableObject::CreateInstance(managed::Ref<managed::String> className)
{
    return managed::Cast<ScriptableObject>(s_CreateInstance(className.Get()));
}

managed::Ref<ScriptableObject> ScriptableObject::CreateInstance(managed::Ref<managed::Object> type)
{
    return managed::Cast<ScriptableObject>(s_CreateInstanceFromType(type.Get()));
}
}  // namespace ZelvoEngine
