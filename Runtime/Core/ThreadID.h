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

namespace threadiddetail
{
// Advanced whenever the main thread is recorded again: each thread keeps its answer with the
// count it was worked out for, so that the common check (script calls ask it on every call) is
// two loads, inline, instead of a library call.
extern std::atomic<uint32_t> g_MainThreadChanges;

struct MainThreadAnswer
{
    uint32_t changes = 0;
    bool isMain = false;
};
[[gnu::tls_model("initial-exec")]] extern constinit thread_local MainThreadAnswer t_MainThreadAnswer;

// Out of line, so that the common path saves no registers.
bool WorkOutMainThreadAnswer(uint32_t changes);
}  // namespace threadiddetail

inline bool CurrentThreadIsMainThread()
{
    const uint32_t changes = threadiddetail::g_MainThreadChanges.load(std::memory_order_acquire);
    const threadiddetail::MainThreadAnswer& answer = threadiddetail::t_MainThreadAnswer;
    if (answer.changes == changes) [[likely]]
        return answer.isMain;
    return threadiddetail::WorkOutMainThreadAnswer(changes);
}
