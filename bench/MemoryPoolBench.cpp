// Small objects of one size: a memory pool against new and delete, for a
// batch of live objects released in mixed order.

#include <benchmark/benchmark.h>

#include "Runtime/Core/EngineRuntime.h"
#include "Runtime/Core/MemoryPool.h"

namespace
{
constexpr int kBatch = 64;

struct EventEntry
{
    void* target;
    void* callback;
    int order;
};
static_assert(sizeof(EventEntry) == 24, "the event-list entry size");

void BM_NewDelete(benchmark::State& state)
{
    StartEngineRuntime();
    EventEntry* entries[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
        {
            entries[i] = new EventEntry{nullptr, nullptr, i};
            benchmark::DoNotOptimize(entries[i]);
        }
        for (int i = 0; i < kBatch; i += 2)
            delete entries[i];
        for (int i = 1; i < kBatch; i += 2)
            delete entries[i];
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_MemoryPool(benchmark::State& state)
{
    StartEngineRuntime();
    MemoryPool pool(true, "EventManager", sizeof(EventEntry), 4096, kMemPoolAlloc);
    EventEntry* entries[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
        {
            entries[i] = new (pool.Allocate()) EventEntry{nullptr, nullptr, i};
            benchmark::DoNotOptimize(entries[i]);
        }
        for (int i = 0; i < kBatch; i += 2)
            pool.Deallocate(entries[i]);
        for (int i = 1; i < kBatch; i += 2)
            pool.Deallocate(entries[i]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
}

BENCHMARK(BM_NewDelete);
BENCHMARK(BM_MemoryPool);

BENCHMARK_MAIN();
