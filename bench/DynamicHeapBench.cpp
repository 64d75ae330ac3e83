// The game-like trace (sizes from 8 bytes to 64 KiB, mostly small, freed in
// random order with a few thousand blocks live) on the system heap and on the
// dynamic heap as the memory manager configures it (1 MiB pools), on one
// thread and on four threads sharing one heap. The jemalloc peer replays the
// same traces in bench_AllocatorPeerBench: a separate process, so its figures
// are not from this run.
//
// Steady: passes start from about 2,000 live blocks per thread, as in a
//   running program; the heap never runs empty.
// FillDrain: passes start and end with no live block, so the dynamic heap
//   gives its pools back at the end of each pass and takes them again in the
//   next (the system heap keeps its memory).
// Wide: the second game-like trace, 16 B to 64 KiB spread evenly over the
//   powers of two, with about 14,000 blocks live.

#include <benchmark/benchmark.h>

#include "Runtime/Core/DynamicHeapAllocator.h"
#include "bench/AllocationWorkloads.h"

namespace
{
using namespace allocationworkloads;

constexpr int kIterations = 40;

struct DynamicHeap
{
    explicit DynamicHeap(bool locking) : heap(1024 * 1024, 0, locking, "bench") {}
    void* Allocate(size_t size) { return heap.Allocate(size, 16); }
    void Free(void* block) { heap.Deallocate(block); }
    DynamicHeapAllocator heap;
};

// The heap the threads of one multi-threaded run share.
DynamicHeap* g_SharedHeap = nullptr;

void CreateSharedHeap(const benchmark::State&)
{
    g_SharedHeap = new DynamicHeap(true);
}

void DestroySharedHeap(const benchmark::State&)
{
    delete g_SharedHeap;
    g_SharedHeap = nullptr;
}

void BM_SystemMalloc_Steady(benchmark::State& state)
{
    SystemHeap heap;
    RunSteadyTrace(state, heap);
}

void BM_DynamicHeapLocked_Steady(benchmark::State& state)
{
    DynamicHeap heap(true);
    RunSteadyTrace(state, heap);
}

void BM_DynamicHeapUnlocked_Steady(benchmark::State& state)
{
    DynamicHeap heap(false);
    RunSteadyTrace(state, heap);
}

void BM_SystemMalloc_FillDrain(benchmark::State& state)
{
    SystemHeap heap;
    RunFillDrainTrace(state, heap);
}

void BM_DynamicHeapLocked_FillDrain(benchmark::State& state)
{
    DynamicHeap heap(true);
    RunFillDrainTrace(state, heap);
}

void BM_DynamicHeapUnlocked_FillDrain(benchmark::State& state)
{
    DynamicHeap heap(false);
    RunFillDrainTrace(state, heap);
}

void BM_SystemMalloc_Wide(benchmark::State& state)
{
    SystemHeap heap;
    RunWideTrace(state, heap);
}

void BM_DynamicHeapLocked_Wide(benchmark::State& state)
{
    DynamicHeap heap(true);
    RunWideTrace(state, heap);
}

void BM_DynamicHeapShared_Steady(benchmark::State& state)
{
    RunSteadyTrace(state, *g_SharedHeap);
}

void BM_DynamicHeapShared_FillDrain(benchmark::State& state)
{
    RunFillDrainTrace(state, *g_SharedHeap);
}
}

BENCHMARK(BM_SystemMalloc_Steady)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_DynamicHeapLocked_Steady)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_DynamicHeapUnlocked_Steady)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_SystemMalloc_FillDrain)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_DynamicHeapLocked_FillDrain)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_DynamicHeapUnlocked_FillDrain)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_SystemMalloc_Wide)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_DynamicHeapLocked_Wide)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

namespace
{
// Four threads, each with its own trace: wall time per operation of all four.
void FourThreads(benchmark::internal::Benchmark* run)
{
    run->Unit(benchmark::kMillisecond)->Iterations(kIterations)->Threads(4)->UseRealTime();
}

void FourThreadsOnOneHeap(benchmark::internal::Benchmark* run)
{
    FourThreads(run);
    run->Setup(CreateSharedHeap)->Teardown(DestroySharedHeap);
}
}

BENCHMARK(BM_SystemMalloc_Steady)->Apply(FourThreads);
BENCHMARK(BM_DynamicHeapShared_Steady)->Apply(FourThreadsOnOneHeap);
BENCHMARK(BM_SystemMalloc_FillDrain)->Apply(FourThreads);
BENCHMARK(BM_DynamicHeapShared_FillDrain)->Apply(FourThreadsOnOneHeap);

BENCHMARK_MAIN();
