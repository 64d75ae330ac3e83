/*
 * Checks how RemapPPtrTransfer passes references to a GenerateIDFunctor, and how CollectPPtrs uses
 * such a transfer to walk an object graph. The graph lives in a map that a registered visitor
 * reads: it looks up the ID it is given and feeds that object's references back into the transfer,
 * with their field flags deciding which ones are followed.
 */
#include <gtest/gtest.h>

#include <map>

#include "Runtime/Serialize/CollectPPtrs.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"

namespace
{
// Shifts IDs by 100 so a stored result differs from an untouched one, and logs the flags of each
// call in order.
class AddOneHundred : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, int32_t fieldFlags) override
    {
        seenFlags.push_back(fieldFlags);
        return instanceID + 100;
    }
    std::vector<int32_t> seenFlags;
};
}

TEST(RemapPPtrTransfer, StoresResultsOnlyWhenReadingReferences)
{
    AddOneHundred functor;
    RemapPPtrTransfer looking(0, false);
    looking.SetGenerateIDFunctor(&functor);
    int32_t plain = 4;
    // The low bit is a tag next to the ID 6; remapping changes the ID and keeps the bit, giving
    // 106 | 1 = 107.
    int32_t tagged = 6 | 1;
    looking.RemapPPtr(plain);
    looking.RemapTaggedPPtr(tagged);
    EXPECT_EQ(plain, 4);
    EXPECT_EQ(tagged, 7);

    RemapPPtrTransfer storing(0, true);
    storing.SetGenerateIDFunctor(&functor);
    storing.RemapPPtr(plain);
    storing.RemapTaggedPPtr(tagged);
    EXPECT_EQ(plain, 104);
    EXPECT_EQ(tagged, 106 | 1);
}

TEST(RemapPPtrTransfer, FieldFlagsAccumulateAndUnwind)
{
    AddOneHundred functor;
    RemapPPtrTransfer transfer(0, false);
    transfer.SetGenerateIDFunctor(&functor);
    transfer.PushFieldFlags(0x2);
    // Flags passed with a call are ORed with the pushed ones for that call alone: 0x2 | 0x40 =
    // 0x42, then 0x2 again.
    transfer.RemapInstanceID(2, kStrongPPtrFieldFlag);
    transfer.RemapInstanceID(2);
    transfer.PopFieldFlags();
    transfer.RemapInstanceID(2);
    // An unbalanced pop keeps the bottom entry.
    transfer.PopFieldFlags();
    EXPECT_EQ(transfer.GetFieldFlags(), 0);
    EXPECT_EQ(functor.seenFlags, std::vector<int32_t>({0x2 | kStrongPPtrFieldFlag, 0x2, 0}));
}

namespace
{
struct FakeObject
{
    std::vector<std::pair<int32_t, int32_t>> references; // (target, field flags)
};
// At namespace scope because VisitFakeObject receives just an ID and a transfer.
std::map<int32_t, FakeObject> gFakeObjects;
std::map<int32_t, int> gVisits;

bool VisitFakeObject(int32_t instanceID, RemapPPtrTransfer& transfer)
{
    std::map<int32_t, FakeObject>::iterator found = gFakeObjects.find(instanceID);
    if (found == gFakeObjects.end())
        return false;
    ++gVisits[instanceID];
    for (std::pair<int32_t, int32_t>& reference : found->second.references)
        transfer.RemapPPtr(reference.first, reference.second);
    return true;
}
}

TEST(CollectPPtrs, FollowsStrongReferencesOnce)
{
    SetVisitObjectReferencesFunction(VisitFakeObject);
    // 2 and 6 point at each other, as do 6 and 8, so the walk must not visit a collected ID again.
    gFakeObjects = {
        {2, {{{4, 0}, {6, kStrongPPtrFieldFlag}}}},
        {4, {}},
        {6, {{{2, kStrongPPtrFieldFlag}, {8, kStrongPPtrFieldFlag}, {12, kStrongPPtrFieldFlag}}}},
        {8, {{{6, kStrongPPtrFieldFlag}}}},
        {10, {{{4, 0}}}},
    };
    gVisits.clear();

    std::set<int32_t> collected;
    CollectPPtrs(2, collected);
    // 4 is only weakly referenced; 12 does not exist.
    EXPECT_EQ(collected, std::set<int32_t>({2, 6, 8}));
    EXPECT_EQ(gVisits, (std::map<int32_t, int>{{2, 1}, {6, 1}, {8, 1}}));

    std::set<int32_t> weakOnly;
    // The root itself is collected even without strong references.
    CollectPPtrs(10, weakOnly);
    EXPECT_EQ(weakOnly, std::set<int32_t>({10}));

    SetVisitObjectReferencesFunction(nullptr);
    gFakeObjects.clear();
}
