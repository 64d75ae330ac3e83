// Temporary blocks of 16 to 256 bytes, allocated and freed in stack order as
// scratch memory is: the system heap (glibc malloc and free, called directly)
// against the calling thread's stack allocator, both through the memory
// manager's "TempAlloc" label and directly (the same inline path), and the
// floors of that path without its statistics and without its header.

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

// Floors of the inline temporary path: the same steps (the thread's stack
// found through thread-local storage, the routing, size, deferred-free and
// bounds checks, the bump), first without the statistics the temporary
// allocator must keep (requested and peak bytes, live blocks) but with its
// block header and top, then without the header either. Blocks go back in
// stack order only.
struct FloorStackState
{
    char* freeStart = nullptr;
    char* end = nullptr;
    char* top = nullptr;
    char* irregularTop = nullptr;
    uint32_t deferredCount = 0;
};
constinit thread_local FloorStackState* t_FloorStack = nullptr;

struct FloorStack : RuntimeStarted
{
    FloorStack() : buffer(static_cast<char*>(std::malloc(kBytes)))
    {
        state.freeStart = buffer;
        state.end = buffer + kBytes;
        t_FloorStack = &state;
    }
    ~FloorStack()
    {
        t_FloorStack = nullptr;
        std::free(buffer);
    }
    // Null when the floor does not apply; the benchmark never gets there.
    static FloorStackState* Usable()
    {
        FloorStackState* stack = t_FloorStack;
        if (stack == nullptr || memorymanager_detail::g_RoutingManager == nullptr || stack->deferredCount != 0)
            return nullptr;
        return stack;
    }

    static constexpr size_t kBytes = 64 * 1024;
    char* buffer;
    FloorStackState state;
};

// Header and top kept: the previous top and the size word below each block.
struct HeaderStackFloor : FloorStack
{
    static void* Allocate(size_t size)
    {
        FloorStackState* stack = Usable();
        if (stack == nullptr || size > 0x7FFFFFFF)
            return nullptr;
        char* start = stack->freeStart;
        char* next = start + StackAllocator::kHeaderSize + ((size + 15) & ~size_t(15));
        if (next > stack->end)
            return nullptr;
        StackAllocator::BlockHeader* header = reinterpret_cast<StackAllocator::BlockHeader*>(start);
        header->previousTop = stack->top;
        header->sizeWord = static_cast<uint32_t>(size) << 1;
        stack->top = start + StackAllocator::kHeaderSize;
        stack->freeStart = next;
        return stack->top;
    }
    static void Free(void* block)
    {
        FloorStackState* stack = Usable();
        char* top = static_cast<char*>(block);
        if (stack == nullptr || top != stack->top || top <= stack->irregularTop)
            return;
        auto* header = reinterpret_cast<StackAllocator::BlockHeader*>(top - StackAllocator::kHeaderSize);
        stack->top = header->previousTop;
        stack->freeStart = reinterpret_cast<char*>(header);
    }
};

// Neither header nor top: a bare bump.
struct BareStackFloor : FloorStack
{
    static void* Allocate(size_t size)
    {
        FloorStackState* stack = Usable();
        if (stack == nullptr || size > 0x7FFFFFFF)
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
        FloorStackState* stack = Usable();
        if (stack == nullptr || static_cast<char*>(block) >= stack->freeStart)
            return;
        stack->freeStart = static_cast<char*>(block);
    }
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

void BM_HeaderStackFloor(benchmark::State& state)
{
    HeaderStackFloor heap;
    RunScratchBatch(state, heap, static_cast<size_t>(state.range(0)));
}

void BM_BareStackFloor(benchmark::State& state)
{
    BareStackFloor heap;
    RunScratchBatch(state, heap, static_cast<size_t>(state.range(0)));
}
}

BENCHMARK(BM_MallocFree)->Arg(16)->Arg(64)->Arg(128);
BENCHMARK(BM_TempAllocLabel)->Arg(16)->Arg(64)->Arg(128);
BENCHMARK(BM_StackAllocatorDirect)->Arg(16)->Arg(64)->Arg(128);
BENCHMARK(BM_HeaderStackFloor)->Arg(16)->Arg(64)->Arg(128);
BENCHMARK(BM_BareStackFloor)->Arg(16)->Arg(64)->Arg(128);

BENCHMARK_MAIN();
