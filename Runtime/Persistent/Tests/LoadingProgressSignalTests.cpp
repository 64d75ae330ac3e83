#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "Runtime/Persistent/LoadingProgressSignal.h"

namespace
{
// Far longer than any wake-up takes: a waiter that comes back before it was woken.
constexpr double kLongTimeout = 60.0;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}

TEST(LoadingProgressSignalTest, AWaiterWakesAtTheSignalAndASignalGivenBeforeTheWaitIsNotMissed)
{
    // Given between reading the count and waiting: the wait returns at once.
    uint64_t seen = GetLoadingProgressCount();
    SignalLoadingProgress();
    EXPECT_EQ(GetLoadingProgressCount(), seen + 1);
    auto start = std::chrono::steady_clock::now();
    WaitForLoadingProgress(seen, kLongTimeout);
    EXPECT_LT(SecondsSince(start), kLongTimeout / 2);

    // Given from another thread while the main thread waits.
    seen = GetLoadingProgressCount();
    std::thread loading([] { SignalLoadingProgress(); });
    start = std::chrono::steady_clock::now();
    WaitForLoadingProgress(seen, kLongTimeout);
    EXPECT_LT(SecondsSince(start), kLongTimeout / 2);
    EXPECT_NE(GetLoadingProgressCount(), seen);
    loading.join();
}

TEST(LoadingProgressSignalTest, WithoutASignalTheWaitEndsAtItsTimeout)
{
    const uint64_t seen = GetLoadingProgressCount();
    WaitForLoadingProgress(seen, 0.001);
    EXPECT_EQ(GetLoadingProgressCount(), seen);
}
