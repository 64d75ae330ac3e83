/*
 * Turns UTF-16 text into numbers and reports the outcome as a ParseStatus, writing the result
 * parameter only on Ok. Integers are trimmed, lose their sign and go to ParseMagnitude with a
 * limit that depends on that sign. Floating-point text is first rewritten by ToFloatText into
 * plain ASCII, which std::from_chars then converts. The sign is kept apart in both paths and
 * applied to the finished magnitude.
 */
#include "Platform/Managed/Text/NumberParser.h"

#include <charconv>
#include <limits>
#include <string>

namespace managed {

namespace {
// Space and U+0009 to U+000D only; a no-break space (U+00A0) is not trimmed and ends as BadFormat.
bool IsSpace(char16_t c) { return c == u' ' || (c >= 0x09 && c <= 0x0D); }
// ASCII digits only, because callers compute the value as c - u'0'.
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::u16string_view TrimSpace(std::u16string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Removes a leading sign; true when it was a minus.
bool TakeSign(std::u16string_view& text) {
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        bool minus = text.front() == u'-';
        text.remove_prefix(1);
        return minus;
    }
    return false;
}

// With limit 127, tenth is 12 and lastDigit 7: "128" reaches 12, then 8 > 7 sets overflow. The
// scan goes on to the end, so "128x" is BadFormat rather than Overflow.
ParseStatus ParseMagnitude(std::u16string_view text, uint64_t limit, uint64_t& magnitude) {
    if (text.empty()) return ParseStatus::BadFormat;
    magnitude = 0;
    bool overflow = false;
    // Appending a digit stays within the limit while the magnitude is below limit / 10, or equal to it
    // with a digit up to limit % 10 (no division per digit: tables are read with this).
    const uint64_t tenth = limit / 10, lastDigit = limit % 10;
    for (char16_t c : text) {
        if (!IsDigit(c)) return ParseStatus::BadFormat;
        uint64_t digit = c - u'0';
        if (magnitude > tenth || (magnitude == tenth && digit > lastDigit)) overflow = true;  // keep checking the format
        else magnitude = magnitude * 10 + digit;
    }
    return overflow ? ParseStatus::Overflow : ParseStatus::Ok;
}

// The ASCII form from_chars reads, and the decimal exponent of the value's leading digit
// (to tell overflow from underflow).
struct FloatText {
    std::string ascii;
    // "123.4" gives 3, "0.0012" gives -2 and "5e-400" gives -399.
    long magnitudeExponent = 0;
    bool hasNonZeroDigit = false;
};

ParseStatus ToFloatText(std::u16string_view text, FloatText& out) {
    // Every code unit read gives at most one character: the text is written in place, then cut.
    out.ascii.resize(text.size());
    char* ascii = out.ascii.data();
    std::size_t i = 0, length = 0;
    int integerDigits = 0, leadingZeros = 0, fractionZeros = 0;
    bool anyDigit = false, seenNonZero = false;
    // Commas are dropped wherever they follow a digit, without checking groups of three: "1,2,3"
    // reads as 123, while ",5" is BadFormat.
    for (; i < text.size() && (IsDigit(text[i]) || (text[i] == u',' && anyDigit)); ++i) {
        if (text[i] == u',') continue;
        anyDigit = true;
        if (text[i] != u'0') seenNonZero = true;
        if (seenNonZero) ++integerDigits; else ++leadingZeros;
        ascii[length++] = static_cast<char>(text[i]);
    }
    if (i < text.size() && text[i] == u'.') {
        ascii[length++] = '.';
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
            anyDigit = true;
            if (text[i] != u'0') seenNonZero = true;
            else if (!seenNonZero) ++fractionZeros;
            ascii[length++] = static_cast<char>(text[i]);
        }
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
    if (!anyDigit) return ParseStatus::BadFormat;
    long exponent = 0;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ascii[length++] = 'e';
        // A plus in the exponent is dropped and a minus is copied, so the output still fits in the
        // buffer sized from the input.
        std::u16string_view rest = text.substr(i + 1);
        bool minus = TakeSign(rest);
        if (rest.empty()) return ParseStatus::BadFormat;
        if (minus) ascii[length++] = '-';
        for (char16_t c : rest) {
            if (!IsDigit(c)) return ParseStatus::BadFormat;
            ascii[length++] = static_cast<char>(c);
            // Stops growing at six digits, so a very long exponent cannot overflow; its digits are
            // still copied for from_chars.
            if (exponent < 100000) exponent = exponent * 10 + (c - u'0');
        }
        if (minus) exponent = -exponent;
        i = text.size();
    }
    if (i != text.size()) return ParseStatus::BadFormat;
    out.ascii.resize(length);
    out.hasNonZeroDigit = seenNonZero;
    // The value is 0.d... times ten to this power: "0.05e3" has one fraction zero, so -1 + 3 = 2,
    // and 50 is 0.5e2.
    out.magnitudeExponent = (integerDigits > 0 ? integerDigits : -fractionZeros) + exponent;
    return ParseStatus::Ok;
}

template <class F>
ParseStatus ParseFloating(std::u16string_view text, F& result) {
    text = TrimSpace(text);
    // Matched before the sign is taken, so "-NaN" is BadFormat. "+Infinity" is accepted below.
    if (text == u"NaN") { result = std::numeric_limits<F>::quiet_NaN(); return ParseStatus::Ok; }
    bool minus = TakeSign(text);
    if (text == u"Infinity") {
        result = minus ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
        return ParseStatus::Ok;
    }
    FloatText parsed;
    if (ParseStatus status = ToFloatText(text, parsed); status != ParseStatus::Ok) return status;
    F value{};
    auto [end, error] = std::from_chars(parsed.ascii.data(), parsed.ascii.data() + parsed.ascii.size(), value);
    // from_chars gives this one error for both extremes and leaves value alone. "1e400" has
    // exponent 401 and is Overflow; "1e-400" has -399 and becomes zero.
    if (error == std::errc::result_out_of_range) {
        if (parsed.hasNonZeroDigit && parsed.magnitudeExponent > 0) return ParseStatus::Overflow;
        value = 0;  // too small to represent: zero, as the platform reads it
    } else if (error != std::errc() || end != parsed.ascii.data() + parsed.ascii.size()) {
        return ParseStatus::BadFormat;
    }
    result = minus ? -value : value;
    return ParseStatus::Ok;
}
}  // namespace

// The range must include zero, since min bounds only negative text and max only the rest.
ParseStatus ParseInteger(std::u16string_view text, int64_t min, int64_t max, int64_t& result) {
    text = TrimSpace(text);
    bool minus = TakeSign(text);
    // Adding 1 before negating keeps the lowest int64_t from overflowing: a min of -128 gives
    // -(-127) + 1 = 128.
    uint64_t limit = minus ? static_cast<uint64_t>(-(min + 1)) + 1 : static_cast<uint64_t>(max);
    uint64_t magnitude = 0;
    ParseStatus status = ParseMagnitude(text, limit, magnitude);
    if (status != ParseStatus::Ok) return status;
    if (minus && magnitude > 0 && min == 0) return ParseStatus::Overflow;
    // Negates in unsigned arithmetic, so a magnitude of 2^63 becomes the lowest int64_t without
    // signed overflow.
    result = minus ? static_cast<int64_t>(~magnitude + 1) : static_cast<int64_t>(magnitude);
    return ParseStatus::Ok;
}

// "-0" is accepted as zero; "-5" is well formed but below the range, so it is Overflow.
ParseStatus ParseUnsigned(std::u16string_view text, uint64_t max, uint64_t& result) {
    text = TrimSpace(text);
    bool minus = TakeSign(text);
    uint64_t magnitude = 0;
    ParseStatus status = ParseMagnitude(text, max, magnitude);
    if (status != ParseStatus::Ok) return status;
    if (minus && magnitude != 0) return ParseStatus::Overflow;
    result = magnitude;
    return ParseStatus::Ok;
}

ParseStatus ParseDouble(std::u16string_view text, double& result) { return ParseFloating(text, result); }
// from_chars reads straight into a float, so the value is rounded once and not by way of double.
ParseStatus ParseSingle(std::u16string_view text, float& result) { return ParseFloating(text, result); }

}  // namespace managed
