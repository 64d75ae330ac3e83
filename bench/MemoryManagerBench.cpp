// The labelled allocation path of the memory manager against the plain
// system heap (glibc malloc and free, called directly), for one block at a
// time and for a batch of live blocks. The jemalloc peer runs the same
// workloads in bench_AllocatorPeerBench: a separate process, so its figures
// are not from this run.

#include <benchmark/benchmark.h>

#include "Runtime/Core/EngineRuntime.h"
#include "Runtime/Core/MemoryManager.h"
#include "bench/AllocationWorkloads.h"

namespace
{
using namespace allocationworkloads;

struct LabelledHeap
{
    LabelledHeap() { StartEngineRuntime(); }
    void* Allocate(size_t size) { return AllocateWithLabel(size, 16, kMemDefault); }
    void Free(void* block) { FreeWithLabel(block, kMemDefault); }
};

struct NewDeleteHeap
{
    NewDeleteHeap() { StartEngineRuntime(); }
    void* Allocate(size_t size) { return ::operator new(size); }
    void Free(void* block) { ::operator delete(block); }
};

struct TempHeap
{
    TempHeap() { StartEngineRuntime(); }
    void* Allocate(size_t size) { return AllocateWithLabel(size, 16, kMemTempAlloc); }
    void Free(void* block) { FreeTempAlloc(block); }
};

void BM_MallocFree(benchmark::State& state)
{
    SystemHeap heap;
    RunPairs(state, heap, static_cast<size_t>(state.range(0)));
}

void BM_LabelledAllocateFree(benchmark::State& state)
{
    LabelledHeap heap;
    RunPairs(state, heap, static_cast<size_t>(state.range(0)));
}

void BM_GlobalNewDelete(benchmark::State& state)
{
    NewDeleteHeap heap;
    RunPairs(state, heap, static_cast<size_t>(state.range(0)));
}

void BM_TempAllocFree(benchmark::State& state)
{
    TempHeap heap;
    RunPairs(state, heap, static_cast<size_t>(state.range(0)));
}

void BM_MallocBatch(benchmark::State& state)
{
    SystemHeap heap;
    RunMixedBatch(state, heap);
}

void BM_LabelledBatch(benchmark::State& state)
{
    LabelledHeap heap;
    RunMixedBatch(state, heap);
}

void PairSizes(benchmark::internal::Benchmark* benchmark)
{
    for (int size : {16, 32, 256, 1024, 4096})
        benchmark->Arg(size);
}
}

BENCHMARK(BM_MallocFree)->Apply(PairSizes);
BENCHMARK(BM_LabelledAllocateFree)->Apply(PairSizes);
BENCHMARK(BM_GlobalNewDelete)->Arg(32)->Arg(256)->Arg(4096);
BENCHMARK(BM_TempAllocFree)->Arg(32)->Arg(256)->Arg(4096);
BENCHMARK(BM_MallocBatch);
BENCHMARK(BM_LabelledBatch);
BENCHMARK(BM_MallocFree)->Arg(64)->Threads(4)->UseRealTime();
BENCHMARK(BM_LabelledAllocateFree)->Arg(64)->Threads(4)->UseRealTime();

BENCHMARK_MAIN();
