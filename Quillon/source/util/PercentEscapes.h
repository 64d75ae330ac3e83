#pragma once
// Percent escapes ("%41") in text taken from a URL or a page's message.

#include <string>

namespace util {

// The value of one hexadecimal digit in either case, or -1.
int hexDigitValue(char c);

// The escapes replaced by their bytes; false, with out untouched, when an escape
// is malformed or the bytes are not UTF-8.
bool removePercentEscapes(const std::string& text, std::string& out);

}
