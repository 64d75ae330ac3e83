// The JSON reader: members fill the registered fields of their names, a bad member is reported by
// name while the others are still read, and a text that cannot be read (unterminated strings, deep
// nesting, numbers out of range, duplicate members, bytes that are not UTF-8) leaves the object as
// it was, with the place of the fault.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/Json/JsonFieldReader.h"
#include "Platform/Managed/Json/JsonObjects.h"
#include "Platform/Managed/Managed.h"

namespace jsonreadertests {
using namespace managed;

// Has one field for each kind of value the tests try. Several fields start with a value their type
// would not have by default (7, 1.5, "kept"), so a test can tell a field the reader left alone
// from one it reset.
class Settings : public Object {
    MANAGED_CLASS(Settings, Object)
public:
    bool enabled = false;
    int32_t count = 7;
    uint8_t level = 0;
    int64_t big = 0;
    float scale = 1.5f;
    double ratio = 0;
    Ref<String> title;
    Ref<String> note = String::FromUtf8("kept");
    Ref<Object> other;
    // One copy for the whole class: a value written here in one case would still be there in the
    // next.
    static int32_t shared;
};
int32_t Settings::shared = 0;

// Adds a field to the inherited ones, so that a single text has to reach fields registered by two
// classes.
class DerivedSettings final : public Settings {
    MANAGED_CLASS(DerivedSettings, Settings)
public:
    bool extra = false;
};

// A null string gets a text of its own, so that a check on an unset field fails with a readable
// message instead of calling through null.
std::string Utf8(const Ref<String>& text) { return text.IsNull() ? "<null>" : text->ToUtf8(); }
}  // namespace jsonreadertests

// Members are matched against the names registered here, case included: "enabled" finds its field
// and "Enabled" does not.
MANAGED_REGISTER(jsonreadertests::Settings, "JsonTests", "Test", "Settings")
{
    MANAGED_FIELD(enabled);
    MANAGED_FIELD(count);
    MANAGED_FIELD(level);
    MANAGED_FIELD(big);
    MANAGED_FIELD(scale);
    MANAGED_FIELD(ratio);
    MANAGED_FIELD(title);
    MANAGED_FIELD(note);
    MANAGED_FIELD(other);
    MANAGED_STATIC_FIELD(shared);
}
MANAGED_REGISTER(jsonreadertests::DerivedSettings, "JsonTests", "Test", "DerivedSettings") { MANAGED_FIELD(extra); }

namespace jsonreadertests {

TEST(JsonReader, MembersFillTheFieldsOfTheirNamesAndMissingOnesKeepTheirValues)
{
    Ref<DerivedSettings> settings = New<DerivedSettings>();
    // The accented letter and the emoji are each written twice, as escapes and as raw UTF-8 bytes;
    // the emoji's escapes are a surrogate pair. 255 is the top of uint8_t, and 9007199254740992 is
    // 2 to the 53rd, up to which a double holds every whole number exactly.
    const JsonFieldReport report = ReadJsonFields(
        "\xEF\xBB\xBF{\"enabled\": true, \"count\": -12, \"level\": 255, \"big\": 9007199254740992,\n"
        " \"ratio\": 2.5e-3, \"title\": \"caf\\u00e9 \\\"\xC3\xA9\\\" \\ud83d\\ude00 \xF0\x9F\x98\x80\", \"extra\": true}",
        *settings);
    ASSERT_TRUE(report.read) << report.error.ToString();
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
    EXPECT_TRUE(settings->enabled);
    EXPECT_EQ(settings->count, -12);
    EXPECT_EQ(settings->level, 255);
    EXPECT_EQ(settings->big, 9007199254740992LL);
    EXPECT_EQ(settings->ratio, 2.5e-3);
    // Both spellings have to end as the same UTF-16 text, in which the emoji takes two code units.
    EXPECT_EQ(settings->title->View(), u"caf\u00e9 \"\u00e9\" \U0001F600 \U0001F600");
    EXPECT_TRUE(settings->extra) << "a field of the derived class";
    EXPECT_EQ(settings->scale, 1.5f) << "not in the text";
    EXPECT_EQ(Utf8(settings->note), "kept");
}

TEST(JsonReader, ABadMemberIsReportedByNameAndTheOthersAreStillRead)
{
    struct Case {
        const char* member;
        const char* expected;
    };
    // The number cases lie just outside their fields: 2147483648 is one more than int32_t holds,
    // -1 is below uint8_t, 1.5 has a fraction, and 1e39 fits a double but passes the float limit
    // of about 3.4e38.
    const Case cases[] = {
        {"\"title\": null", "member 'title' at line 2: null"},
        {"\"enabled\": \"yes\"", "member 'enabled' at line 2: expected true or false, found a string"},
        {"\"count\": 2147483648", "member 'count' at line 2: not a whole number in the field's range"},
        {"\"count\": 1.5", "member 'count' at line 2: not a whole number in the field's range"},
        {"\"level\": -1", "member 'level' at line 2: not a whole number in the field's range"},
        {"\"scale\": 1e39", "member 'scale' at line 2: out of the field's range"},
        {"\"title\": [1]", "member 'title' at line 2: expected a string, found an array"},
        {"\"other\": {}", "member 'other' at line 2: its field is of a type the reader does not fill"},
        {"\"shared\": 3", "member 'shared' at line 2: no such field in Settings"},
        {"\"Enabled\": true", "member 'Enabled' at line 2: no such field in Settings"},
    };
    for (const Case& c : cases) {
        Ref<Settings> settings = New<Settings>();
        const std::string text = std::string("{\"note\": \"first\",\n") + c.member + ",\n\"ratio\": 0.25}";
        const JsonFieldReport report = ReadJsonFields(text, *settings);
        ASSERT_TRUE(report.read) << c.member;
        // Has to stop the test on failure, because the next check reads problems[0].
        ASSERT_EQ(report.problems.size(), 1u) << c.member;
        EXPECT_EQ(report.problems[0], c.expected);
        EXPECT_EQ(Utf8(settings->note), "first") << c.member;
        EXPECT_EQ(settings->ratio, 0.25) << c.member;
        // The fields the bad members aim at must keep their starting values: a refused number is
        // neither clamped nor rounded into place.
        EXPECT_EQ(settings->count, 7) << c.member;
        EXPECT_EQ(settings->level, 0) << c.member;
        EXPECT_FALSE(settings->enabled) << c.member;
        EXPECT_TRUE(settings->title.IsNull()) << c.member;
        EXPECT_EQ(Settings::shared, 0);
    }
}

// An unterminated string is placed at its opening quote, not where the text breaks off. In the
// first case two spaces, the seven characters of the quoted name, a colon and a space come before
// it, which gives column 12.
TEST(JsonReader, ATextThatCannotBeReadLeavesTheObjectAndNamesThePlace)
{
    // Six characters come before the brackets, and the object already counts as level 1. So 31
    // arrays reach the bound of 32 and the 32nd passes it, at column 6 + 32 = 38. The expected
    // message spells out both numbers and has to change with kMaxJsonDepth.
    std::string deep = "{\"a\": ";
    for (int i = 0; i < kMaxJsonDepth; ++i) deep += "[";
    struct Case {
        std::string text;
        const char* expected;
    };
    // The byte cases differ in kind: C3 lacks its continuation byte, ED A0 80 would encode a
    // surrogate, C0 AF is an overlong form, and FF cannot occur in UTF-8. In 01 the number ends
    // after the zero, so the 1 is what is unexpected. The last text is well-formed JSON, refused
    // because its outermost value is not an object.
    const Case cases[] = {
        {"{\"note\": \"x\",\n  \"title\": \"open", "line 2, column 12: unterminated string"},
        {"{\"title\": \"broken\nline\"}", "line 1, column 11: unterminated string"},
        {deep, "line 1, column 38: objects and arrays nest deeper than 32"},
        {"{\"count\": 1e400}", "line 1, column 11: a number out of range"},
        {"{\"count\": -1e400}", "line 1, column 11: a number out of range"},
        {"{\"count\": 1,\n \"count\": 2}", "line 2, column 2: the member \"count\" is given twice"},
        {"{\"title\": \"a\xC3(\"}", "line 1, column 13: bytes that are not UTF-8"},
        {"{\"title\": \"\xED\xA0\x80\"}", "line 1, column 12: bytes that are not UTF-8"},
        {"{\"title\": \"\xC0\xAF\"}", "line 1, column 12: bytes that are not UTF-8"},
        {"{\xFF: 1}", "line 1, column 2: bytes that are not UTF-8"},
        {"{\"count\": 1} x", "line 1, column 14: unexpected 'x' after the value"},
        {"{\"count\": 01}", "line 1, column 12: unexpected '1' where ',' or '}' was expected"},
        {"{\"count\": tru}", "line 1, column 11: unexpected 't' where a value was expected"},
        {"{\"title\": \"\\x\"}", "line 1, column 12: an unknown escape in a string"},
        {"{\"title\": \"\\u12\"}", "line 1, column 12: a \\u escape needs four hexadecimal digits"},
        {"{\"title\": \"\t\"}", "line 1, column 12: a control character inside a string"},
        {"{\"count\": 1,}", "line 1, column 13: unexpected '}' where a member name was expected"},
        {"", "line 1, column 1: the text ends where a value was expected"},
        {"[1, 2]", "line 1, column 1: expected an object, found an array"},
    };
    for (const Case& c : cases) {
        Ref<Settings> settings = New<Settings>();
        const JsonFieldReport report = ReadJsonFields(c.text, *settings);
        EXPECT_FALSE(report.read) << c.expected;
        EXPECT_EQ(report.error.ToString(), c.expected);
        // The first text gives this field a good value before the fault, and even that must not
        // arrive: no field may be written until the whole text has been parsed.
        EXPECT_EQ(Utf8(settings->note), "kept") << c.expected;
        EXPECT_EQ(settings->count, 7) << c.expected;
        EXPECT_TRUE(report.problems.empty());
    }
}

// Calls ParseJson directly, since ReadJsonFields refuses an outermost array.
TEST(JsonReader, NestingUpToTheBoundIsRead)
{
    std::string text;
    for (int i = 0; i < kMaxJsonDepth; ++i) text += "[";
    for (int i = 0; i < kMaxJsonDepth; ++i) text += "]";
    JsonValue value;
    JsonError error;
    EXPECT_TRUE(ParseJson(text, value, error)) << error.ToString();
}

TEST(JsonReader, ARepeatedNameIsFoundInObjectsOfAnySize)
{
    // Members one to a line, "m0" to "m39", with `repeat` added as the member at line `at`.
    const auto object = [](const char* repeat, int at) {
        std::string text = "{";
        for (int i = 0; i < 40; ++i) {
            // An `at` of -1 matches no turn of the loop and gives the text without a repeat.
            if (i == at) text += std::string("\"") + repeat + "\": 0,\n";
            text += "\"m" + std::to_string(i) + "\": {\"m0\": " + std::to_string(i) + "}" + (i < 39 ? ",\n" : "}");
        }
        return text;
    };
    JsonValue value;
    JsonError error;
    ASSERT_TRUE(ParseJson(object("", -1), value, error)) << "a nested object's names are its own";
    ASSERT_EQ(value.members.size(), 40u);
    EXPECT_EQ(value.members[39].name, u"m39");
    EXPECT_EQ(value.members[39].value.members[0].value.number, 39);
    struct Case {
        const char* repeat;
        int at;
    };
    const Case cases[] = {{"m3", 9}, {"m0", 15}, {"m0", 16}, {"m3", 30}, {"m20", 39}};
    for (const Case& c : cases) {
        EXPECT_FALSE(ParseJson(object(c.repeat, c.at), value, error)) << c.repeat << " at " << c.at;
        EXPECT_EQ(error.ToString(), "line " + std::to_string(c.at + 1) + ", column 1: the member \"" + c.repeat +
                                        "\" is given twice");
    }
}

// A whole number within the int32_t range has to arrive as a boxed int32_t and other numbers as a
// boxed double: 3000000000 is past 2147483647, so it is unboxed as a double although it was
// written without a fraction.
TEST(JsonReader, ValuesBecomeUntypedObjects)
{
    JsonValue value;
    JsonError error;
    ASSERT_TRUE(ParseJson("[[\"a\", 1], [2.5, true], null, {\"k\": -3, \"j\": 3000000000}]", value, error));
    Ref<Array<Ref<Object>>> items = Cast<Array<Ref<Object>>>(JsonToObjects(value));
    ASSERT_EQ(items->GetLength(), 4);
    Ref<Array<Ref<Object>>> first = Cast<Array<Ref<Object>>>((*items)[0]);
    EXPECT_EQ(Cast<String>((*first)[0])->ToUtf8(), "a");
    EXPECT_EQ(Unbox<int32_t>((*first)[1].Get()), 1);
    Ref<Array<Ref<Object>>> second = Cast<Array<Ref<Object>>>((*items)[1]);
    EXPECT_EQ(Unbox<double>((*second)[0].Get()), 2.5);
    EXPECT_TRUE(Unbox<bool>((*second)[1].Get()));
    EXPECT_TRUE((*items)[2].IsNull());
    Ref<Dictionary<Ref<Object>, Ref<Object>>> members = Cast<Dictionary<Ref<Object>, Ref<Object>>>((*items)[3]);
    EXPECT_EQ(Unbox<int32_t>(members->get_Item(String::FromUtf8("k")).Get()), -3);
    EXPECT_EQ(Unbox<double>(members->get_Item(String::FromUtf8("j")).Get()), 3e9) << "past the int range";
}

}  // namespace jsonreadertests
