#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bindings/generated/script/Cloud.h"
#include "Bindings/generated/script/StringDict.h"
#include "Bindings/generated/script/StringList.h"
#include "Bindings/script/PendingExceptionStore.h"
#include "Client/core/Cloud.h"
#include "Platform/Managed/StandardExceptions.h"

using managed::Ref;
using managed::String;

namespace {

Ref<String> Utf8(const char* text) { return String::FromUtf8(text); }

// What a proxy does after a stub call: the exception the wrapper left pending, or null.
Ref<managed::Exception> Pending() { return Svc::PendingExceptionStore::PendingExceptionRetrieve(); }

std::string ParamName(const Ref<managed::Exception>& exception) {
    Ref<String> name = static_cast<managed::ArgumentException*>(exception.Get())->get_ParamName();
    return name.IsNull() ? "<none>" : name->ToUtf8();
}

}  // namespace

class Stubs : public ::testing::Test {
protected:
    ~Stubs() override {
        SvcNative::delete_StringList(list);
        SvcNative::delete_StringDict(map);
        EXPECT_EQ(Svc::PendingExceptionStore::GetPendingCount(), 0);
    }
    void* list = SvcNative::new_StringList();
    void* map = SvcNative::new_StringDict();
};

TEST_F(Stubs, ATextHoldingNonAsciiCharactersRoundTripsThroughTheWrappersUnchanged)
{
    const std::u16string text = u"na\u00efve \u00e9t\u00e9 \u4e2d\u6587 \U0001F680";
    SvcNative::StringList_Add(list, String::New(text));
    Ref<String> back = SvcNative::StringList_getitem(list, 0);
    EXPECT_EQ(std::u16string(back->View()), text);
    EXPECT_EQ(static_cast<std::vector<std::string>*>(list)->at(0), "na\xC3\xAFve \xC3\xA9t\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x9A\x80");
    EXPECT_TRUE(Pending().IsNull());
}

TEST_F(Stubs, TheRangeRulesReportAsScriptLevelExceptions)
{
    for (const char* value : {"a", "b", "c", "d", "e"}) SvcNative::StringList_Add(list, Utf8(value));
    void* empty = SvcNative::StringList_GetRange(list, 5, 0);
    EXPECT_EQ(SvcNative::StringList_size(empty), 0u);
    SvcNative::delete_StringList(empty);

    EXPECT_EQ(SvcNative::StringList_GetRange(list, 6, 0), nullptr);
    Ref<managed::Exception> invalid = Pending();
    ASSERT_FALSE(invalid.IsNull());
    EXPECT_EQ(invalid->GetClass(), managed::ArgumentException::StaticClass());
    EXPECT_EQ(invalid->get_Message()->ToUtf8(), "invalid range");
    EXPECT_EQ(ParamName(invalid), "");
    EXPECT_EQ(SvcNative::StringList_GetRange(list, -1, 0), nullptr);
    EXPECT_EQ(ParamName(Pending()), "index");
    EXPECT_EQ(SvcNative::StringList_GetRange(list, 0, -1), nullptr);
    Ref<managed::Exception> count = Pending();
    EXPECT_EQ(count->GetClass(), managed::ArgumentOutOfRangeException::StaticClass());
    EXPECT_EQ(ParamName(count), "count");
}

TEST_F(Stubs, MapReportsAndKeyOrderCrossAsTheWrappersGiveThem)
{
    SvcNative::StringDict_Add(map, Utf8("b"), Utf8("1"));
    SvcNative::StringDict_Add(map, Utf8("a"), Utf8("2"));
    SvcNative::StringDict_Add(map, Utf8("B"), Utf8("3"));
    SvcNative::StringDict_Add(map, Utf8("a"), Utf8("again"));
    EXPECT_EQ(ParamName(Pending()), "key already exists");
    EXPECT_TRUE(SvcNative::StringDict_getitem(map, Utf8("z")).IsNull());
    EXPECT_EQ(ParamName(Pending()), "key not found");
    EXPECT_EQ(SvcNative::StringDict_getitem(map, Utf8("a"))->ToUtf8(), "2");
    EXPECT_FALSE(SvcNative::StringDict_ContainsKey(map, Ref<String>()));
    EXPECT_EQ(Pending()->get_Message()->ToUtf8(), "null string");

    uint32_t size = SvcNative::StringDict_size(map);
    void* iterator = SvcNative::StringDict_create_iterator_begin(map);
    std::vector<std::string> keys;
    for (uint32_t i = 0; i < size; ++i) keys.push_back(SvcNative::StringDict_get_next_key(map, iterator)->ToUtf8());
    SvcNative::StringDict_destroy_iterator(map, iterator);
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "b"}));
}

TEST(CloudStubs, TheServerRootsAreTheClientsConstants)
{
    EXPECT_EQ(SvcNative::ServerUrlProduction_get()->ToUtf8(), svc::Cloud::ServerProduction);
    EXPECT_EQ(SvcNative::ServerUrlTestA_get()->ToUtf8(), svc::Cloud::ServerTestA);
    EXPECT_NE(SvcNative::ServerUrlProduction_get()->ToUtf8(), SvcNative::ServerUrlTestA_get()->ToUtf8());
}
