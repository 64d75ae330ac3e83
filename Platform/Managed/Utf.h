#pragma once
// Text conversion between UTF-8 and UTF-16 at the native boundary, both lenient:
// - UTF-16 to UTF-8: a surrogate pair becomes one four-byte sequence; a lone surrogate is
//   written as the three-byte sequence of its own value. Never fails.
// - UTF-8 to UTF-16: a three-byte sequence of a surrogate value comes back as that lone
//   surrogate (so the two directions round-trip); a malformed byte becomes U+FFFD.
#include <string>
#include <string_view>

namespace managed {

std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace managed
