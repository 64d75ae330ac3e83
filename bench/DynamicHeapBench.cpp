// A mixed workload (sizes from 8 bytes to 64 KiB, mostly small, freed in
// random order with a few thousand blocks live) on the system heap and on the
// dynamic heap as the memory manager configures it (1 MiB pools).
//
// Both sides replay exactly the same operations: each operation frees the
// block in its slot when there is one, else allocates the operation's size
// there. A pass toggles every slot an even number of times, so it ends with
// the live set it started from. One untimed pass before timing touches the
// memory of both sides.
//
// Steady: passes start from about 2,000 live blocks, as in a running program;
//   the heap never runs empty.
// FillDrain: passes start and end with no live block, so the dynamic heap
//   gives its pools back at the end of each pass and takes them again in the
//   next (the system heap keeps its memory).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "Runtime/Core/DynamicHeapAllocator.h"

namespace
{
constexpr size_t kSlots = 4096;
constexpr int kIterations = 40;

struct Operation
{
    size_t size;  // used when the slot is empty
    size_t slot;
};

size_t RandomSize(std::mt19937& random)
{
    unsigned kind = random() % 100;
    return kind < 80 ? 8 + random() % 248 : kind < 98 ? 256 + random() % 3840 : 4096 + random() % 61440;
}

// Every slot is toggled an even number of times, so a pass ends in the state
// it started from.
const std::vector<Operation>& Workload()
{
    static const std::vector<Operation> operations = [] {
        std::mt19937 random(12345);
        std::vector<Operation> result;
        std::vector<bool> odd(kSlots, false);
        for (int i = 0; i < 200000; ++i)
        {
            size_t slot = random() % kSlots;
            result.push_back({RandomSize(random), slot});
            odd[slot] = !odd[slot];
        }
        for (size_t slot = 0; slot < kSlots; ++slot)
            if (odd[slot])
                result.push_back({RandomSize(random), slot});
        return result;
    }();
    return operations;
}

// About half the slots, the live set the steady benchmarks start from.
const std::vector<Operation>& Prefill()
{
    static const std::vector<Operation> operations = [] {
        std::mt19937 random(54321);
        std::vector<Operation> result;
        for (size_t slot = 0; slot < kSlots; ++slot)
            if (random() % 2 == 0)
                result.push_back({RandomSize(random), slot});
        return result;
    }();
    return operations;
}

struct SystemHeap
{
    void* Allocate(size_t size) { return std::malloc(size); }
    void Free(void* block) { std::free(block); }
};

struct DynamicHeap
{
    explicit DynamicHeap(bool locking) : heap(1024 * 1024, 0, locking, "bench") {}
    void* Allocate(size_t size) { return heap.Allocate(size, 16); }
    void Free(void* block) { heap.Deallocate(block); }
    DynamicHeapAllocator heap;
};

template <class Heap>
void Replay(Heap& heap, std::vector<void*>& slots, const std::vector<Operation>& operations = Workload())
{
    for (const Operation& op : operations)
    {
        void*& slot = slots[op.slot];
        if (slot != nullptr)
        {
            heap.Free(slot);
            slot = nullptr;
        }
        else
        {
            slot = heap.Allocate(op.size);
        }
    }
    benchmark::DoNotOptimize(slots.data());
    benchmark::ClobberMemory();
}

template <class Heap>
void Drain(Heap& heap, std::vector<void*>& slots)
{
    for (void*& slot : slots)
    {
        heap.Free(slot);
        slot = nullptr;
    }
}

template <class Heap>
void RunSteady(benchmark::State& state, Heap& heap)
{
    Workload();
    std::vector<void*> slots(kSlots, nullptr);
    Replay(heap, slots, Prefill());
    Replay(heap, slots);
    for (auto _ : state)
        Replay(heap, slots);
    Drain(heap, slots);
    state.SetItemsProcessed(state.iterations() * Workload().size());
}

template <class Heap>
void RunFillDrain(benchmark::State& state, Heap& heap)
{
    Workload();
    std::vector<void*> slots(kSlots, nullptr);
    Replay(heap, slots);
    for (auto _ : state)
        Replay(heap, slots);
    state.SetItemsProcessed(state.iterations() * Workload().size());
}

void BM_SystemMalloc_Steady(benchmark::State& state)
{
    SystemHeap heap;
    RunSteady(state, heap);
}

void BM_DynamicHeapLocked_Steady(benchmark::State& state)
{
    DynamicHeap heap(true);
    RunSteady(state, heap);
}

void BM_DynamicHeapUnlocked_Steady(benchmark::State& state)
{
    DynamicHeap heap(false);
    RunSteady(state, heap);
}

void BM_SystemMalloc_FillDrain(benchmark::State& state)
{
    SystemHeap heap;
    RunFillDrain(state, heap);
}

void BM_DynamicHeapLocked_FillDrain(benchmark::State& state)
{
    DynamicHeap heap(true);
    RunFillDrain(state, heap);
}

void BM_DynamicHeapUnlocked_FillDrain(benchmark::State& state)
{
    DynamicHeap heap(false);
    RunFillDrain(state, heap);
}
}

BENCHMARK(BM_SystemMalloc_Steady)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_DynamicHeapLocked_Steady)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_DynamicHeapUnlocked_Steady)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_SystemMalloc_FillDrain)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_DynamicHeapLocked_FillDrain)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(BM_DynamicHeapUnlocked_FillDrain)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

BENCHMARK_MAIN();
