#include "Platform/Managed/QuickFixedFormat.h"

#include <cmath>
#include <cstdint>

#include "Platform/Managed/DecimalDigits.h"

namespace managed {

namespace {
constexpr double kPowersOfTen[QuickFixedFormat::kMaxDecimals + 1] = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Below this the scaled value has at most 13 integer digits: the digits rounded are within the
// 15 the formatter keeps, and the margin below stays far under one half.
constexpr double kLargestScaled = 0x1p40;

// How far the digits the formatter rounds may lie from the binary value, relative to it: at
// most half a unit in the 15th digit (5e-15) plus the rounding of the scaling (1.2e-16),
// doubled for safety.
constexpr double kRelativeMargin = 1e-14;
}  // namespace

bool QuickFixedFormat::TryAppend(std::u16string& out, double value, int decimals) {
    if (decimals < 0 || decimals > kMaxDecimals) return false;
    const double scaled = std::fabs(value) * kPowersOfTen[decimals];
    if (!(scaled < kLargestScaled)) return false;  // also NaN and infinities
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;  // exact
    if (std::fabs(fraction - 0.5) <= scaled * kRelativeMargin) return false;
    uint64_t units = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    const bool negative = value < 0 && units != 0;  // a value that rounds to zero has no sign

    // Sign, integer digits, point, fraction digits: at most 1 + 13 + 1 + 15 characters.
    char16_t text[1 + DecimalDigits::kMaxDigits + 1 + kMaxDecimals];
    char16_t* const end = text + sizeof(text) / sizeof(text[0]);
    char16_t* begin = end;
    if (decimals > 0) {
        begin = DecimalDigits::WriteLowBackward(units, decimals, begin);
        *--begin = u'.';
    }
    begin = DecimalDigits::WriteBackward(units, begin);
    if (negative) *--begin = u'-';
    out.append(begin, static_cast<std::size_t>(end - begin));
    return true;
}

}  // namespace managed
