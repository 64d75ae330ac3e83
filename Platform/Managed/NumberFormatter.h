#pragma once
// Numbers to text in the invariant culture, with the standard format strings
// ("D2", "X8", "F2", "N0", "E3", "G", "P1", "R") and simple custom ones ("0.00", "#,##0", "00 m").
// Floating-point values round half away from zero on their shortest round-trip digits, so
// 0.125f formats as "0.13" with "F2"; where those digits are longer than the type's precision
// (7 significant digits for single, 15 for double) and fewer are shown, the value is first
// rounded to that precision, so the largest single is "3.402823E+38". "G" writes an exponent
// of -5 or below in scientific notation ("1E-05"). An invalid format throws FormatException.
#include <cstdint>
#include <string>
#include <string_view>

namespace managed {

// `bits` is the width of the value's type, for hexadecimal output of negative values.
std::u16string FormatInteger(int64_t value, std::u16string_view format, int bits = 32);
std::u16string FormatUnsigned(uint64_t value, std::u16string_view format, int bits = 32);
// Without a format: "G" (7 significant digits for single precision, 15 for double).
std::u16string FormatDouble(double value, std::u16string_view format);
std::u16string FormatSingle(float value, std::u16string_view format);

// The same texts appended to `out`.
void AppendInteger(std::u16string& out, int64_t value, std::u16string_view format, int bits = 32);
void AppendUnsigned(std::u16string& out, uint64_t value, std::u16string_view format, int bits = 32);
void AppendDouble(std::u16string& out, double value, std::u16string_view format);
void AppendSingle(std::u16string& out, float value, std::u16string_view format);

namespace detail {
// "F" of a finite double always through its shortest digits, never the quick path
// (QuickFixedFormat.h): what that path has to match.
void AppendFixedThroughDigits(std::u16string& out, double value, int decimals);
}  // namespace detail

}  // namespace managed
