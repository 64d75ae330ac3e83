#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "Quillon/source/util/JSON.h"

using util::JSON;

namespace {

struct ParseFailure
{
    bool failed = false;
    std::string message;
    std::string reason;
    int32_t line = -1;
    std::string input;
};

ParseFailure parseFailure(const std::string& text)
{
    ParseFailure failure;
    JSON value;
    try
    {
        value.parse(text);
    }
    catch (const JSON::ParseError& e)
    {
        failure.failed = true;
        failure.message = e.what();
        failure.reason = e.getReason();
        failure.line = e.getLine();
        failure.input = e.getInput();
    }
    return failure;
}

JSON parsed(const std::string& text)
{
    JSON value;
    value.parse(text);
    return value;
}

}

TEST(UtilJSONParse, MalformedTextGivesReasonLineAndExcerpt)
{
    struct Case
    {
        std::string text;
        const char* reason;
        int32_t line;
        const char* input;
    };
    const Case cases[] = {
        {" {}", "Unexpected character", 1, " {}"},
        {"\n[]", "Unexpected character", 1, ""},
        {"{}{}", "Second root. Only one root allowed", 1, "}"},
        {"[]1, 42, \"x\"", "Unexpected character", 1, "1, 42, \"x\""},
        {"[1", "Not all objects/arrays have been properly closed", 1, ""},
        {"[\"abc", "Not all objects/arrays have been properly closed", 1, ""},
        {"[}", "Mismatch closing brace/bracket", 1, "}"},
        {"[truex]", "Unexpected character", 1, "x]"},
        {"[nul]", "Unknown identifier", 1, "nul]"},
        {"[1 /* note */]", "Unexpected character", 1, "/* note */]"},
        {"[1] // note", "Unexpected character", 1, "// note"},
        {"[NaN]", "Unexpected character", 1, "NaN]"},
        {"[Infinity]", "Unexpected character", 1, "Infinity]"},
        {"[nan]", "Unknown identifier", 1, "nan]"},
        {"[-Infinity]", "Bad integer number", 1, "-Infinity]"},
        {"[1e]", "Bad float number", 1, "1e]"},
        {"[12ab]", "Bad integer number", 1, "12ab]"},
        {"[--1]", "Bad integer number", 1, "--1]"},
        {"[\"\\uZZZZ\"]", "Bad unicode codepoint", 1, "\\uZZZZ\"]"},
        {"[\"ab\\x\"]", "Unrecognized escape sequence", 1, "ab\\x\"]"},
        {"[\"a\tb\"]", "Control characters not allowed in strings", 1, "a\tb\"]"},
        {"[true:false]", "Unexpected character", 1, ":false]"},
        {"[1:2]", "Bad integer number", 1, "1:2]"},
        {"\"top\"", "Unexpected character", 1, "\"top\""},
        {"[1]\n[2]\n", "Second root. Only one root allowed", 2, "2]"},
        {"{\n\"a\": 1,\n\"b\": x\n}", "Unexpected character", 3, "x"},
        {"[\"\\n\\n\", ?]", "Unexpected character", 1, "?]"},
    };
    for (const Case& c : cases)
    {
        const ParseFailure failure = parseFailure(c.text);
        ASSERT_TRUE(failure.failed) << c.text;
        EXPECT_EQ(failure.reason, c.reason) << c.text;
        EXPECT_EQ(failure.line, c.line) << c.text;
        EXPECT_EQ(failure.input, c.input) << c.text;
        EXPECT_EQ(failure.message, std::string("Parsing JSON failed!\nReason: ") + c.reason + "\nLine: " +
                                       std::to_string(c.line) + "\nInput: \"" + c.input + "\"")
            << c.text;
    }
}

TEST(UtilJSONParse, ExcerptStopsAtALineFeedOrAfterEightyCharacters)
{
    const ParseFailure lineFeed = parseFailure("[1, x23\nnext line]");
    EXPECT_EQ(lineFeed.input, "x23");
    const ParseFailure longTail = parseFailure("[?" + std::string(200, 'z') + "]");
    EXPECT_EQ(longTail.input, "?" + std::string(79, 'z'));
}

TEST(UtilJSONParse, ForgivingGrammar)
{
    EXPECT_TRUE(parsed("").isNull());
    EXPECT_TRUE(parsed("{} ").isObject());
    EXPECT_TRUE(parsed("{}").getObject().empty());

    const JSON commas = parsed("[1,,2,]");
    ASSERT_EQ(commas.getArray().size(), 2u);
    EXPECT_EQ(commas.getArray()[0].getInt(), 1);
    EXPECT_EQ(commas.getArray()[1].getInt(), 2);

    const JSON paired = parsed("{\"a\" 1 \"b\":2,}");
    EXPECT_EQ(paired.getInt("a"), 1);
    EXPECT_EQ(paired.getInt("b"), 2);

    const JSON replaced = parsed("{\"a\":1,\"a\":[2]}");
    EXPECT_EQ(replaced.getObject().size(), 1u);
    EXPECT_EQ(replaced.getArray("a")[0].getInt(), 2);

    const JSON literals = parsed("[truefalse null]");
    ASSERT_EQ(literals.getArray().size(), 3u);
    EXPECT_TRUE(literals.getArray()[0].getBool());
    EXPECT_FALSE(literals.getArray()[1].getBool());
    EXPECT_TRUE(literals.getArray()[2].isNull());

    const JSON nested = parsed("{\"o\":{\"k\":\"v\"},\"after\":[{}]}");
    EXPECT_EQ(nested.at("o").getString("k"), "v");
    EXPECT_TRUE(nested.getArray("after")[0].isObject());
}

TEST(UtilJSONParse, ValueWithoutKey)
{
    const ParseFailure root = parseFailure("{1}");
    ASSERT_TRUE(root.failed);
    EXPECT_EQ(root.message, "Parsing JSON failed!\nReason: Object \"\" contains value without key");
    EXPECT_EQ(root.line, 0);
    EXPECT_EQ(root.reason, "");

    const ParseFailure inner = parseFailure("{\"outer\":{\"k\":1, 2}}");
    EXPECT_EQ(inner.message, "Parsing JSON failed!\nReason: Object \"outer\" contains value without key");
}

TEST(UtilJSONParse, Numbers)
{
    struct Case
    {
        const char* text;
        double number;
        int64_t integer;
    };
    const Case cases[] = {
        {"[1.5e3]", 1500.0, 1500},
        {"[1.9]", 1.9, 1},
        {"[-1.9]", -1.9, -1},
        {"[-]", 0.0, 0},
        {"[007]", 7.0, 7},
        {"[-42]", -42.0, -42},
        {"[9223372036854775807]", 9223372036854775807.0, INT64_MAX},
        {"[9223372036854775808]", -9223372036854775808.0, INT64_MIN},
        {"[18446744073709551617]", 1.0, 1},
        {"[1e400]", HUGE_VAL, INT64_MAX},
        {"[-1e400]", -HUGE_VAL, INT64_MIN},
        {"[0x1.8p1]", 3.0, 3},
        {"[2.5E-1]", 0.25, 0},
    };
    for (const Case& c : cases)
    {
        const JSON value = parsed(c.text).getArray()[0];
        EXPECT_EQ(value.getDouble(), c.number) << c.text;
        EXPECT_EQ(value.getLong(), c.integer) << c.text;
    }
    EXPECT_EQ(parsed("[4294967297]").getArray()[0].getInt(), 1);
    EXPECT_EQ(parsed("{\"n\":4294967297}").getInt("n"), 1);
    EXPECT_FLOAT_EQ(parsed("[0.1]").getArray()[0].getFloat(), 0.1f);
}

TEST(UtilJSONParse, StringsAreDecoded)
{
    struct Case
    {
        const char* text;
        std::string expected;
    };
    const Case cases[] = {
        {"[\"\\u00e9\"]", "\xC3\xA9"},
        {"[\"\\u20AC\"]", "\xE2\x82\xAC"},
        {"[\"a\\u0000b\"]", "a"},
        {"[\"\\\"\\/\\\\\\b\\f\\n\\r\\t\"]", "\"/\\\b\f\n\r\t"},
        {"[\"\\ud83d\\ude00\"]", "\xED\xA0\xBD\xED\xB8\x80"},
        {"[\"raw \xF0\x9F\x98\x80 bytes\"]", "raw \xF0\x9F\x98\x80 bytes"},
        {"[\"\"]", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parsed(c.text).getArray()[0].getString(), c.expected) << c.text;

    // A zero byte ends the text early.
    EXPECT_EQ(parseFailure(std::string("[1\0]", 4)).reason, "Not all objects/arrays have been properly closed");
}

TEST(UtilJSONParse, FailedParseLeavesTheValue)
{
    JSON value;
    value["kept"] = 1;
    EXPECT_THROW(value.parse("[1,"), JSON::ParseError);
    EXPECT_EQ(value.getInt("kept"), 1);
    value.parse("[1]");
    EXPECT_TRUE(value.isArray());
    value.parse("");
    EXPECT_TRUE(value.isNull());
}

TEST(UtilJSONParse, DeepNestingIsRefused)
{
    const std::string withinLimit = std::string(JSON::MaxDepth, '[') + std::string(JSON::MaxDepth, ']');
    EXPECT_TRUE(parsed(withinLimit).isArray());
    EXPECT_EQ(JSON(parsed(withinLimit)).toString(false), withinLimit);

    const std::string tooDeep = std::string(JSON::MaxDepth + 1, '[') + std::string(JSON::MaxDepth + 1, ']');
    const ParseFailure failure = parseFailure(tooDeep);
    ASSERT_TRUE(failure.failed);
    EXPECT_EQ(failure.reason, "Nested too deeply");
    EXPECT_EQ(failure.line, 1);

    const ParseFailure hostile = parseFailure(std::string(1000000, '['));
    EXPECT_EQ(hostile.reason, "Nested too deeply");
    const ParseFailure objects = parseFailure(std::string(100000, '{'));
    EXPECT_EQ(objects.reason, "Nested too deeply");
}

TEST(UtilJSONParse, ManyTokensSpanSeveralAllocatorBlocks)
{
    std::string text = "[";
    for (int i = 0; i < 20000; ++i)
        text += std::to_string(i) + ",\"s" + std::to_string(i) + "\",";
    text += "{\"huge\":\"" + std::string(300000, 'h') + "\"}]";
    const JSON value = parsed(text);
    ASSERT_EQ(value.getArray().size(), 40001u);
    EXPECT_EQ(value.getArray()[39998].getInt(), 19999);
    EXPECT_EQ(value.getArray()[39999].getString(), "s19999");
    EXPECT_EQ(value.getArray()[40000].getString("huge").size(), 300000u);
}
