/*
 * Checks the table that maps local IDs to instance IDs, then the remapper that hands out instance
 * IDs for pairs of file and local ID. The table tests insert dense, negative and widely spread
 * keys and read them back through look-up, removal and the sorted listing; a result of 0 means the
 * key is absent. The remapper tests count on IDs being handed out as 2, 4, 6 and so on, and on a
 * dropped ID not being given out again.
 */
#include <climits>
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Persistent/InstanceIDRemapper.h"
#include "Runtime/Persistent/LocalIDTable.h"

namespace
{
typedef std::vector<std::pair<int32_t, int32_t>> Entries;

Entries EntriesOf(const LocalIDTable& table)
{
    Entries entries;
    table.GetEntries(entries);
    return entries;
}
}

TEST(LocalIDTableTest, KeepsEveryKindOfLocalIDAndListsThemInOrder)
{
    LocalIDTable table;
    // Small, negative, extreme and scattered IDs, in no particular order.
    const std::vector<int32_t> locals = {3, -7, INT32_MAX, 1, 0, INT32_MIN, 900000, 2, -1, 64, 4096};
    // The values start at 2 because 0 is what Find returns for an absent key. INT32_MAX at index 2
    // gets 6 and INT32_MIN at index 5 gets 12, the numbers expected at the ends of the listing.
    for (size_t i = 0; i < locals.size(); ++i)
        table.Insert(locals[i], static_cast<int32_t>(2 * (i + 1)));

    for (size_t i = 0; i < locals.size(); ++i)
        EXPECT_EQ(table.Find(locals[i]), static_cast<int32_t>(2 * (i + 1))) << locals[i];
    // Most of these lie right beside a stored ID, where a look-up that is off by one would find a
    // neighbour.
    for (int32_t absent : {4, -2, 65, 899999, INT32_MAX - 1, INT32_MIN + 1})
        EXPECT_EQ(table.Find(absent), 0) << absent;
    EXPECT_EQ(table.GetCount(), static_cast<int32_t>(locals.size()));

    Entries entries = EntriesOf(table);
    ASSERT_EQ(entries.size(), locals.size());
    // Strictly less, so this rules out a key listed twice as well as a wrong order.
    for (size_t i = 1; i < entries.size(); ++i)
        EXPECT_LT(entries[i - 1].first, entries[i].first);
    EXPECT_EQ(entries.front(), std::make_pair(INT32_MIN, 12));
    EXPECT_EQ(entries.back(), std::make_pair(INT32_MAX, 6));
}

TEST(LocalIDTableTest, AScatteredIDStaysFoundOnceTheArrayGrowsOverIt)
{
    LocalIDTable table;
    // 5000 goes in before any lower ID, and the loop then fills in the rest around it. The loop's
    // formula would have given it 10002, so reading 2 shows that the early entry survived.
    table.Insert(5000, 2);
    for (int32_t local = 1; local <= 6000; ++local)
        if (local != 5000)
            table.Insert(local, 2 * (local + 1));
    EXPECT_EQ(table.Find(5000), 2);
    EXPECT_EQ(table.Find(4999), 10000);
    EXPECT_EQ(table.Find(6000), 12002);

    // One entry per local ID: none listed twice after the move.
    Entries entries = EntriesOf(table);
    ASSERT_EQ(entries.size(), 6000u);
    EXPECT_EQ(entries[4999], std::make_pair(5000, 2));

    // Erase returns the value it removed, or 0 when there was none, so the second call does not
    // lower the count again.
    EXPECT_EQ(table.Erase(5000), 2);
    EXPECT_EQ(table.Find(5000), 0);
    EXPECT_EQ(table.Erase(5000), 0);
    EXPECT_EQ(table.GetCount(), 5999);
}

TEST(LocalIDTableTest, WidelySpacedIDsTakeNoArrayOfTheirSize)
{
    // Were these kept in a plain array it would need 8 GB.
    LocalIDTable table;
    // The largest key, 1999 * 1048576 = 2096103424, still fits in an int32.
    const int32_t stride = 1 << 20;
    for (int32_t i = 0; i < 2000; ++i)
        table.Insert(i * stride, i + 1);
    for (int32_t i = 0; i < 2000; ++i)
        ASSERT_EQ(table.Find(i * stride), i + 1);
    EXPECT_EQ(table.Erase(1999 * stride), 2000);
    EXPECT_EQ(table.Erase(7), 0);
    EXPECT_EQ(EntriesOf(table).size(), 1999u);

    table.Clear();
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.Find(0), 0);
    EXPECT_TRUE(EntriesOf(table).empty());
}

TEST(InstanceIDRemapperTest, RemovingAFileDropsOnlyItsBindingsInLocalIDOrder)
{
    InstanceIDRemapper remapper;
    const std::vector<int32_t> locals = {9, -3, 2, INT32_MAX, 700000};
    std::vector<int32_t> ids;
    for (int32_t local : locals)
        ids.push_back(remapper.FileAndLocalIDToInstanceID(FileAndLocalID{1, local}));
    int32_t other = remapper.FileAndLocalIDToInstanceID(FileAndLocalID{0, 9});
    // One counter serves all files: the five pairs of file 1 take 2 to 10 and the pair of file 0
    // takes 12.
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 4, 6, 8, 10}));
    EXPECT_EQ(other, 12);
    // Any negative file index names no file.
    EXPECT_EQ(remapper.FileAndLocalIDToInstanceID(FileAndLocalID{-2, 1}), 0);

    FileAndLocalID pair;
    ASSERT_TRUE(remapper.InstanceIDToFileAndLocalID(8, pair));
    EXPECT_EQ(pair, (FileAndLocalID{1, INT32_MAX}));

    std::vector<int32_t> removed;
    remapper.RemoveFile(1, removed);
    // Ordered by local ID, not by instance ID: -3, 2, 9, 700000 and INT32_MAX were given 4, 6, 2,
    // 10 and 8.
    EXPECT_EQ(removed, (std::vector<int32_t>{4, 6, 2, 10, 8}));
    EXPECT_FALSE(remapper.InstanceIDToFileAndLocalID(4, pair));
    // A failed look-up also resets the pair, so no earlier result is left in it.
    EXPECT_EQ(pair, FileAndLocalID());
    ASSERT_TRUE(remapper.InstanceIDToFileAndLocalID(other, pair));
    EXPECT_EQ(pair, (FileAndLocalID{0, 9}));
    // The pair had 2 before its file was removed; asking again gives the next new ID.
    EXPECT_EQ(remapper.FileAndLocalIDToInstanceID(FileAndLocalID{1, 9}), 14);

    remapper.RemoveInstanceID(other);
    // Removing an ID twice, or removing 0, changes nothing. The next ID is 16, so neither these
    // calls nor the refused negative file index used one up.
    remapper.RemoveInstanceID(other);
    remapper.RemoveInstanceID(0);
    EXPECT_FALSE(remapper.InstanceIDToFileAndLocalID(other, pair));
    EXPECT_EQ(remapper.FileAndLocalIDToInstanceID(FileAndLocalID{0, 9}), 16);
}

TEST(InstanceIDRemapperTest, AnIDJustHandedOutIsForgottenWithItsBinding)
{
    // Each way of dropping a binding, right after the ID was handed out and looked up.
    struct Case
    {
        const char* what;
        std::function<void(InstanceIDRemapper&, int32_t)> drop;
        bool keepsTheOtherFile;
    };
    const Case cases[] = {
        {"remove the ID", [](InstanceIDRemapper& remapper, int32_t id) { remapper.RemoveInstanceID(id); }, true},
        {"remove its file",
         [](InstanceIDRemapper& remapper, int32_t) {
             std::vector<int32_t> removed;
             remapper.RemoveFile(3, removed);
         },
         true},
        {"clear", [](InstanceIDRemapper& remapper, int32_t) { remapper.Clear(); }, false},
    };
    for (const Case& c : cases)
    {
        InstanceIDRemapper remapper;
        const int32_t other = remapper.FileAndLocalIDToInstanceID(FileAndLocalID{0, 5});
        const int32_t id = remapper.FileAndLocalIDToInstanceID(FileAndLocalID{3, 7});
        FileAndLocalID pair;
        // This look-up makes the ID the last one asked for, so an answer remembered from it would
        // show up as a false hit after the drop.
        ASSERT_TRUE(remapper.InstanceIDToFileAndLocalID(id, pair)) << c.what;
        EXPECT_EQ(pair, (FileAndLocalID{3, 7})) << c.what;
        c.drop(remapper, id);
        EXPECT_FALSE(remapper.InstanceIDToFileAndLocalID(id, pair)) << c.what;
        EXPECT_EQ(pair, FileAndLocalID()) << c.what;
        EXPECT_EQ(remapper.InstanceIDToFileAndLocalID(other, pair), c.keepsTheOtherFile) << c.what;
        // Asking again by pair binds a new ID, which then reads back.
        const int32_t again = remapper.FileAndLocalIDToInstanceID(FileAndLocalID{3, 7});
        EXPECT_NE(again, id) << c.what;
        ASSERT_TRUE(remapper.InstanceIDToFileAndLocalID(again, pair)) << c.what;
        EXPECT_EQ(pair, (FileAndLocalID{3, 7})) << c.what;
    }
}
