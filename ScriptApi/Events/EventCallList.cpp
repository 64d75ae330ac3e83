#include "ScriptApi/Events/EventCallList.h"

#include "ScriptApi/Core/Object.h"

MANAGED_REGISTER(ZelvoEngine::EventCallList, ZelvoEngine::kEngineImage, "ZelvoEngine", "EventCallList")
{
    builder.Sealed().HiddenReferences();
    MANAGED_FIELD(storedCalls).Private();
    MANAGED_FIELD(runtimeCalls).Private();
    MANAGED_NATIVE_FIELD(executionCalls);
    MANAGED_NATIVE_FIELD(m_Retired);
    MANAGED_NATIVE_FIELD(m_RunningPasses);
    MANAGED_METHOD(AddStoredCall);
    MANAGED_METHOD(AddRuntimeCall);
    MANAGED_METHOD(ClearStoredCalls);
    MANAGED_METHOD(Invoke);
}

namespace ZelvoEngine {

namespace {
// Ends a pass also when a call's exception leaves it.
class PassScope {
public:
    PassScope(int32_t& runningPasses, std::vector<EventCall*>& calls, std::vector<managed::Ref<EventCall>>& retired)
        : m_RunningPasses(runningPasses), m_Calls(calls), m_Retired(retired) {
        ++m_RunningPasses;
    }
    ~PassScope() {
        m_Calls.clear();
        if (--m_RunningPasses == 0)
            m_Retired.clear();
    }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    int32_t& m_RunningPasses;
    std::vector<EventCall*>& m_Calls;
    std::vector<managed::Ref<EventCall>>& m_Retired;
};
}  // namespace

void EventCallList::Construct()
{
    storedCalls = managed::New<CallList>();
    runtimeCalls = managed::New<CallList>();
}

void EventCallList::AddStoredCall(managed::Ref<EventCall> call)
{
    storedCalls->Add(std::move(call));
}

void EventCallList::AddRuntimeCall(managed::Ref<EventCall> call)
{
    runtimeCalls->Add(std::move(call));
}

void EventCallList::RemoveRuntimeCalls(const EventMethodKey& method)
{
    std::vector<managed::Ref<EventCall>> matches;
    for (int32_t i = 0; i < runtimeCalls->get_Count(); ++i)
        if (const managed::Ref<EventCall>& call = (*runtimeCalls)[i]; !call.IsNull() && call->Matches(method))
            matches.push_back(call);
    if (matches.empty())
        return;
    for (const managed::Ref<EventCall>& call : matches)
        while (runtimeCalls->Remove(call))
        {
        }
    for (managed::Ref<EventCall>& call : matches)
        Retire(std::move(call));
}

void EventCallList::ClearStoredCalls()
{
    for (int32_t i = 0; i < storedCalls->get_Count(); ++i)
        Retire((*storedCalls)[i]);
    storedCalls->Clear();
}

void EventCallList::Retire(managed::Ref<EventCall> call)
{
    if (m_RunningPasses > 0)
        m_Retired.push_back(std::move(call));
}

void EventCallList::Invoke(const EventArguments& args)
{
    // A pass started from inside another gets a list of its own (the only case that allocates).
    std::vector<EventCall*> ownCalls;
    std::vector<EventCall*>& calls = m_RunningPasses == 0 ? executionCalls : ownCalls;
    for (int32_t i = 0; i < storedCalls->get_Count(); ++i)
        calls.push_back((*storedCalls)[i].Get());
    for (int32_t i = 0; i < runtimeCalls->get_Count(); ++i)
        calls.push_back((*runtimeCalls)[i].Get());
    PassScope pass(m_RunningPasses, calls, m_Retired);
    for (std::size_t i = 0; i < calls.size(); ++i)
    {
        if (calls[i] == nullptr)
            managed::detail::ThrowNullDereference();
        calls[i]->Invoke(args);
    }
}

void EventCallList::VisitReferences(managed::ReferenceVisitor visit, void* context) const
{
    managed::Object::VisitReferences(visit, context);
    for (const managed::Ref<EventCall>& call : m_Retired)
        if (!call.IsNull())
            visit(reinterpret_cast<managed::Object**>(const_cast<managed::Ref<EventCall>*>(&call)), context);
}

}  // namespace ZelvoEngine
