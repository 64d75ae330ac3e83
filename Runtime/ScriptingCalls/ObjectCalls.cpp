// Object: comparing, naming, cloning, destroying and finding engine objects.
#include <cstdint>

#include "Platform/Managed/Managed.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptObjectCreation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/CloneObject.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/ScriptingCalls/ScriptCallServices.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingCallsCommon.h"

namespace objectcalls_detail
{
// Resolved without raising: null for a null or dead object.
Object* ResolveQuietly(managed::Object* wrapper)
{
    return ScriptingWrapperToObject(wrapper, kObjectClassID);
}

// Asking for the base class ID lets every kind of engine object through, so one entry serves game
// objects, components and assets. A source that is null or dead raises instead of giving a null
// clone.
managed::Ref<managed::Object> Object_CloneSingle(managed::Object* source)
{
    return WrapObject(CloneSingle(ResolveObject(source, kObjectClassID)));
}

managed::Ref<managed::Object> Object_InstantiateSingle(managed::Object* source, Vector3f* position,
                                                       Quaternionf* rotation)
{
    return WrapObject(InstantiateSingle(ResolveObject(source, kObjectClassID), *position, *rotation));
}

// Only the instance ID goes on, not a pointer, so nothing here has to stay valid while the delay
// runs, and a dead object does not raise.
void Object_Destroy(managed::Object* object, float delay)
{
    DestroyFromScript(ScriptingWrapperToInstanceID(object), delay);
}

void Object_DestroyImmediate(managed::Object* object, bool allowDestroyingAssets)
{
    (void)allowDestroyingAssets;
    // The quiet lookup means that null can be passed on here: destroying an object that is already
    // gone must not raise in the script.
    DestroyImmediateFromScript(ResolveQuietly(object));
}

managed::Ref<managed::ArrayBase> Object_FindObjectsOfType(managed::Object* type)
{
    return FindAllObjectsOfType(type);
}

managed::Ref<managed::String> Object_GetName(managed::Object* self)
{
    return CreateScriptingString(ResolveObject(self, kObjectClassID).GetName());
}

// The object is resolved before the name is converted, so a dead object raises first. The name is
// passed as a C string and therefore ends at its first zero byte. The converted string is a
// temporary that lives only until the call returns, so SetName must not keep the pointer.
void Object_SetName(managed::Object* self, managed::String* name)
{
    Object& object = ResolveObject(self, kObjectClassID);
    object.SetName(ScriptingStringToCpp(name).c_str());
}

// Two things can make this a silent no-op: an object that does not resolve, and a player that has
// not installed the hook. Both are tested because the hook is called with a live pointer.
void Object_DontDestroyOnLoad(managed::Object* object)
{
    Object* live = ResolveQuietly(object);
    if (live != nullptr && GetScriptCallServices().dontDestroyOnLoad != nullptr)
        GetScriptCallServices().dontDestroyOnLoad(live);
}

// Raises for a null or dead object, as the setter does, so a script cannot mistake a missing
// object for one with no flags.
int32_t Object_GetHideFlags(managed::Object* self)
{
    return ResolveObject(self, kObjectClassID).GetHideFlags();
}

void Object_SetHideFlags(managed::Object* self, int32_t flags)
{
    ResolveObject(self, kObjectClassID).SetHideFlags(flags);
}

// Unlike the name getter this resolves quietly, so a destroyed or null object can still be
// printed; ObjectDescription receives null in that case and must accept it.
managed::Ref<managed::String> Object_ToString(managed::Object* self)
{
    return CreateScriptingString(ObjectDescription(ResolveQuietly(self)));
}
}  // namespace objectcalls_detail

using namespace objectcalls_detail;

// Each string is the key under which the script method finds its native function, so it must match
// the script-side class and method name, and the function's parameters must match that method's
// declaration.
void RegisterObjectCalls()
{
    RegisterInternalCall("ZelvoEngine.Object::Internal_CloneSingle", &Object_CloneSingle);
    RegisterInternalCall("ZelvoEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle", &Object_InstantiateSingle);
    RegisterInternalCall("ZelvoEngine.Object::Destroy", &Object_Destroy);
    RegisterInternalCall("ZelvoEngine.Object::DestroyImmediate", &Object_DestroyImmediate);
    RegisterInternalCall("ZelvoEngine.Object::FindObjectsOfType", &Object_FindObjectsOfType);
    RegisterInternalCall("ZelvoEngine.Object::get_name", &Object_GetName);
    RegisterInternalCall("ZelvoEngine.Object::set_name", &Object_SetName);
    RegisterInternalCall("ZelvoEngine.Object::DontDestroyOnLoad", &Object_DontDestroyOnLoad);
    RegisterInternalCall("ZelvoEngine.Object::get_hideFlags", &Object_GetHideFlags);
    RegisterInternalCall("ZelvoEngine.Object::set_hideFlags", &Object_SetHideFlags);
    RegisterInternalCall("ZelvoEngine.Object::ToString", &Object_ToString);
}
