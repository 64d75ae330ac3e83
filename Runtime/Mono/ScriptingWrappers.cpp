/*
 * Makes, binds and finds the managed objects that stand for engine objects.
 * ObjectToScriptingWrapper returns the wrapper an object has already, or has an unbound one made
 * for its class ID and passes it to CreateScriptingWrapper, which links both sides under the
 * object-table lock. The lookups by instance ID first resolve the ID to an engine object and then
 * take that same path. Native records that are no engine objects hold their wrapper through a
 * handle in their own memory instead. The engine core reaches the field and handle functions
 * through the installed hooks.
 */
#include "Runtime/Mono/ScriptingWrappers.h"

#include <cstring>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectTable.h"
#include "Runtime/Objects/PersistentObjectSource.h"
#include "Runtime/Objects/ScriptingWrapperHooks.h"
#include "Runtime/Serialize/TransferFlags.h"

namespace scriptingwrappers_detail
{
char* WrapperBytes(managed::Object* wrapper)
{
    return reinterpret_cast<char*>(wrapper);
}

// The result can be another object than the one made here: if a second thread has bound a wrapper
// in the meantime, CreateScriptingWrapper returns that one.
managed::Object* BindNewWrapper(Object* object)
{
    managed::Ref<managed::Object> wrapper = InstantiateScriptingWrapperForClassID(object->GetClassID());
    if (wrapper.IsNull())
        return nullptr;
    return CreateScriptingWrapper(wrapper.Get(), object);
}
}  // namespace scriptingwrappers_detail

using namespace scriptingwrappers_detail;

// ---- Wrapper fields ----

void ScriptingWrapperSetInstanceID(managed::Object* wrapper, int instanceID)
{
    int32_t value = instanceID;
    // Copies exactly four bytes to offset 16, so the cached pointer at offset 24 stays untouched.
    std::memcpy(WrapperBytes(wrapper) + kScriptingWrapperInstanceIDOffset, &value, sizeof(value));
}

void ScriptingWrapperSetCachedPtr(managed::Object* wrapper, void* nativeObject)
{
    std::memcpy(WrapperBytes(wrapper) + kScriptingWrapperCachedPtrOffset, &nativeObject, sizeof(nativeObject));
}

void ScriptingWrapperClearCachedPtr(managed::Object* wrapper)
{
    if (wrapper != nullptr)
        ScriptingWrapperSetCachedPtr(wrapper, nullptr);
}

// ---- GC handles ----

uint32_t ScriptingGCHandleNew(managed::Object* object)
{
    return managed::GCHandles::New(object, false);
}

void ScriptingGCHandleFree(uint32_t handle)
{
    if (handle != 0)
        managed::GCHandles::Free(handle);
}

managed::Object* ScriptingGCHandleGetTarget(uint32_t handle)
{
    // The handle keeps the target alive, so the pointer outlives the temporary reference.
    return handle != 0 ? managed::GCHandles::GetTarget(handle).Get() : nullptr;
}

// ---- Wrappers of engine objects ----

managed::Ref<managed::Object> InstantiateScriptingWrapperForClassID(int classID)
{
    MonoManager& manager = GetMonoManager();
    for (;;)
    {
        // The lookup comes before the test for the end, so an ID of 0 is still tried once. If a
        // class has no managed class but its base has one, the second pass creates an object of
        // the base's class.
        if (managed::Class* klass = manager.GetScriptingClassForClassID(classID))
            return ScriptingObjectNew(klass);
        if (classID <= 0)
            return {};
        classID = Object::GetSuperClassID(classID);
    }
}

managed::Object* ObjectToScriptingWrapper(Object* object)
{
    if (object == nullptr)
        return nullptr;
    // This check runs without the lock. Two threads may both find no wrapper and make one each;
    // the second check in CreateScriptingWrapper decides which of them counts.
    if (ScriptingObject* existing = object->GetManagedReference())
        return ToManagedObject(existing);
    // A script behaviour's wrapper is its script instance, made only when it gets its script.
    if (object->GetClassID() == kMonoBehaviourClassID)
        return nullptr;
    return BindNewWrapper(object);
}

managed::Object* CreateScriptingWrapper(managed::Object* newWrapper, Object* object)
{
    if (newWrapper == nullptr || object == nullptr)
        return nullptr;
    // The lock spans both the check and the binding, so two callers cannot each bind their own
    // object. The later one gets the earlier one's wrapper, and its own object keeps its fields
    // unwritten.
    Mutex::AutoLock lock(GetObjectTableLock());
    if (ScriptingObject* existing = object->GetManagedReference())
        return ToManagedObject(existing);
    // Both fields are filled before SetManagedReference, because from then on
    // ObjectToScriptingWrapper can hand this wrapper to other callers.
    ScriptingWrapperSetCachedPtr(newWrapper, object);
    ScriptingWrapperSetInstanceID(newWrapper, object->GetInstanceID());
    // The engine object's GC handle now keeps the wrapper alive.
    object->SetManagedReference(ToScriptingObject(newWrapper));
    return newWrapper;
}

Object* ResolveScriptingWrapperInstanceID(int instanceID, int classID)
{
    Object* object = ResolveInstanceID(instanceID);
    // An ID says nothing about the class, so an object of an unrelated class gives null here
    // rather than a pointer the caller would cast wrongly.
    return object != nullptr && object->IsDerivedFrom(classID) ? object : nullptr;
}

managed::Object* GetOrCreateHandleWrapper(void* record, managed::Class* klass)
{
    if (record == nullptr)
        return nullptr;
    // The record must begin with a 32-bit handle, where 0 means that no wrapper has been made yet.
    uint32_t& handle = *static_cast<uint32_t*>(record);
    if (handle != 0)
    {
        if (managed::Object* target = ScriptingGCHandleGetTarget(handle))
            return target;
        // The handle has lost its target. Zeroing the field keeps the record from naming a freed
        // handle if creating the new object fails below.
        ScriptingGCHandleFree(handle);
        handle = 0;
    }
    managed::Ref<managed::Object> wrapper = ScriptingObjectNew(klass);
    if (wrapper.IsNull())
        return nullptr;
    // A whole pointer goes to offset 16, where an engine object's wrapper has its 32-bit ID, so
    // these objects must not be read with ScriptingWrapperToInstanceID.
    std::memcpy(reinterpret_cast<char*>(wrapper.Get()) + kScriptingWrapperInstanceIDOffset, &record, sizeof(record));
    // The local reference ends with this function; from then on the handle keeps the object alive.
    handle = ScriptingGCHandleNew(wrapper.Get());
    return wrapper.Get();
}

managed::Object* InstanceIDToScriptingWrapper(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    return ObjectToScriptingWrapper(ResolveInstanceID(instanceID));
}

managed::Object* InstanceIDToScriptingWrapperForTransfer(int instanceID, int transferFlags)
{
    if ((transferFlags & kThreadedLoadingFlag) == 0)
        return InstanceIDToScriptingWrapper(instanceID);
    if (instanceID == 0)
        return nullptr;
    // Loading thread: a locked table lookup, then a read on this thread when absent.
    Object* object = Object::IDToPointerLocked(instanceID);
    // Only positive IDs are asked of the persistent source: -5, when absent from the table, gives
    // null without a read.
    if (object == nullptr && instanceID > 0)
        if (PersistentObjectSource* source = GetPersistentObjectSource())
            object = source->LoadObjectThreaded(instanceID);
    return ObjectToScriptingWrapper(object);
}

managed::Object* InstanceIDToScriptingWrapperForTransfer(int instanceID, managed::Class* klass, void* unused,
                                                         int transferFlags)
{
    (void)klass;
    (void)unused;
    return InstanceIDToScriptingWrapperForTransfer(instanceID, transferFlags);
}

void InstallScriptingWrapperHooks()
{
    ScriptingWrapperHooks hooks;
    // The lambdas only convert the opaque pointer type; gcHandleFree takes a plain integer and
    // needs no adapter.
    hooks.gcHandleNew = [](ScriptingObject* wrapper) { return ScriptingGCHandleNew(ToManagedObject(wrapper)); };
    hooks.gcHandleFree = &ScriptingGCHandleFree;
    hooks.clearCachedPtr = [](ScriptingObject* wrapper) { ScriptingWrapperClearCachedPtr(ToManagedObject(wrapper)); };
    hooks.wrapperToInstanceID = [](ScriptingObject* wrapper) { return ScriptingWrapperToInstanceID(ToManagedObject(wrapper)); };
    hooks.wrapperToCachedPtr = [](ScriptingObject* wrapper) { return ScriptingWrapperToCachedPtr(ToManagedObject(wrapper)); };
    SetScriptingWrapperHooks(hooks);
}
