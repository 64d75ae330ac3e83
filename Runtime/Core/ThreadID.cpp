#include "Runtime/Core/ThreadID.h"

#include <atomic>
#include <cstdint>

namespace threadiddetail
{
// Starts as the thread that runs the static initialisers (the process's main thread).
std::atomic<pthread_t> g_MainThreadID{pthread_self()};
std::atomic<uint32_t> g_MainThreadChanges{1};
[[gnu::tls_model("initial-exec")]] constinit thread_local uint64_t t_MainThreadAnswer = 0;

[[gnu::noinline]] bool WorkOutMainThreadAnswer(uint32_t changes)
{
    const bool isMain = pthread_equal(pthread_self(), g_MainThreadID.load(std::memory_order_relaxed)) != 0;
    t_MainThreadAnswer = MainThreadAnswerFor(changes, isMain);
    return isMain;
}
}

ThreadID CurrentThreadID()
{
    return pthread_self();
}

void SetMainThreadID()
{
    threadiddetail::g_MainThreadID.store(pthread_self(), std::memory_order_relaxed);
    // Released after the identity, so that a thread that sees the new count sees the new identity.
    threadiddetail::g_MainThreadChanges.fetch_add(1, std::memory_order_release);
}

ThreadID GetMainThreadID()
{
    return threadiddetail::g_MainThreadID.load(std::memory_order_relaxed);
}
