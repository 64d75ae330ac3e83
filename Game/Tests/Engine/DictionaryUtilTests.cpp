// The dictionary utilities over untyped dictionaries: pairs out and in (only valid pairs, the first
// of a key winning, whatever the dictionary held), renaming a key without losing a value, and the
// first enumeration member that is no key yet; and the inline icon registry's lookups.
#include <gtest/gtest.h>

#include <string>

#include "Game/Framework/GameScripts.h"
#include "Game/MenusTwo/PrefabRegistry.h"
#include "Game/Services/DictionaryUtil.h"
#include "Game/Services/IntPair.h"
#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"
#include "TestSupport/ManagedExceptions.h"

namespace dictionaryutiltests
{
// The declared order and the numeric order differ on purpose: First is 3 and Second is 1. A search
// for the first free member then gives different answers depending on which order it follows, so
// keep the values out of order.
enum class Slot : int32_t
{
    First = 3,
    Second = 1,
    Third = 7,
};
MANAGED_ENUM_DECL(Slot)
MANAGED_ENUM(Slot, "GameTests", "", "DictionaryUtilSlot")
MANAGED_ENUM_NAMES(Slot, {"First", Slot::First}, {"Second", Slot::Second}, {"Third", Slot::Third})

using Game::DictionaryUtil;
using managed::Ref;
using managed::String;
using Dictionary = DictionaryUtil::ObjectDictionary;

// Keys and values pass as plain objects because the dictionary is untyped, so one dictionary can
// hold text keys and boxed number keys side by side.
Ref<managed::Object> S(const char* text) { return String::FromUtf8(text); }
Ref<managed::Object> I(int32_t value) { return managed::Box<int32_t>(value); }

// A pair is an object array of length two, with the key at index 0 and the value at index 1. Null
// is accepted for either, which is how the tests build pairs that must be refused.
Ref<DictionaryUtil::Pair> PairOf(Ref<managed::Object> key, Ref<managed::Object> value)
{
    Ref<DictionaryUtil::Pair> pair = DictionaryUtil::Pair::New(2);
    (*pair)[0] = std::move(key);
    (*pair)[1] = std::move(value);
    return pair;
}

// "key=value key=value" in the dictionary's order.
std::string Describe(const Ref<Dictionary>& dictionary)
{
    std::string text;
    // ToString is called on both halves, so an entry with a null value cannot be described. A text
    // "4" and a boxed 4 print alike here; a test that cares about the type has to unbox.
    for (const auto& entry : *dictionary)
        text += (text.empty() ? "" : " ") + entry.Key->ToString()->ToUtf8() + "=" + entry.Value->ToString()->ToUtf8();
    return text;
}

class DictionaryUtilTest : public ::testing::Test
{
protected:
    DictionaryUtilTest() { StartRenderingTestEngine(); }
};

TEST_F(DictionaryUtilTest, ToPairsGivesOnePairPerKeyInOrder)
{
    Ref<Dictionary> dictionary = managed::New<Dictionary>();
    // An empty dictionary gives an array of length zero, not null.
    EXPECT_EQ(DictionaryUtil::ToPairs(dictionary)->GetLength(), 0);
    dictionary->Add(S("b"), I(2));
    dictionary->Add(I(5), S("five"));
    Ref<DictionaryUtil::PairArray> pairs = DictionaryUtil::ToPairs(dictionary);
    ASSERT_EQ(pairs->GetLength(), 2);
    EXPECT_EQ((*(*pairs)[0])[0]->ToString()->ToUtf8(), "b");
    EXPECT_EQ(managed::Unbox<int32_t>((*(*pairs)[0])[1].Get()), 2);
    // The number key comes back as a boxed int32, not as its text.
    EXPECT_EQ(managed::Unbox<int32_t>((*(*pairs)[1])[0].Get()), 5);
}

TEST_F(DictionaryUtilTest, FromPairsLeavesOnlyTheValidPairsTheFirstOfAKeyWinning)
{
    Ref<Dictionary> dictionary = managed::New<Dictionary>();
    dictionary->Add(S("old"), S("gone"));
    // Of the seven pairs two survive. Index 0 gives a=1 and index 6 gives 4=four; 1 is null, 2 has
    // no key, 3 has no value, 4 has three elements instead of two, and 5 repeats the key a, so its
    // 9 is dropped.
    Ref<DictionaryUtil::PairArray> pairs = DictionaryUtil::PairArray::New(7);
    (*pairs)[0] = PairOf(S("a"), I(1));
    (*pairs)[1] = nullptr;
    (*pairs)[2] = PairOf(nullptr, I(2));
    (*pairs)[3] = PairOf(S("b"), nullptr);
    (*pairs)[4] = DictionaryUtil::Pair::New(3);
    (*pairs)[5] = PairOf(S("a"), I(9));
    (*pairs)[6] = PairOf(I(4), S("four"));
    DictionaryUtil::FromPairs(dictionary, pairs);
    // The entry old=gone is missing too: the pairs replace the earlier content, they are not
    // merged into it.
    EXPECT_EQ(Describe(dictionary), "a=1 4=four");

    DictionaryUtil::FromPairs(dictionary, DictionaryUtil::PairArray::New(0));
    EXPECT_EQ(dictionary->get_Count(), 0);
}

TEST_F(DictionaryUtilTest, RenameKeyMovesTheValueAndNeverDropsOne)
{
    Ref<Dictionary> dictionary = managed::New<Dictionary>();
    dictionary->Add(S("a"), I(1));
    dictionary->Add(S("b"), I(2));
    // The renamed entry takes the place the removal freed, as a dictionary's entries do.
    DictionaryUtil::RenameKey(dictionary, S("a"), S("c"));
    EXPECT_EQ(Describe(dictionary), "c=1 b=2");
    // A key that is not there makes the call do nothing; in particular d is not added.
    DictionaryUtil::RenameKey(dictionary, S("missing"), S("d"));
    EXPECT_EQ(Describe(dictionary), "c=1 b=2");
    // Renaming a key to itself must not count as a clash with an existing key, nor lose the entry.
    DictionaryUtil::RenameKey(dictionary, S("b"), S("b"));
    EXPECT_EQ(Describe(dictionary), "c=1 b=2");
    // The new key already belongs to another entry: an error, and both values stay.
    EXPECT_MANAGED_THROW(DictionaryUtil::RenameKey(dictionary, S("b"), S("c")), managed::ArgumentException);
    EXPECT_EQ(Describe(dictionary), "c=1 b=2");
}

TEST_F(DictionaryUtilTest, FirstFreeEnumValueSkipsMembersUsedByNameOrByValue)
{
    managed::Object* type = managed::ClassOf<Slot>()->GetSystemType();
    Ref<Dictionary> dictionary = managed::New<Dictionary>();
    Ref<managed::Object> value;
    ASSERT_TRUE(DictionaryUtil::FirstFreeEnumValue(dictionary, type, value));
    EXPECT_EQ(managed::Unbox<Slot>(value.Get()), Slot::First) << "the first declared, not the lowest";

    // One member is used through its name as text and the next through its boxed value. Both count
    // as taken, which leaves Third.
    dictionary->Add(S("First"), I(0));
    dictionary->Add(managed::Box<Slot>(Slot::Second), I(0));
    ASSERT_TRUE(DictionaryUtil::FirstFreeEnumValue(dictionary, type, value));
    EXPECT_EQ(managed::Unbox<Slot>(value.Get()), Slot::Third);

    dictionary->Add(S("Third"), I(0));
    EXPECT_FALSE(DictionaryUtil::FirstFreeEnumValue(dictionary, type, value));
    // The out value still held Third from the call before, so a failed search has to reset it to
    // null.
    EXPECT_TRUE(value.IsNull());
}

TEST_F(DictionaryUtilTest, IntPairHoldsTwoNumbers)
{
    const Game::IntPair pair(3, -4);
    EXPECT_EQ(pair.First, 3);
    EXPECT_EQ(pair.Second, -4);
}

TEST_F(DictionaryUtilTest, TheRegistryFindsTheFirstEntryOfANameAndNoneForAnEmptyName)
{
    Ref<Game::PrefabRegistry> registry = managed::New<Game::PrefabRegistry>();
    EXPECT_TRUE(registry->FindEntry(String::FromUtf8("coin")).IsNull()) << "no entries";
    registry->Entries = managed::New<managed::List<Ref<Game::NamedValue>>>();
    // This empty result must not be the list that is kept, or the later call would not see the
    // four names added below.
    EXPECT_EQ(registry->get_Names()->get_Count(), 0);
    for (const char* name : {"coin", "", "star", "coin"})
    {
        Ref<Game::NamedValue> entry = managed::New<Game::NamedValue>();
        entry->Name = String::FromUtf8(name);
        // The scale records the position at insertion: coin 0, the empty name 1, star 2, the
        // second coin 3. It is what tells the two coins apart in the checks below.
        entry->Scale = static_cast<float>(registry->Entries->get_Count());
        registry->Entries->Add(entry);
    }
    EXPECT_EQ(registry->FindEntry(String::FromUtf8("coin"))->Scale, 0.0f) << "the first of two";
    EXPECT_EQ(registry->FindEntry(String::FromUtf8("star"))->Scale, 2.0f);
    EXPECT_TRUE(registry->FindEntry(String::Empty()).IsNull()) << "not the entry named empty";
    EXPECT_TRUE(registry->FindEntry(nullptr).IsNull());
    EXPECT_TRUE(registry->FindEntry(String::FromUtf8("Coin")).IsNull());

    Ref<managed::List<Ref<String>>> names = registry->get_Names();
    // The list of names has one item per entry, so the empty name and the repeated coin are both
    // in it.
    ASSERT_EQ(names->get_Count(), 4);
    EXPECT_EQ(names->get_Item(2)->ToUtf8(), "star");
    registry->Entries->RemoveAt(0);
    // The same list object comes back although an entry was removed, so the names still number
    // four while three entries remain. Code that changes the entries after asking for names cannot
    // count on seeing the change there.
    EXPECT_EQ(registry->get_Names().Get(), names.Get()) << "built once, kept while it has names";
}
}  // namespace dictionaryutiltests
