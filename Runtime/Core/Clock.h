#pragma once
// The core's monotonic clock. Ticks are nanoseconds.

#include <cstdint>

uint64_t GetClockTicks();
double ClockTicksToSeconds(uint64_t ticks);
double GetClockSeconds();

// Clock ticks to nanoseconds (the identity on this platform).
uint64_t MachTicksToNanoseconds(uint64_t ticks);

// The platform clock as the graphics statistics read it.
struct PlatformClock
{
    static uint64_t GetTicks() { return GetClockTicks(); }
    static double TicksToSeconds(uint64_t ticks) { return ClockTicksToSeconds(ticks); }
};
