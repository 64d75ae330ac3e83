#pragma once
// Small text helpers. Strings are byte sequences; text is UTF-8 unless said otherwise.

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

namespace lang {

std::string toString(int32_t value);
std::string toString(long value);
std::string toLower(const std::string& text);
std::string toUpper(const std::string& text);

// The pieces between occurrences of the separator; empty pieces are kept. An
// empty separator gives the whole text.
std::vector<std::string> split(const std::string& text, const std::string& separator);

// Formats into the target, using its current length as the first buffer, and
// returns the formatted length or a negative value on failure.
int printToString(std::string& target, const char* format, ...) __attribute__((format(printf, 2, 3)));
int vprintToString(std::string& target, const char* format, va_list arguments);

// UTF-8 to UTF-16 code units; bytes that do not decode are dropped.
std::u16string toUTF16(const std::string& text);

}
