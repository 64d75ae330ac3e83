// The allocator peer: jemalloc, linked in as this program's malloc and free,
// replays the workloads of the allocator benchmarks (bench_MemoryManagerBench,
// bench_DynamicHeapBench, bench_TempAllocatorBench, bench_MemoryPoolBench),
// on the same operations. It is a separate process (jemalloc replaces malloc
// for the whole program), so its figures come from another run than the
// engine's. Nothing of the engine is linked here: the engine's own heaps sit
// on glibc, as in the program.

#include <benchmark/benchmark.h>

#include <jemalloc/jemalloc.h>

#include "bench/AllocationWorkloads.h"

namespace
{
using namespace allocationworkloads;

constexpr int kTraceIterations = 40;

void BM_Jemalloc_Pairs(benchmark::State& state)
{
    SystemHeap heap;
    RunPairs(state, heap, static_cast<size_t>(state.range(0)));
}

void BM_Jemalloc_MixedBatch(benchmark::State& state)
{
    SystemHeap heap;
    RunMixedBatch(state, heap);
}

void BM_Jemalloc_ScratchBatch(benchmark::State& state)
{
    SystemHeap heap;
    RunScratchBatch(state, heap, static_cast<size_t>(state.range(0)));
}

void BM_Jemalloc_EntryBatch(benchmark::State& state)
{
    SystemHeap heap;
    RunEntryBatch(state, heap);
}

void BM_Jemalloc_Steady(benchmark::State& state)
{
    SystemHeap heap;
    RunSteadyTrace(state, heap);
}

void BM_Jemalloc_FillDrain(benchmark::State& state)
{
    SystemHeap heap;
    RunFillDrainTrace(state, heap);
}

const char* JemallocVersion()
{
    const char* version = "unknown";
    size_t length = sizeof(version);
    mallctl("version", &version, &length, nullptr, 0);
    return version;
}
}

BENCHMARK(BM_Jemalloc_Pairs)->Arg(16)->Arg(32)->Arg(256)->Arg(1024)->Arg(4096);
BENCHMARK(BM_Jemalloc_Pairs)->Arg(64)->Threads(4)->UseRealTime();
BENCHMARK(BM_Jemalloc_MixedBatch);
BENCHMARK(BM_Jemalloc_ScratchBatch)->Arg(16)->Arg(64)->Arg(128);
BENCHMARK(BM_Jemalloc_EntryBatch);
BENCHMARK(BM_Jemalloc_Steady)->Unit(benchmark::kMillisecond)->Iterations(kTraceIterations);
BENCHMARK(BM_Jemalloc_FillDrain)->Unit(benchmark::kMillisecond)->Iterations(kTraceIterations);
BENCHMARK(BM_Jemalloc_Steady)->Unit(benchmark::kMillisecond)->Iterations(kTraceIterations)->Threads(4)->UseRealTime();
BENCHMARK(BM_Jemalloc_FillDrain)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kTraceIterations)
    ->Threads(4)
    ->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::AddCustomContext("jemalloc", JemallocVersion());
    benchmark::AddCustomContext("process", "separate from the engine's allocator benchmarks");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
