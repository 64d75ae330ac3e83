#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "Quillon/source/util/JSON.h"
#include "Quillon/source/util/JSONWriter.h"

using util::JSON;

namespace {

JSON number(double value)
{
    JSON json;
    json = value;
    return json;
}

JSON text(const std::string& value)
{
    return JSON(value);
}

}

TEST(UtilJSONWriter, CompactAndIndentedExamples)
{
    JSON value;
    value["b"] = "x";
    value["a"] = JSON::Array{number(1), number(2)};
    EXPECT_EQ(value.toString(false), "{\"a\":[1,2],\"b\":\"x\"}");
    EXPECT_EQ(value.toString(true), "{\n\t\"a\": [\n\t\t1,\n\t\t2\n\t],\n\t\"b\": \"x\"\n}");

    EXPECT_EQ(JSON(JSON::Members{}).toString(false), "{}");
    EXPECT_EQ(JSON(JSON::Array{}).toString(false), "[]");
    EXPECT_EQ(JSON(JSON::Members{}).toString(true), "{\n\t\n}");
    EXPECT_EQ(JSON().toString(false), "null");
    JSON flag;
    flag = true;
    EXPECT_EQ(flag.toString(false), "true");
    flag = false;
    EXPECT_EQ(flag.toString(false), "false");
    EXPECT_EQ(text("s").toString(false), "\"s\"");

    JSON emptyKey;
    emptyKey[""] = 1;
    EXPECT_EQ(emptyKey.toString(false), "{\"\":1}");
}

TEST(UtilJSONWriter, Numbers)
{
    struct Case
    {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {1, "1"},
        {0.5, "0.5"},
        {1e21, "1e+21"},
        {12345678901234567.0, "1.234567890123457e+16"},
        {-0.0, "-0"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {-1.5e-300, "-1.5e-300"},
        {9007199254740993.0, "9007199254740992"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(number(c.value).toString(false), c.expected) << c.value;
    EXPECT_EQ(number(HUGE_VAL).toString(false), "null");
    EXPECT_EQ(number(std::nan("")).toString(false), "null");
}

TEST(UtilJSONWriter, NumbersMatchPrintf)
{
    std::mt19937_64 random(12345);
    std::uniform_int_distribution<uint64_t> bits;
    for (int i = 0; i < 20000; ++i)
    {
        uint64_t raw = bits(random);
        double value;
        std::memcpy(&value, &raw, sizeof(value));
        if (!std::isfinite(value))
            continue;
        char expected[64];
        std::snprintf(expected, sizeof(expected), "%.16g", value);
        ASSERT_EQ(number(value).toString(false), expected);
    }
}

TEST(UtilJSONWriter, StringsEscapeToPrintableASCII)
{
    struct Case
    {
        std::string value;
        const char* expected;
    };
    const Case cases[] = {
        {"a/b", "\"a\\/b\""},
        {"\xC3\xA9", "\"\\u00E9\""},
        {"\xE2\x82\xAC", "\"\\u20AC\""},
        {"\xF0\x9F\x98\x80", "\"\\uD83D\\uDE00\""},
        {"tab\there", "\"tab\\there\""},
        {"\x01\x7F", "\"\\u0001\\u007F\""},
        {"\"\\\b\f\n\r", "\"\\\"\\\\\\b\\f\\n\\r\""},
        {"bad\x80utf", "\"badutf\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.value).toString(false), c.expected) << c.value;
}

TEST(UtilJSONWriter, KeysAreEscapedLikeStrings)
{
    JSON value;
    value["quote\"back\\slash\x01\xC3\xA9"] = 1;
    const std::string printed = value.toString(false);
    EXPECT_EQ(printed, "{\"quote\\\"back\\\\slash\\u0001\\u00E9\":1}");
    JSON again;
    again.parse(printed);
    EXPECT_EQ(again.getInt("quote\"back\\slash\x01\xC3\xA9"), 1);
}

TEST(UtilJSONWriter, VisitorSeesTheWalk)
{
    struct Recorder : JSON::Visitor
    {
        void visitNull(const std::string& key) override { out += "N(" + key + ")"; }
        void visitBool(const std::string& key, bool v) override { out += "B(" + key + (v ? "1" : "0") + ")"; }
        void visit(const std::string& key, double, int64_t i) override { out += "#(" + key + std::to_string(i) + ")"; }
        void visitString(const std::string& key, const std::string& v) override { out += "S(" + key + v + ")"; }
        void beginObject(const std::string& key) override { out += "{" + key; }
        void endObject() override { out += "}"; }
        void beginArray(const std::string& key) override { out += "[" + key; }
        void endArray() override { out += "]"; }
        std::string out;
    };
    JSON value;
    value.parse("{\"z\":[1.9,null],\"a\":{\"t\":true,\"s\":\"v\"}}");
    Recorder recorder;
    value.accept("root", recorder);
    EXPECT_EQ(recorder.out, "{root{aS(sv)B(t1)}[z#(1)N()]}");
}
