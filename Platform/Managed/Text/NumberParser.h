#pragma once
// Text to numbers in the invariant culture, whatever the process locale: white space around,
// an optional sign, ASCII digits; floating-point text may also have a decimal point, thousands
// commas in the integer part, an exponent, or be "NaN", "Infinity", "-Infinity".
#include <cstdint>
#include <string_view>

namespace managed {

enum class ParseStatus { Ok, BadFormat, Overflow };

ParseStatus ParseInteger(std::u16string_view text, int64_t min, int64_t max, int64_t& result);
ParseStatus ParseUnsigned(std::u16string_view text, uint64_t max, uint64_t& result);
ParseStatus ParseDouble(std::u16string_view text, double& result);
ParseStatus ParseSingle(std::u16string_view text, float& result);

}  // namespace managed
