#pragma once
// Sale amounts as the host writes them: a decimal number with an optional
// sign, fraction and exponent, blanks allowed around it and nothing else.

#include <optional>
#include <string>

namespace svc {

// None when the text holds no such number, more than one, or one too large for a double.
std::optional<double> readDecimalAmount(const std::string& text);

}
