/*
 * Passes the engine's log call on to a replaceable sink; the first SetDebugLogSink registers the
 * one forwarding function, and later calls change just the sink it looks up.
 */
#include "ScriptApi/Core/Tests/DebugLogSink.h"

#include "Runtime/Mono/InternalCalls.h"

namespace
{
DebugLogSink& CurrentSink()
{
    static DebugLogSink s_Sink;
    return s_Sink;
}

void ForwardDebugLog(int32_t level, managed::String* message, managed::Object* context)
{
    // Calling an empty std::function throws, so without a sink the entry is dropped.
    if (CurrentSink())
        CurrentSink()(level, message, context);
}
}  // namespace

void SetDebugLogSink(DebugLogSink sink)
{
    static const bool s_Registered = [] {
        RegisterInternalCall("ZelvoEngine.Debug::Internal_Log", &ForwardDebugLog);
        return true;
    }();
    (void)s_Registered;
    CurrentSink() = std::move(sink);
}
