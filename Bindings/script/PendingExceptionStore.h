#pragma once
// The exceptions that native wrappers report, parked on the thread that made the call until the
// proxy method that called raises them: one slot per thread and one process-wide count of the
// slots that hold an exception. With nothing pending anywhere (the normal state) a check is one
// atomic read.
//
// A thread whose slot still holds an exception when the thread ends, or when a native-callable
// entry detaches a thread it attached (NativeThreadScope), drops it with a log line, so that the
// count does not stay above zero for good.
#include <atomic>
#include <cstdint>

#include "Platform/Managed/Exception.h"

namespace Svc {

class PendingExceptionStore {
public:
    // True when an exception is pending on the calling thread.
    static bool PendingExceptionCheck() {
        return s_PendingCount.load(std::memory_order_acquire) > 0 && SlotIsFull();
    }
    // Parks the exception on the calling thread. When one is already pending there, throws an
    // application exception naming it (with `exception` as inner exception) and keeps the first.
    static void PendingExceptionSet(managed::Ref<managed::Exception> exception);
    // The calling thread's pending exception, which leaves the slot; null when none is pending.
    static managed::Ref<managed::Exception> PendingExceptionRetrieve();

    // The number of threads with a pending exception.
    static int32_t GetPendingCount() { return s_PendingCount.load(std::memory_order_acquire); }
    // Drops the calling thread's pending exception, if any, with a log line giving the reason.
    static void DropPending(const char* reason);

private:
    friend struct PendingSlot;
    static bool SlotIsFull();
    static inline std::atomic<int32_t> s_PendingCount{0};
};

// The per-call check of every proxy method: throws the calling thread's pending exception.
inline void RaisePendingException() {
    if (PendingExceptionStore::PendingExceptionCheck()) managed::Throw(PendingExceptionStore::PendingExceptionRetrieve());
}

}  // namespace Svc
