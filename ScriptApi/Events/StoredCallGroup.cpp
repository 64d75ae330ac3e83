/*
 * Turns an event's stored calls into run-time ones: AddRuntimeCallsTo walks the group's list and
 * hands each call it can build to the event's call list.
 */
#include "ScriptApi/Events/StoredCallGroup.h"

#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Events/EventCallList.h"
#include "ScriptApi/Events/ScriptEventBase.h"

MANAGED_REGISTER(ZelvoEngine::StoredCallGroup, ZelvoEngine::kEngineImage, "ZelvoEngine", "StoredCallGroup")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(calls).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_METHOD(AddRuntimeCallsTo);
    MANAGED_METHOD(get_calls);
}

namespace ZelvoEngine {

void StoredCallGroup::Construct()
{
    calls = managed::New<managed::List<managed::Ref<StoredCall>>>();
}

void StoredCallGroup::AddRuntimeCallsTo(managed::Ref<EventCallList> list, managed::Ref<ScriptEventBase> owner)
{
    for (const managed::Ref<StoredCall>& call : *calls)
    {
        // The null test comes first because IsUsable is called on the entry.
        if (call.IsNull() || !call->IsUsable())
            continue;
        // A usable entry can still yield null, as when no method fits; the loop then goes on.
        if (managed::Ref<EventCall> runtimeCall = call->CreateRuntimeCall(owner); !runtimeCall.IsNull())
            list->AddStoredCall(std::move(runtimeCall));
    }
}

}  // namespace ZelvoEngine
