#pragma once
// Identity of the calling thread and of the engine's main thread.

#include <pthread.h>

#include <atomic>
#include <cstdint>

typedef pthread_t ThreadID;

ThreadID CurrentThreadID();

// Records the calling thread as the main thread. Until it is called the main
// thread is the one that ran the static initialisers.
void SetMainThreadID();
ThreadID GetMainThreadID();
inline bool CurrentThreadIsMainThread();

// Whether this thread's kept answer says it is the main thread: a single compare, for paths that
// take another way (which asks CurrentThreadIsMainThread) whenever this says no.
inline bool CurrentThreadIsKnownMainThread();

namespace threadiddetail
{
// Advanced whenever the main thread is recorded again: each thread keeps its answer with the
// count it was worked out for, so that the common check (script calls ask it on every call) is
// two loads, inline, instead of a library call.
extern std::atomic<uint32_t> g_MainThreadChanges;

// The count the answer was worked out for, shifted up one bit, with bit 0 set on the main thread;
// 0 before the first answer (the count starts at 1).
[[gnu::tls_model("initial-exec")]] extern constinit thread_local uint64_t t_MainThreadAnswer;

constexpr uint64_t MainThreadAnswerFor(uint32_t changes, bool isMain)
{
    return (static_cast<uint64_t>(changes) << 1) | (isMain ? 1u : 0u);
}

// Out of line, so that the common path saves no registers.
bool WorkOutMainThreadAnswer(uint32_t changes);
}  // namespace threadiddetail

inline bool CurrentThreadIsMainThread()
{
    const uint32_t changes = threadiddetail::g_MainThreadChanges.load(std::memory_order_acquire);
    const uint64_t answer = threadiddetail::t_MainThreadAnswer;
    if ((answer >> 1) == changes) [[likely]]
        return (answer & 1) != 0;
    return threadiddetail::WorkOutMainThreadAnswer(changes);
}

inline bool CurrentThreadIsKnownMainThread()
{
    const uint32_t changes = threadiddetail::g_MainThreadChanges.load(std::memory_order_acquire);
    return threadiddetail::t_MainThreadAnswer == threadiddetail::MainThreadAnswerFor(changes, true);
}
