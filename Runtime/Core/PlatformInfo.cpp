/*
 * Reads the processor counts afresh from the system and measures elapsed time from a tick value
 * latched once.
 */
#include "Runtime/Core/PlatformInfo.h"

#include <atomic>
#include <sched.h>
#include <unistd.h>

#include "Runtime/Core/Clock.h"

int GetProcessorCount()
{
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count < 1 ? 1 : (int)count;
}

int GetUsableProcessorCount()
{
    const int online = GetProcessorCount();
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return online;
    const int count = CPU_COUNT(&allowed);
    return count < 1 ? 1 : (count < online ? count : online);
}

double GetTimeSinceStartup()
{
    // Initialised once, on the first call and before the second clock read, so the difference
    // starts near zero.
    static const uint64_t startTicks = GetClockTicks();
    return ClockTicksToSeconds(GetClockTicks() - startTicks);
}
