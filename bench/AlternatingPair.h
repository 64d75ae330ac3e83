#pragma once
// Two sides of a comparison timed in one loop: both run in every iteration,
// the first side first in one iteration and the second side first in the
// next, so that the load of a shared machine and the caches each side leaves
// weigh on both alike. The iteration time is the two together (use it with
// UseManualTime); each side's own time comes back for the counters.

#include <benchmark/benchmark.h>

#include <chrono>

namespace alternatingpair
{
struct SideTimes
{
    // Seconds per iteration.
    double first = 0.0;
    double second = 0.0;
};

// Runs the state's loop; it ends early when a side reports an error on the state.
template <class First, class Second>
SideTimes TimeAlternating(benchmark::State& state, First&& first, Second&& second)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration firstTime{}, secondTime{};
    bool firstLeads = true;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        firstLeads ? first() : second();
        const Clock::time_point middle = Clock::now();
        firstLeads ? second() : first();
        const Clock::time_point end = Clock::now();
        if (state.error_occurred())
            break;
        firstTime += firstLeads ? middle - start : end - middle;
        secondTime += firstLeads ? end - middle : middle - start;
        firstLeads = !firstLeads;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    const double runs = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    return SideTimes{std::chrono::duration<double>(firstTime).count() / runs,
                     std::chrono::duration<double>(secondTime).count() / runs};
}
}  // namespace alternatingpair
