#pragma once
// Test helper: asks AddressSanitizer which bytes it treats as unusable
// (freed, or never handed out). Without the sanitizer nothing is known, and
// tests that need the answers skip.

#include <cstddef>

#include "Runtime/Core/AddressPoisoning.h"

namespace addresssanitizerqueries
{
#if defined(ENGINE_ADDRESS_POISONING)
constexpr bool kAvailable = true;

// Every byte of the range is poisoned.
inline bool IsWhollyPoisoned(const void* address, size_t size)
{
    const char* bytes = static_cast<const char*>(address);
    for (size_t i = 0; i < size; ++i)
    {
        if (!__asan_address_is_poisoned(bytes + i))
            return false;
    }
    return true;
}

// No byte of the range is poisoned.
inline bool IsAddressable(const void* address, size_t size)
{
    return __asan_region_is_poisoned(const_cast<void*>(address), size) == nullptr;
}
#else
constexpr bool kAvailable = false;

inline bool IsWhollyPoisoned(const void*, size_t)
{
    return false;
}

inline bool IsAddressable(const void*, size_t)
{
    return true;
}
#endif
}
