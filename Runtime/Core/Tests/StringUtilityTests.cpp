/*
 * Pins down the exact results of small text and number helpers, a GUID's text form, version
 * packing, an index free list and ordered static initialisers. Most tests compare fixed input with
 * fixed output, including empty, cut-off and malformed text. The initialiser test differs in that
 * it works on a process-wide table, so its registrations outlive a single run of the test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/GUID.h"
#include "Runtime/Core/IndexFreeList.h"
#include "Runtime/Core/StaticInitializers.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Core/VersionString.h"

TEST(StringUtilityTest, Comparisons)
{
    EXPECT_EQ(StrICmp("Assets", "assets"), 0);
    // Both letters are folded before comparing, so "a" comes before "B". StrCmp below orders the
    // same pair the other way, since 'a' is 0x61 and 'B' is 0x42.
    EXPECT_LT(StrICmp("a", "B"), 0);
    EXPECT_GT(StrICmp("abc", "ab"), 0);
    // Bytes above 127 compare as signed characters and are not folded.
    EXPECT_LT(StrICmp("\xC4", "a"), 0);
    EXPECT_NE(StrICmp("\xC4", "\xE4"), 0);
    EXPECT_GT(StrCmp("a", "B"), 0);
    EXPECT_EQ(StrCmp("same", "same"), 0);
    EXPECT_TRUE(BeginsWith("Library/cache", "Library"));
    EXPECT_TRUE(BeginsWith("x", ""));
    EXPECT_FALSE(BeginsWith("Lib", "Library"));
}

TEST(StringUtilityTest, StringToFloatReportsConsumedLength)
{
    struct Case
    {
        const char* text;
        float value;
        int length;
    };
    // Parsing stops at the first character it cannot use and reports how many it took. An exponent
    // is not read, so "1e5" gives 1 with length 1; a leading blank stops it at once, while "7."
    // includes the point and "-.5" needs no digit before it.
    const Case cases[] = {
        {"-12.50x", -12.5f, 6}, {"7.", 7.0f, 2}, {"+3", 3.0f, 2}, {"0.125", 0.125f, 5},
        {"abc", 0.0f, 0},       {"1e5", 1.0f, 1}, {" 4", 0.0f, 0}, {"-.5", -0.5f, 3},
    };
    for (const Case& c : cases)
    {
        // Starts at a value no case expects, so a parser that leaves the length unset fails.
        int length = -1;
        EXPECT_FLOAT_EQ(StringToFloat(c.text, &length), c.value) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
    }
    EXPECT_FLOAT_EQ(StringToFloat("2.5"), 2.5f);
}

TEST(StringUtilityTest, NumbersAndFormatting)
{
    EXPECT_EQ(StringToInt("-123abc"), -123);
    // Needs more than 32 bits, so the result type has to be 64 bits wide.
    EXPECT_EQ(StringToInt("9000000000"), 9000000000LL);
    EXPECT_EQ(IntToString(-42), "-42");
    EXPECT_EQ(FormatString("%s=%d", "x", 5), "x=5");

    std::string big(20000, 'q');
    std::string formatted = FormatString("%s", big.c_str());
    // Long output is cut without an error: 10,239 characters remain, which makes 10,240 with a
    // terminating zero.
    EXPECT_EQ(formatted.size(), 10239u);
    EXPECT_EQ(formatted, big.substr(0, 10239));

    EXPECT_EQ(ConcatCStrings("Cube", " (Instance)"), "Cube (Instance)");
    EXPECT_EQ(StringPlusCString("a", "bc"), "abc");
}

TEST(StringUtilityTest, HexEncoding)
{
    const uint8_t bytes[] = {0x00, 0x1f, 0xa0, 0xff};
    EXPECT_EQ(BytesToHex(bytes, 4), "001fa0ff");

    uint8_t decoded[4] = {};
    // The count is in bytes, so 4 reads eight digits. Upper and lower case may be mixed, while
    // encoding above writes lower case only.
    HexToBytes("001FA0ff", 4, decoded);
    EXPECT_EQ(memcmp(decoded, bytes, 4), 0);
}

TEST(StringUtilityTest, LowerCaseAndSplit)
{
    // Only ASCII letters change; the bytes of the umlaut pass through untouched.
    EXPECT_EQ(ToLowerCopy("Assets/Über.PNG"), "assets/Über.png");
    std::string text = "MiXeD";
    ToLowerInPlace(text);
    EXPECT_EQ(text, "mixed");

    // Empty pieces are dropped, both between two separators and after the last one, so text made
    // of separators alone gives an empty list.
    EXPECT_EQ(SplitString("a,,b,c,", ','), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(SplitString(",,,", ','), std::vector<std::string>{});
    EXPECT_EQ(SplitString("", ','), std::vector<std::string>{});
    EXPECT_EQ(SplitString("whole", ','), std::vector<std::string>{"whole"});
}

TEST(GUIDTest, TextPutsLowNibbleFirst)
{
    uint8_t bytes[16] = {0x12, 0xAB};
    bytes[15] = 0x9C;
    GUID guid = GUIDFromBytes(bytes);
    EXPECT_EQ(guid.data[0], 0xAB12u);
    // Each byte is written low digit first: 0x12 becomes "21", 0xAB becomes "ba" and the last
    // byte, 0x9C, becomes "c9". The text is therefore not the usual hex form of the bytes.
    EXPECT_EQ(GUIDToString(guid), "21ba00000000000000000000000000c9");
}

TEST(GUIDTest, RandomGUIDsDiffer)
{
    GUID a = MakeRandomGUID();
    GUID b = MakeRandomGUID();
    EXPECT_NE(a, b);
    EXPECT_NE(a, GUID());
    EXPECT_EQ(GUIDToString(a).size(), 32u);
}

TEST(VersionStringTest, PacksIntoComparableNumbers)
{
    struct Case
    {
        const char* text;
        uint32_t packed;
    };
    // "5.0.0b12" shows the layout 05 0 0 6 012: major in two hex digits, minor and patch in one
    // each, a digit for the letter, and the decimal digits of the build kept as they read. The
    // letters a, b, f and p map to 4, 6, 8 and A, so plain integer comparison orders them. A
    // missing letter counts as f with build 0, an unlisted one such as c or d gives 2, and a build
    // number keeps three digits.
    const Case cases[] = {
        {"4.6.9f1", 0x04698001u}, {"4.6", 0x04608000u},   {"5.0.0b12", 0x05006012u}, {"3.5.7p3", 0x0357A003u},
        {"", 0u},                 {"1.6.0", 0x01608000u}, {"2.6.1f3", 0x02618003u},  {"19.1", 0x01000000u},
        {"10.2.3a4", 0x10234004u}, {"4.", 0x04008000u},   {"4.6.", 0x04608000u},     {"4.6.1c2", 0x04610002u},
        {"4.6.1F1234", 0x04618123u}, {"4.6.1d", 0x04612000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackVersionString(c.text), c.packed) << c.text;
    EXPECT_LT(PackVersionString("4.6.9f1"), PackVersionString("5.0.0b12"));
}

TEST(IndexFreeListTest, HandsOutFromOneAndReusesLastFreedFirst)
{
    IndexFreeList list;
    EXPECT_EQ(list.Allocate(), 1u);
    EXPECT_EQ(list.Allocate(), 2u);
    EXPECT_EQ(list.Allocate(), 3u);
    // Freed indices come back last in, first out: 3, then 1. Only when none is left does the list
    // hand out a new number, 4.
    list.Free(1);
    list.Free(3);
    EXPECT_EQ(list.Allocate(), 3u);
    EXPECT_EQ(list.Allocate(), 1u);
    EXPECT_EQ(list.Allocate(), 4u);
    list.Free(0); // never handed out: ignored
    EXPECT_EQ(list.Allocate(), 5u);
}

namespace staticinittests
{
std::string g_Trace;
void InitA() { g_Trace += "a"; }
void InitB() { g_Trace += "b"; }
void InitC() { g_Trace += "c"; }
void CleanA() { g_Trace += "A"; }
void CleanC() { g_Trace += "C"; }
}

TEST(StaticInitializersTest, RunInOrderAndCleanUpInReverse)
{
    using namespace staticinittests;
    // The table is process-wide: register once even when the test repeats.
    static bool registered = false;
    if (!registered)
    {
        // Registered out of order on purpose: the last argument decides. Running goes 0, 1, 3, 5
        // and gives "abc"; cleanup goes backwards and gives "CA", since entry 1 has no cleanup and
        // entry 3 has no functions at all.
        ASSERT_TRUE(RegisterStaticInitAndCleanup(nullptr, &InitC, &CleanC, 5));
        ASSERT_TRUE(RegisterStaticInitAndCleanup(nullptr, &InitB, nullptr, 1));
        ASSERT_TRUE(RegisterStaticInitAndCleanup(nullptr, &InitA, &CleanA, 0));
        ASSERT_TRUE(RegisterStaticInitAndCleanup(nullptr, nullptr, nullptr, 3));
        registered = true;
    }
    // The trace is global and survives a repeated test, so text from an earlier run has to go
    // first.
    g_Trace.clear();
    RunStaticInitializers();
    RunStaticCleanups();
    EXPECT_EQ(g_Trace, "abcCA");
}
