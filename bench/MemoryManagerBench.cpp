// The labelled allocation path of the memory manager against the plain
// system heap (glibc malloc and free, called directly), for one block at a
// time and for a batch of live blocks, and the floor of the labelled path
// without its bookkeeping. The jemalloc peer runs the same
// workloads in bench_AllocatorPeerBench: a separate process, so its figures
// are not from this run.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "Runtime/Core/AllocatorSizeClasses.h"
#include "Runtime/Core/BaseAllocator.h"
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

// The floor of the labelled path: the same routing (the manager's check, a
// label table entry, a virtual allocate and a virtual try-free) and a
// per-thread cache of regions by size class over the system heap, as the
// default allocator has, with one word below each block for its class; but
// without the heap block header, the low-level header, the ownership marks
// and the statistics that the default allocator must keep.
constinit thread_local void* t_BareBins[allocatorsizeclasses::kClassCount] = {};

class BareClassCache final : public BaseAllocator
{
public:
    BareClassCache() : BaseAllocator("bare") {}
    ~BareClassCache() override
    {
        for (void*& head : t_BareBins)
        {
            while (head != nullptr)
            {
                char* region = static_cast<char*>(head);
                head = *reinterpret_cast<void**>(region + kWord);
                std::free(region);
            }
        }
    }
    // Out of line, as the real allocator's calls are.
    __attribute__((noinline)) void* Allocate(size_t size, size_t alignment) override
    {
        // Room for the free-list link in a cached block.
        size_t rawSize = (size < sizeof(void*) ? sizeof(void*) : size) + kWord;
        if (alignment > kWord || rawSize > allocatorsizeclasses::kMaxCachedSize)
            return nullptr;
        int sizeClass = allocatorsizeclasses::ClassOf(rawSize);
        char* region = static_cast<char*>(t_BareBins[sizeClass]);
        if (region != nullptr)
            t_BareBins[sizeClass] = *reinterpret_cast<void**>(region + kWord);
        else if ((region = static_cast<char*>(std::malloc(allocatorsizeclasses::CapacityOf(sizeClass)))) == nullptr)
            return nullptr;
        *reinterpret_cast<uint64_t*>(region) = static_cast<uint64_t>(sizeClass);
        return region + kWord;
    }
    __attribute__((noinline)) bool TryDeallocate(void* block) override
    {
        char* region = static_cast<char*>(block) - kWord;
        uint64_t sizeClass = *reinterpret_cast<uint64_t*>(region);
        *reinterpret_cast<void**>(block) = t_BareBins[sizeClass];
        t_BareBins[sizeClass] = region;
        return true;
    }
    void Deallocate(void* block) override { TryDeallocate(block); }
    bool Contains(const void*) override { return false; }

private:
    static constexpr size_t kWord = 16;
};

BaseAllocator* g_BareLabelAllocators[kMemLabelCount] = {};

struct BareLabelledHeap
{
    BareLabelledHeap() { StartEngineRuntime(); g_BareLabelAllocators[kMemDefault] = &allocator; }
    ~BareLabelledHeap() { g_BareLabelAllocators[kMemDefault] = nullptr; }
    static BaseAllocator* Route(MemoryLabel label)
    {
        if (memorymanager_detail::g_RoutingManager == nullptr || !IsValidMemoryLabel(label))
            return nullptr;
        return g_BareLabelAllocators[label];
    }
    void* Allocate(size_t size) { return Route(kMemDefault)->Allocate(size, memorymanager_detail::RoundAlignment(16)); }
    void Free(void* block) { Route(kMemDefault)->TryDeallocate(block); }
    BareClassCache allocator;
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

void BM_BareLabelledFloor(benchmark::State& state)
{
    BareLabelledHeap heap;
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

void BM_MallocDelayedFrees(benchmark::State& state)
{
    SystemHeap heap;
    RunDelayedFrees(state, heap);
}

void BM_LabelledDelayedFrees(benchmark::State& state)
{
    LabelledHeap heap;
    RunDelayedFrees(state, heap);
}

void PairSizes(benchmark::internal::Benchmark* benchmark)
{
    for (int size : {16, 32, 256, 1024, 4096})
        benchmark->Arg(size);
}
}

BENCHMARK(BM_MallocFree)->Apply(PairSizes);
BENCHMARK(BM_LabelledAllocateFree)->Apply(PairSizes);
BENCHMARK(BM_BareLabelledFloor)->Apply(PairSizes);
BENCHMARK(BM_GlobalNewDelete)->Arg(32)->Arg(256)->Arg(4096);
BENCHMARK(BM_TempAllocFree)->Arg(32)->Arg(256)->Arg(4096);
BENCHMARK(BM_MallocBatch);
BENCHMARK(BM_LabelledBatch);
BENCHMARK(BM_MallocDelayedFrees);
BENCHMARK(BM_LabelledDelayedFrees);
BENCHMARK(BM_MallocFree)->Arg(64)->Threads(4)->UseRealTime();
BENCHMARK(BM_LabelledAllocateFree)->Arg(64)->Threads(4)->UseRealTime();

BENCHMARK_MAIN();
