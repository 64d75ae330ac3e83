// Small objects of one size: a memory pool against new and delete (through
// the memory manager) and against the system heap (glibc malloc and free,
// called directly), for a batch of live objects released in mixed order.

#include <benchmark/benchmark.h>

#include "Runtime/Core/EngineRuntime.h"
#include "Runtime/Core/MemoryPool.h"
#include "bench/AllocationWorkloads.h"

namespace
{
using namespace allocationworkloads;

struct EventEntry
{
    void* target;
    void* callback;
    int order;
};
static_assert(sizeof(EventEntry) == kEntrySize, "the event-list entry size");

struct NewDeleteHeap
{
    NewDeleteHeap() { StartEngineRuntime(); }
    void* Allocate(size_t) { return new EventEntry{nullptr, nullptr, 0}; }
    void Free(void* block) { delete static_cast<EventEntry*>(block); }
};

// Starts the runtime before the members that allocate are built.
struct RuntimeStarted
{
    RuntimeStarted() { StartEngineRuntime(); }
};

struct PoolHeap : RuntimeStarted
{
    PoolHeap() : pool(true, "EventManager", sizeof(EventEntry), 4096, kMemPoolAlloc) {}
    void* Allocate(size_t) { return new (pool.Allocate()) EventEntry{nullptr, nullptr, 0}; }
    void Free(void* block) { pool.Deallocate(block); }
    MemoryPool pool;
};

void BM_MallocFree(benchmark::State& state)
{
    SystemHeap heap;
    RunEntryBatch(state, heap);
}

void BM_NewDelete(benchmark::State& state)
{
    NewDeleteHeap heap;
    RunEntryBatch(state, heap);
}

void BM_MemoryPool(benchmark::State& state)
{
    PoolHeap heap;
    RunEntryBatch(state, heap);
}
}

BENCHMARK(BM_MallocFree);
BENCHMARK(BM_NewDelete);
BENCHMARK(BM_MemoryPool);

BENCHMARK_MAIN();
