#pragma once
// The stored calls of one event, in scene-data order.
#include "Platform/Managed/List.h"
#include "ScriptApi/Events/StoredCall.h"

namespace ZelvoEngine {

class EventCallList;

class StoredCallGroup final : public managed::Object {
    MANAGED_CLASS(StoredCallGroup, managed::Object)
public:
    void Construct();  // an empty list

    // The run-time call of every usable stored call that makes one, in list order, as stored
    // calls of the list.
    void AddRuntimeCallsTo(managed::Ref<EventCallList> list, managed::Ref<ScriptEventBase> owner);

    managed::Ref<managed::List<managed::Ref<StoredCall>>> get_calls() const { return calls; }

private:
    managed::Ref<managed::List<managed::Ref<StoredCall>>> calls;
};

}  // namespace ZelvoEngine
