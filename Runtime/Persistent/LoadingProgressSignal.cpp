/*
 * Keeps one process-wide counter behind a mutex: signalling raises it and wakes the waiters, and
 * waiting compares it with a count the caller read earlier.
 */
#include "Runtime/Persistent/LoadingProgressSignal.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace loadingprogresssignal_detail
{
// Never destroyed: the loading thread may signal while statics go away.
struct Signal
{
    std::mutex mutex;
    std::condition_variable changed;
    uint64_t count = 0;
};

Signal& GetSignal()
{
    static Signal* signal = new Signal();
    return *signal;
}
}

using namespace loadingprogresssignal_detail;

uint64_t GetLoadingProgressCount()
{
    Signal& signal = GetSignal();
    std::lock_guard<std::mutex> lock(signal.mutex);
    return signal.count;
}

void SignalLoadingProgress()
{
    Signal& signal = GetSignal();
    {
        std::lock_guard<std::mutex> lock(signal.mutex);
        ++signal.count;
    }
    // Notifying after the lock is released lets a woken waiter take the mutex at once.
    signal.changed.notify_all();
}

void WaitForLoadingProgress(uint64_t seen, double timeoutSeconds)
{
    Signal& signal = GetSignal();
    std::unique_lock<std::mutex> lock(signal.mutex);
    // The predicate is tested before sleeping, so a count already past seen returns at once; it
    // also absorbs spurious wake-ups.
    signal.changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                            [&] { return signal.count != seen; });
}
