#pragma once
// Managed wrappers of engine objects and GC handles.
//
// A wrapper is a managed object of class ZelvoEngine.Object or one derived from it: right after the
// 16-byte object header it holds the engine object's 32-bit instance ID and then the cached native
// pointer (null when not cached). The engine object keeps its wrapper alive through a GC handle.
#include <cstdint>
#include <cstring>

#include "Platform/Managed/Ref.h"
#include "Runtime/Mono/ScriptingTypes.h"

class Object;

inline constexpr int kScriptingWrapperInstanceIDOffset = 16;
inline constexpr int kScriptingWrapperCachedPtrOffset = 24;

// ---- Wrapper fields (null wrappers tolerated by the getters) ----
// Inline: every internal call on an engine object reads them to find its `this`.
inline int ScriptingWrapperToInstanceID(managed::Object* wrapper)  // 0 for null
{
    if (wrapper == nullptr)
        return 0;
    int32_t instanceID;
    std::memcpy(&instanceID, reinterpret_cast<const char*>(wrapper) + kScriptingWrapperInstanceIDOffset, sizeof(instanceID));
    return instanceID;
}
inline void* ScriptingWrapperToCachedPtr(managed::Object* wrapper)  // null for null
{
    if (wrapper == nullptr)
        return nullptr;
    void* cached;
    std::memcpy(&cached, reinterpret_cast<const char*>(wrapper) + kScriptingWrapperCachedPtrOffset, sizeof(cached));
    return cached;
}
void ScriptingWrapperSetInstanceID(managed::Object* wrapper, int instanceID);
void ScriptingWrapperSetCachedPtr(managed::Object* wrapper, void* nativeObject);
void ScriptingWrapperClearCachedPtr(managed::Object* wrapper);  // null does nothing
// Whether a held wrapper still stands for a live engine object (script code may have destroyed it).
inline bool IsWrapperAlive(const managed::Ref<managed::Object>& wrapper)
{
    return !wrapper.IsNull() && ScriptingWrapperToCachedPtr(wrapper.Get()) != nullptr;
}

// ---- GC handles (any thread) ----
uint32_t ScriptingGCHandleNew(managed::Object* object);  // strong
void ScriptingGCHandleFree(uint32_t handle);             // 0 and stale handles do nothing
managed::Object* ScriptingGCHandleGetTarget(uint32_t handle);  // null when freed; valid while the handle lives

// ---- Wrappers of engine objects ----
// A new, unconstructed managed object of the class the scripting manager maps to the class ID or,
// failing that, to its nearest base class ID that has one; null when none has.
managed::Ref<managed::Object> InstantiateScriptingWrapperForClassID(int classID);
// The object's wrapper: the one it has, or a new one bound to it (instance ID, cached pointer, GC
// handle). Null for null, for a MonoBehaviour without script instance (its wrapper is its instance)
// and when no managed class stands for the object's class.
managed::Object* ObjectToScriptingWrapper(Object* object);
// Binds a new managed object to the engine object under the object-table lock and returns the
// wrapper that counts: the object's existing one (the new object is dropped) or the new one.
managed::Object* CreateScriptingWrapper(managed::Object* newWrapper, Object* object);
// The engine object behind a wrapper, as an internal call resolves `this`: null for null or ID 0;
// the cached pointer when set (no class check); else the object the ID resolves to (loaded on
// demand) when its class derives from classID.
Object* ResolveScriptingWrapperInstanceID(int instanceID, int classID);  // the last case
inline Object* ScriptingWrapperToObject(managed::Object* wrapper, int classID)
{
    int instanceID = ScriptingWrapperToInstanceID(wrapper);
    if (instanceID == 0)
        return nullptr;
    if (void* cached = ScriptingWrapperToCachedPtr(wrapper))
        return static_cast<Object*>(cached);
    return ResolveScriptingWrapperInstanceID(instanceID, classID);
}
// Native records that keep their wrapper by a GC handle in their first field: the live wrapper, or
// a new object of the class whose first field points back at the record. Null for a null record.
managed::Object* GetOrCreateHandleWrapper(void* record, managed::Class* klass);
// The wrapper of the engine object with that instance ID (loaded on demand), or null for 0 and for
// objects that cannot be found.
managed::Object* InstanceIDToScriptingWrapper(int instanceID);
// For the script-field transfer: with kThreadedLoadingFlag in transferFlags the object is looked
// up under the object-table lock and read on the calling thread when absent; otherwise as above.
managed::Object* InstanceIDToScriptingWrapperForTransfer(int instanceID, int transferFlags);
managed::Object* InstanceIDToScriptingWrapperForTransfer(int instanceID, managed::Class* klass, void* unused,
                                                         int transferFlags);

// Installs the wrapper hooks the engine core's Object uses (GC handles, cached pointer, instance ID).
void InstallScriptingWrapperHooks();
