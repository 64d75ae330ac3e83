/*
 * Tracks which threads are attached to the runtime, with one Thread object per thread held in a
 * thread-local pointer, and a shared count.
 */
#include "Platform/Managed/Thread.h"

#include <atomic>

namespace managed {

namespace {
thread_local Thread* t_CurrentThread = nullptr;
std::atomic<int> g_AttachedThreads{0};
}  // namespace

Domain* Domain::GetRoot() {
    static Domain s_Root;
    return &s_Root;
}

Thread* Thread::Attach(Domain* domain) {
    if (t_CurrentThread == nullptr) {
        t_CurrentThread = new Thread(std::this_thread::get_id(), domain);
        g_AttachedThreads.fetch_add(1, std::memory_order_relaxed);
    }
    // Calls nest: two Attach calls need two Detach calls. A nested call keeps the first domain.
    ++t_CurrentThread->m_AttachCount;
    return t_CurrentThread;
}

void Thread::Detach(Thread* thread) {
    // A thread can detach only itself.
    if (thread == nullptr || thread != t_CurrentThread) return;
    if (--thread->m_AttachCount > 0) return;
    t_CurrentThread = nullptr;
    g_AttachedThreads.fetch_sub(1, std::memory_order_relaxed);
    delete thread;
}

Thread* Thread::GetCurrent() { return t_CurrentThread; }

int Thread::GetAttachedCount() { return g_AttachedThreads.load(std::memory_order_relaxed); }

}  // namespace managed
