/*
 * Reads the system clocks in milliseconds unless a replacement source is installed in one of two
 * atomics, which lets sources be swapped while other threads read the time.
 */
#include "Quillon/source/lang/Clock.h"

#include <atomic>
#include <ctime>

namespace lang {

namespace {

std::atomic<ClockSource> g_monotonicSource{nullptr};
std::atomic<ClockSource> g_wallSource{nullptr};

int64_t readClock(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}

int64_t getMonotonicMillis()
{
    ClockSource source = g_monotonicSource.load(std::memory_order_acquire);
    return source != nullptr ? source() : readClock(CLOCK_MONOTONIC);
}

int64_t getWallClockMillis()
{
    ClockSource source = g_wallSource.load(std::memory_order_acquire);
    return source != nullptr ? source() : readClock(CLOCK_REALTIME);
}

int64_t getEpochMillis()
{
    // Taken once: with 5000 monotonic and 1700000000000 wall, the offset stays 1699999995000, so
    // later wall jumps do not move epoch time.
    static const int64_t offset = getWallClockMillis() - getMonotonicMillis();
    return getMonotonicMillis() + offset;
}

void sleep(uint32_t milliseconds)
{
    timespec duration{};
    duration.tv_sec = milliseconds / 1000;
    // nanosleep wants less than a full second in this field: 1500 ms becomes 1 s and 500000000 ns.
    duration.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    nanosleep(&duration, nullptr);
}

void setMonotonicClockSource(ClockSource source)
{
    g_monotonicSource.store(source, std::memory_order_release);
}

void setWallClockSource(ClockSource source)
{
    g_wallSource.store(source, std::memory_order_release);
}

}
