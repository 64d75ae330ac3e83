// The map proxy pattern over every dictionary family (one typed test), the variant dictionary's
// views and pair test, a map with enumeration keys, and the variant proxy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bindings/generated/script/IntDict.h"
#include "Bindings/generated/script/StringDict.h"
#include "Bindings/generated/script/Variant.h"
#include "Bindings/generated/script/VariantDict.h"
#include "Bindings/script/Tests/ContainerTestSupport.h"
#include "TestSupport/BindingProbeProxies/ProbeProxyClasses.h"
#include "TestSupport/generated/script/Probe.h"

using managed::Ref;
namespace ct = containertest;

namespace dictproxies {

struct StringDictFamily {
    using Dict = Svc::StringDict;
    using Value = Ref<managed::String>;
    static constexpr bool kNullable = true;
    static constexpr const char* kValueText = "null string";
    static constexpr const char* kMapText = "std::map< std::string,std::string,std::less< std::string > > const & type is null";
    static Value Make(int n) { return ct::Text(std::to_string(n)); }
    static int Read(const Value& value) { return std::stoi(value->ToUtf8()); }
};

struct VariantDictFamily {
    using Dict = Svc::VariantDict;
    using Value = Ref<Svc::Variant>;
    static constexpr bool kNullable = true;
    static constexpr const char* kValueText = "std::map< std::string,svc::Variant >::mapped_type const & type is null";
    static constexpr const char* kMapText = "std::map< std::string,svc::Variant,std::less< std::string > > const & type is null";
    static Value Make(int n) { return managed::New<Svc::Variant>(int64_t{n}); }
    static int Read(const Value& value) { return static_cast<int>(value->getInt()); }
};

struct IntDictFamily {
    using Dict = Svc::IntDict;
    using Value = int32_t;
    static constexpr bool kNullable = false;
    static constexpr const char* kValueText = "";
    static constexpr const char* kMapText = "std::map< std::string,int,std::less< std::string > > const & type is null";
    static Value Make(int n) { return n; }
    static int Read(Value value) { return value; }
};

}  // namespace dictproxies

using namespace dictproxies;

template <class Family>
class DictProxies : public ct::ContainerTest {
protected:
    using Dict = typename Family::Dict;
    using Pair = typename Dict::Pair;

    static Ref<Dict> dictOf(const std::vector<std::pair<std::string, int>>& entries) {
        Ref<Dict> dict = managed::New<Dict>();
        for (const auto& [key, n] : entries) dict->Add(ct::Text(key), Family::Make(n));
        return dict;
    }
    static std::vector<std::string> keysOf(const Ref<managed::List<Ref<managed::String>>>& keys) {
        std::vector<std::string> read;
        for (const Ref<managed::String>& key : *keys) read.push_back(key->ToUtf8());
        return read;
    }
    static Pair pair(const std::string& key, int n) { return Pair{ct::Text(key), Family::Make(n)}; }
};

using DictFamilies = ::testing::Types<StringDictFamily, VariantDictFamily, IntDictFamily>;
TYPED_TEST_SUITE(DictProxies, DictFamilies);

TYPED_TEST(DictProxies, AbsentAndPresentKeysAndNulls)
{
    Ref<typename TestFixture::Dict> dict = this->dictOf({{"key", 1}});
    EXPECT_TRUE(ct::IsOutOfRange(ct::Thrown([&] { dict->get_Item(ct::Text("absent")); }), "key not found"));
    typename TypeParam::Value found = TypeParam::Make(5);
    EXPECT_FALSE(dict->TryGetValue(ct::Text("absent"), found));
    EXPECT_EQ(found, typename TypeParam::Value()) << "the value type's default";
    EXPECT_TRUE(dict->TryGetValue(ct::Text("key"), found));
    EXPECT_EQ(TypeParam::Read(found), 1);

    EXPECT_TRUE(ct::IsOutOfRange(ct::Thrown([&] { dict->Add(ct::Text("key"), TypeParam::Make(2)); }), "key already exists"));
    EXPECT_EQ(TypeParam::Read(dict->get_Item(ct::Text("key"))), 1);
    dict->set_Item(ct::Text("key"), TypeParam::Make(3));
    EXPECT_EQ(TypeParam::Read(dict->get_Item(ct::Text("key"))), 3);
    EXPECT_FALSE(dict->Remove(ct::Text("absent")));
    EXPECT_TRUE(ct::IsNullArgument(ct::Thrown([&] { dict->Remove(Ref<managed::String>()); }), "null string"));
    EXPECT_TRUE(ct::IsNullArgument(ct::Thrown([&] { dict->ContainsKey(Ref<managed::String>()); }), "null string"));
    if constexpr (TypeParam::kNullable) {
        EXPECT_TRUE(ct::IsNullArgument(ct::Thrown([&] { dict->set_Item(ct::Text("key"), {}); }), TypeParam::kValueText));
        EXPECT_TRUE(ct::IsNullArgument(ct::Thrown([&] { dict->Add(ct::Text("new"), {}); }), TypeParam::kValueText));
    }
    EXPECT_EQ(TypeParam::Read(dict->get_Item(ct::Text("key"))), 3) << "a refused store keeps the old value";
    EXPECT_EQ(dict->get_Count(), 1);
    EXPECT_TRUE(ct::IsNullArgument(ct::Thrown([&] { managed::New<typename TestFixture::Dict>(Ref<typename TestFixture::Dict>()); }),
                                   TypeParam::kMapText));
    Ref<typename TestFixture::Dict> copy = managed::New<typename TestFixture::Dict>(dict);
    dict->Clear();
    EXPECT_TRUE(dict->empty());
    EXPECT_EQ(TypeParam::Read(copy->get_Item(ct::Text("key"))), 3) << "a copy shares nothing";
}

TYPED_TEST(DictProxies, KeysValuesWalksAndCopiesFollowTheByteOrderOfTheKeys)
{
    using Pair = typename TestFixture::Pair;
    Ref<typename TestFixture::Dict> empty = managed::New<typename TestFixture::Dict>();
    EXPECT_EQ(empty->get_Keys()->get_Count(), 0) << "no native walk: it would read past the end and throw";
    EXPECT_EQ(empty->get_Values()->get_Count(), 0);

    Ref<typename TestFixture::Dict> dict = this->dictOf({{"b", 1}, {"a", 2}, {"B", 3}});
    EXPECT_EQ(this->keysOf(dict->get_Keys()), (std::vector<std::string>{"B", "a", "b"}));
    std::vector<int> values;
    auto valueList = dict->get_Values();
    for (const auto& value : *valueList) values.push_back(TypeParam::Read(value));
    EXPECT_EQ(values, (std::vector<int>{3, 2, 1}));
    std::vector<std::string> walked;
    managed::IEnumerator walk = dict->GetEnumerator();
    while (walk->MoveNext()) walked.push_back(managed::Unbox<Pair>(walk->get_Current().Get()).Key->ToUtf8());
    EXPECT_EQ(walked, (std::vector<std::string>{"B", "a", "b"}));

    auto fits = managed::Array<Pair>::New(4);
    dict->CopyTo(fits, 1);
    EXPECT_EQ((*fits)[1].Key->ToUtf8(), "B");
    EXPECT_EQ(TypeParam::Read((*fits)[3].Value), 1);
    auto tooShort = managed::Array<Pair>::New(3);
    EXPECT_TRUE(ct::IsExactly<managed::ArgumentException>(ct::Thrown([&] { dict->CopyTo(tooShort, 1); })));
    EXPECT_TRUE((*tooShort)[1].Key.IsNull()) << "nothing stored";
    auto negative = ct::Thrown([&] { dict->CopyTo(fits, -1); });
    EXPECT_TRUE(ct::IsExactly<managed::ArgumentOutOfRangeException>(negative));
    EXPECT_EQ(ct::ParamNameOf(negative), "arrayIndex");
    auto noArray = ct::Thrown([&] { empty->CopyTo(Ref<managed::Array<Pair>>()); });
    EXPECT_TRUE(ct::IsExactly<managed::ArgumentNullException>(noArray));
    EXPECT_EQ(ct::ParamNameOf(noArray), "array");
}

TYPED_TEST(DictProxies, TheWalkEndsWhenTheCountChanges)
{
    using Walk = typename TestFixture::Dict::EnumeratorType;
    Ref<typename TestFixture::Dict> dict = this->dictOf({{"a", 1}, {"b", 2}});
    Ref<Walk> walk = managed::New<Walk>(dict);
    EXPECT_TRUE(ct::IsExactly<managed::InvalidOperationException>(ct::Thrown([&] { walk->get_Current(); })));
    ASSERT_TRUE(walk->MoveNext());
    EXPECT_EQ(walk->Current().Key->ToUtf8(), "a");
    dict->Add(ct::Text("c"), TypeParam::Make(3));
    EXPECT_FALSE(walk->MoveNext());
    EXPECT_TRUE(ct::IsExactly<managed::InvalidOperationException>(ct::Thrown([&] { walk->get_Current(); })));
    EXPECT_TRUE(ct::IsExactly<managed::InvalidOperationException>(ct::Thrown([&] { walk->Reset(); })));

    // One key removed and another added: the count is the same, and the step that reaches the
    // removed key throws the indexer's error.
    Ref<Walk> second = managed::New<Walk>(dict);
    ASSERT_TRUE(second->MoveNext());
    dict->Remove(ct::Text("b"));
    dict->Add(ct::Text("d"), TypeParam::Make(4));
    EXPECT_TRUE(ct::IsOutOfRange(ct::Thrown([&] { second->MoveNext(); }), "key not found"));
    EXPECT_TRUE(ct::IsExactly<managed::NullReferenceException>(ct::Thrown([&] { managed::New<Walk>(Ref<typename TestFixture::Dict>()); })));
}

TYPED_TEST(DictProxies, ThePairTestReadsThroughTheIndexerAndComparesValues)
{
    Ref<typename TestFixture::Dict> dict = this->dictOf({{"a", 1}, {"b", 2}});
    EXPECT_TRUE(dict->Contains(this->pair("a", 1))) << "a fresh value that equals the stored one";
    EXPECT_FALSE(dict->Contains(this->pair("a", 2)));
    EXPECT_TRUE(ct::IsOutOfRange(ct::Thrown([&] { dict->Contains(this->pair("z", 1)); }), "key not found"));
    EXPECT_TRUE(ct::IsOutOfRange(ct::Thrown([&] { dict->Remove(this->pair("z", 1)); }), "key not found"));
    EXPECT_FALSE(dict->Remove(this->pair("b", 1)));
    EXPECT_TRUE(dict->Remove(this->pair("b", 2)));
    dict->Add(this->pair("c", 3));
    EXPECT_EQ(this->keysOf(dict->get_Keys()), (std::vector<std::string>{"a", "c"}));
}

class VariantDictViews : public ct::ContainerTest {};

TEST_F(VariantDictViews, AReadVariantIsAViewThatDisposingLeavesAndRemovingMakesStale)
{
    Ref<Svc::VariantDict> dict = managed::New<Svc::VariantDict>();
    dict->set_Item(ct::Text("n"), managed::New<Svc::Variant>(int32_t{7}));
    dict->set_Item(ct::Text("s"), managed::New<Svc::Variant>(ct::Text("text")));
    Ref<Svc::Variant> view = dict->get_Item(ct::Text("n"));
    EXPECT_FALSE(view->OwnsNative());
    view->Dispose();
    EXPECT_EQ(dict->get_Item(ct::Text("n"))->getInt(), 7) << "disposing a view deletes nothing";

    Ref<Svc::Variant> text = dict->get_Item(ct::Text("s"));
    dict->Add(ct::Text("later"), managed::New<Svc::Variant>(true));
    EXPECT_EQ(text->getString()->ToUtf8(), "text") << "an insertion moves no entry of a map";
    EXPECT_TRUE(dict->Contains({ct::Text("s"), managed::New<Svc::Variant>(ct::Text("text"))}));
    EXPECT_FALSE(dict->Contains({ct::Text("s"), managed::New<Svc::Variant>(int32_t{7})})) << "another kind";
    EXPECT_TRUE(dict->Remove({ct::Text("s"), managed::New<Svc::Variant>(ct::Text("text"))}));
    EXPECT_TRUE(ct::IsExactly<managed::InvalidOperationException>(ct::Thrown([&] { text->getString(); })))
        << "its entry is gone";
    Ref<Svc::Variant> flag = dict->get_Item(ct::Text("later"));
    dict->Clear();
    EXPECT_TRUE(ct::IsExactly<managed::InvalidOperationException>(ct::Thrown([&] { flag->getBool(); })));
}

class EnumKeyDicts : public ct::ContainerTest {
protected:
    EnumKeyDicts() { testsupport::RegisterProbeProxyClasses(); }
};

TEST_F(EnumKeyDicts, EnumerationKeysComeOutInNumericOrderAndTextValuesAreChecked)
{
    Ref<Svc::ProbeCodes> codes = managed::New<Svc::ProbeCodes>();
    codes->set_Item(Svc::Probe_Code::Tenth, ct::Text("ten"));
    codes->Add(Svc::Probe_Code::First, ct::Text("one"));
    codes->Add(Svc::Probe_Code::Second, ct::Text("two"));
    Ref<managed::List<Svc::Probe_Code>> keys = codes->get_Keys();
    ASSERT_EQ(keys->get_Count(), 3);
    EXPECT_EQ(keys->get_Item(0), Svc::Probe_Code::First);
    EXPECT_EQ(keys->get_Item(2), Svc::Probe_Code::Tenth);
    EXPECT_TRUE(ct::IsOutOfRange(ct::Thrown([&] { codes->get_Item(static_cast<Svc::Probe_Code>(3)); }), "key not found"));
    EXPECT_TRUE(ct::IsOutOfRange(ct::Thrown([&] { codes->Add(Svc::Probe_Code::First, ct::Text("x")); }), "key already exists"));
    EXPECT_TRUE(ct::IsNullArgument(ct::Thrown([&] { codes->set_Item(Svc::Probe_Code::First, {}); }), "null string"));
    EXPECT_EQ(codes->get_Item(Svc::Probe_Code::First)->ToUtf8(), "one");
    EXPECT_TRUE(codes->Contains({Svc::Probe_Code::Second, ct::Text("two")}));
    Ref<managed::String> none = ct::Text("unset");
    EXPECT_FALSE(codes->TryGetValue(static_cast<Svc::Probe_Code>(3), none));
    EXPECT_TRUE(none.IsNull());
    EXPECT_TRUE(ct::IsNullArgument(ct::Thrown([&] { managed::New<Svc::ProbeCodes>(Ref<Svc::ProbeCodes>()); }),
                                   "std::map< enum bindtest::Probe::Code,std::string,std::less< enum bindtest::Probe::Code > > const & type is null"));
}

class VariantProxies : public ct::ContainerTest {};

TEST_F(VariantProxies, KindsAndValuesOfTheConstructors)
{
    EXPECT_EQ(managed::New<Svc::Variant>()->getType(), 0);
    EXPECT_TRUE(managed::New<Svc::Variant>(true)->getBool());
    for (const Ref<Svc::Variant>& seven : {managed::New<Svc::Variant>(int32_t{7}), managed::New<Svc::Variant>(int64_t{7})}) {
        EXPECT_EQ(seven->getType(), 3);
        EXPECT_EQ(seven->getInt(), 7);
    }
    EXPECT_EQ(managed::New<Svc::Variant>(int32_t{-1})->getInt(), -1);
    EXPECT_EQ(managed::New<Svc::Variant>(2.5)->getDouble(), 2.5);
    EXPECT_EQ(managed::New<Svc::Variant>(ct::Text(""))->getString()->ToUtf8(), "");
    EXPECT_TRUE(ct::IsNullArgument(ct::Thrown([&] { managed::New<Svc::Variant>(Ref<managed::String>()); }), "null string"));

    Ref<Svc::Variant> owned = managed::New<Svc::Variant>(int32_t{1});
    owned->Dispose();
    owned->Dispose();
    EXPECT_TRUE(ct::IsExactly<managed::ObjectDisposedException>(ct::Thrown([&] { owned->getType(); })));
}

TEST_F(VariantProxies, AGetterOfAnotherKindThrowsTheClientsInvalidOperation)
{
    Ref<Svc::Variant> none = managed::New<Svc::Variant>();
    for (auto getter : std::vector<void (*)(Svc::Variant*)>{[](Svc::Variant* v) { v->getInt(); }, [](Svc::Variant* v) { v->getBool(); },
                                                             [](Svc::Variant* v) { v->getDouble(); },
                                                             [](Svc::Variant* v) { v->getString(); }}) {
        auto thrown = ct::Thrown([&] { getter(none.Get()); });
        EXPECT_TRUE(ct::IsExactly<managed::InvalidOperationException>(thrown));
        EXPECT_EQ(ct::MessageOf(thrown), "Invalid type for Variant");
    }
    EXPECT_EQ(managed::New<Svc::Variant>(int64_t{4})->getType(), 3) << "nothing stays pending";
}
