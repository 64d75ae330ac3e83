/*
 * Compares the radix sorter's ranks with fixed expectations and with a stable standard sort.
 * Besides plain signed and unsigned sorting, the tests cover what carries over between calls on
 * one sorter: the previous order must break ties when the count stays the same, and must be
 * dropped when the count changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "Runtime/Utilities/RadixSort.h"

namespace radixtests
{
// Copies the ranks, because the sorter overwrites its array on the next sort.
std::vector<uint32_t> Ranks(const RadixSort& sorter, uint32_t count)
{
    return std::vector<uint32_t>(sorter.GetRanks(), sorter.GetRanks() + count);
}

// Plain reference: a stable sort of the indices by value.
template <class T>
std::vector<uint32_t> ReferenceRanks(const std::vector<T>& values)
{
    std::vector<uint32_t> ranks(values.size());
    std::iota(ranks.begin(), ranks.end(), 0u);
    std::stable_sort(ranks.begin(), ranks.end(), [&](uint32_t a, uint32_t b) { return values[a] < values[b]; });
    return ranks;
}


TEST(RadixSortTest, SignedAndUnsignedOrders)
{
    const int32_t values[] = {3, -1, 2, -7};
    RadixSort signedSorter;
    signedSorter.Sort(values, 4);
    EXPECT_EQ(Ranks(signedSorter, 4), (std::vector<uint32_t>{3, 1, 2, 0}));

    // Read as unsigned, -7 and -1 become the two largest values, so their indices 3 and 1 move to
    // the end.
    RadixSort unsignedSorter;
    unsignedSorter.Sort(reinterpret_cast<const uint32_t*>(values), 4, false);
    EXPECT_EQ(Ranks(unsignedSorter, 4), (std::vector<uint32_t>{2, 0, 3, 1}));
}

TEST(RadixSortTest, MatchesStableReferenceOnRandomData)
{
    // The fixed seed gives the same data on every run.
    std::mt19937 random(7);
    for (uint32_t count : {1u, 2u, 17u, 1000u, 65537u})
    {
        std::vector<int32_t> signedValues(count);
        std::vector<uint32_t> unsignedValues(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            // Few distinct values, so stability matters; some share upper bytes.
            signedValues[i] = (int32_t)(random() % 64) - 32 + (int32_t)((random() % 3) << 20);
            // About one value in five uses all 32 bits; the others stay below 300 and differ only
            // in their two low bytes.
            unsignedValues[i] = random() % 5 == 0 ? random() : random() % 300;
        }
        RadixSort signedSorter;
        signedSorter.Sort(signedValues.data(), count);
        EXPECT_EQ(Ranks(signedSorter, count), ReferenceRanks(signedValues)) << count;

        RadixSort unsignedSorter;
        unsignedSorter.Sort(unsignedValues.data(), count, false);
        EXPECT_EQ(Ranks(unsignedSorter, count), ReferenceRanks(unsignedValues)) << count;
    }
}

TEST(RadixSortTest, ChainedSortsOrderByLastKeyThenEarlierOnes)
{
    std::mt19937 random(11);
    const uint32_t count = 5000;
    std::vector<uint32_t> a(count), b(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        a[i] = random() % 40;
        b[i] = random() % 40;
    }
    RadixSort sorter;
    // The minor key goes first. The second sort has the same count, so it starts from this order
    // and keeps it among equal values of a.
    sorter.Sort(b.data(), count, false);
    sorter.Sort(a.data(), count, false);

    std::vector<uint32_t> expected(count);
    std::iota(expected.begin(), expected.end(), 0u);
    std::stable_sort(expected.begin(), expected.end(), [&](uint32_t x, uint32_t y) {
        return a[x] != a[y] ? a[x] < a[y] : b[x] < b[y];
    });
    EXPECT_EQ(Ranks(sorter, count), expected);
}

TEST(RadixSortTest, OrderedInputKeepsIdentityRanks)
{
    // The equal pair at the front must count as ordered, and the ranks stay at their initial
    // identity.
    const uint32_t values[] = {1, 1, 5, 900, 70000};
    RadixSort sorter;
    sorter.Sort(values, 5, false);
    EXPECT_EQ(Ranks(sorter, 5), (std::vector<uint32_t>{0, 1, 2, 3, 4}));
    sorter.Sort(values, 0, false); // nothing to do
}

TEST(RadixSortTest, ReuseWithSmallerCountOnlyReturnsIndicesBelowIt)
{
    std::vector<uint32_t> large = {90, 80, 70, 60, 50, 40, 30, 20};
    RadixSort sorter;
    sorter.Sort(large.data(), 8, false);
    ASSERT_EQ(Ranks(sorter, 8), (std::vector<uint32_t>{7, 6, 5, 4, 3, 2, 1, 0}));

    const uint32_t small[] = {3, 1, 2};
    // The buffers are large enough already, but the old ranks begin with 7, 6, 5, which would
    // index past these three values.
    sorter.Sort(small, 3, false);
    EXPECT_EQ(Ranks(sorter, 3), (std::vector<uint32_t>{1, 2, 0}));

    // Already-ordered input after a different count still gives the identity.
    const uint32_t ordered[] = {1, 2, 3, 4};
    // After the previous sort, slot 3 still holds 4 from the first one, which is out of range for
    // four values; the changed count forces a reset.
    sorter.Sort(ordered, 4, false);
    EXPECT_EQ(Ranks(sorter, 4), (std::vector<uint32_t>{0, 1, 2, 3}));
}

} // namespace radixtests
