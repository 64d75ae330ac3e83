/*
 * Tests a list whose links live inside the items, so a node can be in one list at a time and no
 * list owns its nodes. Items are stack objects, and the tests follow what happens to the links
 * when nodes move, lists are spliced or swapped, and a node or list goes away.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/IntrusiveList.h"

namespace intrusivelisttests
{
struct Item : IntrusiveListLink<Item>
{
    int value = 0;
};

// Walks the links by hand up to End(), which marks the stop in place of a null pointer.
std::vector<int> Values(const IntrusiveList<Item>& list)
{
    std::vector<int> values;
    for (const Item* item = list.First(); item != list.End(); item = item->next)
        values.push_back(item->value);
    return values;
}

TEST(IntrusiveList, KeepsOrderAcrossPushSpliceAndSwap)
{
    Item items[5];
    for (int i = 0; i < 5; ++i)
        items[i].value = i;
    IntrusiveList<Item> a;
    IntrusiveList<Item> b;
    a.PushBack(items[1]);
    a.PushBack(items[2]);
    a.PushFront(items[0]);
    b.PushBack(items[3]);
    b.PushBack(items[4]);
    EXPECT_EQ(Values(a), (std::vector<int>{0, 1, 2}));

    b.PushBack(items[1]);  // a node moves: it leaves its first list
    EXPECT_EQ(Values(a), (std::vector<int>{0, 2}));
    EXPECT_EQ(Values(b), (std::vector<int>{3, 4, 1}));

    // Splice appends the nodes of b in order behind those of a and leaves b empty.
    a.Splice(b);
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(Values(a), (std::vector<int>{0, 2, 3, 4, 1}));

    b.PushBack(items[0]);
    a.Swap(b);
    EXPECT_EQ(Values(a), (std::vector<int>{0}));
    EXPECT_EQ(Values(b), (std::vector<int>{2, 3, 4, 1}));
}

TEST(IntrusiveList, DestroyedNodesAndClearedListsLeaveNoLinks)
{
    IntrusiveList<Item> list;
    Item kept;
    list.PushBack(kept);
    {
        // Leaving this scope destroys a node that is still linked; its neighbours must be joined
        // up again, or the list would point into dead stack memory.
        Item gone;
        gone.value = 7;
        list.PushBack(gone);
        EXPECT_TRUE(gone.IsInList());
    }
    EXPECT_EQ(Values(list), (std::vector<int>{0}));
    EXPECT_EQ(kept.next, list.End());

    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(kept.IsInList());
    EXPECT_EQ(kept.previous, nullptr);
    kept.RemoveFromList();  // not linked: nothing
    EXPECT_FALSE(kept.IsInList());
}
}
