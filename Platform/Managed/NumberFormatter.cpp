#include "Platform/Managed/NumberFormatter.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "Platform/Managed/StandardExceptions.h"

namespace managed {

namespace {
// A decimal number 0.d1d2d3... x 10^point, without leading or trailing zero digits.
struct Digits {
    std::string digits;
    int point = 0;
    bool negative = false;
    // A floating-point value whose shortest digits are longer than its type's precision also
    // carries the exact value rounded to that precision. Rounding to at most that many digits
    // starts from these: rounding the shortest digits again would round 3.4028235E+38 (the
    // largest single) up to 3.402824E+38, past what the value is.
    int precision = 0;  // 0 when `digits` are exact
    std::string digitsAtPrecision;
    int pointAtPrecision = 0;

    bool IsZero() const { return digits.empty(); }
    char At(int index) const { return index >= 0 && index < static_cast<int>(digits.size()) ? digits[index] : '0'; }

    void Trim() {
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        std::size_t lead = digits.find_first_not_of('0');
        if (lead == std::string::npos) { digits.clear(); point = 0; return; }
        digits.erase(0, lead);
        point -= static_cast<int>(lead);
    }

    // Multiplies by 10^powers (a percentage is 2).
    void Scale(int powers) {
        if (IsZero()) return;
        point += powers;
        pointAtPrecision += powers;
    }

    // Keeps `count` leading digits, rounding half away from zero.
    void RoundTo(int count) {
        if (precision > 0 && count <= precision && static_cast<int>(digits.size()) > precision) {
            digits = digitsAtPrecision;
            point = pointAtPrecision;
        }
        if (count >= static_cast<int>(digits.size())) return;
        if (count < 0) { digits.clear(); point = 0; return; }
        bool up = digits[count] >= '5';
        digits.resize(count);
        if (up) {
            int i = count - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i < 0) { digits.insert(digits.begin(), '1'); ++point; }
            else ++digits[i];
        }
        Trim();
    }
};

Digits FromUnsigned(uint64_t magnitude, bool negative) {
    Digits d;
    d.digits = std::to_string(magnitude);
    d.point = static_cast<int>(d.digits.size());
    d.negative = negative;
    d.Trim();
    return d;
}

// Digits of "-d.ddde+xx" text.
Digits FromScientific(std::string_view text) {
    Digits d;
    if (text.front() == '-') { d.negative = true; text.remove_prefix(1); }
    std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') d.digits += c;
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    if (exponentText.front() == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    d.point = exponent + 1;
    d.Trim();
    return d;
}

// Every significant digit of a double or single fits in this many (at most 767, and 112).
template <class F>
constexpr int kExactDigits = sizeof(F) == sizeof(double) ? 770 : 115;

// The shortest digits that read back as `value`; with more than `precision` of them, also the
// exact value rounded half away from zero to `precision` digits.
template <class F>
Digits FromFloating(F value, int precision) {
    if (value == 0) return {};
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
    Digits d = FromScientific(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    if (static_cast<int>(d.digits.size()) <= precision) return d;
    char exact[kExactDigits<F> + 16];
    auto [exactEnd, exactError] = std::to_chars(exact, exact + sizeof(exact), value, std::chars_format::scientific, kExactDigits<F>);
    Digits rounded = FromScientific(std::string_view(exact, static_cast<std::size_t>(exactEnd - exact)));
    rounded.RoundTo(precision);
    d.precision = precision;
    d.digitsAtPrecision = std::move(rounded.digits);
    d.pointAtPrecision = rounded.point;
    return d;
}

[[noreturn]] void ThrowBadFormat() { Throw<FormatException>("Format specifier was invalid."); }

struct Standard {
    char16_t letter;
    int precision;  // -1 when not given
};

// "F2" and the like; nullopt for a custom format.
std::optional<Standard> ParseStandard(std::u16string_view format) {
    if (format.empty()) return Standard{u'G', -1};
    char16_t letter = format[0];
    if (!((letter >= u'A' && letter <= u'Z') || (letter >= u'a' && letter <= u'z'))) return std::nullopt;
    if (format.size() > 3) return std::nullopt;
    int precision = -1;
    for (std::size_t i = 1; i < format.size(); ++i) {
        if (format[i] < u'0' || format[i] > u'9') return std::nullopt;
        precision = (precision < 0 ? 0 : precision * 10) + (format[i] - u'0');
    }
    return Standard{letter, precision};
}

// Widens in place: append() from a char range would build a temporary string first.
void Append(std::u16string& out, std::string_view ascii) {
    const std::size_t at = out.size();
    out.resize(at + ascii.size());
    for (std::size_t i = 0; i < ascii.size(); ++i) out[at + i] = static_cast<char16_t>(ascii[i]);
}

// The integer digits of d (at least "0"), then its first `decimals` fraction digits.
void AppendFixed(std::u16string& out, const Digits& d, int decimals, bool group) {
    if (d.point <= 0) out += u'0';
    for (int i = 0; i < d.point; ++i) {
        out += static_cast<char16_t>(d.At(i));
        const int left = d.point - 1 - i;  // integer digits still to come
        if (group && left > 0 && left % 3 == 0) out += u',';
    }
    if (decimals > 0) {
        out += u'.';
        for (int i = 0; i < decimals; ++i) out += static_cast<char16_t>(d.At(d.point + i));
    }
}

void AppendExponent(std::u16string& out, int exponent, char16_t letter, int minDigits) {
    out += letter;
    out += exponent < 0 ? u'-' : u'+';
    std::string digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    Append(out, digits);
}

// The sign is written only when something other than zero remains after rounding.
void AppendSign(std::u16string& out, const Digits& d) {
    if (d.negative && !d.IsZero()) out += u'-';
}

// Fixed notation unless the exponent is -5 or below, or reaches `threshold`.
std::u16string FormatGeneral(Digits d, int precision, int threshold, char16_t exponentLetter) {
    d.RoundTo(precision);
    std::u16string out;
    AppendSign(out, d);
    if (d.IsZero()) return u"0";
    int exponent = d.point - 1;
    if (exponent > -5 && exponent < threshold) {
        AppendFixed(out, d, std::max(0, static_cast<int>(d.digits.size()) - d.point), false);
        return out;
    }
    out += static_cast<char16_t>(d.digits[0]);
    if (d.digits.size() > 1) {
        out += u'.';
        Append(out, std::string_view(d.digits).substr(1));
    }
    AppendExponent(out, exponent, exponentLetter, 2);
    return out;
}

std::u16string FormatScientific(Digits d, int precision, char16_t letter) {
    d.RoundTo(precision + 1);
    std::u16string out;
    AppendSign(out, d);
    out += static_cast<char16_t>(d.At(0));
    if (precision > 0) {
        out += u'.';
        for (int i = 1; i <= precision; ++i) out += static_cast<char16_t>(d.At(i));
    }
    AppendExponent(out, d.IsZero() ? 0 : d.point - 1, letter, 3);
    return out;
}

std::u16string FormatFixed(Digits d, int decimals, bool group, std::u16string_view suffix = {}) {
    d.RoundTo(d.point + decimals);
    std::u16string out;
    AppendSign(out, d);
    AppendFixed(out, d, decimals, group);
    out += suffix;
    return out;
}

// ---- Custom formats: literal text around one number pattern of 0 # , . -------------------

struct CustomPattern {
    std::u16string prefix, suffix;
    int minInteger = 0, minDecimals = 0, maxDecimals = 0;
    bool group = false, percent = false;
};

std::u16string_view PickSection(std::u16string_view format, const Digits& d) {
    std::size_t separator = std::u16string_view::npos;
    bool quoted = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == u'\'' || format[i] == u'"') quoted = !quoted;
        else if (format[i] == u'\\') ++i;
        else if (format[i] == u';' && !quoted) { separator = i; break; }
    }
    if (separator == std::u16string_view::npos) return format;
    if (d.negative && !d.IsZero()) return format.substr(separator + 1);
    return format.substr(0, separator);
}

CustomPattern ParseCustom(std::u16string_view format) {
    CustomPattern pattern;
    bool inNumber = false, afterNumber = false, afterPoint = false;
    char16_t quote = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char16_t c = format[i];
        std::u16string& literal = inNumber || afterNumber ? pattern.suffix : pattern.prefix;
        if (quote != 0) {
            if (c == quote) quote = 0; else literal += c;
            continue;
        }
        bool numberChar = c == u'0' || c == u'#' || (inNumber && (c == u',' || (c == u'.' && !afterPoint)));
        if (c == u'.' && !inNumber && !afterNumber) numberChar = true;
        if (numberChar && !afterNumber) {
            inNumber = true;
            if (c == u'.') afterPoint = true;
            else if (c == u',') pattern.group = true;
            else if (afterPoint) { ++pattern.maxDecimals; if (c == u'0') pattern.minDecimals = pattern.maxDecimals; }
            else if (c == u'0') ++pattern.minInteger;
            continue;
        }
        if (inNumber) { inNumber = false; afterNumber = true; }
        std::u16string& text = afterNumber ? pattern.suffix : pattern.prefix;
        if (c == u'\'' || c == u'"') quote = c;
        else if (c == u'\\' && i + 1 < format.size()) text += format[++i];
        else { if (c == u'%') pattern.percent = true; text += c; }
    }
    return pattern;
}

std::u16string FormatCustom(Digits d, std::u16string_view format, bool hasSections) {
    CustomPattern pattern = ParseCustom(PickSection(format, d));
    if (pattern.percent) d.Scale(2);
    d.RoundTo(d.point + pattern.maxDecimals);
    std::string integer;
    for (int i = 0; i < d.point; ++i) integer += d.At(i);
    if (static_cast<int>(integer.size()) < pattern.minInteger)
        integer.insert(0, static_cast<std::size_t>(pattern.minInteger) - integer.size(), '0');
    if (pattern.group)
        for (int i = static_cast<int>(integer.size()) - 3; i > 0; i -= 3) integer.insert(static_cast<std::size_t>(i), ",");
    std::string fraction;
    for (int i = 0; i < pattern.maxDecimals; ++i) fraction += d.At(d.point + i);
    while (static_cast<int>(fraction.size()) > pattern.minDecimals && fraction.back() == '0') fraction.pop_back();
    std::u16string out;
    if (!hasSections) AppendSign(out, d);
    out += pattern.prefix;
    Append(out, integer);
    if (!fraction.empty()) {
        out += u'.';
        Append(out, fraction);
    }
    out += pattern.suffix;
    return out;
}

bool HasSections(std::u16string_view format) { return format.find(u';') != std::u16string_view::npos; }

// The formats that integers and floating-point values share.
std::optional<std::u16string> FormatDecimal(const Digits& d, const Standard& standard) {
    switch (standard.letter) {
    case u'F': case u'f': return FormatFixed(d, standard.precision < 0 ? 2 : standard.precision, false);
    case u'N': case u'n': return FormatFixed(d, standard.precision < 0 ? 2 : standard.precision, true);
    case u'E': case u'e':
        return FormatScientific(d, standard.precision < 0 ? 6 : standard.precision, standard.letter);
    case u'P': case u'p': {
        Digits percent = d;
        percent.Scale(2);
        return FormatFixed(percent, standard.precision < 0 ? 2 : standard.precision, true, u" %");
    }
    default: return std::nullopt;
    }
}

std::u16string FormatHex(uint64_t bits, int width, char16_t letter, int precision) {
    static const char kUpper[] = "0123456789ABCDEF";
    static const char kLower[] = "0123456789abcdef";
    const char* alphabet = letter == u'X' ? kUpper : kLower;
    if (width < 64) bits &= (uint64_t(1) << width) - 1;
    std::u16string out;
    do {
        out.insert(out.begin(), static_cast<char16_t>(alphabet[bits & 0xF]));
        bits >>= 4;
    } while (bits != 0);
    if (static_cast<int>(out.size()) < precision) out.insert(0, static_cast<std::size_t>(precision) - out.size(), u'0');
    return out;
}

std::u16string FormatWhole(uint64_t magnitude, bool negative, std::u16string_view format, int bits) {
    std::optional<Standard> standard = ParseStandard(format);
    if (!standard) return FormatCustom(FromUnsigned(magnitude, negative), format, HasSections(format));
    switch (standard->letter) {
    case u'G': case u'g': case u'R': case u'r':
    case u'D': case u'd': {
        char digits[20];
        auto [end, error] = std::to_chars(digits, digits + sizeof(digits), magnitude);
        const std::size_t count = static_cast<std::size_t>(end - digits);
        int precision = standard->letter == u'D' || standard->letter == u'd' ? standard->precision : -1;
        std::u16string out;
        if (negative) out += u'-';
        if (static_cast<int>(count) < precision) out.append(static_cast<std::size_t>(precision) - count, u'0');
        Append(out, std::string_view(digits, count));
        return out;
    }
    case u'X': case u'x': {
        uint64_t raw = negative ? ~magnitude + 1 : magnitude;
        return FormatHex(raw, bits, standard->letter, standard->precision);
    }
    default:
        if (std::optional<std::u16string> text = FormatDecimal(FromUnsigned(magnitude, negative), *standard))
            return std::move(*text);
        ThrowBadFormat();
    }
}

template <class F>
std::u16string FormatFloating(F value, std::u16string_view format, int defaultPrecision) {
    if (std::isnan(value)) return u"NaN";
    if (std::isinf(value)) return value > 0 ? u"Infinity" : u"-Infinity";
    Digits d = FromFloating(value, defaultPrecision);
    std::optional<Standard> standard = ParseStandard(format);
    if (!standard) return FormatCustom(d, format, HasSections(format));
    switch (standard->letter) {
    case u'G': case u'g': {
        int precision = standard->precision <= 0 ? defaultPrecision : standard->precision;
        return FormatGeneral(d, precision, precision, standard->letter == u'g' ? u'e' : u'E');
    }
    case u'R': case u'r':  // every digit of the shortest form that reads back as the same value
        return FormatGeneral(d, static_cast<int>(d.digits.size()), defaultPrecision, u'E');
    default:
        if (std::optional<std::u16string> text = FormatDecimal(d, *standard)) return std::move(*text);
        ThrowBadFormat();
    }
}
}  // namespace

std::u16string FormatInteger(int64_t value, std::u16string_view format, int bits) {
    bool negative = value < 0;
    uint64_t magnitude = negative ? ~static_cast<uint64_t>(value) + 1 : static_cast<uint64_t>(value);
    return FormatWhole(magnitude, negative, format, bits);
}

std::u16string FormatUnsigned(uint64_t value, std::u16string_view format, int bits) {
    return FormatWhole(value, false, format, bits);
}

std::u16string FormatDouble(double value, std::u16string_view format) { return FormatFloating(value, format, 15); }

std::u16string FormatSingle(float value, std::u16string_view format) { return FormatFloating(value, format, 7); }

}  // namespace managed
