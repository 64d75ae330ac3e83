#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Persistent/PendingThreadLoads.h"

namespace
{
std::vector<int32_t> WaitingIDs(PendingThreadLoads& pending)
{
    std::vector<int32_t> ids;
    pending.ForEach([&](ThreadLoadedEntry& entry) { ids.push_back(entry.instanceID); });
    return ids;
}
}

TEST(PendingThreadLoadsTest, EntriesTakenOutOfTurnLeaveTheOrderIntact)
{
    PendingThreadLoads pending;
    ThreadLoadedEntry& first = pending.Add(10);
    pending.Add(12);
    pending.Add(14);
    ThreadLoadedEntry& fourth = pending.Add(16);
    EXPECT_EQ(pending.GetCount(), 4u);

    // Taken from the middle: gone from the look-up and the walk, the first stays first.
    pending.Remove(*pending.Find(14));
    pending.Remove(*pending.Find(12));
    EXPECT_EQ(pending.Find(12), nullptr);
    EXPECT_EQ(pending.GetFirst(), &first);
    EXPECT_EQ(WaitingIDs(pending), (std::vector<int32_t>{10, 16}));
    EXPECT_EQ(pending.GetCount(), 2u);

    // Once the first leaves, the holes behind it go too; entries keep their addresses.
    pending.Remove(first);
    EXPECT_EQ(pending.GetFirst(), &fourth);
    EXPECT_EQ(pending.Find(16), &fourth);
    for (int32_t id = 18; id < 2000; id += 2)
        pending.Add(id);
    EXPECT_EQ(pending.Find(16), &fourth);
    EXPECT_EQ(pending.Find(1998)->instanceID, 1998);

    pending.Remove(fourth);
    EXPECT_EQ(pending.GetFirst()->instanceID, 18);
    pending.Clear();
    EXPECT_TRUE(pending.IsEmpty());
    EXPECT_EQ(pending.GetFirst(), nullptr);
    EXPECT_EQ(pending.Find(18), nullptr);
    EXPECT_EQ(pending.Find(0), nullptr);
    EXPECT_EQ(pending.Find(-1), nullptr);
}
