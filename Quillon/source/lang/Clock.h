#pragma once
// The framework's clocks. Tests replace the monotonic and wall clocks with
// sources of their own; passing null restores the system clock.

#include <cstdint>

namespace lang {

// Milliseconds of a monotonic clock with an arbitrary origin.
int64_t getMonotonicMillis();
// Milliseconds since 1970-01-01 of the wall clock, which may jump.
int64_t getWallClockMillis();
// Milliseconds since 1970-01-01 on the monotonic base: the monotonic clock plus
// an offset to the wall clock taken once, at first use. Log records and
// analytics events carry it.
int64_t getEpochMillis();

// Suspends the calling thread; an interrupted sleep is not resumed.
void sleep(uint32_t milliseconds);

using ClockSource = int64_t (*)();
void setMonotonicClockSource(ClockSource source);
void setWallClockSource(ClockSource source);

}
