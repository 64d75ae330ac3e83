// The labelled allocation path of the memory manager against the plain
// system heap, for one block at a time and for a batch of live blocks.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "Runtime/Core/EngineRuntime.h"
#include "Runtime/Core/MemoryManager.h"

namespace
{
void EnsureRuntime()
{
    StartEngineRuntime();
}

void BM_MallocFree(benchmark::State& state)
{
    size_t size = static_cast<size_t>(state.range(0));
    for (auto _ : state)
    {
        void* block = std::malloc(size);
        benchmark::DoNotOptimize(block);
        std::free(block);
    }
}

void BM_LabelledAllocateFree(benchmark::State& state)
{
    EnsureRuntime();
    size_t size = static_cast<size_t>(state.range(0));
    for (auto _ : state)
    {
        void* block = AllocateWithLabel(size, 16, kMemDefault);
        benchmark::DoNotOptimize(block);
        FreeWithLabel(block, kMemDefault);
    }
}

void BM_GlobalNewDelete(benchmark::State& state)
{
    EnsureRuntime();
    size_t size = static_cast<size_t>(state.range(0));
    for (auto _ : state)
    {
        void* block = ::operator new(size);
        benchmark::DoNotOptimize(block);
        ::operator delete(block);
    }
}

void BM_TempAllocFree(benchmark::State& state)
{
    EnsureRuntime();
    size_t size = static_cast<size_t>(state.range(0));
    for (auto _ : state)
    {
        void* block = AllocateWithLabel(size, 16, kMemTempAlloc);
        benchmark::DoNotOptimize(block);
        FreeTempAlloc(block);
    }
}

// 1,000 live blocks of mixed sizes, freed in allocation order.
constexpr int kBatch = 1000;

void BM_MallocBatch(benchmark::State& state)
{
    std::vector<void*> blocks(kBatch);
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = std::malloc(16 + (i * 37) % 1024);
        for (int i = 0; i < kBatch; ++i)
            std::free(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_LabelledBatch(benchmark::State& state)
{
    EnsureRuntime();
    std::vector<void*> blocks(kBatch);
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = AllocateWithLabel(16 + (i * 37) % 1024, 16, kMemDefault);
        for (int i = 0; i < kBatch; ++i)
            FreeWithLabel(blocks[i], kMemDefault);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
}

BENCHMARK(BM_MallocFree)->Arg(32)->Arg(256)->Arg(4096);
BENCHMARK(BM_LabelledAllocateFree)->Arg(32)->Arg(256)->Arg(4096);
BENCHMARK(BM_GlobalNewDelete)->Arg(32)->Arg(256)->Arg(4096);
BENCHMARK(BM_TempAllocFree)->Arg(32)->Arg(256)->Arg(4096);
BENCHMARK(BM_MallocBatch);
BENCHMARK(BM_LabelledBatch);
BENCHMARK(BM_MallocFree)->Arg(64)->Threads(4);
BENCHMARK(BM_LabelledAllocateFree)->Arg(64)->Threads(4);

BENCHMARK_MAIN();
