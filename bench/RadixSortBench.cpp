// Radix sort of one million random 32-bit keys against std::sort. A pass
// takes tens of milliseconds: each runs for a second, so that none is timed
// once, cold.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "Runtime/Utilities/RadixSort.h"

namespace
{
const uint32_t kKeyCount = 1000000;

std::vector<uint32_t> RandomKeys()
{
    std::mt19937 random(1234);
    std::vector<uint32_t> keys(kKeyCount);
    for (uint32_t& key : keys)
        key = random();
    return keys;
}

void BM_RadixSortRanks(benchmark::State& state)
{
    std::vector<uint32_t> keys = RandomKeys();
    // The buffers are allocated here, outside the timed loop, as the
    // std::sort baselines allocate theirs.
    RadixSort sorter;
    sorter.Sort(keys.data(), kKeyCount, false);
    for (auto _ : state)
    {
        // A sort of another count in between: each timed sort starts from
        // the identity order, as a fresh sorter would, in the same buffers.
        state.PauseTiming();
        sorter.Sort(keys.data(), 1, false);
        state.ResumeTiming();
        sorter.Sort(keys.data(), kKeyCount, false);
        benchmark::DoNotOptimize(sorter.GetRanks());
    }
    state.SetItemsProcessed(state.iterations() * kKeyCount);
}
BENCHMARK(BM_RadixSortRanks)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_RadixSortReusedSorter(benchmark::State& state)
{
    std::vector<uint32_t> keys = RandomKeys();
    std::vector<uint32_t> shuffled = keys;
    RadixSort sorter;
    std::mt19937 random(99);
    for (auto _ : state)
    {
        state.PauseTiming();
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        state.ResumeTiming();
        sorter.Sort(shuffled.data(), kKeyCount, false);
        benchmark::DoNotOptimize(sorter.GetRanks());
    }
    state.SetItemsProcessed(state.iterations() * kKeyCount);
}
BENCHMARK(BM_RadixSortReusedSorter)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same result as the radix sort: indices ordered by key.
void BM_StdSortIndices(benchmark::State& state)
{
    std::vector<uint32_t> keys = RandomKeys();
    std::vector<uint32_t> ranks(kKeyCount);
    for (auto _ : state)
    {
        std::iota(ranks.begin(), ranks.end(), 0u);
        std::sort(ranks.begin(), ranks.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
        benchmark::DoNotOptimize(ranks.data());
    }
    state.SetItemsProcessed(state.iterations() * kKeyCount);
}
BENCHMARK(BM_StdSortIndices)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Sorting the keys themselves, the cheapest thing std::sort can do here.
void BM_StdSortValues(benchmark::State& state)
{
    std::vector<uint32_t> keys = RandomKeys();
    std::vector<uint32_t> work(kKeyCount);
    for (auto _ : state)
    {
        state.PauseTiming();
        work = keys;
        state.ResumeTiming();
        std::sort(work.begin(), work.end());
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * kKeyCount);
}
BENCHMARK(BM_StdSortValues)->Unit(benchmark::kMillisecond)->MinTime(1.0);
}

BENCHMARK_MAIN();
