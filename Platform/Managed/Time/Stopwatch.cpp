/*
 * Measures time by summing finished runs and adding the current one on demand. All readings come
 * from GetTimestamp, whose clock can be replaced for the whole process. Instances hold no lock.
 */
#include "Platform/Managed/Time/Stopwatch.h"

#include <atomic>
#include <chrono>

MANAGED_REGISTER(managed::Stopwatch, ::managed::kCorlibImageName, "System.Diagnostics", "Stopwatch")
{
    MANAGED_FIELD(m_Elapsed).Private();
    MANAGED_FIELD(m_StartTimestamp).Private();
    MANAGED_FIELD(m_Running).Private();
    MANAGED_METHOD(GetTimestamp);
    MANAGED_METHOD(StartNew);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Stop);
    MANAGED_METHOD(Reset);
    MANAGED_METHOD(Restart);
    MANAGED_METHOD(get_IsRunning);
    MANAGED_METHOD(get_ElapsedTicks);
    MANAGED_METHOD(get_ElapsedMilliseconds);
    MANAGED_METHOD(get_Elapsed);
}

namespace managed {

namespace {
std::atomic<Stopwatch::Clock> g_TimestampClock{nullptr};
}

void Stopwatch::SetClock(Clock clock) { g_TimestampClock.store(clock, std::memory_order_release); }

int64_t Stopwatch::GetTimestamp() {
    if (Clock clock = g_TimestampClock.load(std::memory_order_acquire)) return clock();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Ref<Stopwatch> Stopwatch::StartNew() {
    Ref<Stopwatch> watch = New<Stopwatch>();
    watch->Start();
    return watch;
}

void Stopwatch::Start() {
    // Starting a running watch keeps its original start time. After Stop, a new Start adds to the
    // earlier total.
    if (m_Running) return;
    m_StartTimestamp = GetTimestamp();
    m_Running = true;
}

void Stopwatch::Stop() {
    if (!m_Running) return;
    m_Elapsed += GetTimestamp() - m_StartTimestamp;
    m_Running = false;
}

void Stopwatch::Reset() {
    m_Elapsed = 0;
    // The old start timestamp can stay, as it is read only while running.
    m_Running = false;
}

void Stopwatch::Restart() {
    m_Elapsed = 0;
    m_StartTimestamp = GetTimestamp();
    m_Running = true;
}

// Reading does not change the state. With 500 stored, a start at 2000 and a clock at 2300, the
// result is 800.
int64_t Stopwatch::get_ElapsedTicks() const { return m_Elapsed + (m_Running ? GetTimestamp() - m_StartTimestamp : 0); }

}  // namespace managed
