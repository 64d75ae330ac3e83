// One typed test over every map family's generated operation set (text keys; the app-tracking
// event map's enumeration keys come with its declaration), and the variant wrappers.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Bindings/generated/native/AssetsInfoDict.h"
#include "Bindings/generated/native/IntDict.h"
#include "Bindings/generated/native/StringDict.h"
#include "Bindings/generated/native/Variant.h"
#include "Bindings/generated/native/VariantDict.h"
#include "Bindings/native/CallbackRegistry.h"
#include "Client/core/Variant.h"
#include "Client/storage/Assets.h"
#include "TestSupport/BindingProbe/RecordingCallbacks.h"

using testsupport::NativeReport;
using testsupport::RecordingCallbacks;

namespace mapfamilies {

#define MAP_WRAPPERS(Name)                                                       \
    static constexpr auto New = &svcbind_new_##Name;                             \
    static constexpr auto NewCopy = &svcbind_new_##Name##_copy;                  \
    static constexpr auto Size = &svcbind_##Name##_size;                         \
    static constexpr auto Empty = &svcbind_##Name##_empty;                       \
    static constexpr auto Clear = &svcbind_##Name##_Clear;                       \
    static constexpr auto GetItem = &svcbind_##Name##_getitem;                   \
    static constexpr auto SetItem = &svcbind_##Name##_setitem;                   \
    static constexpr auto ContainsKey = &svcbind_##Name##_ContainsKey;           \
    static constexpr auto Add = &svcbind_##Name##_Add;                           \
    static constexpr auto Remove = &svcbind_##Name##_Remove;                     \
    static constexpr auto Begin = &svcbind_##Name##_create_iterator_begin;       \
    static constexpr auto NextKey = &svcbind_##Name##_get_next_key;              \
    static constexpr auto DestroyIterator = &svcbind_##Name##_destroy_iterator;  \
    static constexpr auto Delete = &svcbind_delete_##Name;

// Each family: its wrappers, the value as it crosses (in, out and a number to compare it by) and
// the texts of its reports.
struct StringDictFamily {
    MAP_WRAPPERS(StringDict)
    using Stored = std::string;
    using Out = char*;
    static constexpr bool kNullable = true;
    static constexpr const char* kValueText = "null string";
    static constexpr const char* kMapText = "std::map< std::string,std::string,std::less< std::string > > const & type is null";
    static const char* in(std::deque<std::string>& keep, int n) { return keep.emplace_back(std::to_string(n)).c_str(); }
    static const char* null() { return nullptr; }
    static int read(char* out) { return std::stoi(*RecordingCallbacks::take(out)); }
};

struct VariantDictFamily {
    MAP_WRAPPERS(VariantDict)
    using Stored = svc::Variant;
    using Out = void*;
    static constexpr bool kNullable = true;
    static constexpr const char* kValueText = "std::map< std::string,svc::Variant >::mapped_type const & type is null";
    static constexpr const char* kMapText = "std::map< std::string,svc::Variant,std::less< std::string > > const & type is null";
    static void* in(std::deque<svc::Variant>& keep, int n) { return &keep.emplace_back(static_cast<int64_t>(n)); }
    static void* null() { return nullptr; }
    static int read(void* out) { return static_cast<int>(static_cast<svc::Variant*>(out)->getLong()); }
};

struct IntDictFamily {
    MAP_WRAPPERS(IntDict)
    using Stored = int;
    using Out = int32_t;
    static constexpr bool kNullable = false;
    static constexpr const char* kValueText = "";
    static constexpr const char* kMapText = "std::map< std::string,int,std::less< std::string > > const & type is null";
    static int32_t in(std::deque<int>&, int n) { return n; }
    static int32_t null() { return 0; }
    static int read(int32_t out) { return out; }
};

struct AssetsInfoDictFamily {
    MAP_WRAPPERS(AssetsInfoDict)
    using Stored = svc::Assets::Info;
    using Out = void*;
    static constexpr bool kNullable = true;
    static constexpr const char* kValueText = "std::map< std::string,svc::Assets::Info >::mapped_type const & type is null";
    static constexpr const char* kMapText = "std::map< std::string,svc::Assets::Info,std::less< std::string > > const & type is null";
    static void* in(std::deque<svc::Assets::Info>& keep, int n) {
        return &keep.emplace_back(svc::Assets::Info{"name", "hash", "url", static_cast<uint64_t>(n)});
    }
    static void* null() { return nullptr; }
    static int read(void* out) {
        auto* info = static_cast<svc::Assets::Info*>(out);
        EXPECT_EQ(info->hash, "hash") << "every member is copied";
        return static_cast<int>(info->size);
    }
};

}  // namespace mapfamilies

using namespace mapfamilies;

template <class Family>
class MapFamily : public ::testing::Test {
protected:
    ~MapFamily() override {
        for (void* map : m_Maps) Family::Delete(map);
    }
    void* mapOf(const std::map<std::string, int>& entries) {
        void* map = Family::New();
        m_Maps.push_back(map);
        for (const auto& [key, n] : entries) Family::Add(map, key.c_str(), in(n));
        return map;
    }
    auto in(int n) { return Family::in(m_Values, n); }
    int at(void* map, const char* key) { return Family::read(Family::GetItem(map, key)); }
    std::vector<std::string> keys(void* map) {
        std::vector<std::string> read;
        void* iterator = Family::Begin(map);
        for (std::size_t i = 0; i < Family::Size(map); ++i) read.push_back(*RecordingCallbacks::take(Family::NextKey(map, iterator)));
        Family::DestroyIterator(map, iterator);
        return read;
    }
    NativeReport report() {
        NativeReport single = m_Callbacks.single();
        m_Callbacks.clear();
        return single;
    }
    void expectOutOfRange(const std::string& paramName) {
        NativeReport r = report();
        EXPECT_EQ(r.code, svc::bind::kArgumentOutOfRangeException);
        EXPECT_EQ(r.message, std::nullopt);
        EXPECT_EQ(r.paramName, paramName);
    }
    void expectNull(const char* text) {
        NativeReport r = report();
        EXPECT_EQ(r.code, svc::bind::kArgumentNullException);
        EXPECT_EQ(r.message, text);
    }
    bool quiet() const { return m_Callbacks.reports().empty(); }

    RecordingCallbacks m_Callbacks;
    std::deque<typename Family::Stored> m_Values;
    std::vector<void*> m_Maps;
};

using MapFamilies = ::testing::Types<StringDictFamily, VariantDictFamily, IntDictFamily, AssetsInfoDictFamily>;
TYPED_TEST_SUITE(MapFamily, MapFamilies);

TYPED_TEST(MapFamily, AnAbsentKeyIsNotFoundAndAPresentOneIsNotAddedAgain)
{
    using F = TypeParam;
    void* map = this->mapOf({{"key", 1}});
    EXPECT_EQ(F::GetItem(map, "absent"), typename F::Out{});
    this->expectOutOfRange("key not found");
    F::Add(map, "key", this->in(2));
    this->expectOutOfRange("key already exists");
    EXPECT_EQ(this->at(map, "key"), 1);
    F::SetItem(map, "key", this->in(3));
    F::SetItem(map, "new", this->in(4));
    EXPECT_EQ(this->at(map, "key"), 3);
    EXPECT_EQ(this->at(map, "new"), 4);
    EXPECT_EQ(F::ContainsKey(map, "new"), 1);
    EXPECT_EQ(F::Remove(map, "absent"), 0);
    EXPECT_EQ(F::Remove(map, "new"), 1);
    EXPECT_EQ(F::Size(map), 1u);
    EXPECT_EQ(F::Empty(map), 0);
    F::Clear(map);
    EXPECT_EQ(F::Empty(map), 1);
    EXPECT_TRUE(this->quiet());
}

TYPED_TEST(MapFamily, NullKeysValuesAndMapsAreReportedAndChangeNothing)
{
    using F = TypeParam;
    void* map = this->mapOf({{"key", 1}});
    EXPECT_EQ(F::GetItem(map, nullptr), typename F::Out{});
    this->expectNull("null string");
    F::SetItem(map, nullptr, this->in(2));
    this->expectNull("null string");
    EXPECT_EQ(F::ContainsKey(map, nullptr), 0);
    this->expectNull("null string");
    EXPECT_EQ(F::Remove(map, nullptr), 0);
    this->expectNull("null string");
    if constexpr (F::kNullable) {
        F::SetItem(map, "key", F::null());
        this->expectNull(F::kValueText);
        F::Add(map, "other", F::null());
        this->expectNull(F::kValueText);
    }
    EXPECT_EQ(F::NewCopy(nullptr), nullptr);
    this->expectNull(F::kMapText);
    EXPECT_EQ(F::Size(map), 1u);
    EXPECT_EQ(this->at(map, "key"), 1);
    F::Delete(nullptr);
    F::DestroyIterator(map, nullptr);
    EXPECT_TRUE(this->quiet());
}

TYPED_TEST(MapFamily, KeysComeOutInByteOrderAndAReadPastTheLastIsRefused)
{
    using F = TypeParam;
    void* map = this->mapOf({{"b", 1}, {"a", 2}, {"B", 3}});
    EXPECT_EQ(this->keys(map), (std::vector<std::string>{"B", "a", "b"}));
    void* copy = F::NewCopy(map);
    this->m_Maps.push_back(copy);
    F::Clear(map);
    EXPECT_EQ(this->keys(copy), (std::vector<std::string>{"B", "a", "b"})) << "a copy shares nothing";
    EXPECT_EQ(this->at(copy, "a"), 2);

    // The caller reads Size keys; one more would read outside the map.
    void* iterator = F::Begin(map);
    EXPECT_EQ(F::NextKey(map, iterator), nullptr);
    EXPECT_EQ(this->report().code, svc::bind::kInvalidOperationException);
    F::DestroyIterator(map, iterator);
}

// Record values: getitem gives the map's own record, setitem stores a copy.
template <class Family>
class RecordMapFamily : public MapFamily<Family> {};
using RecordMapFamilies = ::testing::Types<VariantDictFamily, AssetsInfoDictFamily>;
TYPED_TEST_SUITE(RecordMapFamily, RecordMapFamilies);

TYPED_TEST(RecordMapFamily, GetItemIsTheMapsOwnRecordAndSetItemACopy)
{
    using F = TypeParam;
    using Map = std::map<std::string, typename F::Stored>;
    void* map = this->mapOf({{"key", 1}});
    EXPECT_EQ(F::GetItem(map, "key"), &static_cast<Map*>(map)->at("key"));
    void* given = this->in(5);
    F::SetItem(map, "key", given);
    EXPECT_NE(F::GetItem(map, "key"), given);
    EXPECT_EQ(this->at(map, "key"), 5);
}

class Variants : public ::testing::Test {
protected:
    ~Variants() override {
        for (void* variant : m_Made) svcbind_delete_Variant(variant);
    }
    void* keep(void* variant) {
        m_Made.push_back(variant);
        return variant;
    }
    RecordingCallbacks m_Callbacks;
    std::vector<void*> m_Made;
};

TEST_F(Variants, TheKindsOfTheConstructors)
{
    void* none = keep(svcbind_new_Variant());
    EXPECT_EQ(svcbind_Variant_getType(none), 0);
    void* minusOne = keep(svcbind_new_Variant_int(-1));
    EXPECT_EQ(svcbind_Variant_getType(minusOne), 3);
    EXPECT_EQ(svcbind_Variant_getInt64(minusOne), -1) << "sign-extended";
    void* wide = keep(svcbind_new_Variant_int64(int64_t{1} << 40));
    EXPECT_EQ(svcbind_Variant_getInt64(wide), int64_t{1} << 40);
    void* two = keep(svcbind_new_Variant_bool(2));
    EXPECT_EQ(svcbind_Variant_getType(two), 2);
    EXPECT_EQ(svcbind_Variant_getBool(two), 1);
    void* half = keep(svcbind_new_Variant_double(0.5));
    EXPECT_EQ(svcbind_Variant_getDouble(half), 0.5);
    void* empty = keep(svcbind_new_Variant_string(""));
    EXPECT_EQ(svcbind_Variant_getType(empty), 1);
    EXPECT_EQ(RecordingCallbacks::take(svcbind_Variant_getString(empty)), "");
    EXPECT_TRUE(m_Callbacks.reports().empty());

    EXPECT_EQ(svcbind_new_Variant_string(nullptr), nullptr) << "no variant for a null text";
    EXPECT_EQ(m_Callbacks.single().message, "null string");
    svcbind_delete_Variant(nullptr);
}

TEST_F(Variants, AGetterOfAnotherKindLeavesAPendingInvalidOperationAndTheNeutralResult)
{
    void* none = keep(svcbind_new_Variant());
    EXPECT_EQ(svcbind_Variant_getInt64(none), 0);
    EXPECT_EQ(svcbind_Variant_getBool(none), 0);
    EXPECT_EQ(svcbind_Variant_getDouble(none), 0.0);
    EXPECT_EQ(svcbind_Variant_getString(none), nullptr);
    std::vector<NativeReport> reports = m_Callbacks.reports();
    ASSERT_EQ(reports.size(), 4u);
    for (const NativeReport& report : reports) {
        EXPECT_FALSE(report.argument);
        EXPECT_EQ(report.code, svc::bind::kInvalidOperationException);
        EXPECT_EQ(report.message, "Invalid type for Variant");
    }
}
