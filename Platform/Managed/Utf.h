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

// The class library's text encodings are strict about surrogates instead: a lone surrogate is
// written as U+FFFD (EF BF BD), and a three-byte sequence of a surrogate value is malformed
// (ED A0 80 reads as three U+FFFD, one per byte that cannot start or continue a sequence).
std::string Utf16ToUtf8Replacing(std::u16string_view text);
std::u16string Utf8ToUtf16Replacing(std::string_view text);
// How many bytes from the start are plain ASCII (below 0x80).
std::size_t AsciiPrefixLength(std::string_view text);
// Replaces every surrogate that is not part of a pair with U+FFFD.
void ReplaceLoneSurrogates(std::u16string& text);

}  // namespace managed
