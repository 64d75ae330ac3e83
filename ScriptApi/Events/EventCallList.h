#pragma once
// The calls of one event: those built from its stored calls and those added by code. A pass runs
// the stored calls, then the run-time ones, each group in the order added; calls added or removed
// during a pass take effect from the next one. A call removed during a pass stays alive until the
// pass ends. A pass started from inside another (a call that invokes its own event) has a list of
// its own: it runs every call once, and the outer pass goes on where it was.
#include <cstdint>
#include <vector>

#include "Platform/Managed/List.h"
#include "ScriptApi/Events/EventCall.h"

namespace ZelvoEngine {

class EventCallList final : public managed::Object {
    MANAGED_CLASS(EventCallList, managed::Object)
public:
    void Construct();  // both lists empty

    void AddStoredCall(managed::Ref<EventCall> call);
    void AddRuntimeCall(managed::Ref<EventCall> call);
    // Removes every run-time call that matches; stored calls stay.
    void RemoveRuntimeCalls(const EventMethodKey& method);
    void ClearStoredCalls();
    // One pass; the exception of a call ends it and leaves here.
    void Invoke(const EventArguments& args);

    int32_t GetStoredCallCount() const { return storedCalls->get_Count(); }
    int32_t GetRuntimeCallCount() const { return runtimeCalls->get_Count(); }

    void VisitReferences(managed::ReferenceVisitor visit, void* context) const override;

private:
    using CallList = managed::List<managed::Ref<EventCall>>;
    // Keeps calls taken out of the lists while a pass runs.
    void Retire(managed::Ref<EventCall> call);

    managed::Ref<CallList> storedCalls;
    managed::Ref<CallList> runtimeCalls;
    // The calls of the pass that runs; the lists hold them (or m_Retired, once taken out).
    std::vector<EventCall*> executionCalls;
    std::vector<managed::Ref<EventCall>> m_Retired;
    int32_t m_RunningPasses = 0;
};

}  // namespace ZelvoEngine
