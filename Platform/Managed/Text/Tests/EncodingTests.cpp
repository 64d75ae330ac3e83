/*
 * Checks the conversions between managed strings and bytes: the Unicode and single-byte encodings,
 * Base64, and numbers laid out as bytes. The tests mostly run tables of inputs and exact expected
 * results through both directions, then feed in malformed data, bad ranges and null. Byte results
 * pass through one helper that turns a managed array into a std::string, so a mismatch in length
 * or in an embedded zero byte shows up. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "Platform/Managed/Managed.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Text/BitConverter.h"
#include "Platform/Managed/Text/Convert.h"
#include "Platform/Managed/Text/Encoding.h"
#include "Platform/Managed/Utf.h"
#include "TestSupport/ManagedExceptions.h"

using namespace managed;

namespace encodingtest {
// Copies the bytes, so the result stays valid after a temporary array passed in is released.
std::string Bytes(const Ref<ByteArray>& bytes) { return std::string(BytesOf(bytes)); }
}  // namespace encodingtest
using namespace encodingtest;

TEST(EncodingTest, Utf8AndUtf16BothWays) {
    Ref<String> text = String::FromUtf8("h\xc3\xa9\xf0\x9f\x98\x80");  // h, e-acute, an emoji (a surrogate pair)
    EXPECT_EQ(Bytes(Encoding::get_UTF8()->GetBytes(text)), "h\xc3\xa9\xf0\x9f\x98\x80");
    // The explicit length 8 is needed because the literal holds zero bytes, at which a plain C
    // string would end. The emoji U+1F600 is the pair D83D DE00, so little-endian output ends in
    // 3D D8 00 DE.
    EXPECT_EQ(Bytes(Encoding::get_Unicode()->GetBytes(text)), std::string("h\0\xe9\0\x3d\xd8\x00\xde", 8));
    EXPECT_EQ(Bytes(Encoding::get_BigEndianUnicode()->GetBytes(text)), std::string("\0h\0\xe9\xd8\x3d\xde\x00", 8));
    for (Ref<Encoding> encoding : {Encoding::get_UTF8(), Encoding::get_Unicode(), Encoding::get_BigEndianUnicode()})
        EXPECT_TRUE(encoding->GetString(encoding->GetBytes(text))->Equals(text.Get()));

    EXPECT_EQ(Bytes(Encoding::get_UTF8()->GetPreamble()), "\xEF\xBB\xBF");
    // The constructor's flag decides whether there is a preamble. GetBytes above writes no mark
    // even for get_UTF8(), so a caller that wants one must write GetPreamble() itself.
    EXPECT_EQ(Bytes(New<UTF8Encoding>(false)->GetPreamble()), "");
    // The two characters are U+FEFF and x. Only DetectAndDecode strips the mark.
    EXPECT_EQ(Encoding::get_UTF8()->GetString(NewByteArray("\xEF\xBB\xBFx"))->get_Length(), 2) << "GetString keeps a mark";
    EXPECT_EQ(Encoding::get_UTF8()->GetString(NewByteArray("abcdef"), 2, 3)->ToUtf8(), "cde");
    // Start 2 plus count 3 runs past the 3 bytes; the range is refused, not shortened.
    EXPECT_THROW(Encoding::get_UTF8()->GetString(NewByteArray("abc"), 2, 3), ManagedException);
    // 61 00 gives a; the single 62 left over cannot form a code unit and becomes U+FFFD, which is
    // EF BF BD in UTF-8.
    EXPECT_EQ(Encoding::get_Unicode()->GetString(NewByteArray(std::string("a\0b", 3)))->ToUtf8(), "a\xef\xbf\xbd")
        << "an odd last byte";
}

TEST(EncodingTest, LoneSurrogatesBecomeTheReplacementCharacter) {
    // One row type serves both directions. Replacement loses the original value, so these rows
    // cannot be round-tripped and each direction has its own table.
    struct Encoded {
        Ref<Encoding> encoding;
        std::u16string text;
        std::string bytes;
    };
    const Encoded encoded[] = {
        {Encoding::get_UTF8(), u"\xD800", "\xEF\xBF\xBD"},
        {Encoding::get_UTF8(), u"a\xDC00" "b", "a\xEF\xBF\xBD" "b"},
        {Encoding::get_UTF8(), u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // a pair in the wrong order
        {Encoding::get_Unicode(), u"\xD800" "A", std::string("\xFD\xFF" "A\0", 4)},
        {Encoding::get_BigEndianUnicode(), u"A\xDFFF", std::string("\0" "A\xFF\xFD", 4)},
    };
    for (const Encoded& c : encoded)
        EXPECT_EQ(Bytes(c.encoding->GetBytes(String::New(c.text))), c.bytes) << c.encoding->GetClass()->GetName();

    // In UTF-8, ED may only be followed by 80 to 9F, so ED A0 cannot start a sequence and each
    // byte is replaced on its own: three bytes give three U+FFFD, six give six.
    const Encoded decoded[] = {
        {Encoding::get_UTF8(), u"\uFFFD\uFFFD\uFFFD", "\xED\xA0\x80"},  // the three bytes of U+D800
        {Encoding::get_UTF8(), u"x\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", "x\xED\xA0\xBD\xED\xB8\x80"},  // a pair as two sequences
        {Encoding::get_Unicode(), u"\uFFFD" "A", std::string("\x00\xD8\x41\x00", 4)},
        {Encoding::get_Unicode(), u"A\uFFFD", std::string("\x41\x00\x00\xDC", 4)},
        {Encoding::get_Unicode(), u"\xD83D\xDE00", std::string("\x3D\xD8\x00\xDE", 4)},  // a pair stays
        {Encoding::get_BigEndianUnicode(), u"\uFFFD" "A", std::string("\xD8\x00\x00\x41", 4)},
    };
    for (const Encoded& c : decoded)
        EXPECT_EQ(c.encoding->GetString(NewByteArray(c.bytes))->View(), c.text) << c.encoding->GetClass()->GetName();
    EXPECT_EQ(Encoding::DetectAndDecode("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD") << "reading a text file";
    // FF FE selects little-endian UTF-16 and is dropped; 00 D8 is then the lone surrogate D800,
    // which gives one U+FFFD.
    EXPECT_EQ(Encoding::DetectAndDecode(std::string("\xFF\xFE\x00\xD8", 4)), u"\uFFFD");
}

TEST(EncodingTest, MarksAreDetectedWhenReadingText) {
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    // Without a mark the bytes are read as UTF-8, and empty input gives an empty text. The UTF-16
    // rows pass their length because of the zero bytes.
    const Case cases[] = {
        {"plain", u"plain"},
        {"\xEF\xBB\xBFutf8", u"utf8"},
        {std::string("\xFF\xFEh\0i\0", 6), u"hi"},
        {std::string("\xFE\xFF\0h\0i", 6), u"hi"},
        {"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(Encoding::DetectAndDecode(c.bytes), c.text);
}

TEST(EncodingTest, Base64StandardAndUrlSafe) {
    struct Case {
        std::string bytes;
        const char* standard;
        const char* urlSafe;
    };
    // One or two bytes left over at the end need == or = in the standard form and nothing in the
    // URL-safe one. FB FF FE splits into the 6-bit values 62, 63, 63, 62, the two values where the
    // alphabets differ: + and / against - and _.
    const Case cases[] = {
        {"", "", ""},
        {"f", "Zg==", "Zg"},
        {"fo", "Zm8=", "Zm8"},
        {"foo", "Zm9v", "Zm9v"},
        {"\xfb\xff\xfe", "+//+", "-__-"},
        {std::string("\0\x10\x83\x10\x51\x87", 6), "ABCDEFGH", "ABCDEFGH"},
    };
    for (const Case& c : cases) {
        Ref<ByteArray> bytes = NewByteArray(c.bytes);
        EXPECT_EQ(Convert::ToBase64String(bytes)->ToUtf8(), c.standard);
        EXPECT_EQ(Convert::ToBase64UrlString(bytes)->ToUtf8(), c.urlSafe);
        EXPECT_EQ(Bytes(Convert::FromBase64String(String::FromUtf8(c.standard))), c.bytes);
        EXPECT_EQ(Bytes(Convert::FromBase64UrlString(String::FromUtf8(c.urlSafe))), c.bytes);
    }
    EXPECT_EQ(Bytes(Convert::FromBase64String(String::FromUtf8(" Zm9v\r\nYmE= "))), "fooba") << "white space is skipped";
    EXPECT_EQ(Convert::ToBase64String(NewByteArray("xfoox"), 1, 3)->ToUtf8(), "Zm9v");

    // The standard decoder insists on padding: Zg fails here although the URL-safe decoder accepts
    // it above. Z=== carries only 6 bits, less than a byte, Zg==Zg== has data after its padding,
    // and -__- uses the other alphabet.
    const char* bad[] = {"Zg", "Zg=", "Z===", "Zm9v!", "Zg==Zg==", "A", "-__-"};
    for (const char* text : bad) {
        try {
            Convert::FromBase64String(String::FromUtf8(text));
            // Reached only when nothing was thrown; without it, accepted bad input would pass
            // unnoticed.
            ADD_FAILURE() << text;
        } catch (const ManagedException& thrown) {
            // Managed exceptions arrive as the one C++ type ManagedException, so the class has to
            // be checked on the managed object inside.
            EXPECT_TRUE(thrown.GetException()->IsInstanceOf(FormatException::StaticClass())) << text;
        }
    }
}

TEST(EncodingTest, BitConverterRoundTripsAndChecksBounds) {
    EXPECT_EQ(Bytes(BitConverter::GetBytes(int32_t{0x01020304})), "\x04\x03\x02\x01");
    EXPECT_EQ(Bytes(BitConverter::GetBytes(1.0f)), std::string("\0\0\x80\x3f", 4));
    EXPECT_EQ(BitConverter::ToInt32(BitConverter::GetBytes(int32_t{-123456}), 0), -123456);
    EXPECT_EQ(BitConverter::ToDouble(BitConverter::GetBytes(2.5), 0), 2.5);
    EXPECT_EQ(BitConverter::ToInt64(BitConverter::GetBytes(int64_t{-5}), 0), -5);
    EXPECT_TRUE(BitConverter::ToBoolean(BitConverter::GetBytes(true), 0));
    Ref<ByteArray> six = NewByteArray(std::string("\x00\x01\x02\x03\xAB\xFF", 6));
    // Reads 02 03 AB FF with the lowest byte first, from an index that is not a multiple of 4.
    EXPECT_EQ(BitConverter::ToUInt32(six, 2), 0xFFAB0302u);
    EXPECT_EQ(BitConverter::ToString(six)->ToUtf8(), "00-01-02-03-AB-FF");
    EXPECT_EQ(BitConverter::ToString(six, 4, 2)->ToUtf8(), "AB-FF");
    EXPECT_EQ(BitConverter::ToString(NewByteArray(""))->ToUtf8(), "");

    // Index 3 lies inside the array but leaves 3 of the 4 bytes needed, hence ArgumentException;
    // index 6 equals the length and is itself out of range. The classes are compared for equality,
    // so a derived exception class would not do.
    EXPECT_EQ(testsupport::ThrownClass([&] { BitConverter::ToInt32(six, 3); }), ArgumentException::StaticClass()) << "too few bytes left";
    EXPECT_EQ(testsupport::ThrownClass([&] { BitConverter::ToInt32(six, 6); }), ArgumentOutOfRangeException::StaticClass());
    EXPECT_EQ(testsupport::ThrownClass([&] { BitConverter::ToInt32(six, -1); }), ArgumentOutOfRangeException::StaticClass());
    EXPECT_EQ(testsupport::ThrownClass([] { BitConverter::ToInt32(nullptr, 0); }), ArgumentNullException::StaticClass());
}

TEST(EncodingTest, SingleByteEncodingsAndLookupByWebName) {
    Ref<String> text = String::FromUtf8("a\xc3\xa9\xf0\x9f\x98\x80");  // a, e-acute, an emoji
    // The emoji is two UTF-16 code units but yields a single question mark: replacement goes by
    // code point.
    EXPECT_EQ(Bytes(Encoding::get_ASCII()->GetBytes(text)), "a??");
    EXPECT_EQ(Encoding::get_ASCII()->GetString(NewByteArray("a\xe9"))->ToUtf8(), "a?");
    Ref<Encoding> latin1 = Encoding::GetEncoding(String::FromUtf8("ISO-8859-1"));
    EXPECT_EQ(latin1->get_WebName()->ToUtf8(), "iso-8859-1");
    EXPECT_EQ(Bytes(latin1->GetBytes(text)), "a\xe9?");
    // Latin-1 bytes map to the code points of the same number, so E9 and FF become U+00E9 and
    // U+00FF, two bytes each in UTF-8.
    EXPECT_EQ(latin1->GetString(NewByteArray("a\xe9\xff"))->ToUtf8(), "a\xc3\xa9\xc3\xbf");

    struct Case {
        const char* name;
        const char* webName;
    };
    // Lookup ignores case and takes aliases such as UTF8 and latin1, while get_WebName gives the
    // one canonical spelling.
    for (const Case& c : {Case{"utf-8", "utf-8"}, Case{"UTF8", "utf-8"}, Case{"us-ascii", "us-ascii"},
                          Case{"latin1", "iso-8859-1"}, Case{"utf-16", "utf-16"}, Case{"utf-16BE", "utf-16BE"}})
        EXPECT_EQ(Encoding::GetEncoding(String::FromUtf8(c.name))->get_WebName()->ToUtf8(), c.webName) << c.name;
    // A name must match as a whole; a trailing semicolon or quotes are not stripped. The empty
    // name counts as unknown, unlike null below.
    for (const char* unknown : {"", "klingon", "utf-8;", "'utf-8'"})
        EXPECT_MANAGED_THROW(Encoding::GetEncoding(String::FromUtf8(unknown)), ArgumentException) << unknown;
    EXPECT_MANAGED_THROW(Encoding::GetEncoding(nullptr), ArgumentNullException);
}

TEST(EncodingTest, Utf8TextsDecodeAlikeWhereverTheirFirstNonAsciiByteFalls) {
    // Texts that are ASCII up to their end take a short way; one non-ASCII byte anywhere must not.
    // 70 bytes: inside and across the short way's 32-byte steps and its byte-wise tail.
    constexpr std::size_t kLength = 70;
    // The bound is inclusive, so position 70 puts the sequence after the last a. In the range
    // check at the end, bytes 1 to 70 of 72, position 0 leaves a stray A9 at the front and
    // position 70 a lone C3 at the back.
    for (std::size_t position = 0; position <= kLength; ++position) {
        std::string bytes(kLength, 'a');
        EXPECT_EQ(Encoding::get_UTF8()->GetString(NewByteArray(bytes))->ToUtf8(), bytes);
        bytes.insert(position, "\xc3\xa9");
        std::string malformed = bytes;
        // FF is never valid in UTF-8, and the A9 after it loses its lead byte, so both are
        // replaced: 70 letters plus 2 marks make 72 characters.
        malformed[position] = '\xff';
        EXPECT_EQ(Encoding::get_UTF8()->GetString(NewByteArray(bytes))->ToUtf8(), bytes) << position;
        const Ref<String> replaced = Encoding::get_UTF8()->GetString(NewByteArray(malformed));
        // ASSERT ends the test on a wrong length, which keeps the indexing up to position + 1
        // below within the text.
        ASSERT_EQ(replaced->get_Length(), static_cast<int32_t>(kLength + 2)) << position;
        EXPECT_EQ(replaced->GetChars()[position], u'\xFFFD') << position;
        EXPECT_EQ(replaced->GetChars()[position + 1], u'\xFFFD') << position;
        // A range may cut the sequence: the general decoder's answer holds there too.
        EXPECT_EQ(Encoding::get_UTF8()->GetString(NewByteArray(bytes), 1, kLength)->View(),
                  Utf8ToUtf16Replacing(std::string_view(bytes).substr(1, kLength)))
            << position;
    }
}
