/*
 * Carries log entries into managed code in two steps: Forward chooses the thread and Deliver makes
 * the call. SetLogForwarding sets the shared flag and installs or clears Forward. Deliver tests
 * that flag again, because a queued entry may run after forwarding was switched off.
 */
#include "Runtime/ScriptingCalls/LogForwarder.h"

#include <string>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Mono/MainThreadScriptCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace logforwarder_detail
{
bool g_Enabled = false;

void Deliver(const std::string& message, const std::string& stackTrace, int logKind)
{
    // Removed meanwhile, or no script manager yet: the entry is only printed.
    if (!g_Enabled || !HasLoadedMonoManager())
        return;
    ScriptingInvocation invocation(GetCommonScriptingClasses().callLogCallback);
    if (invocation.GetMethod().IsNull())
        return;
    // The Refs stay in scope past Invoke, since the invocation is given only the raw pointers
    // taken from them.
    managed::Ref<managed::String> messageText = CreateScriptingString(message);
    managed::Ref<managed::String> traceText = CreateScriptingString(stackTrace);
    invocation.AddObject(messageText.Get());
    invocation.AddObject(traceText.Get());
    invocation.AddInt(logKind);
    invocation.Invoke();
}

void Forward(const std::string& message, const std::string& stackTrace, int logKind)
{
    if (CurrentThreadIsMainThread())
    {
        Deliver(message, stackTrace, logKind);
        return;
    }
    // Captured by value: the references end with this call, before the queued lambda runs.
    QueueScriptCallForMainThread([message, stackTrace, logKind] { Deliver(message, stackTrace, logKind); });
}
}  // namespace logforwarder_detail

using namespace logforwarder_detail;

void SetLogForwarding(bool enabled, bool threaded)
{
    // Set before the callback is installed, so the first entry already passes Deliver's test.
    g_Enabled = enabled;
    SetLogCallback(enabled ? &Forward : nullptr, enabled && threaded);
}

bool IsLogForwardingEnabled()
{
    return g_Enabled;
}
