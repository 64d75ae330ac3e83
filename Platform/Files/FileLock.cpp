/*
 * Takes an exclusive flock on a lock file and keeps the descriptor for as long as the lock is
 * held. Acquire opens the file, waits either without limit or against a deadline, and stores the
 * descriptor only on success, so a non-negative m_Descriptor means the lock is held. Release
 * closes it again. The default wait is one process-wide atomic value.
 */
#include "Platform/Files/FileLock.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace files
{
namespace
{
std::atomic<int> g_StoreWait{FileLock::kStoreWait};

int LockWaitingForever(int descriptor)
{
    int result = 0;
    // A signal can end the blocking call with EINTR before the lock is granted; that is no
    // failure, so the wait starts again.
    do
        result = ::flock(descriptor, LOCK_EX);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

// The system has no lock call with a time-out: it is tried again at growing intervals.
int LockWithin(int descriptor, int timeoutMilliseconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    std::chrono::milliseconds pause(1);
    for (;;)
    {
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            return 0;
        // Another holder and a signal are worth a new try; any other error would only repeat until
        // the deadline.
        if (errno != EWOULDBLOCK && errno != EINTR)
            return errno;
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            return EWOULDBLOCK;
        // Pauses run 1, 2, 4, 8, 16, 32, then 50 ms, and the last is cut to the time left. A
        // time-out of 0 returns above, before any sleep.
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}
}  // namespace

bool FileLock::Acquire(const std::string& path, int timeoutMilliseconds, mode_t mode)
{
    // An object holds one lock at most: the earlier one is given up first, even if the new one
    // then fails.
    Release();
    m_Error = FileError();
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, mode);
    if (descriptor < 0)
    {
        m_Error = FileError{FileStep::Open, errno};
        return false;
    }
    const int error =
        timeoutMilliseconds < 0 ? LockWaitingForever(descriptor) : LockWithin(descriptor, timeoutMilliseconds);
    if (error != 0)
    {
        ::close(descriptor);
        m_Error = FileError{FileStep::Lock, error};
        return false;
    }
    m_Descriptor = descriptor;
    return true;
}

// Relaxed order is enough, as the number guards no other data.
int FileLock::StoreWait() { return g_StoreWait.load(std::memory_order_relaxed); }

void FileLock::SetStoreWait(int timeoutMilliseconds) { g_StoreWait.store(timeoutMilliseconds, std::memory_order_relaxed); }

void FileLock::Release()
{
    if (m_Descriptor < 0)
        return;
    // Closing the only descriptor of the open file releases its lock.
    ::close(m_Descriptor);
    m_Descriptor = -1;
}

bool FileLock::IsLockedElsewhere(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // A lock granted to this probe ends with the close below. One held by this same process
    // through another open counts as locked too.
    const bool locked = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return locked;
}
}  // namespace files
