// The per-run slots of glyph lookups: each size and style keeps its own entry
// while at most four are in use, and a fifth takes over the oldest, emptied.

#include <gtest/gtest.h>

#include "Runtime/IMGUI/GlyphRunSlots.h"

namespace
{
struct Marks
{
    int value = 0;
    void reset() { value = 0; }
};

TEST(GlyphRunSlotsTest, RunsKeepTheirEntriesUntilAFifthTakesOverTheOldest)
{
    GlyphRunSlots<Marks> slots;
    const int keys[4][2] = {{0, 0}, {20, 0}, {0, 1}, {20, 1}};
    for (int i = 0; i < 4; ++i)
        slots.For(keys[i][0], keys[i][1]).value = i + 1;
    // Returning to any run, in any order, finds what it left there.
    for (int i : {2, 0, 3, 1, 1})
        EXPECT_EQ(slots.For(keys[i][0], keys[i][1]).value, i + 1) << i;
    EXPECT_EQ(slots.For(40, 2).value, 0) << "a new run starts empty";
    slots.For(40, 2).value = 5;
    // The oldest slot went to the new run; the others stay.
    EXPECT_EQ(slots.For(20, 0).value, 2);
    EXPECT_EQ(slots.For(40, 2).value, 5);
    EXPECT_EQ(slots.For(0, 0).value, 0) << "the first run was taken over and starts again empty";
}
}
