#pragma once
// Allocation workloads shared by the allocator benchmarks and their peers, so
// that every heap replays exactly the same operations. A heap here is any
// type with `void* Allocate(size_t)` and `void Free(void*)`.
//
// The game-like trace: sizes from 8 bytes to 64 KiB, mostly small, freed in
// random order with a few thousand blocks live. Each operation frees the
// block in its slot when there is one, else allocates the operation's size
// there. A pass toggles every slot an even number of times, so it ends with
// the live set it started from.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <random>
#include <vector>

namespace allocationworkloads
{
constexpr size_t kSlots = 4096;

struct Operation
{
    size_t size; // used when the slot is empty
    size_t slot;
};

inline size_t RandomSize(std::mt19937& random)
{
    unsigned kind = random() % 100;
    return kind < 80 ? 8 + random() % 248 : kind < 98 ? 256 + random() % 3840 : 4096 + random() % 61440;
}

inline std::vector<Operation> MakeTrace(unsigned seed)
{
    std::mt19937 random(seed);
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
}

// About half the slots: the live set the steady runs start from.
inline std::vector<Operation> MakePrefill(unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<Operation> result;
    for (size_t slot = 0; slot < kSlots; ++slot)
        if (random() % 2 == 0)
            result.push_back({RandomSize(random), slot});
    return result;
}

// One trace per thread (thread 0 has the one the single-threaded runs use).
inline const std::vector<Operation>& Trace(int thread = 0)
{
    static const std::vector<Operation> traces[] = {MakeTrace(12345), MakeTrace(23456), MakeTrace(34567),
                                                    MakeTrace(45678), MakeTrace(56789), MakeTrace(67890),
                                                    MakeTrace(78901), MakeTrace(89012)};
    return traces[thread % 8];
}

inline const std::vector<Operation>& Prefill(int thread = 0)
{
    static const std::vector<Operation> prefills[] = {MakePrefill(54321), MakePrefill(65432), MakePrefill(76543),
                                                      MakePrefill(87654), MakePrefill(98765), MakePrefill(19876),
                                                      MakePrefill(21987), MakePrefill(32198)};
    return prefills[thread % 8];
}

// The wide trace: 28,672 slots (about 14,000 blocks live once it settles),
// sizes spread evenly over the powers of two from 16 bytes to 64 KiB, each
// block living until a later operation lands on its slot.
constexpr size_t kWideSlots = 28672;

inline std::vector<Operation> MakeWideTrace(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> log2Size(4.0, 16.0);
    std::vector<Operation> result;
    std::vector<bool> odd(kWideSlots, false);
    auto size = [&]() { return static_cast<size_t>(std::exp2(log2Size(random))); };
    for (int i = 0; i < 200000; ++i)
    {
        size_t slot = random() % kWideSlots;
        result.push_back({size(), slot});
        odd[slot] = !odd[slot];
    }
    for (size_t slot = 0; slot < kWideSlots; ++slot)
        if (odd[slot])
            result.push_back({size(), slot});
    return result;
}

template <class Heap>
void Replay(Heap& heap, std::vector<void*>& slots, const std::vector<Operation>& operations)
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
        if (slot != nullptr)
            heap.Free(slot);
        slot = nullptr;
    }
}

// Passes start from about 2,000 live blocks, as in a running program. Each
// thread of a multi-threaded run replays its own trace on the shared heap.
// One untimed pass first touches the memory.
template <class Heap>
void RunSteadyTrace(benchmark::State& state, Heap& heap)
{
    int thread = state.thread_index();
    const std::vector<Operation>& trace = Trace(thread);
    std::vector<void*> slots(kSlots, nullptr);
    Replay(heap, slots, Prefill(thread));
    Replay(heap, slots, trace);
    for (auto _ : state)
        Replay(heap, slots, trace);
    Drain(heap, slots);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(trace.size()));
}

// Passes on the wide trace, after one pass that fills about half its slots.
template <class Heap>
void RunWideTrace(benchmark::State& state, Heap& heap)
{
    static const std::vector<Operation> trace = MakeWideTrace(13579);
    std::vector<void*> slots(kWideSlots, nullptr);
    Replay(heap, slots, trace);
    for (auto _ : state)
        Replay(heap, slots, trace);
    Drain(heap, slots);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(trace.size()));
}

// Passes start and end with no live block, so a heap that gives memory back
// when it runs empty does so at the end of every pass.
template <class Heap>
void RunFillDrainTrace(benchmark::State& state, Heap& heap)
{
    int thread = state.thread_index();
    const std::vector<Operation>& trace = Trace(thread);
    std::vector<void*> slots(kSlots, nullptr);
    Replay(heap, slots, trace);
    for (auto _ : state)
        Replay(heap, slots, trace);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(trace.size()));
}

// Keeps a block the optimiser must not drop. The read-only form: with the
// read-write form GCC 12 may keep the value in a temporary and never store
// it into the array that a later free loop reads.
inline void KeepBlock(void* const& block)
{
    benchmark::DoNotOptimize(block);
}

// One block allocated and freed at a time.
template <class Heap>
void RunPairs(benchmark::State& state, Heap& heap, size_t size)
{
    for (auto _ : state)
    {
        void* block = heap.Allocate(size);
        KeepBlock(block);
        heap.Free(block);
    }
    state.SetItemsProcessed(state.iterations());
}

// Blocks of 16 B to 1 KiB that live a while: each step frees the block
// allocated 256 steps before and allocates one in its place, so that a heap
// cannot hand the block just freed straight back (as it can to a pair).
constexpr size_t kDelayedFreeRing = 256;

template <class Heap>
void RunDelayedFrees(benchmark::State& state, Heap& heap)
{
    std::vector<void*> ring(kDelayedFreeRing, nullptr);
    size_t step = 0;
    for (void*& block : ring)
        block = heap.Allocate(16 + (step++ * 37) % 1009);
    for (auto _ : state)
    {
        void*& block = ring[step % kDelayedFreeRing];
        heap.Free(block);
        block = heap.Allocate(16 + (step * 37) % 1009);
        KeepBlock(block);
        ++step;
    }
    for (void* block : ring)
        heap.Free(block);
    state.SetItemsProcessed(state.iterations());
}

// 1,000 live blocks of mixed sizes (16 B to 1 KiB), freed in allocation order.
constexpr int kMixedBatch = 1000;

template <class Heap>
void RunMixedBatch(benchmark::State& state, Heap& heap)
{
    std::vector<void*> blocks(kMixedBatch);
    for (auto _ : state)
    {
        for (int i = 0; i < kMixedBatch; ++i)
        {
            blocks[i] = heap.Allocate(16 + (i * 37) % 1024);
            KeepBlock(blocks[i]);
        }
        for (int i = 0; i < kMixedBatch; ++i)
            heap.Free(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kMixedBatch);
}

// Eight scratch blocks of 16 to 256 bytes, freed in stack order.
constexpr int kScratchBatch = 8;

inline size_t ScratchSize(int index, size_t base)
{
    size_t size = base + static_cast<size_t>(index) * 16;
    return size > 256 ? 16 : size;
}

template <class Heap>
void RunScratchBatch(benchmark::State& state, Heap& heap, size_t base)
{
    void* blocks[kScratchBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kScratchBatch; ++i)
        {
            blocks[i] = heap.Allocate(ScratchSize(i, base));
            KeepBlock(blocks[i]);
        }
        for (int i = kScratchBatch - 1; i >= 0; --i)
            heap.Free(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kScratchBatch);
}

// 64 event-list entries of 24 bytes, released in mixed order.
constexpr int kEntryBatch = 64;
constexpr size_t kEntrySize = 24;

template <class Heap>
void RunEntryBatch(benchmark::State& state, Heap& heap)
{
    void* entries[kEntryBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kEntryBatch; ++i)
        {
            entries[i] = heap.Allocate(kEntrySize);
            KeepBlock(entries[i]);
        }
        for (int i = 0; i < kEntryBatch; i += 2)
            heap.Free(entries[i]);
        for (int i = 1; i < kEntryBatch; i += 2)
            heap.Free(entries[i]);
    }
    state.SetItemsProcessed(state.iterations() * kEntryBatch);
}

// The system heap of the process: glibc here, or the peer linked in its place.
struct SystemHeap
{
    void* Allocate(size_t size) { return std::malloc(size); }
    void Free(void* block) { std::free(block); }
};
}
