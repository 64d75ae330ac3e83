/*
 * Wraps the futex system call for waits and wakes between threads of one process, and reports the
 * failures that are not part of normal use.
 */
#include "Runtime/Core/Futex.h"

#include <cerrno>
#include <climits>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "Runtime/Core/SemaphoreErrors.h"

static_assert(sizeof(std::atomic<int32_t>) == sizeof(int32_t), "the kernel sees the plain word");

namespace futex_detail
{
long Futex(std::atomic<int32_t>& word, int operation, int32_t value)
{
    // The null timeout lets a wait last until a wake or a signal.
    return syscall(SYS_futex, reinterpret_cast<int32_t*>(&word), operation | FUTEX_PRIVATE_FLAG, value, nullptr,
                   nullptr, 0);
}
}

bool FutexWait(std::atomic<int32_t>& word, int32_t expected)
{
    if (futex_detail::Futex(word, FUTEX_WAIT, expected) == 0)
        return true;
    // EAGAIN means the word had already changed, EINTR that a signal came; neither is a failure.
    if (errno == EAGAIN || errno == EINTR)
        return true;
    ReportSemaphoreFailure("wait on", errno);
    return false;
}

void FutexWake(std::atomic<int32_t>& word, int32_t count)
{
    if (count <= 0)
        return;
    if (futex_detail::Futex(word, FUTEX_WAKE, count) < 0)
        ReportSemaphoreFailure("post to", errno);
}
