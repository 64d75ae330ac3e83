#include "Runtime/Core/ThreadID.h"

#include <atomic>

namespace threadiddetail
{
// Starts as the thread that runs the static initialisers (the process's main thread).
std::atomic<pthread_t> g_MainThreadID{pthread_self()};
}

ThreadID CurrentThreadID()
{
    return pthread_self();
}

void SetMainThreadID()
{
    threadiddetail::g_MainThreadID.store(pthread_self(), std::memory_order_relaxed);
}

ThreadID GetMainThreadID()
{
    return threadiddetail::g_MainThreadID.load(std::memory_order_relaxed);
}

bool CurrentThreadIsMainThread()
{
    return pthread_equal(pthread_self(), GetMainThreadID()) != 0;
}
