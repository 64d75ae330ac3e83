#pragma once
// Tells AddressSanitizer which memory an allocator of ours holds free, so
// that a read of a freed block inside a pool or heap region is reported like
// one of the system heap. Without the sanitizer these do nothing.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_ADDRESS_POISONING 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_ADDRESS_POISONING 1
#endif
#endif

#if defined(ENGINE_ADDRESS_POISONING)
#include <sanitizer/asan_interface.h>
// For allocator code that keeps its bookkeeping inside memory it has poisoned.
#define ENGINE_NO_ADDRESS_CHECKS __attribute__((no_sanitize_address))
#else
#define ENGINE_NO_ADDRESS_CHECKS
#endif

// The range may not be used until it is unpoisoned. The sanitizer works in
// 8-byte granules: a range that does not end on one leaves the bytes of its
// last granule usable when the next range begins inside it.
__attribute__((always_inline)) inline void PoisonAddressRange(const void* address, size_t size)
{
#if defined(ENGINE_ADDRESS_POISONING)
    __asan_poison_memory_region(address, size);
#else
    (void)address;
    (void)size;
#endif
}

__attribute__((always_inline)) inline void UnpoisonAddressRange(const void* address, size_t size)
{
#if defined(ENGINE_ADDRESS_POISONING)
    __asan_unpoison_memory_region(address, size);
#else
    (void)address;
    (void)size;
#endif
}
