/*
 * Compares the quick fixed-point formatter with the slower path through a double's shortest
 * digits, which serves as the reference. ExpectSameAsThroughDigits does this for one value and one
 * number of decimals: the quick path may decline, but if it accepts, its text must be identical,
 * and FormatDouble must agree in either case. The tests feed it listed edge cases, values near
 * rounding halves and random values of many magnitudes. A last test fixes which values are
 * accepted, since the comparison alone would also pass if the quick path declined everything.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "Platform/Managed/NumberFormatter.h"
#include "Platform/Managed/QuickFixedFormat.h"
#include "Platform/Managed/Utf.h"

using namespace managed;

namespace {
// Ends at 15 because that is the most the quick path writes; 16 is declined in the last test.
constexpr int kDecimals[] = {0, 1, 2, 3, 4, 6, 9, 12, 15};

std::u16string FixedFormat(int decimals) { return u"F" + Utf8ToUtf16(std::to_string(decimals)); }

std::u16string ThroughDigits(double value, int decimals) {
    std::u16string text;
    detail::AppendFixedThroughDigits(text, value, decimals);
    return text;
}

// Both the quick path, when it takes the value, and the formatter as a whole give the text of
// the shortest-digits path.
void ExpectSameAsThroughDigits(double value, int decimals) {
    const std::u16string expected = ThroughDigits(value, decimals);
    // Starts with a character already in the text, which shows that an accepted value is appended
    // after it and a declined one leaves the text as it was.
    std::u16string quick = u"x";
    const bool taken = QuickFixedFormat::TryAppend(quick, value, decimals);
    if (taken) EXPECT_EQ(Utf16ToUtf8(quick), "x" + Utf16ToUtf8(expected)) << value << " F" << decimals;
    else EXPECT_EQ(quick, u"x") << "a declined value appends nothing";
    EXPECT_EQ(Utf16ToUtf8(FormatDouble(value, FixedFormat(decimals))), Utf16ToUtf8(expected)) << value << " F" << decimals;
}

// Values on a rounding half of `decimals` digits and a few steps of the double either side.
void AddAroundHalf(std::vector<double>& values, double half) {
    double below = half, above = half;
    values.push_back(half);
    for (int step = 0; step < 3; ++step) {
        below = std::nextafter(below, 0.0);
        above = std::nextafter(above, std::numeric_limits<double>::infinity());
        values.push_back(below);
        values.push_back(above);
    }
}
}  // namespace

TEST(QuickFixedFormatTest, ListedValuesWriteAsThroughTheirShortestDigits) {
    const double values[] = {
        // Shortest digits longer than 15 whose 15-digit rounding lands on a half.
        0.1249999999999995, 1.2349999999999994, 0.0049999999999999996,
        0.0, -0.0, 9.876, 123.456, 2.675, 1.005, 9.995, 0.125, 0.5, 1.5, 2.5, -2.5, 0.005, -0.005, 0.015,
        0.025, 0.045, 0.001, -0.001, 1e-5, 0.1 + 0.2, 1.0 / 3.0, -2.0 / 3.0, 0.5081991205131875, 12345.0,
        4503599627370495.5, 1e10, 1e11 + 0.5, 1e12, 0x1p40 / 100, std::nextafter(0x1p40 / 100, 0.0),
        1e15, 1e16, 1e20, 1e300, -1e300, std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(),
    };
    for (double value : values)
        for (int decimals : kDecimals) ExpectSameAsThroughDigits(value, decimals);
    // The value has 16 significant digits. Rounding to 15 gives 0.125, and the half then rounds up
    // to 0.13; rounding straight to two decimals would give 0.12. The quick path has to respect
    // this double rounding.
    EXPECT_EQ(Utf16ToUtf8(FormatDouble(0.1249999999999995, u"F2")), "0.13") << "rounded to 15 digits first";
}

TEST(QuickFixedFormatTest, ValuesNearRoundingHalvesWriteAsThroughTheirShortestDigits) {
    // A fixed seed repeats the same values in each run, so a failure can be reproduced.
    std::mt19937_64 random(20261220);
    std::vector<double> values;
    for (int i = 0; i < 400; ++i) {
        const int decimals = static_cast<int>(random() % 7);
        const double units = static_cast<double>(random() % 100000000);
        // Puts the value halfway between two neighbours of that many decimals: units 12 with 2
        // decimals gives 12.5 / 100 = 0.125.
        const double half = (units + 0.5) / std::pow(10.0, decimals);
        AddAroundHalf(values, half);
        AddAroundHalf(values, -half);
    }
    // Each value is tried with all the listed decimals, not just the count whose half it lies
    // near.
    for (double value : values)
        for (int decimals : kDecimals) ExpectSameAsThroughDigits(value, decimals);
}

TEST(QuickFixedFormatTest, ValuesOfEveryMagnitudeWriteAsThroughTheirShortestDigits) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Any finite double, then ones spread over the magnitudes the quick path takes.
        double value = 0;
        if (i % 4 == 0) {
            // Clears the 11 exponent bits and keeps the random sign and fraction. The new exponent
            // is at most 0x7FE, because 0x7FF would make an infinity or a NaN.
            uint64_t bits = random() & ~(uint64_t(0x7FF) << 52);
            bits |= (random() % 0x7FF) << 52;
            std::memcpy(&value, &bits, sizeof(value));
        } else {
            // Shifting by 11 leaves 53 bits, which a double holds exactly. The scale runs from
            // 2^-100 to 2^-1, so the result stays below 2^52.
            value = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 100) - 100);
            if (random() & 1) value = -value;
        }
        // The 9 decimal counts are taken in turn. As 9 and 4 share no factor, both kinds of value
        // meet every count.
        ExpectSameAsThroughDigits(value, kDecimals[static_cast<std::size_t>(i) % std::size(kDecimals)]);
    }
}

TEST(QuickFixedFormatTest, TakesOrdinaryValuesAndDeclinesTheRest) {
    std::u16string text;
    EXPECT_TRUE(QuickFixedFormat::TryAppend(text, 9.876, 2));
    EXPECT_TRUE(QuickFixedFormat::TryAppend(text, -0.0, 2));
    EXPECT_TRUE(QuickFixedFormat::TryAppend(text, -0.004, 2));
    // The three results were appended to one string: 9.88, 0.00 and 0.00. Neither negative zero
    // nor a negative value that rounds to zero keeps its minus sign.
    EXPECT_EQ(Utf16ToUtf8(text), "9.880.000.00");
    // On a half the result depends on the shortest digits, so the quick path leaves the value to
    // the other one.
    EXPECT_FALSE(QuickFixedFormat::TryAppend(text, 0.125, 2)) << "on a half";
    EXPECT_FALSE(QuickFixedFormat::TryAppend(text, 1e12, 2)) << "too large for the margin";
    EXPECT_FALSE(QuickFixedFormat::TryAppend(text, 1.0, 16)) << "more decimals than it writes";
    EXPECT_FALSE(QuickFixedFormat::TryAppend(text, std::numeric_limits<double>::quiet_NaN(), 2));
    EXPECT_FALSE(QuickFixedFormat::TryAppend(text, -std::numeric_limits<double>::infinity(), 2));
    // Values the quick path declines still get their text from FormatDouble, which writes
    // infinities and NaN as words whatever the format asks for.
    EXPECT_EQ(Utf16ToUtf8(FormatDouble(-std::numeric_limits<double>::infinity(), u"F2")), "-Infinity");
    EXPECT_EQ(Utf16ToUtf8(FormatDouble(std::numeric_limits<double>::quiet_NaN(), u"f")), "NaN");
}
