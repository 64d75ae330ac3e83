/*
 * Checks the collision cache from the bottom up: position to cell, travel to direction class, both
 * to a key, then storing and looking up entries. The first three tests use static functions only,
 * while the other two each fill a cache of their own and the growth test also watches its table's
 * counts. The cell size is 1 throughout, so a cell spans one unit in x and z and four in y.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "Runtime/Core/Hash.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Utilities/CollisionCache.h"

namespace collisiontests
{
// Bytes count up from the seed and wrap at 256, so payloads of different seeds differ in every
// byte.
CollisionCachePayload MakePayload(uint8_t seed)
{
    CollisionCachePayload payload;
    for (int i = 0; i < 16; ++i)
        payload.bytes[i] = (uint8_t)(seed + i);
    return payload;
}


TEST(CollisionCacheTest, CellsAreFourTimesTallerAndFloorTowardNegativeInfinity)
{
    struct Case
    {
        Vector3f position;
        int32_t x, y, z;
    };
    // Height 3.9 stays in cell 0 and 4.1 reaches cell 1. At -0.1 the cell must be -1, where
    // truncation would give 0. Coordinates beyond the int32_t range are expected to clamp to its
    // ends.
    const Case cases[] = {
        {Vector3f(0.5f, 0.5f, 0.5f), 0, 0, 0}, {Vector3f(0.9f, 3.9f, 0.9f), 0, 0, 0},
        {Vector3f(0.5f, 4.1f, 0.5f), 0, 1, 0}, {Vector3f(-0.1f, -0.1f, 2.5f), -1, -1, 2},
        {Vector3f(1e30f, -1e30f, 0.0f), INT_MAX, INT_MIN, 0},
    };
    for (const Case& c : cases)
    {
        int32_t cell[3];
        CollisionCache::CellOf(c.position, 1.0f, cell);
        EXPECT_EQ(cell[0], c.x);
        EXPECT_EQ(cell[1], c.y);
        EXPECT_EQ(cell[2], c.z);
    }
}

TEST(CollisionCacheTest, DirectionClasses)
{
    struct Case
    {
        Vector3f travel;
        int expected;
    };
    // Expected classes are twice the dominant axis, plus 1 when that component is not positive.
    // The tie (1, 1, 0) goes to x, and zero travel lands in class 1.
    const Case cases[] = {
        {Vector3f(1, 1, 0), 0},  {Vector3f(1, 0, 0), 0}, {Vector3f(-1, 0.5f, 0), 1}, {Vector3f(0, -2, 1), 3},
        {Vector3f(0, 0, 0), 1},  {Vector3f(0, 2, -1), 2}, {Vector3f(0, 1, 2), 4},     {Vector3f(0.1f, 1, -2), 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollisionCache::DirectionClass(c.travel), c.expected)
            << c.travel.x << "," << c.travel.y << "," << c.travel.z;
}

TEST(CollisionCacheTest, KeyIsHashOfCellXorDirection)
{
    // The position below falls in this cell: -5 / 4 is -1.25, which floors to -2. Travel along +z
    // is class 4, the value combined with the hash.
    const int32_t cell[3] = {3, -2, 7};
    uint8_t bytes[12];
    memcpy(bytes, cell, 12); // little-endian host
    uint64_t expected = MurmurHash64A(bytes, 12, 0xdeadbeef186726feull) ^ 4u;
    EXPECT_EQ(CollisionCache::MakeKey(Vector3f(3.5f, -5.0f, 7.2f), Vector3f(0, 0, 1), 1.0f), expected);
}

TEST(CollisionCacheTest, StoreOverwritesAndLookupFindsEveryEntryAfterGrowth)
{
    CollisionCache cache;
    CollisionCachePayload out = MakePayload(0);
    int32_t first = -1, second = -1;
    EXPECT_FALSE(cache.Lookup(Vector3f(0, 0, 0), Vector3f(1, 0, 0), out, first, second, 1.0f));
    // A miss must leave the output arguments as they were.
    EXPECT_EQ(first, -1);

    ASSERT_TRUE(cache.Store(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(1, 0, 0), MakePayload(1), 10, 11, 1.0f));
    // Same cell as the store before, and the tied travel has the same class 0, so this replaces
    // the entry and the count stays 1.
    ASSERT_TRUE(cache.Store(Vector3f(0.9f, 3.9f, 0.9f), Vector3f(1, 1, 0), MakePayload(2), 20, 21, 1.0f));
    EXPECT_EQ(cache.GetTable().GetCount(), 1u);
    ASSERT_TRUE(cache.Lookup(Vector3f(0.1f, 0.1f, 0.1f), Vector3f(5, 0, 0), out, first, second, 1.0f));
    EXPECT_EQ(memcmp(out.bytes, MakePayload(2).bytes, 16), 0);
    EXPECT_EQ(first, 20);
    EXPECT_EQ(second, 21);
    // Same cell, other direction: a different entry.
    EXPECT_FALSE(cache.Lookup(Vector3f(0.1f, 0.1f, 0.1f), Vector3f(-5, 0, 0), out, first, second, 1.0f));

    // Fifteen new cells join the one already stored. Sixteen entries still fit in 32 buckets; the
    // store after them doubles the table.
    for (int i = 1; i < 16; ++i)
        ASSERT_TRUE(cache.Store(Vector3f((float)i, 0, 0), Vector3f(1, 0, 0), MakePayload((uint8_t)i), i, -i, 1.0f));
    EXPECT_EQ(cache.GetTable().GetCount(), 16u);
    EXPECT_EQ(cache.GetTable().GetBucketCount(), 32u);
    ASSERT_TRUE(cache.Store(Vector3f(99, 0, 0), Vector3f(1, 0, 0), MakePayload(99), 99, -99, 1.0f));
    EXPECT_EQ(cache.GetTable().GetBucketCount(), 64u);

    for (int i = 1; i < 16; ++i)
    {
        // The half unit moves the position but not the cell, so the lookup has to find the entry
        // stored at i.
        ASSERT_TRUE(cache.Lookup(Vector3f((float)i + 0.5f, 0, 0), Vector3f(1, 0, 0), out, first, second, 1.0f)) << i;
        EXPECT_EQ(first, i);
        EXPECT_EQ(second, -i);
        EXPECT_EQ(out.bytes[0], (uint8_t)i);
    }
    ASSERT_TRUE(cache.Lookup(Vector3f(99, 0, 0), Vector3f(1, 0, 0), out, first, second, 1.0f));
    EXPECT_EQ(first, 99);

    // Many more entries: each stays findable and the table stays below half full.
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(cache.Store(Vector3f(0, 0, (float)i), Vector3f(0, 0, -1), MakePayload(7), i, i, 1.0f));
    for (int i = 0; i < 3000; ++i)
    {
        // Cell (0, 0, 0) already has an entry for +x travel; the -z direction keeps this one apart
        // from it.
        ASSERT_TRUE(cache.Lookup(Vector3f(0, 0, (float)i), Vector3f(0, 0, -1), out, first, second, 1.0f));
        EXPECT_EQ(first, i);
    }
    EXPECT_LT(cache.GetTable().GetCount() * 2, cache.GetTable().GetBucketCount());

    // Clearing also returns the table to its minimum size, besides dropping the entries.
    cache.Clear();
    EXPECT_EQ(cache.GetTable().GetBucketCount(), 32u);
    EXPECT_FALSE(cache.Lookup(Vector3f(99, 0, 0), Vector3f(1, 0, 0), out, first, second, 1.0f));
}

TEST(CollisionCacheTest, CellWithTheEmptyMarkerKeyIsRefusedNotMisread)
{
    CollisionCache cache;
    // All three coordinates clamp to the largest cell index. With direction class 0 the key is the
    // one that marks free buckets, so storing must fail, and a lookup must not take a free bucket
    // for a match.
    const Vector3f farAway(1e30f, 1e30f, 1e30f);
    EXPECT_FALSE(cache.Store(farAway, Vector3f(1, 0, 0), MakePayload(3), 1, 2, 1.0f));
    CollisionCachePayload out = MakePayload(0);
    int32_t first = 0, second = 0;
    EXPECT_FALSE(cache.Lookup(farAway, Vector3f(1, 0, 0), out, first, second, 1.0f));
    // Other directions of that cell are ordinary keys.
    EXPECT_TRUE(cache.Store(farAway, Vector3f(-1, 0, 0), MakePayload(3), 1, 2, 1.0f));
    EXPECT_TRUE(cache.Lookup(farAway, Vector3f(-1, 0, 0), out, first, second, 1.0f));
}

} // namespace collisiontests
