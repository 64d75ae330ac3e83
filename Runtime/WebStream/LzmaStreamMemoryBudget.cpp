/*
 * Keeps the limit and the bytes in use in two atomics, so streams on different threads can reserve
 * and release without a lock. Each release must give back no more than was reserved, or the
 * unsigned sum wraps.
 */
#include "Runtime/WebStream/LzmaStreamMemoryBudget.h"

#include <atomic>

#include "Runtime/Core/StringUtility.h"

namespace
{
std::atomic<uint64_t> g_Limit{kDefaultLzmaStreamMemoryLimit};
std::atomic<uint64_t> g_InUse{0};
}

void SetLzmaStreamMemoryLimit(uint64_t bytes)
{
    g_Limit.store(bytes > 0 ? bytes : kDefaultLzmaStreamMemoryLimit);
}

uint64_t GetLzmaStreamMemoryLimit()
{
    return g_Limit.load();
}

uint64_t GetLzmaStreamMemoryInUse()
{
    return g_InUse.load();
}

bool ReserveLzmaStreamMemory(uint64_t bytes)
{
    uint64_t limit = g_Limit.load();
    uint64_t inUse = g_InUse.load();
    // A failed exchange reloads inUse, so the test runs again on the current sum.
    do
    {
        // Subtracting from the limit avoids an overflowing sum: with a limit of 100 and 70 in use,
        // 30 fits and 31 is refused.
        if (bytes > limit || inUse > limit - bytes)
            return false;
    } while (!g_InUse.compare_exchange_weak(inUse, inUse + bytes));
    return true;
}

void ReleaseLzmaStreamMemory(uint64_t bytes)
{
    g_InUse.fetch_sub(bytes);
}

std::string LzmaStreamMemoryLimitError()
{
    return FormatString("Decompressing the web stream would take the memory of all web streams past the limit of "
                        "%llu bytes.",
                        static_cast<unsigned long long>(GetLzmaStreamMemoryLimit()));
}
