#pragma once
// Busy-waiting for a short, bounded time before a thread goes to sleep: when
// what it waits for comes within microseconds, spinning costs far less than
// a sleep and a wake-up through the kernel.

#include <cstdint>
#include <sched.h>

#include "Runtime/Core/Clock.h"

// Tells the processor that this is a spin loop.
inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    asm volatile("yield");
#endif
}

class SpinWait
{
public:
    // After yieldAfterMicroseconds of plain spinning, each turn also offers
    // the processor to another thread: on a busy machine a spinning thread
    // must not keep the thread it waits for from running.
    explicit SpinWait(uint32_t budgetMicroseconds, uint32_t yieldAfterMicroseconds = UINT32_MAX)
    {
        uint64_t now = GetClockTicks();
        m_Deadline = now + uint64_t(budgetMicroseconds) * 1000;
        m_YieldFrom = yieldAfterMicroseconds == UINT32_MAX ? UINT64_MAX : now + uint64_t(yieldAfterMicroseconds) * 1000;
    }

    // Relaxes the processor the given number of times; false when the
    // budget is spent. Looking less often at memory that another processor
    // writes leaves that processor its cache line for longer.
    bool Spin(uint32_t pauses = 1)
    {
        for (uint32_t i = 0; i < pauses; ++i)
            CpuRelax();
        // The clock is read now and then: a pause costs far less than a read.
        m_Count += pauses;
        if (m_Count < 64)
            return true;
        m_Count = 0;
        uint64_t now = GetClockTicks();
        if (now >= m_YieldFrom)
            sched_yield();
        return now < m_Deadline;
    }

private:
    uint64_t m_Deadline;
    uint64_t m_YieldFrom;
    uint32_t m_Count = 0;
};
