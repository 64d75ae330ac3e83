#pragma once
// System.Diagnostics.Stopwatch over a monotonic clock in nanoseconds (Frequency ticks a second).
#include <cstdint>

#include "Platform/Managed/Registration.h"
#include "Platform/Managed/Time/TimeSpan.h"

namespace managed {

class Stopwatch final : public Object {
    MANAGED_CLASS(Stopwatch, Object)
public:
    static constexpr int64_t Frequency = 1000000000;
    static constexpr bool IsHighResolution = true;

    // Where timestamps come from; null restores the monotonic system clock.
    using Clock = int64_t (*)();
    static void SetClock(Clock clock);
    static int64_t GetTimestamp();
    static Ref<Stopwatch> StartNew();

    void Start();
    void Stop();
    void Reset();
    void Restart();
    bool get_IsRunning() const { return m_Running; }
    int64_t get_ElapsedTicks() const;  // in Frequency units
    int64_t get_ElapsedMilliseconds() const { return get_ElapsedTicks() / (Frequency / 1000); }
    TimeSpan get_Elapsed() const { return TimeSpan{get_ElapsedTicks() / (Frequency / TimeSpan::TicksPerSecond)}; }

    int64_t m_Elapsed = 0;
    int64_t m_StartTimestamp = 0;
    bool m_Running = false;
};

}  // namespace managed
