// Temporary blocks of 16 to 256 bytes, allocated and freed in stack order as
// scratch memory is: the system heap (glibc malloc and free, called directly)
// against the calling thread's stack allocator, both through the memory
// manager's "TempAlloc" label and directly, and the floor of that path
// without its bookkeeping.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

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

// The floor of the stack path: the same steps as the inline temporary path
// (the thread's stack found through thread-local storage, the routing,
// alignment, deferred-free and bounds checks, the bump) without the block
// header and the statistics that the temporary allocator must keep (previous
// top, size word, free start, requested and peak bytes, live blocks). Blocks
// go back in stack order only.
struct BareStackState
{
    char* freeStart = nullptr;
    char* end = nullptr;
    uint32_t deferredCount = 0;
};
constinit thread_local BareStackState* t_BareStack = nullptr;

struct BareStack : RuntimeStarted
{
    BareStack() : buffer(static_cast<char*>(std::malloc(kBytes)))
    {
        state.freeStart = buffer;
        state.end = buffer + kBytes;
        t_BareStack = &state;
    }
    ~BareStack()
    {
        t_BareStack = nullptr;
        std::free(buffer);
    }
    static void* Allocate(size_t size)
    {
        BareStackState* stack = t_BareStack;
        if (stack == nullptr || memorymanager_detail::g_RoutingManager == nullptr || size > 0x7FFFFFFF ||
            stack->deferredCount != 0)
            return nullptr;
        size_t needed = (size + 15) & ~size_t(15);
        char* start = stack->freeStart;
        if (needed > static_cast<size_t>(stack->end - start))
            return nullptr;
        stack->freeStart = start + needed;
        return start;
    }
    static void Free(void* block)
    {
        BareStackState* stack = t_BareStack;
        if (stack == nullptr || memorymanager_detail::g_RoutingManager == nullptr || stack->deferredCount != 0 ||
            static_cast<char*>(block) >= stack->freeStart)
            return;
        stack->freeStart = static_cast<char*>(block);
    }

    static constexpr size_t kBytes = 64 * 1024;
    char* buffer;
    BareStackState state;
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

void BM_BareStackFloor(benchmark::State& state)
{
    BareStack heap;
    RunScratchBatch(state, heap, static_cast<size_t>(state.range(0)));
}
}

BENCHMARK(BM_MallocFree)->Arg(16)->Arg(64)->Arg(128);
BENCHMARK(BM_TempAllocLabel)->Arg(16)->Arg(64)->Arg(128);
BENCHMARK(BM_StackAllocatorDirect)->Arg(16)->Arg(64)->Arg(128);
BENCHMARK(BM_BareStackFloor)->Arg(16)->Arg(64)->Arg(128);

BENCHMARK_MAIN();
