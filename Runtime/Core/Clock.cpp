/*
 * Reads the system's monotonic clock as a single nanosecond count, so 2 s and 5 ns become
 * 2000000005, and converts counts to seconds.
 */
#include "Runtime/Core/Clock.h"

#include <ctime>

uint64_t GetClockTicks()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint64_t)now.tv_sec * 1000000000ull + (uint64_t)now.tv_nsec;
}

double ClockTicksToSeconds(uint64_t ticks)
{
    return (double)ticks * 1e-9;
}

double GetClockSeconds()
{
    return ClockTicksToSeconds(GetClockTicks());
}

uint64_t MachTicksToNanoseconds(uint64_t ticks)
{
    return ticks;
}
