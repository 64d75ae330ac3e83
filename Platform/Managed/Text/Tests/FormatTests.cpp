/*
 * Checks number formatting, number parsing, composite format lines and StringBuilder, mostly
 * through tables of input and expected text. The formatting functions work on UTF-16, so the W and
 * U helpers convert the UTF-8 table entries on the way in and the results on the way out. Where
 * text is read back, the tests compare the parsed value with the original exactly, without a
 * tolerance. Failures are checked by the managed exception class wherever the kind of fault
 * matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/Managed/Managed.h"
#include "Platform/Managed/NumberFormatter.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Text/Format.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringBuilder.h"
#include "Platform/Managed/Text/Tests/TextTestHelpers.h"

using namespace managed;

using namespace texttest;

// The precision is a minimum digit count for D and X, and the sign is not counted: -7 with "D3" is
// "-007". For N, F, E and P it counts decimals, and P multiplies by 100, so 5 becomes "500 %". In
// custom formats "#" writes nothing for a zero, and a section after ";" takes negatives without
// their sign: -5 with "0;(0)" is "(5)".
TEST(NumberFormatTest, IntegersWithStandardAndCustomFormats) {
    struct Case {
        int64_t value;
        const char* format;
        // Width of the original type. Hex output of a negative depends on it: -1 is "ff" at 8 bits
        // but eight Fs at 32.
        int bits;
        const char* text;
    };
    const Case cases[] = {
        {42, "", 32, "42"},
        {0, "", 32, "0"},
        {9, "", 32, "9"},
        {-10, "", 32, "-10"},
        {100, "", 32, "100"},
        {1000000, "D", 32, "1000000"},
        {INT64_MIN, "", 64, "-9223372036854775808"},
        {-42, "G", 32, "-42"},
        {7, "D2", 32, "07"},
        {-7, "D3", 32, "-007"},
        {1234, "D2", 32, "1234"},
        {255, "X2", 32, "FF"},
        {255, "x4", 32, "00ff"},
        {-1, "X", 32, "FFFFFFFF"},
        {-1, "X", 64, "FFFFFFFFFFFFFFFF"},
        {-1, "x2", 8, "ff"},
        {1234567, "N0", 32, "1,234,567"},
        {-1234567, "N", 32, "-1,234,567.00"},
        {5, "F2", 32, "5.00"},
        {12345, "E2", 32, "1.23E+004"},
        {5, "P0", 32, "500 %"},
        {1234567, "#,##0", 32, "1,234,567"},
        {5, "00", 32, "05"},
        {0, "#", 32, ""},
        {-5, "0;(0)", 32, "(5)"},
        {3, "0' pts'", 32, "3 pts"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U(FormatInteger(c.value, W(c.format), c.bits)), c.text) << c.value << " " << c.format;
    // This value does not fit the int64_t column; cast to it, it would read as -1.
    EXPECT_EQ(U(FormatUnsigned(UINT64_MAX, u"", 64)), "18446744073709551615");
}

TEST(NumberFormatTest, FloatingPointRoundsOnItsShortestDigits) {
    struct Case {
        double value;
        // Selects the float path. A double holds every float exactly, so the table can store both
        // kinds in one column.
        bool single;
        const char* format;
        const char* text;
    };
    // The default format keeps 7 significant digits for a float and 15 for a double, while "R"
    // keeps as many as reading back needs: 0.1 + 0.2 gives "0.3" by default and
    // "0.30000000000000004" with "R". Rounding starts from the shortest decimal digits, not the
    // binary value: the double nearest 2.675 lies slightly below it, yet "F2" gives "2.68".
    const Case cases[] = {
        {0.1f, true, "", "0.1"},
        {1.0f / 3.0f, true, "", "0.3333333"},
        {1.0 / 3.0, false, "", "0.333333333333333"},
        {0.1 + 0.2, false, "", "0.3"},
        {0.1 + 0.2, false, "R", "0.30000000000000004"},
        {16777216.0f, true, "R", "1.6777216E+07"},
        {1e20, false, "", "1E+20"},
        {1.5e-7, false, "", "1.5E-07"},
        {0.0001, false, "", "0.0001"},
        {-0.0, false, "", "0"},
        {123.456, false, "F2", "123.46"},
        {0.125f, true, "F2", "0.13"},  // half away from zero
        {2.675, false, "F2", "2.68"},
        {-0.001, false, "F2", "0.00"},  // no sign on a rounded zero
        {9.995, false, "F2", "10.00"},
        {1234.5, false, "N1", "1,234.5"},
        {0.5, false, "N0", "1"},
        {1234.5678, false, "E3", "1.235E+003"},
        {1234.5678, false, "e2", "1.23e+003"},
        {0.256, false, "P1", "25.6 %"},
        {3.14159, false, "0.00", "3.14"},
        {0.5, false, "#.##", ".5"},
        {1234.5, false, "#,##0.0", "1,234.5"},
        {2.5, false, "0.0#", "2.5"},
        {std::numeric_limits<double>::quiet_NaN(), false, "F2", "NaN"},
        {-std::numeric_limits<double>::infinity(), false, "", "-Infinity"},
        {3.4028235e38f, true, "R", "3.4028235E+38"},
        // General format: an exponent of -5 or below is written in scientific notation.
        {0.00001, false, "G", "1E-05"},
        {0.000012345, false, "", "1.2345E-05"},
        {-0.00001f, true, "", "-1E-05"},
        {0.00001, false, "F5", "0.00001"},
        // Shortest digits longer than the type's precision whose last digit is a 5: the exact
        // value lies below the half, so it rounds down.
        {3.4028235e38f, true, "", "3.402823E+38"},
        {3.5644875f, true, "", "3.564487"},
        {3.5644875f, true, "F6", "3.564487"},
        {3.5644875f, true, "P4", "356.4487 %"},
        {3.5644875f, true, "G3", "3.56"},
        {3.5644875f, true, "R", "3.5644875"},
        {0.5081991205131875, false, "", "0.508199120513187"},
        {0.5081991205131875, false, "G17", "0.5081991205131875"},
    };
    for (const Case& c : cases) {
        // Narrowing back to float loses nothing, since the single rows were floats to begin with.
        std::u16string text = c.single ? FormatSingle(static_cast<float>(c.value), W(c.format)) : FormatDouble(c.value, W(c.format));
        EXPECT_EQ(U(text), c.text) << c.value << " " << c.format;
    }
    float largest = 0;
    // The text is "3.402823E+38", rounded down from 3.4028235E+38. Rounded up to 3.402824E+38 it
    // would lie beyond the largest float and could not be read back as a finite value.
    EXPECT_TRUE(Single::TryParse(String::New(FormatSingle(std::numeric_limits<float>::max(), u"")), largest));
    EXPECT_EQ(largest, 3.402823e38f) << "the default format of the largest single reads back";
}

TEST(NumberFormatTest, BadFormatsThrow) {
    // D and X are valid for integers but not for floating point; Q is unknown to both formatters.
    for (const char* format : {"D2", "X", "Q"})
        EXPECT_THROW(FormatDouble(1.5, W(format)), ManagedException) << format;
    EXPECT_THROW(FormatInteger(1, W("Q")), ManagedException);
}

TEST(NumberParseTest, InvariantParsingTable) {
    struct IntCase {
        const char* text;
        bool ok;
        int32_t value;
    };
    // The limits sit next to the first value beyond them: 2147483647 parses, 2147483648 does not.
    // Outer spaces and a leading sign are accepted; thousands separators, hex prefixes and a space
    // after the sign are not.
    const IntCase ints[] = {
        {"42", true, 42}, {"  -17 ", true, -17}, {"+5", true, 5}, {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN}, {"2147483648", false, 0}, {"", false, 0}, {"1.5", false, 0},
        {"1,000", false, 0}, {"0x10", false, 0}, {"- 1", false, 0}, {"12a", false, 0},
    };
    for (const IntCase& c : ints) {
        // The marker value shows that a failed parse writes 0 to the output instead of leaving it
        // alone.
        int32_t value = -99;
        EXPECT_EQ(Int32::TryParse(String::FromUtf8(c.text), value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 0) << c.text;
    }
    int32_t unused = 0;
    // TryParse treats null as a plain failure, whereas Parse throws ArgumentNullException for it.
    EXPECT_FALSE(Int32::TryParse(nullptr, unused));

    struct FloatCase {
        const char* text;
        bool ok;
        double value;
    };
    // Too small and too large are not treated alike: "1e-400" succeeds with 0, "1e400" fails.
    // Digits may be missing on one side of the point, as in ".5" and "5.", but an exponent needs
    // digits both before and after the "e".
    const FloatCase doubles[] = {
        {"3.5", true, 3.5}, {" -0.25 ", true, -0.25}, {"1e3", true, 1000}, {"1.5E-2", true, 0.015},
        {"1,234.5", true, 1234.5}, {".5", true, 0.5}, {"5.", true, 5}, {"1e-400", true, 0},
        {"0.1", true, 0.1}, {"3,5", true, 35},  // the comma is a thousands separator, never a decimal point
        {"1e400", false, 0}, {"abc", false, 0}, {"1.2.3", false, 0}, {"e5", false, 0}, {"1e", false, 0}, {"", false, 0},
    };
    for (const FloatCase& c : doubles) {
        double value = -99;
        EXPECT_EQ(Double::TryParse(String::FromUtf8(c.text), value), c.ok) << c.text;
        // Only successful rows have their value compared; what a failed parse leaves in the output
        // is not checked here.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    float single = 0;
    ASSERT_TRUE(Single::TryParse(String::FromUtf8("0.1"), single));
    EXPECT_EQ(single, 0.1f) << "rounded once, straight to single precision";
    // The word is accepted even though a number too large for the type is an error.
    ASSERT_TRUE(Single::TryParse(String::FromUtf8("Infinity"), single));
    EXPECT_TRUE(std::isinf(single));
    double nan = 0;
    ASSERT_TRUE(Double::TryParse(String::FromUtf8("NaN"), nan));
    EXPECT_TRUE(std::isnan(nan));
}

TEST(NumberParseTest, ParseThrowsTheMatchingException) {
    EXPECT_EQ(testsupport::ThrownClass([] { Int32::Parse(String::FromUtf8("x")); }), FormatException::StaticClass());
    // Well-formed digits outside the range are an overflow, not a format error.
    EXPECT_EQ(testsupport::ThrownClass([] { Int32::Parse(String::FromUtf8("99999999999")); }), OverflowException::StaticClass());
    EXPECT_EQ(testsupport::ThrownClass([] { Int32::Parse(nullptr); }), ArgumentNullException::StaticClass());
    // 1e39 would fit a double, but the largest float is about 3.4e38, so the limit applied is that
    // of the target type.
    EXPECT_EQ(testsupport::ThrownClass([] { Single::Parse(String::FromUtf8("1e39")); }), OverflowException::StaticClass());
    EXPECT_EQ(testsupport::ThrownClass([] { Boolean::Parse(String::FromUtf8("yes")); }), FormatException::StaticClass());
    // The magnitude 9223372036854775808 is one more than INT64_MAX, so a parser that reads a
    // positive number first and then negates it would fail here.
    EXPECT_EQ(Int64::Parse(String::FromUtf8("-9223372036854775808")), INT64_MIN);
    EXPECT_EQ(UInt32::Parse(String::FromUtf8("4294967295")), 4294967295u);
    EXPECT_TRUE(Boolean::Parse(String::FromUtf8(" TRUE ")));
}

TEST(NumberParseTest, FloatsRoundTripThroughTheirRoundTripText) {
    // The list takes in the extremes: the largest finite float, the smallest normal one
    // (1.17549435e-38) and the smallest subnormal, written as 1e-45. The doubles below likewise
    // include the largest value and the smallest subnormal.
    const float singles[] = {0.1f, 1.0f / 3.0f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, 123456.789f, -2.5f};
    for (float value : singles) {
        float back = 0;
        ASSERT_TRUE(Single::TryParse(Single::ToString(value, "R"), back));
        EXPECT_EQ(back, value);
    }
    const double doubles[] = {0.1, 1.0 / 3.0, 1.7976931348623157e308, 5e-324, 0.30000000000000004};
    for (double value : doubles) {
        double back = 0;
        ASSERT_TRUE(Double::TryParse(Double::ToString(value, "R"), back));
        EXPECT_EQ(back, value);
    }
}

// Format is entered again from within itself: the outer line has already written "a" when the
// item's formatter builds a line of its own. If both shared one buffer, the inner call would
// destroy the outer text.
TEST(CompositeFormatTest, AnItemMayFormatAnotherLineWhileItsOwnIsWritten) {
    // The formatter is chosen by the object's class and receives the text after the colon, here
    // "inner".
    RegisterFormatter(EndOfStreamException::StaticClass(), [](Object*, std::u16string_view format) {
        // The inner line is a temporary, so its characters are copied into a u16string before it
        // goes away.
        return std::u16string(Format("<{0}|{1,3}>", format, 7)->View());
    });
    EXPECT_EQ(U(Format("a{0:inner}b{1,4}", New<EndOfStreamException>(), 2)), "a<inner|  7>b   2");
    EXPECT_EQ(U(Format("{0}", 1)), "1") << "the outer line's buffer is free again";
}

TEST(CompositeFormatTest, ItemsAlignmentEscapesAndArguments) {
    EXPECT_EQ(U(Format("{0} scored {1:N0} in {2:F2} s", "Ann", 12345, 9.876)), "Ann scored 12,345 in 9.88 s");
    // A positive width aligns right, a negative one left.
    EXPECT_EQ(U(Format("[{0,5}|{0,-5}]", 42)), "[   42|42   ]");
    // Doubled braces are literal, so this reads as an escaped brace, the item {0}, then another
    // escaped brace.
    EXPECT_EQ(U(Format("{{{0}}}", 1)), "{1}");
    // The comparison is there to pass a bool, which prints as "True". Items may appear in any
    // order and more than once.
    EXPECT_EQ(U(Format("{1}{0}{1}", 'a' == 'a', u'x')), "xTruex");
    EXPECT_EQ(U(Format("{0:X2}{1:D3}", uint8_t{10}, int16_t{-5})), "0A-005");
    EXPECT_EQ(U(Format("&sw={0}&sh={1}", 1024, 768)), "&sw=1024&sh=768");
    EXPECT_EQ(U(Format("{0}", Ref<Object>())), "") << "null writes nothing";
    EXPECT_EQ(U(Format("{0:F1}|{1}", Box<float>(2.25f), Box<int32_t>(-3))), "2.3|-3") << "boxed numbers keep their formats";
    EXPECT_EQ(U(Format("{0}", New<StringBuilder>(u"sb"))), "sb") << "other objects: ToString";
    EXPECT_EQ(U(Format(String::FromUtf8("{0}!"), String::FromUtf8("hi"))), "hi!");
    // A width only pads and never cuts: 12345 overflows its 3 columns, and "-1,234,567.89" has 13
    // characters against a width of 12.
    EXPECT_EQ(U(Format("[{0,3}|{1,-2}|{2,12:N2}]", 12345, "abc", -1234567.891)), "[12345|abc|-1,234,567.89]");

    // Unclosed items, lone closing braces, a non-numeric index, a missing width, and index 1 when
    // only argument 0 is supplied.
    const char* bad[] = {"{", "}", "{0", "{a}", "{0:F2", "{1}", "{0,}", "x}y"};
    for (const char* format : bad) {
        try {
            Format(format, 1);
            // Reached only when no exception came. The failure is non-fatal, so the remaining
            // formats are still tried.
            ADD_FAILURE() << format;
        } catch (const ManagedException& thrown) {
            EXPECT_TRUE(thrown.GetException()->IsInstanceOf(FormatException::StaticClass())) << format;
        }
    }
}

// A boxed primitive's ToString is the text "{0}" writes for the value, boxed or not.
TEST(CompositeFormatTest, BoxedPrimitivesToStringAsTheirDefaultFormat) {
    struct Case {
        Ref<Object> boxed;
        std::string formatted;
        const char* text;
    };
    // The C++ type of the argument decides which class is boxed, which is why the rows spell out
    // types such as int8_t{-128}. The unboxed text is made here, while the static type is still
    // known.
    auto of = [](auto value, const char* text) {
        return Case{Box(value), U(Format("{0}", value)), text};
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        of(int32_t{12}, "12"),
        of(int32_t{-12}, "-12"),
        of(int32_t{0}, "0"),
        of(std::numeric_limits<int32_t>::min(), "-2147483648"),
        of(std::numeric_limits<int64_t>::min(), "-9223372036854775808"),
        of(std::numeric_limits<uint64_t>::max(), "18446744073709551615"),
        of(std::numeric_limits<uint32_t>::max(), "4294967295"),
        of(int16_t{-300}, "-300"),
        of(uint16_t{65535}, "65535"),
        of(int8_t{-128}, "-128"),
        of(uint8_t{255}, "255"),
        of(true, "True"),
        of(false, "False"),
        of(u'x', "x"),
        of(1.5f, "1.5"),
        of(-0.0f, "0"),
        of(0.1f, "0.1"),
        of(nan, "NaN"),
        of(infinity, "Infinity"),
        of(-infinity, "-Infinity"),
        of(1e30f, "1E+30"),
        of(123456789.0f, "1.234568E+08"),
        of(1e-10f, "1E-10"),
        of(16777216.0f, "1.677722E+07"),
        of(-2.5, "-2.5"),
        of(-0.0, "0"),
        of(0.1 + 0.2, "0.3"),
        of(std::numeric_limits<double>::quiet_NaN(), "NaN"),
        of(-std::numeric_limits<double>::infinity(), "-Infinity"),
        of(1e20, "1E+20"),
        of(1.5e-7, "1.5E-07"),
        of(std::numeric_limits<double>::max(), "1.79769313486232E+308"),
    };
    for (const Case& c : cases) {
        // Three routes must agree: the plain value through Format, ToString on the box, and the
        // box through Format. The class name in the message tells apart rows with the same text,
        // such as the two NaNs.
        EXPECT_EQ(c.formatted, c.text);
        EXPECT_EQ(U(c.boxed->ToString()), c.text) << c.boxed->GetClass()->GetFullName();
        EXPECT_EQ(U(Format("{0}", c.boxed)), c.text) << c.boxed->GetClass()->GetFullName();
    }
}

TEST(CompositeFormatTest, StringBuilderAppendsAndEdits) {
    Ref<StringBuilder> sb = New<StringBuilder>();
    // Each call returns the builder, so edits chain. The last one appends the character twice.
    sb->Append(String::FromUtf8("a"))->Append(u'b')->Append(7)->Append(1.5f)->Append(u'-', 2);
    sb->AppendFormat(String::FromUtf8("[{0:D2}]"), 3)->AppendLine(String::FromUtf8("end"));
    // AppendLine ends the line with a bare "\n" on every platform the test runs on.
    EXPECT_EQ(U(sb->ToString()), "ab71.5--[03]end\n");
    sb->Clear()->Append(String::FromUtf8("hello world"));
    // Step by step: ">hello world", then ">world" once six characters from index 1 are gone, then
    // ">w0rld".
    sb->Insert(0, String::FromUtf8(">"))->Remove(1, 6)->Replace(String::FromUtf8("o"), String::FromUtf8("0"));
    EXPECT_EQ(U(sb->ToString()), ">w0rld");
    sb->set_Length(2);
    EXPECT_EQ(U(sb->ToString()), ">w");
    // The builder holds two characters, so five from index 1 run past the end.
    EXPECT_THROW(sb->Remove(1, 5), ManagedException);
    // Only argument 0 is given, so item {1} has nothing to refer to.
    EXPECT_THROW(sb->AppendFormat(String::FromUtf8("{1}"), 0), ManagedException);
    EXPECT_EQ(U(sb->ToString()), ">w") << "a failed format appends nothing";

    // Reading out of range is an index fault, writing one an argument fault.
    EXPECT_EQ(sb->get_Chars(1), u'w');
    // One index on each side of the valid range 0 to 1; 2 equals the length and is already
    // outside.
    for (int32_t index : {-1, 2}) {
        EXPECT_EQ(testsupport::ThrownClass([&] { sb->get_Chars(index); }), IndexOutOfRangeException::StaticClass()) << index;
        EXPECT_EQ(testsupport::ThrownClass([&] { sb->set_Chars(index, u'x'); }), ArgumentOutOfRangeException::StaticClass()) << index;
    }
}
