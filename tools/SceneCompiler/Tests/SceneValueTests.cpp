/*
 * Checks how ParseSceneValue turns JSON text into a tree of SceneValue and how GetSceneBytes turns
 * such a tree into bytes. Most texts go through one of two helpers: Parse expects success and
 * returns the tree, ParseError expects failure and returns the message. Both pass "test.json" as
 * the source name, which is why the expected messages start with it. Rejected byte values also go
 * through Parse, so they are valid JSON and fail only in the conversion.
 */
#include <gtest/gtest.h>

#include "tools/SceneCompiler/SceneValue.h"

namespace scenevaluetests_detail
{
// EXPECT is used since GoogleTest's ASSERT macros need a function returning void. After a failed
// parse the test is marked as failed but goes on with whatever root holds.
SceneValue Parse(const std::string& text)
{
    SceneValue root;
    std::string error;
    EXPECT_TRUE(ParseSceneValue(text, "test.json", root, error)) << error;
    return root;
}

std::string ParseError(const std::string& text)
{
    SceneValue root;
    std::string error;
    EXPECT_FALSE(ParseSceneValue(text, "test.json", root, error));
    return error;
}
}  // namespace scenevaluetests_detail

using namespace scenevaluetests_detail;

TEST(SceneValueTest, ValuesKeepTheirKindOrderAndLine)
{
    SceneValue root = Parse("{\n"
                            "  \"b\": 12,\n"
                            "  \"a\": [true,\n"
                            "        -3, 2.5, 18446744073709551615,\n"
                            "        null],\n"
                            "  \"c\": {\"d\": \"text\"}\n"
                            "}\n");
    ASSERT_EQ(root.kind, SceneValue::kObject);
    EXPECT_EQ(root.line, 1);
    // A wrong count must end the test here, before the members are indexed.
    ASSERT_EQ(root.members.size(), 3u);
    // "b" before "a" shows that members keep the order of the text and are not sorted.
    EXPECT_EQ(root.members[0].key, "b");
    EXPECT_EQ(root.members[1].key, "a");
    const SceneValue* b = root.Find("b");
    EXPECT_EQ(b->kind, SceneValue::kInteger);
    EXPECT_EQ(b->integer, 12);
    // A number is read up to the character after it: its line is still its own.
    EXPECT_EQ(b->line, 2);
    const SceneValue& a = *root.Find("a");
    // A list's line is that of its opening bracket, while its items carry their own lines.
    EXPECT_EQ(a.line, 3);
    ASSERT_EQ(a.items.size(), 5u);
    EXPECT_EQ(a.items[0].kind, SceneValue::kBool);
    EXPECT_EQ(a.items[1].integer, -3);
    EXPECT_EQ(a.items[1].line, 4);
    EXPECT_EQ(a.items[2].kind, SceneValue::kFloat);
    EXPECT_EQ(a.items[2].AsDouble(), 2.5);
    // 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit integer, so it gets its own
    // kind and field; 12 and -3 stay kInteger.
    EXPECT_EQ(a.items[3].kind, SceneValue::kUnsigned);
    EXPECT_EQ(a.items[3].unsignedInteger, UINT64_MAX);
    EXPECT_EQ(a.items[4].kind, SceneValue::kNull);
    EXPECT_EQ(a.items[4].line, 5);
    const SceneValue* d = root.Find("c")->Find("d");
    EXPECT_EQ(d->text, "text");
    EXPECT_EQ(d->line, 6);
    EXPECT_EQ(root.Find("missing"), nullptr);
    // Find on a value that isn't an object, here the number 12, gives null as a missing key does.
    EXPECT_EQ(b->Find("b"), nullptr);
}

TEST(SceneValueTest, ErrorsNameTheSourceAndLine)
{
    // The expected texts are only beginnings: where one stops after the line number, the rest of
    // the wording is left open.
    const std::pair<std::string, std::string> cases[] = {
        {"{\n\"a\": 1,\n\"b\": }\n", "test.json:3: "},
        {"{\n\"a\": 1,\n\"a\": 2\n}", "test.json:3: the key \"a\" is given twice"},
        {"[1, 2", "test.json:1: "},
        {"", "test.json:1: "},
        {"{\"a\": 1}\n\n x", "test.json:3: "},
        {std::string(201, '[') + std::string(201, ']'), "test.json:1: lists and objects nest deeper than 200 levels"},
    };
    for (const auto& [text, expected] : cases)
    {
        std::string error = ParseError(text);
        EXPECT_EQ(error.compare(0, expected.size(), expected), 0) << error;
        // The JSON library starts its exception texts with this tag, which must not reach the
        // message.
        EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
    }
}

TEST(SceneValueTest, NestingUpToTheLimitIsRead)
{
    SceneValue root = Parse(std::string(200, '[') + std::string(200, ']'));
    const SceneValue* inner = &root;
    // The root counts as level 1, so 199 steps down to the innermost, empty list give 200.
    int depth = 1;
    while (!inner->items.empty())
    {
        inner = &inner->items[0];
        ++depth;
    }
    EXPECT_EQ(depth, 200);
}

TEST(SceneValueTest, BytesFromListsHexAndText)
{
    // A bare string is read as hex, two digits a byte in either case. 1 as a float is 0x3f800000,
    // stored lowest byte first as 00 00 80 3f; 258 is 0x0102, stored as 02 01.
    const std::pair<std::string, std::vector<uint8_t>> good[] = {
        {"[0, 255, 16]", {0, 255, 16}},
        {"\"00fF10\"", {0, 255, 16}},
        {"\"\"", {}},
        {"{\"text\": \"ab\"}", {'a', 'b'}},
        // Vertex and index data: little-endian floats and 16-bit integers.
        {"{\"float32\": [1, -2.5]}", {0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x20, 0xc0}},
        {"{\"uint16\": [1, 65535, 258]}", {0x01, 0x00, 0xff, 0xff, 0x02, 0x01}},
        {"{\"float32\": []}", {}},
    };
    for (const auto& [text, expected] : good)
    {
        std::vector<uint8_t> bytes;
        std::string message;
        EXPECT_TRUE(GetSceneBytes(Parse(text), bytes, message)) << text << ": " << message;
        EXPECT_EQ(bytes, expected) << text;
    }
    // 256 and 65536 are one past their ranges, "abc" has an odd number of digits, and "hex" is not
    // an accepted key.
    for (const char* text : {"[256]", "[-1]", "[1.5]", "\"abc\"", "\"zz\"", "12", "{\"text\": 1}", "{\"hex\": \"00\"}",
                             "{\"uint16\": [65536]}", "{\"uint16\": [-1]}", "{\"uint16\": [0.5]}",
                             "{\"float32\": [\"1\"]}", "{\"float32\": 1}"})
    {
        std::vector<uint8_t> bytes;
        std::string message;
        EXPECT_FALSE(GetSceneBytes(Parse(text), bytes, message)) << text;
        EXPECT_FALSE(message.empty()) << text;
    }
}

TEST(SceneValueTest, KeysAreUniquePerObjectHoweverManyThereAre)
{
    // The same key in a nested object, in a sibling and in the parent is no repeat.
    SceneValue root;
    std::string error;
    ASSERT_TRUE(ParseSceneValue("{\"k\": {\"k\": {\"k\": 1}}, \"b\": [{\"k\": 1}, {\"k\": 2}]}", "test.json", root,
                                error))
        << error;

    // 80,000 keys, the first of them given again on the last line.
    std::string text = "{\n";
    for (int i = 0; i < 80000; ++i)
        text += "\"m_Field" + std::to_string(i) + "\": " + std::to_string(i) + ",\n";
    // Cuts the last comma and line break, as JSON allows no comma before the closing brace. The
    // uncut text is used below, where another key follows.
    std::string unique = text.substr(0, text.size() - 2) + "\n}";
    ASSERT_TRUE(ParseSceneValue(unique, "test.json", root, error)) << error;
    EXPECT_EQ(root.members.size(), 80000u);
    EXPECT_EQ(ParseError(text + "\"m_Field0\": 1\n}"), "test.json:80002: the key \"m_Field0\" is given twice");
}
