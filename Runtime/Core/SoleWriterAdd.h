#pragma once
// Adds to a counter that only the calling thread writes, while other
// threads may read it. Readers see each value whole, as with a relaxed load
// and store; on x86-64 it is one add to memory, which the compiler does not
// make of a relaxed load and store.

#include <atomic>
#include <cstdint>

__attribute__((always_inline)) inline void AddBySoleWriter(std::atomic<int64_t>& counter, int64_t change)
{
#if defined(__x86_64__)
    static_assert(sizeof(counter) == sizeof(int64_t) && std::atomic<int64_t>::is_always_lock_free);
    asm("addq %1, %0" : "+m"(counter) : "er"(change) : "cc");
#else
    counter.store(counter.load(std::memory_order_relaxed) + change, std::memory_order_relaxed);
#endif
}

__attribute__((always_inline)) inline void AddBySoleWriter(std::atomic<uint32_t>& counter, int32_t change)
{
#if defined(__x86_64__)
    static_assert(sizeof(counter) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free);
    asm("addl %1, %0" : "+m"(counter) : "er"(change) : "cc");
#else
    counter.store(counter.load(std::memory_order_relaxed) + static_cast<uint32_t>(change), std::memory_order_relaxed);
#endif
}
