/*
 * Runs the generated list and map wrappers on real std::vector and std::map objects and checks
 * contents, results and reports. Lists and maps are built through the wrappers and recorded in the
 * fixture, which frees them at the end, so a test can use the plain typed pointers freely. A
 * refused operation must leave its container unchanged and give one report, which the test takes
 * with report() before the next call. The cases centre on limits: index equal to size, zero
 * counts, sums that overflow and a list used as its own source.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Bindings/native/CallbackRegistry.h"
#include "Bindings/generated/native/StringDict.h"
#include "Bindings/generated/native/StringList.h"
#include "TestSupport/BindingProbe/RecordingCallbacks.h"

using testsupport::NativeReport;
using testsupport::RecordingCallbacks;
using Strings = std::vector<std::string>;
using StringMap = std::map<std::string, std::string>;

// Owns the containers a test makes. Pointers from listOf, keep and mapOf stay valid until the
// fixture ends and must not be deleted by the test.
class ContainerOperations : public ::testing::Test {
protected:
    ~ContainerOperations() override {
        for (void* list : lists) svcbind_delete_StringList(list);
        for (void* map : maps) svcbind_delete_StringDict(map);
    }

    // A native list of the texts, freed with the fixture.
    Strings* listOf(const Strings& values) {
        // The result is the native vector itself behind an untyped handle, so a test can compare
        // it directly with the expected texts.
        void* list = svcbind_new_StringList();
        for (const std::string& value : values) svcbind_StringList_Add(list, value.c_str());
        lists.push_back(list);
        return static_cast<Strings*>(list);
    }
    // Takes over a list returned by a wrapper. Null, the result of a refused call, is passed
    // through and not recorded.
    Strings* keep(void* list) {
        if (list != nullptr) lists.push_back(list);
        return static_cast<Strings*>(list);
    }
    // Add refuses a key that is already present, but the values come from a std::map and therefore
    // have no duplicates.
    StringMap* mapOf(const StringMap& values) {
        void* map = svcbind_new_StringDict();
        for (const auto& [key, value] : values) svcbind_StringDict_Add(map, key.c_str(), value.c_str());
        maps.push_back(map);
        return static_cast<StringMap*>(map);
    }

    // The one report since the last look, which is then forgotten.
    NativeReport report() {
        // Clearing after each look lets a test check one failure after another. A call that
        // reported nothing, or twice, would show up here.
        NativeReport single = callbacks.single();
        callbacks.clear();
        return single;
    }
    // Out-of-range reports carry no message. The parameter name holds the detail, which for maps
    // is a phrase such as "key not found".
    static void ExpectOutOfRange(const NativeReport& report, const std::string& paramName) {
        EXPECT_TRUE(report.argument);
        EXPECT_EQ(report.code, svc::bind::kArgumentOutOfRangeException);
        EXPECT_EQ(report.message, std::nullopt);
        EXPECT_EQ(report.paramName, paramName);
    }
    static void ExpectInvalidRange(const NativeReport& report) {
        EXPECT_EQ(report.code, svc::bind::kArgumentException);
        EXPECT_EQ(report.message, "invalid range");
        EXPECT_EQ(report.paramName, std::optional<std::string>("")) << "empty, not absent";
    }

    RecordingCallbacks callbacks;
    std::vector<void*> lists;
    std::vector<void*> maps;
};

TEST_F(ContainerOperations, GetRangeOnFiveElementsFollowsTheRangeRule)
{
    Strings* five = listOf({"a", "b", "c", "d", "e"});
    // A range is valid while index plus count does not pass the size: 5 + 0 is still 5, so this
    // gives an empty list and no error.
    Strings* empty = keep(svcbind_StringList_GetRange(five, 5, 0));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->empty());
    EXPECT_EQ(*keep(svcbind_StringList_GetRange(five, 1, 2)), (Strings{"b", "c"}));
    EXPECT_TRUE(callbacks.reports().empty());

    // 6 + 0 passes the size of 5. That counts as an invalid range, whereas a negative number is
    // reported as out of range under its own name.
    EXPECT_EQ(svcbind_StringList_GetRange(five, 6, 0), nullptr);
    ExpectInvalidRange(report());
    EXPECT_EQ(svcbind_StringList_GetRange(five, -1, 0), nullptr);
    ExpectOutOfRange(report(), "index");
    // Both numbers are negative and only the index is reported, so the index is checked before the
    // count.
    EXPECT_EQ(svcbind_StringList_GetRange(five, -1, -1), nullptr);
    ExpectOutOfRange(report(), "index");
    EXPECT_EQ(svcbind_StringList_GetRange(five, 0, -1), nullptr);
    ExpectOutOfRange(report(), "count");
    // No overflow: a huge count with a positive index is an invalid range and touches nothing.
    svcbind_StringList_RemoveRange(five, 1, 2147483647);
    ExpectInvalidRange(report());
    svcbind_StringList_Reverse_range(five, 1, 2147483647);
    ExpectInvalidRange(report());
    EXPECT_EQ(*five, (Strings{"a", "b", "c", "d", "e"}));
}

TEST_F(ContainerOperations, InsertAtTheSizeAppendsAndOnePastItReportsTheIndex)
{
    Strings* list = listOf({"a", "b"});
    // The size itself is a valid place to insert. The list then has three elements, so 4 below is
    // one too far.
    svcbind_StringList_Insert(list, 2, "c");
    EXPECT_EQ(*list, (Strings{"a", "b", "c"}));
    svcbind_StringList_Insert(list, 4, "x");
    ExpectOutOfRange(report(), "index");
    svcbind_StringList_InsertRange(list, 4, listOf({"x"}));
    ExpectOutOfRange(report(), "index");
    // Removing needs an element at the index, so 3 is refused for three elements, although an
    // insertion there would be accepted.
    svcbind_StringList_RemoveAt(list, 3);
    ExpectOutOfRange(report(), "index");
    EXPECT_EQ(*list, (Strings{"a", "b", "c"}));

    Strings* nothing = listOf({});
    EXPECT_EQ(svcbind_StringList_getitem(nothing, 0), nullptr);
    ExpectOutOfRange(report(), "index");
    // In an empty list index 0 equals the size, so inserting works where reading just failed.
    svcbind_StringList_Insert(nothing, 0, "first");
    EXPECT_EQ(*nothing, Strings{"first"});
}

TEST_F(ContainerOperations, SetRangePastTheEndReportsTheIndexAndChangesNothing)
{
    Strings* list = listOf({"a", "b", "c", "d", "e"});
    // 3 + 3 is 6 and passes the size of 5. The whole call is refused, and not even the two
    // elements that would fit are written.
    svcbind_StringList_SetRange(list, 3, listOf({"x", "y", "z"}));
    ExpectOutOfRange(report(), "index");
    EXPECT_EQ(*list, (Strings{"a", "b", "c", "d", "e"}));
    // 2 + 3 is exactly 5, the last start at which three elements fit.
    svcbind_StringList_SetRange(list, 2, listOf({"x", "y", "z"}));
    EXPECT_EQ(*list, (Strings{"a", "b", "x", "y", "z"}));
    // An empty source at index 5 of five elements is allowed, because 5 + 0 does not pass the end.
    svcbind_StringList_SetRange(list, 5, listOf({}));
    EXPECT_TRUE(callbacks.reports().empty());
}

TEST_F(ContainerOperations, CapacityAndRepeatCountsAreChecked)
{
    EXPECT_EQ(svcbind_new_StringList_capacity(-1), nullptr);
    ExpectOutOfRange(report(), "capacity");
    Strings* reserved = keep(svcbind_new_StringList_capacity(8));
    // A vector may reserve more than it was asked for, so only the lower bound is checked; the
    // size must still be 0.
    EXPECT_GE(svcbind_StringList_capacity(reserved), 8u);
    EXPECT_EQ(svcbind_StringList_size(reserved), 0u);

    EXPECT_TRUE(keep(svcbind_StringList_Repeat("x", 0))->empty());
    EXPECT_EQ(*keep(svcbind_StringList_Repeat("x", 2)), (Strings{"x", "x"}));
    EXPECT_EQ(svcbind_StringList_Repeat("x", -1), nullptr);
    ExpectOutOfRange(report(), "count");
    EXPECT_EQ(svcbind_StringList_Repeat(nullptr, -1), nullptr);
    EXPECT_EQ(report().message, "null string") << "the null value comes before the count";
}

TEST_F(ContainerOperations, NullValuesAndListsAreReportedBeforeAnyIndex)
{
    Strings* list = listOf({"a"});
    // Index 9 is also out of range for one element, but the null text is the failure that gets
    // reported.
    svcbind_StringList_setitem(list, 9, nullptr);
    EXPECT_EQ(report().message, "null string");
    svcbind_StringList_AddRange(list, nullptr);
    EXPECT_EQ(report().message, "std::vector< std::string > const & type is null");
    EXPECT_EQ(svcbind_new_StringList_copy(nullptr), nullptr);
    EXPECT_EQ(report().message, "std::vector< std::string > const & type is null");
    EXPECT_EQ(svcbind_StringList_IndexOf(list, nullptr), 0) << "the neutral result, not -1";
    EXPECT_EQ(report().message, "null string");
    svcbind_StringList_Clear(nullptr);
    EXPECT_EQ(report().message, "Attempt to dereference null std::vector< std::string >");
}

TEST_F(ContainerOperations, SearchesAndRangesOfAListOverItself)
{
    Strings* list = listOf({"a", "b", "a"});
    EXPECT_EQ(svcbind_StringList_IndexOf(list, "a"), 0);
    EXPECT_EQ(svcbind_StringList_LastIndexOf(list, "a"), 2);
    EXPECT_EQ(svcbind_StringList_IndexOf(list, "z"), -1);
    // The empty text is an ordinary value: it is not contained just because the list holds other
    // texts.
    EXPECT_EQ(svcbind_StringList_Contains(list, ""), 0);
    // Only the first match is removed, so the "a" at the end stays.
    EXPECT_EQ(svcbind_StringList_Remove(list, "a"), 1);
    EXPECT_EQ(*list, (Strings{"b", "a"}));
    EXPECT_EQ(svcbind_StringList_Remove(list, "z"), 0);

    Strings* abc = listOf({"A", "B", "C"});
    // The source is the list being changed and has to be read as it was before the call: A, then A
    // B C, then the old rest B C.
    svcbind_StringList_InsertRange(abc, 1, abc);
    EXPECT_EQ(*abc, (Strings{"A", "A", "B", "C", "B", "C"}));
    Strings* ab = listOf({"A", "B"});
    // Appending a list to itself doubles it once; the growing end must not be taken as more
    // source.
    svcbind_StringList_AddRange(ab, ab);
    EXPECT_EQ(*ab, (Strings{"A", "B", "A", "B"}));
    EXPECT_EQ(RecordingCallbacks::take(svcbind_StringList_getitemcopy(ab, 3)), "B");
    EXPECT_TRUE(callbacks.reports().empty());
}

TEST_F(ContainerOperations, MapsReportAbsentAndPresentKeysAndKeepTheirValue)
{
    StringMap* map = mapOf({{"key", "old"}});
    // Add never overwrites: the old value stays and the key is reported. setitem below replaces
    // the value of the same key.
    svcbind_StringDict_Add(map, "key", "new");
    ExpectOutOfRange(report(), "key already exists");
    EXPECT_EQ(map->at("key"), "old");
    svcbind_StringDict_setitem(map, "key", "new");
    EXPECT_EQ(map->at("key"), "new");
    EXPECT_EQ(svcbind_StringDict_getitem(map, "absent"), nullptr);
    ExpectOutOfRange(report(), "key not found");
    EXPECT_EQ(svcbind_StringDict_getitem(map, nullptr), nullptr);
    EXPECT_EQ(report().message, "null string");
    svcbind_StringDict_setitem(map, "other", nullptr);
    EXPECT_EQ(report().message, "null string");
    // The null value is refused before the key is looked up for writing, so no empty entry is left
    // behind.
    EXPECT_EQ(map->count("other"), 0u);
    // Remove answers 1 or 0 for whether the key was there; an absent key is not an error here,
    // unlike in getitem.
    EXPECT_EQ(svcbind_StringDict_Remove(map, "absent"), 0);
    EXPECT_EQ(svcbind_StringDict_Remove(map, "key"), 1);
    EXPECT_EQ(svcbind_StringDict_empty(map), 1);
    EXPECT_EQ(svcbind_new_StringDict_copy(nullptr), nullptr);
    EXPECT_EQ(report().message, "std::map< std::string,std::string,std::less< std::string > > const & type is null");
}

TEST_F(ContainerOperations, MapKeysComeOutInBytewiseOrder)
{
    // Capital B is byte 66 and small a is 97, so "B" comes first whatever order the entries were
    // given in.
    StringMap* map = mapOf({{"b", "1"}, {"a", "2"}, {"B", "3"}});
    ASSERT_EQ(svcbind_StringDict_size(map), 3u);
    void* iterator = svcbind_StringDict_create_iterator_begin(map);
    Strings keys;
    // Each call returns the current key and moves the iterator on. The size was asserted to be 3,
    // so three calls stay inside the map.
    for (int i = 0; i < 3; ++i) keys.push_back(*RecordingCallbacks::take(svcbind_StringDict_get_next_key(map, iterator)));
    // The iterator is a separate object that the test has to destroy while the map still exists;
    // the call after it shows that null is accepted.
    svcbind_StringDict_destroy_iterator(map, iterator);
    svcbind_StringDict_destroy_iterator(map, nullptr);
    EXPECT_EQ(keys, (Strings{"B", "a", "b"}));
    EXPECT_TRUE(callbacks.reports().empty());
}
