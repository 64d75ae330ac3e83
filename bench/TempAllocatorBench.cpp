// Temporary blocks of 16 to 256 bytes, allocated and freed in stack order as
// scratch memory is: the system heap (glibc malloc and free, called directly)
// against the calling thread's stack allocator, both through the memory
// manager's "TempAlloc" label and directly.

#include <benchmark/benchmark.h>

#include "Runtime/Core/EngineRuntime.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StackAllocator.h"
#include "bench/AllocationWorkloads.h"

namespace
{
using namespace allocationworkloads;

struct TempLabelHeap
{
    TempLabelHeap() { StartEngineRuntime(); }
    void* Allocate(size_t size) { return AllocateWithLabel(size, 16, kMemTempAlloc); }
    void Free(void* block) { FreeTempAlloc(block); }
};

// Starts the runtime before the members that allocate are built.
struct RuntimeStarted
{
    RuntimeStarted() { StartEngineRuntime(); }
};

struct StackHeap : RuntimeStarted
{
    StackHeap() : stack(64 * 1024, "bench") {}
    void* Allocate(size_t size) { return stack.Allocate(size, 16); }
    void Free(void* block) { stack.Deallocate(block); }
    StackAllocator stack;
};

void BM_MallocFree(benchmark::State& state)
{
    SystemHeap heap;
    RunScratchBatch(state, heap, static_cast<size_t>(state.range(0)));
}

void BM_TempAllocLabel(benchmark::State& state)
{
    TempLabelHeap heap;
    RunScratchBatch(state, heap, static_cast<size_t>(state.range(0)));
}

void BM_StackAllocatorDirect(benchmark::State& state)
{
    StackHeap heap;
    RunScratchBatch(state, heap, static_cast<size_t>(state.range(0)));
}
}

BENCHMARK(BM_MallocFree)->Arg(16)->Arg(64)->Arg(128);
BENCHMARK(BM_TempAllocLabel)->Arg(16)->Arg(64)->Arg(128);
BENCHMARK(BM_StackAllocatorDirect)->Arg(16)->Arg(64)->Arg(128);

BENCHMARK_MAIN();
