#pragma once
// ScriptEventBase: what every script event shares. Its stored calls come from scene data (the
// engine fills storedCallGroup, then calls OnAfterDeserialize); they are turned into calls by
// reflection on the first invocation after that, and kept until the event is marked dirty again.
// Calls added by code (AddCall) stay until RemoveCallsFor takes them away.
#include <cstdint>

#include "Platform/Managed/Reflection/MemberInfo.h"
#include "ScriptApi/Core/ISerializationCallbackReceiver.h"
#include "ScriptApi/Events/EventCallList.h"
#include "ScriptApi/Events/StoredCallGroup.h"

namespace ZelvoEngine {

class ScriptEventBase : public managed::Object, public ISerializationCallbackReceiver {
    MANAGED_CLASS(ScriptEventBase, managed::Object)
public:
    void Construct();  // dirty, an empty call list and group, the type name

    void OnBeforeSerialize() override {}
    void OnAfterDeserialize() override;

    // The method `name` of the target that the event's own arguments fit; null when none.
    virtual managed::Ref<managed::MethodInfo> FindMethodByName(managed::Ref<managed::String> name, managed::Ref<managed::Object> target) = 0;
    // A call of the event's own kind for a method found by FindMethodByName.
    virtual managed::Ref<EventCall> CreateCall(managed::Ref<managed::Object> target, managed::Ref<managed::MethodInfo> method) = 0;

    void AddCall(managed::Ref<EventCall> call);
    // Every run-time call of that method of that target.
    void RemoveCallsFor(managed::Ref<managed::Object> target, managed::Ref<managed::MethodInfo> method);
    void RemoveCallsFor(const EventMethodKey& method);
    void MarkStoredCallsDirty();
    void RebuildStoredCallsIfNeeded();

    // The method a stored call names, looked up as its mode passes the argument.
    managed::Ref<managed::MethodInfo> FindMethod(managed::Ref<StoredCall> call);
    managed::Ref<managed::MethodInfo> FindMethod(managed::Ref<managed::String> name, managed::Ref<managed::Object> target,
                                                 StoredCallMode mode, managed::Object* argumentType);
    // An instance method (public or not, not static) of the target's class or a base, with exactly
    // these parameter types (System.Type objects), whose parameters agree with them in being
    // primitive or not; null when none. A null target throws NullReferenceException.
    static managed::Ref<managed::MethodInfo> FindValidMethod(managed::Ref<managed::Object> target, managed::Ref<managed::String> name,
                                                             const managed::Ref<managed::Array<managed::Ref<managed::Object>>>& argumentTypes);

    managed::Ref<managed::String> ToString() override;

    managed::Ref<StoredCallGroup> get_storedCallGroup() const { return storedCallGroup; }
    managed::Ref<EventCallList> get_callList() const { return callList; }
    bool get_storedCallsDirty() const { return storedCallsDirty; }

protected:
    // Rebuilds the stored calls when needed, then one pass over the calls.
    void Invoke(const EventArguments& args);

private:
    managed::Ref<EventCallList> callList;
    managed::Ref<StoredCallGroup> storedCallGroup;
    managed::Ref<managed::String> typeName;  // assembly-qualified name of the event's own class
    bool storedCallsDirty = false;
};

}  // namespace ZelvoEngine
