#include "Runtime/Core/PlatformInfo.h"

#include <atomic>
#include <unistd.h>

#include "Runtime/Core/Clock.h"

int GetProcessorCount()
{
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count < 1 ? 1 : (int)count;
}

double GetTimeSinceStartup()
{
    static const uint64_t startTicks = GetClockTicks();
    return ClockTicksToSeconds(GetClockTicks() - startTicks);
}
