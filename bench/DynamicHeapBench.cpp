// A mixed workload (sizes from 8 bytes to 64 KiB, mostly small, freed in
// random order with a few thousand blocks live) on the system heap and on the
// dynamic heap as the memory manager configures it (1 MiB pools, locking on).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "Runtime/Core/DynamicHeapAllocator.h"

namespace
{
struct Operation
{
    size_t size;   // 0: free the block in slot
    size_t slot;
};

const std::vector<Operation>& Workload()
{
    static const std::vector<Operation> operations = [] {
        constexpr size_t kSlots = 4096;
        std::mt19937 random(12345);
        std::vector<bool> used(kSlots, false);
        std::vector<Operation> result;
        for (int i = 0; i < 200000; ++i)
        {
            size_t slot = random() % kSlots;
            if (used[slot])
            {
                result.push_back({0, slot});
                used[slot] = false;
                continue;
            }
            unsigned kind = random() % 100;
            size_t size = kind < 80 ? 8 + random() % 248 : kind < 98 ? 256 + random() % 3840 : 4096 + random() % 61440;
            result.push_back({size, slot});
            used[slot] = true;
        }
        for (size_t slot = 0; slot < kSlots; ++slot)
            if (used[slot])
                result.push_back({0, slot});
        return result;
    }();
    return operations;
}

void BM_SystemMalloc(benchmark::State& state)
{
    const std::vector<Operation>& operations = Workload();
    std::vector<void*> slots(4096, nullptr);
    for (auto _ : state)
    {
        for (const Operation& op : operations)
        {
            if (op.size == 0)
                std::free(slots[op.slot]);
            else
                slots[op.slot] = std::malloc(op.size);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * operations.size());
}

void RunDynamicHeap(benchmark::State& state, bool locking)
{
    const std::vector<Operation>& operations = Workload();
    DynamicHeapAllocator heap(1024 * 1024, 0, locking, "bench");
    std::vector<void*> slots(4096, nullptr);
    for (auto _ : state)
    {
        for (const Operation& op : operations)
        {
            if (op.size == 0)
                heap.Deallocate(slots[op.slot]);
            else
                slots[op.slot] = heap.Allocate(op.size, 16);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * operations.size());
}

void BM_DynamicHeapLocked(benchmark::State& state)
{
    RunDynamicHeap(state, true);
}

void BM_DynamicHeapUnlocked(benchmark::State& state)
{
    RunDynamicHeap(state, false);
}
}

BENCHMARK(BM_SystemMalloc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DynamicHeapLocked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DynamicHeapUnlocked)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
