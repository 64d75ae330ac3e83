/*
 * Checks the generator against fixed sequences, then its range limits and argument errors. Seeds
 * are fixed throughout, so each run sees the same values.
 */
#include <gtest/gtest.h>

#include "Platform/Managed/Managed.h"
#include "Platform/Managed/Time/Random.h"
#include "TestSupport/ManagedExceptions.h"

using namespace managed;

// Seeded sequences as the platform's generator produces them.
TEST(RandomTest, SeededSequencesMatchThePlatform) {
    struct Case {
        int32_t seed;
        int32_t first[4];
    };
    const Case cases[] = {
        {0, {1559595546, 1755192844, 1649316166, 1198642031}},
        {1, {534011718, 237820880, 1002897798, 1657007234}},
        {42, {1434747710, 302596119, 269548474, 1122627734}},
        {-42, {1434747710, 302596119, 269548474, 1122627734}},  // the seed's magnitude counts
    };
    for (const Case& c : cases) {
        Ref<Random> random = New<Random>(c.seed);
        for (int32_t expected : c.first) EXPECT_EQ(random->Next(), expected) << "seed " << c.seed;
    }
    Ref<Random> random = New<Random>(42);
    // The first sample for seed 42 is 1434747710; divided by 2147483647 it is about 0.668, which
    // scales to 66.
    EXPECT_EQ(random->Next(100), 66);
    // A fresh generator is needed because the call above consumed the first sample.
    Ref<Random> again = New<Random>(42);
    EXPECT_DOUBLE_EQ(again->NextDouble(), 1434747710 / 2147483647.0);
}

TEST(RandomTest, RangesAndErrors) {
    Ref<Random> random = New<Random>(7);
    for (int i = 0; i < 1000; ++i) {
        int32_t small = random->Next(-3, 4);
        EXPECT_GE(small, -3);
        EXPECT_LT(small, 4);
        // This span does not fit in int32_t, so it goes through SampleForLargeRange.
        int32_t wide = random->Next(INT32_MIN, INT32_MAX);  // the large-range path
        EXPECT_LT(wide, INT32_MAX);
        double unit = random->NextDouble();
        EXPECT_GE(unit, 0.0);
        EXPECT_LT(unit, 1.0);
    }
    // An empty range is allowed and returns its lower bound.
    EXPECT_EQ(random->Next(5, 5), 5);
    EXPECT_EQ(random->Next(0), 0);
    Ref<ByteArray> bytes = ByteArray::New(64);
    random->NextBytes(bytes);
    int nonZero = 0;
    for (uint8_t byte : *bytes) nonZero += byte != 0;
    // A random byte may be zero, so the test asks only for more than half to be non-zero.
    EXPECT_GT(nonZero, 32);
    EXPECT_MANAGED_THROW(random->Next(-1), ArgumentOutOfRangeException);
    EXPECT_MANAGED_THROW(random->Next(3, 2), ArgumentOutOfRangeException);
    EXPECT_MANAGED_THROW(random->NextBytes(nullptr), ArgumentNullException);
}
