#pragma once
// Busy-waiting for a short, bounded time before a thread goes to sleep: when
// what it waits for comes within microseconds, spinning costs far less than
// a sleep and a wake-up through the kernel.

#include <cstdint>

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
    explicit SpinWait(uint32_t budgetMicroseconds)
        : m_Deadline(GetClockTicks() + uint64_t(budgetMicroseconds) * 1000)
    {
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
        return GetClockTicks() < m_Deadline;
    }

private:
    uint64_t m_Deadline;
    uint32_t m_Count = 0;
};
