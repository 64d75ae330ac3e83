/*
 * Exercises reference-counted names that point either into a shared table, uncounted, or at a heap
 * block charged to a memory label. Comparing c_str() addresses shows whether text is shared or
 * copied, and the live block count of the label's allocator shows when heap names are made and
 * freed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/BaseAllocator.h"
#include "Runtime/Core/EngineRuntime.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/SharedNameString.h"
#include "Runtime/Core/SharedNameTable.h"

namespace sharednamestringtests
{
class SharedNameStringTest : public ::testing::Test
{
protected:
    // Runs before each test, so both calls have to tolerate being repeated in one process.
    void SetUp() override
    {
        StartEngineRuntime();
        CreateSharedNameTable();
    }
    // Counts every live block of the allocator behind the label, not just names, so tests compare
    // against a count taken beforehand.
    static int LiveBlocksOf(MemoryLabel label)
    {
        return GetMemoryManager().GetAllocatorForLabel(label)->GetLiveBlockCount();
    }
};

TEST_F(SharedNameStringTest, TableNamesAreSharedUncounted)
{
    SharedNameTable& table = *GetSharedNameTable();
    ASSERT_GE(table.GetCount(), 2);
    EXPECT_STREQ(table.GetEntry(0), "");
    EXPECT_STREQ(table.GetEntry(1), "TextMesh");

    const int before = LiveBlocksOf(kMemBaseObject);
    SharedNameString empty;
    empty.Set("", kMemBaseObject);
    SharedNameString textMesh;
    textMesh.Set("TextMesh", kMemBaseObject);
    EXPECT_FALSE(empty.IsHeapString());
    // Compares addresses, since a heap copy would hold equal text too.
    EXPECT_EQ(empty.c_str(), table.GetEntry(0));
    EXPECT_EQ(textMesh.c_str(), table.GetEntry(1));
    SharedNameString copy(textMesh);
    EXPECT_EQ(copy.c_str(), table.GetEntry(1));
    EXPECT_EQ(LiveBlocksOf(kMemBaseObject), before);
    // Releasing a table name must leave the table's text intact, and the released string then
    // reads as empty, not null.
    copy.Release();
    textMesh.Release();
    EXPECT_STREQ(table.GetEntry(1), "TextMesh");
    EXPECT_STREQ(copy.c_str(), "");

    SharedNameString fresh;
    fresh.SetEmpty();
    EXPECT_EQ(fresh.c_str(), table.GetEntry(0));
}

TEST_F(SharedNameStringTest, AHeapNameLivesUntilItsLastReferenceAndGoesBackToItsLabel)
{
    const int before = LiveBlocksOf(kMemBaseObject);
    // Held by pointer so that reset() can destroy this reference mid-test while second still uses
    // the text.
    auto first = std::make_unique<SharedNameString>();
    first->Set("Main Camera", kMemBaseObject);
    ASSERT_TRUE(first->IsHeapString());
    EXPECT_EQ(first->GetHeapLabel(), kMemBaseObject);
    EXPECT_EQ(LiveBlocksOf(kMemBaseObject), before + 1);

    SharedNameString second;
    second.Assign(*first);
    EXPECT_EQ(second.c_str(), first->c_str());
    EXPECT_EQ(second.GetReferenceCount(), 2u);
    first.reset();
    EXPECT_STREQ(second.c_str(), "Main Camera");
    EXPECT_EQ(second.GetReferenceCount(), 1u);
    EXPECT_EQ(LiveBlocksOf(kMemBaseObject), before + 1);
    second.Release();
    EXPECT_EQ(LiveBlocksOf(kMemBaseObject), before);
}

TEST_F(SharedNameStringTest, AFullCountMakesACopyInsteadOfCarryingIntoTheLabel)
{
    SharedNameString original;
    original.Set("Wheel Joint", kMemBaseObject);
    std::vector<SharedNameString> copies(SharedNameString::kMaxReferences);
    // The original is itself one reference, so filling all but the last copy gives 1 +
    // (kMaxReferences - 1), exactly the limit. The last copy stays unset.
    for (size_t i = 0; i + 1 < copies.size(); ++i)
        copies[i].Assign(original);
    EXPECT_EQ(original.GetReferenceCount(), SharedNameString::kMaxReferences);
    EXPECT_EQ(original.GetHeapLabel(), kMemBaseObject);

    SharedNameString overflow;
    overflow.Assign(original);
    // One reference past the limit gets its own block with a count of 1 under the same label, and
    // the original's count stays put.
    EXPECT_NE(overflow.c_str(), original.c_str());
    EXPECT_STREQ(overflow.c_str(), "Wheel Joint");
    EXPECT_EQ(overflow.GetReferenceCount(), 1u);
    EXPECT_EQ(overflow.GetHeapLabel(), kMemBaseObject);
    EXPECT_EQ(original.GetReferenceCount(), SharedNameString::kMaxReferences);

    copies.clear();
    // Only the original is left: overflow has its own block, and the unset copy never held a
    // reference.
    EXPECT_EQ(original.GetReferenceCount(), 1u);
    EXPECT_STREQ(original.c_str(), "Wheel Joint");
}
} // namespace sharednamestringtests
