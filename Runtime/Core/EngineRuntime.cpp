/*
 * Pairs each start with at most one stop through an atomic flag, so an explicit stop leaves the
 * exit handler nothing to do.
 */
#include "Runtime/Core/EngineRuntime.h"

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/ThreadID.h"

#include <atomic>
#include <cstdlib>

namespace engineruntime_detail
{
std::atomic<bool> s_Started{false};
bool s_ExitHandlerRegistered = false;
EngineRuntimeStep s_Startup = nullptr;
EngineRuntimeStep s_FirstCleanup = nullptr;
EngineRuntimeStep s_SecondCleanup = nullptr;

void RunStep(EngineRuntimeStep step)
{
    if (step != nullptr)
        step();
}
}

using namespace engineruntime_detail;

void SetEngineRuntimeSteps(EngineRuntimeStep startup, EngineRuntimeStep firstCleanup,
                           EngineRuntimeStep secondCleanup)
{
    // The pointers are read when their step is due, so clean-ups may still be set after the start.
    s_Startup = startup;
    s_FirstCleanup = firstCleanup;
    s_SecondCleanup = secondCleanup;
}

void StartEngineRuntime()
{
    if (s_Started.exchange(true))
        return;
    SetMainThreadID();
    AttachThreadToMemoryManager();
    RunStep(s_Startup);
    // A start after a stop comes through here again and must not register the handler twice.
    if (!s_ExitHandlerRegistered)
    {
        s_ExitHandlerRegistered = true;
        atexit(StopEngineRuntime);
    }
}

void StopEngineRuntime()
{
    if (!s_Started.exchange(false))
        return;
    // The clean-ups and the final maintenance run while the thread is still attached to the memory
    // manager.
    RunStep(s_FirstCleanup);
    RunStep(s_SecondCleanup);
    GetMemoryManager().FrameMaintenance(true);
    DetachThreadFromMemoryManager();
}

bool IsEngineRuntimeStarted()
{
    return s_Started.load();
}
