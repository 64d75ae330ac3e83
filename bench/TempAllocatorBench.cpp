// Temporary blocks of 16 to 256 bytes, allocated and freed in stack order as
// scratch memory is: the system heap against the calling thread's stack
// allocator, both through the memory manager's "TempAlloc" label and directly.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Runtime/Core/EngineRuntime.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StackAllocator.h"

namespace
{
constexpr int kBatch = 8;

// Keeps a block the optimiser must not drop. The read-only form: with the
// read-write form GCC 12 may keep the value in a temporary and never store
// it into the array that the free loop reads.
inline void KeepBlock(void* const& block)
{
    benchmark::DoNotOptimize(block);
}

size_t BlockSize(int index, size_t base)
{
    // 16 .. 256 bytes, varying within the batch.
    return base + static_cast<size_t>(index) * 16 > 256 ? 16 : base + static_cast<size_t>(index) * 16;
}

void BM_MallocFree(benchmark::State& state)
{
    size_t base = static_cast<size_t>(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
        {
            blocks[i] = std::malloc(BlockSize(i, base));
            KeepBlock(blocks[i]);
        }
        for (int i = kBatch - 1; i >= 0; --i)
            std::free(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_TempAllocLabel(benchmark::State& state)
{
    StartEngineRuntime();
    size_t base = static_cast<size_t>(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
        {
            blocks[i] = AllocateWithLabel(BlockSize(i, base), 16, kMemTempAlloc);
            KeepBlock(blocks[i]);
        }
        for (int i = kBatch - 1; i >= 0; --i)
            FreeTempAlloc(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_StackAllocatorDirect(benchmark::State& state)
{
    StartEngineRuntime();
    StackAllocator stack(64 * 1024, "bench");
    size_t base = static_cast<size_t>(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
        {
            blocks[i] = stack.Allocate(BlockSize(i, base), 16);
            KeepBlock(blocks[i]);
        }
        for (int i = kBatch - 1; i >= 0; --i)
            stack.Deallocate(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
}

BENCHMARK(BM_MallocFree)->Arg(16)->Arg(64)->Arg(128);
BENCHMARK(BM_TempAllocLabel)->Arg(16)->Arg(64)->Arg(128);
BENCHMARK(BM_StackAllocatorDirect)->Arg(16)->Arg(64)->Arg(128);

BENCHMARK_MAIN();
