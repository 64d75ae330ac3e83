/*
 * Checks conversion between UTF-16 and UTF-8, the scan for a leading ASCII run, and the accessors
 * of String objects. The conversion cases set two policies apart: unpaired surrogates survive a
 * round trip, while malformed UTF-8 turns into U+FFFD. No test shares state with another, so they
 * can run in any order.
 */
#include <gtest/gtest.h>

#include "Platform/Managed/Managed.h"

using namespace managed;

TEST(StringTest, Utf16ToUtf8IsLenient) {
    struct Case {
        std::u16string utf16;
        std::string utf8;
    };
    // An unpaired surrogate is written as the three bytes its value would take as an ordinary code
    // point, for instance 0xD83D as ED A0 BD. That keeps the conversion reversible, which the
    // second expectation in the loop relies on.
    const Case cases[] = {
        {u"", ""},
        {u"abc", "abc"},
        {u"\u00e9\u20ac", "\xc3\xa9\xe2\x82\xac"},
        {std::u16string{0xD83D, 0xDE00}, "\xf0\x9f\x98\x80"},           // a pair: one four-byte sequence
        {std::u16string{u'a', 0xD83D}, "a\xed\xa0\xbd"},                 // lone high surrogate at the end
        {std::u16string{0xDE00, u'b'}, "\xed\xb8\x80" "b"},              // lone low surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << "the lenient forms round-trip";
    }
}

TEST(StringTest, MalformedUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(Utf8ToUtf16("a\xff" "b"), u"a\uFFFD" "b");
    EXPECT_EQ(Utf8ToUtf16("\xc3"), u"\uFFFD") << "truncated sequence";
    // Each rejected byte yields its own U+FFFD here: two for this pair, four for the sequence
    // below.
    EXPECT_EQ(Utf8ToUtf16("\xc0\xaf"), u"\uFFFD\uFFFD") << "overlong form";
    EXPECT_EQ(Utf8ToUtf16("\xf4\x90\x80\x80"), u"\uFFFD\uFFFD\uFFFD\uFFFD") << "beyond U+10FFFF";
}

TEST(StringTest, AsciiPrefixEndsAtTheFirstHighByteWherever) {
    // Offsets inside and across the wide and narrow steps and the byte-wise tail.
    const std::string ascii(77, 'a');
    EXPECT_EQ(AsciiPrefixLength(ascii), ascii.size());
    for (std::size_t at = 0; at < ascii.size(); ++at) {
        std::string text = ascii;
        text[at] = '\x80';
        EXPECT_EQ(AsciiPrefixLength(text), at) << "high byte at " << at;
        // When at is the last index this overwrites the 0x80 itself, and the expected prefix of 76
        // still holds.
        text[ascii.size() - 1] = '\xff';
        EXPECT_EQ(AsciiPrefixLength(text), at) << "a later high byte too, first at " << at;
    }
}

TEST(StringTest, StringObjects) {
    Ref<String> text = String::FromUtf8("h\xc3\xa9llo");
    EXPECT_EQ(text->get_Length(), 5);
    EXPECT_EQ(text->get_Chars(1), u'\u00e9');
    EXPECT_EQ(text->GetChars()[5], u'\0');
    EXPECT_EQ(text->ToUtf8(), "h\xc3\xa9llo");
    // Pins the object layout: code that reads the length at byte offset 16 depends on it.
    EXPECT_EQ(*reinterpret_cast<int32_t*>(reinterpret_cast<char*>(text.Get()) + 16), 5) << "length right after the header";
    EXPECT_TRUE(text->Equals(String::FromUtf8("h\xc3\xa9llo").Get()));
    EXPECT_FALSE(text->Equals(String::Empty()));
    // The string_view carries its length, so the embedded NUL counts as a character.
    EXPECT_EQ(String::FromUtf8(std::string_view("ab\0cd", 5))->get_Length(), 5);
    EXPECT_EQ(String::FromUtf8("ab\0cd")->get_Length(), 2) << "a C string ends at its first NUL";
    // Index 5 is the terminator, readable through GetChars() above but out of range for get_Chars.
    EXPECT_THROW(text->get_Chars(5), ManagedException);
}
