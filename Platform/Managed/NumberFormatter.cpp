/*
 * Turns integers and floating-point values into UTF-16 text under a standard format (a letter with
 * up to two digits) or a custom pattern. Most paths first reduce the value to a sign, significant
 * decimal digits and a decimal point position, then round these once to what the format shows, and
 * only then write sign, digits and exponent. Plain, D and X integer formats skip that form and
 * work on the binary magnitude, and fixed formats of a double try a quick path first. The Append
 * functions add to the caller's string; the Format functions wrap them and return a new one.
 */
#include "Platform/Managed/NumberFormatter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <type_traits>

#include "Platform/Managed/DecimalDigits.h"
#include "Platform/Managed/QuickFixedFormat.h"
#include "Platform/Managed/StandardExceptions.h"

namespace managed {

namespace {
// Significant digits kept inline: the shortest digits of a double are at most 17, an integer's
// 20, and rounding adds at most one in front.
class DigitText {
public:
    static constexpr int kCapacity = 24;

    int size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    char operator[](int index) const { return m_Chars[index]; }
    char& operator[](int index) { return m_Chars[index]; }
    char back() const { return m_Chars[m_Size - 1]; }
    std::string_view View() const { return std::string_view(m_Chars, static_cast<std::size_t>(m_Size)); }

    // Digits past the capacity are dropped; callers keep within it.
    void PushBack(char c) { if (m_Size < kCapacity) m_Chars[m_Size++] = c; }
    void PopBack() { --m_Size; }
    void Clear() { m_Size = 0; }
    void Shorten(int size) { m_Size = size; }
    void EraseFront(int count) {
        std::memmove(m_Chars, m_Chars + count, static_cast<std::size_t>(m_Size - count));
        m_Size -= count;
    }
    // Has no capacity check: it needs a free place, which RoundTo has because it drops at least
    // one digit before it carries.
    void InsertFront(char c) {
        std::memmove(m_Chars + 1, m_Chars, static_cast<std::size_t>(m_Size));
        m_Chars[0] = c;
        ++m_Size;
    }

private:
    char m_Chars[kCapacity] = {};
    int m_Size = 0;
};

// A decimal number 0.d1d2d3... x 10^point, without leading or trailing zero digits.
struct Digits {
    // 123.45 is "12345" with point 3, and 0.00123 is "123" with point -2. Zero has no digits and
    // point 0.
    DigitText digits;
    int point = 0;
    bool negative = false;
    // A floating-point value whose shortest digits are longer than its type's precision also
    // carries the exact value rounded to that precision. Rounding to at most that many digits
    // starts from these: rounding the shortest digits again would round 3.4028235E+38 (the
    // largest single) up to 3.402824E+38, past what the value is.
    int precision = 0;  // 0 when `digits` are exact
    DigitText digitsAtPrecision;
    int pointAtPrecision = 0;

    bool IsZero() const { return digits.empty(); }
    // Positions outside the stored digits read as '0', so writers can run past either end to get
    // the zeros that trimming removed or that follow the decimal point.
    char At(int index) const { return index >= 0 && index < digits.size() ? digits[index] : '0'; }

    // Dropping trailing zeros leaves the value as it is, while each leading zero dropped lowers
    // the point by one: "0012" with point 3 becomes "12" with point 1, both 1.2.
    void Trim() {
        while (!digits.empty() && digits.back() == '0') digits.PopBack();
        int lead = 0;
        while (lead < digits.size() && digits[lead] == '0') ++lead;
        if (lead == digits.size()) { digits.Clear(); point = 0; return; }
        digits.EraseFront(lead);
        point -= lead;
    }

    // Multiplies by 10^powers (a percentage is 2).
    void Scale(int powers) {
        if (IsZero()) return;
        point += powers;
        // The second digit set must move along, or a later RoundTo that switches to it would bring
        // back the unscaled value.
        pointAtPrecision += powers;
    }

    // Keeps `count` leading digits, rounding half away from zero.
    void RoundTo(int count) {
        // Switches to the digits rounded from the exact value. These are never longer than the
        // precision, so the switch cannot happen twice.
        if (precision > 0 && count <= precision && digits.size() > precision) {
            digits = digitsAtPrecision;
            point = pointAtPrecision;
        }
        if (count >= digits.size()) return;
        // The cut lies at least one place left of the first digit, so the value is below a tenth
        // of the last place kept and rounds to zero. A count of 0 still goes on, because the first
        // digit decides there: 0.006 to two decimals becomes 0.01.
        if (count < 0) { digits.Clear(); point = 0; return; }
        bool up = digits[count] >= '5';
        digits.Shorten(count);
        if (up) {
            int i = count - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            // All kept digits were nines. 9.996 kept to three digits turns "999" into "1000" with
            // point 2, which Trim shortens to "1": the value 10.
            if (i < 0) { digits.InsertFront('1'); ++point; }
            else ++digits[i];
        }
        Trim();
    }
};

Digits FromUnsigned(uint64_t magnitude, bool negative) {
    Digits d;
    // The largest 64-bit value has exactly 20 digits, and to_chars adds no terminator.
    char text[20];
    auto [end, error] = std::to_chars(text, text + sizeof(text), magnitude);
    for (const char* c = text; c != end; ++c) d.digits.PushBack(*c);
    // Taken before Trim, so that 1500 becomes "15" with point 4 and keeps its size.
    d.point = d.digits.size();
    d.negative = negative;
    d.Trim();
    return d;
}

// Digits of "-d.ddde+xx" text, the first `keep` of them. Rounding half away from zero to fewer
// digits than that looks at no digit past them.
Digits FromScientific(std::string_view text, int keep = DigitText::kCapacity) {
    Digits d;
    if (text.front() == '-') { d.negative = true; text.remove_prefix(1); }
    std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.' && d.digits.size() < keep) d.digits.PushBack(c);
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    // from_chars accepts a minus sign but no plus sign.
    if (exponentText.front() == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    // The text has one digit before its point, while Digits has none: "1.5e+02" gives "15" with
    // point 3, which is 0.15 x 1000.
    d.point = exponent + 1;
    d.Trim();
    return d;
}

// Significant digits a value keeps where its shortest ones are longer.
constexpr int kSinglePrecision = 7;
constexpr int kDoublePrecision = 15;

// Fraction digits enough to write any value of the type exactly: a double needs at most 767
// significant digits and a single 112. With fewer, to_chars would round first and the later
// rounding would be a second one.
template <class F>
constexpr int kExactDigits = sizeof(F) == sizeof(double) ? 770 : 115;

// The shortest digits that read back as `value`; with more than `precision` of them, also the
// exact value rounded half away from zero to `precision` digits.
template <class F>
Digits FromFloating(F value, int precision) {
    // Negative zero compares equal to zero as well, so it loses its sign here.
    if (value == 0) return {};
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
    Digits d = FromScientific(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    if (d.digits.size() <= precision) return d;
    char exact[kExactDigits<F> + 16];
    auto [exactEnd, exactError] = std::to_chars(exact, exact + sizeof(exact), value, std::chars_format::scientific, kExactDigits<F>);
    // One digit beyond the precision is enough to decide a rounding half away from zero. For 0.1 +
    // 0.2 the shortest form has 17 digits, 0.30000000000000004, while these digits come to 0.3;
    // "R" prints the first and "G" the second.
    Digits rounded = FromScientific(std::string_view(exact, static_cast<std::size_t>(exactEnd - exact)), precision + 1);
    rounded.RoundTo(precision);
    d.precision = precision;
    d.digitsAtPrecision = rounded.digits;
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
    // An empty format means "G". Any single letter, or a letter with one or two decimal digits,
    // counts as standard even if no such specifier exists; the callers then throw. Everything
    // else, "0.00" or "F123" for example, is treated as a custom pattern.
    if (format.empty()) return Standard{u'G', -1};
    char16_t letter = format[0];
    if (!((letter >= u'A' && letter <= u'Z') || (letter >= u'a' && letter <= u'z'))) return std::nullopt;
    if (format.size() > 3) return std::nullopt;
    int precision = -1;
    for (std::size_t i = 1; i < format.size(); ++i) {
        if (format[i] < u'0' || format[i] > u'9') return std::nullopt;
        // The -1 start tells "F" from "F0". For "F12" the value goes from -1 to 1 and then to 12.
        precision = (precision < 0 ? 0 : precision * 10) + (format[i] - u'0');
    }
    return Standard{letter, precision};
}

// Widens ASCII text onto the end of `out`, through a buffer on the stack: one append.
void Append(std::u16string& out, std::string_view ascii) {
    // Longer text goes out in pieces of 64 characters.
    char16_t wide[64];
    while (!ascii.empty()) {
        const std::size_t count = std::min(ascii.size(), std::size(wide));
        for (std::size_t i = 0; i < count; ++i) wide[i] = static_cast<char16_t>(ascii[i]);
        out.append(wide, count);
        ascii.remove_prefix(count);
    }
}

// The integer digits of d (at least "0"), then its first `decimals` fraction digits.
void AppendFixed(std::u16string& out, const Digits& d, int decimals, bool group) {
    // Expects digits already rounded, since it simply stops after the last decimal asked for. A
    // value below 1 has no integer digits, hence the single zero.
    if (d.point <= 0) out += u'0';
    for (int i = 0; i < d.point; ++i) {
        out += static_cast<char16_t>(d.At(i));
        const int left = d.point - 1 - i;  // integer digits still to come
        // For 1234567 the separators come after the 1 and the 4, where six and three integer
        // digits are left.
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
    char digits[12];
    auto [end, error] = std::to_chars(digits, digits + sizeof(digits), std::abs(exponent));
    const int count = static_cast<int>(end - digits);
    // Pads but never cuts: exponent 5 gives "+05" with two digits and "+005" with three.
    if (count < minDigits) out.append(static_cast<std::size_t>(minDigits - count), u'0');
    Append(out, std::string_view(digits, static_cast<std::size_t>(count)));
}

// The sign is written only when something other than zero remains after rounding.
void AppendSign(std::u16string& out, const Digits& d) {
    if (d.negative && !d.IsZero()) out += u'-';
}

// Fixed notation unless the exponent is -5 or below, or reaches `threshold`.
void AppendGeneral(std::u16string& out, Digits d, int precision, int threshold, char16_t exponentLetter) {
    // Rounding comes before the choice of notation because a carry can raise the exponent: 9.99 to
    // two digits is 10.
    d.RoundTo(precision);
    if (d.IsZero()) { out += u'0'; return; }
    AppendSign(out, d);
    int exponent = d.point - 1;
    // 0.0001 has exponent -4 and stays fixed, while 0.00001 becomes "1E-05". With threshold 15,
    // 1E+15 is the first power of ten written with an exponent.
    if (exponent > -5 && exponent < threshold) {
        AppendFixed(out, d, std::max(0, d.digits.size() - d.point), false);
        return;
    }
    out += static_cast<char16_t>(d.digits[0]);
    if (d.digits.size() > 1) {
        out += u'.';
        Append(out, d.digits.View().substr(1));
    }
    AppendExponent(out, exponent, exponentLetter, 2);
}

void AppendScientific(std::u16string& out, Digits d, int precision, char16_t letter) {
    // One digit stands before the point, so precision 2 keeps three digits: 1234.5 becomes
    // "1.23E+003".
    d.RoundTo(precision + 1);
    AppendSign(out, d);
    out += static_cast<char16_t>(d.At(0));
    if (precision > 0) {
        out += u'.';
        for (int i = 1; i <= precision; ++i) out += static_cast<char16_t>(d.At(i));
    }
    // Zero has point 0, which would otherwise give an exponent of -1.
    AppendExponent(out, d.IsZero() ? 0 : d.point - 1, letter, 3);
}

void AppendFixedFormat(std::u16string& out, Digits d, int decimals, bool group, std::u16string_view suffix = {}) {
    // Digits to keep are those before the point plus the decimals, a sum that can be zero or
    // negative for small values. The sign must wait for this step: -0.004 with two decimals loses
    // its only digit and prints as "0.00".
    d.RoundTo(d.point + decimals);
    AppendSign(out, d);
    AppendFixed(out, d, decimals, group);
    out += suffix;
}

// ---- Custom formats: literal text around one number pattern of 0 # , . -------------------

struct CustomPattern {
    std::u16string prefix, suffix;
    // minInteger counts the '0' places before the point; the other two bound the decimals. "0.0#"
    // gives 1, 1 and 2.
    int minInteger = 0, minDecimals = 0, maxDecimals = 0;
    bool group = false, percent = false;
};

// Looks for the first ';' that is neither quoted nor escaped. Zero takes the text before it, like
// positive values, and without a separator the whole format serves both signs.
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
        // A point can open the number, as in ".00", whereas a comma before the first digit place
        // is plain text.
        if (c == u'.' && !inNumber && !afterNumber) numberChar = true;
        if (numberChar && !afterNumber) {
            inNumber = true;
            // A '0' makes every decimal place up to its own mandatory, so "0.#0" demands two
            // decimals although the first is a '#'.
            if (c == u'.') afterPoint = true;
            else if (c == u',') pattern.group = true;
            else if (afterPoint) { ++pattern.maxDecimals; if (c == u'0') pattern.minDecimals = pattern.maxDecimals; }
            else if (c == u'0') ++pattern.minInteger;
            continue;
        }
        // The first other character ends the number for good. Later '0' and '#' characters go to
        // the suffix as text.
        if (inNumber) { inNumber = false; afterNumber = true; }
        std::u16string& text = afterNumber ? pattern.suffix : pattern.prefix;
        // Quoted or escaped characters reach the text without the percent test, so "\%" prints the
        // sign but does not scale the value.
        if (c == u'\'' || c == u'"') quote = c;
        else if (c == u'\\' && i + 1 < format.size()) text += format[++i];
        else { if (c == u'%') pattern.percent = true; text += c; }
    }
    return pattern;
}

void AppendCustom(std::u16string& out, Digits d, std::u16string_view format, bool hasSections) {
    CustomPattern pattern = ParseCustom(PickSection(format, d));
    // Scaling has to precede rounding, so that decimals are counted on the percentage: 0.256 with
    // "0.0%" gives "25.6%".
    if (pattern.percent) d.Scale(2);
    d.RoundTo(d.point + pattern.maxDecimals);
    std::string integer;
    // Stays empty for values below 1, so "#.##" writes 0.5 as ".5"; a '0' place brings the zero
    // back through the padding below.
    for (int i = 0; i < d.point; ++i) integer += d.At(i);
    if (static_cast<int>(integer.size()) < pattern.minInteger)
        integer.insert(0, static_cast<std::size_t>(pattern.minInteger) - integer.size(), '0');
    // Grouping follows padding, so the added zeros are grouped too: 7 with "0,000" becomes
    // "0,007". Working from the right keeps the positions still to come valid.
    if (pattern.group)
        for (int i = static_cast<int>(integer.size()) - 3; i > 0; i -= 3) integer.insert(static_cast<std::size_t>(i), ",");
    std::string fraction;
    // Builds all the decimals the pattern allows, then drops zeros from the end down to the
    // mandatory ones. 1.5 with "0.0##" goes from "500" to "5"; if nothing is left, the point is
    // not written either.
    for (int i = 0; i < pattern.maxDecimals; ++i) fraction += d.At(d.point + i);
    while (static_cast<int>(fraction.size()) > pattern.minDecimals && fraction.back() == '0') fraction.pop_back();
    // A format with sections supplies its own sign for negative values. Otherwise the minus sign
    // goes before the prefix.
    if (!hasSections) AppendSign(out, d);
    out += pattern.prefix;
    Append(out, integer);
    if (!fraction.empty()) {
        out += u'.';
        Append(out, fraction);
    }
    out += pattern.suffix;
}

bool HasSections(std::u16string_view format) { return format.find(u';') != std::u16string_view::npos; }

bool IsFixed(const std::optional<Standard>& standard) {
    return standard && (standard->letter == u'F' || standard->letter == u'f');
}

int FixedDecimals(const Standard& standard) { return standard.precision < 0 ? 2 : standard.precision; }

// The formats that integers and floating-point values share; false (nothing written) for others.
bool AppendDecimal(std::u16string& out, const Digits& d, const Standard& standard) {
    switch (standard.letter) {
    case u'F': case u'f': AppendFixedFormat(out, d, FixedDecimals(standard), false); return true;
    case u'N': case u'n': AppendFixedFormat(out, d, standard.precision < 0 ? 2 : standard.precision, true); return true;
    case u'E': case u'e':
        AppendScientific(out, d, standard.precision < 0 ? 6 : standard.precision, standard.letter);
        return true;
    case u'P': case u'p': {
        // Works on a copy since d is const. 0.1234 with "P1" moves its point from 0 to 2 and
        // prints "12.3 %".
        Digits percent = d;
        percent.Scale(2);
        AppendFixedFormat(out, percent, standard.precision < 0 ? 2 : standard.precision, true, u" %");
        return true;
    }
    default: return false;
    }
}

void AppendHex(std::u16string& out, uint64_t bits, int width, char16_t letter, int precision) {
    static const char kUpper[] = "0123456789ABCDEF";
    static const char kLower[] = "0123456789abcdef";
    const char* alphabet = letter == u'X' ? kUpper : kLower;
    // Cuts a sign-extended value to its type's width, so -1 in 32 bits prints eight F digits.
    // Width 64 must skip this, because shifting a 64-bit value by 64 is undefined.
    if (width < 64) bits &= (uint64_t(1) << width) - 1;
    char digits[16];
    int count = 0;
    // The digits fill the buffer from its end, lowest first. The test at the bottom makes zero
    // print one digit.
    do {
        digits[sizeof(digits) - 1 - count++] = alphabet[bits & 0xF];
        bits >>= 4;
    } while (bits != 0);
    if (count < precision) out.append(static_cast<std::size_t>(precision - count), u'0');
    Append(out, std::string_view(digits + sizeof(digits) - count, static_cast<std::size_t>(count)));
}

// The decimal digits, zero-padded to `minDigits` (-1: no padding).
void AppendDigits(std::u16string& out, uint64_t magnitude, bool negative, int minDigits) {
    // The extra place is for the minus sign.
    char16_t digits[DecimalDigits::kMaxDigits + 1];
    char16_t* const end = digits + std::size(digits);
    char16_t* begin = DecimalDigits::WriteBackward(magnitude, end);
    const int count = static_cast<int>(end - begin);
    // The sign goes before the padding and does not count towards it: -5 with "D3" is "-005".
    if (count < minDigits) {
        if (negative) out += u'-';
        out.append(static_cast<std::size_t>(minDigits - count), u'0');
    } else if (negative) {
        *--begin = u'-';
    }
    out.append(begin, static_cast<std::size_t>(end - begin));
}

void AppendWhole(std::u16string& out, uint64_t magnitude, bool negative, std::u16string_view format, int bits) {
    if (format.empty()) return AppendDigits(out, magnitude, negative, -1);  // the common case, unparsed
    std::optional<Standard> standard = ParseStandard(format);
    if (!standard) return AppendCustom(out, FromUnsigned(magnitude, negative), format, HasSections(format));
    switch (standard->letter) {
    case u'G': case u'g': case u'R': case u'r': return AppendDigits(out, magnitude, negative, -1);
    case u'D': case u'd': return AppendDigits(out, magnitude, negative, standard->precision);
    case u'X': case u'x': {
        // Rebuilds the two's complement bits from sign and magnitude, since hexadecimal shows the
        // stored bits and has no minus sign.
        uint64_t raw = negative ? ~magnitude + 1 : magnitude;
        return AppendHex(out, raw, bits, standard->letter, standard->precision);
    }
    default:
        if (!AppendDecimal(out, FromUnsigned(magnitude, negative), *standard)) ThrowBadFormat();
    }
}

template <class F>
void AppendFloating(std::u16string& out, F value, std::u16string_view format, int defaultPrecision) {
    // NaN and the infinities have no digits, so they are handled before the format is even parsed;
    // a bad specifier does not throw for them.
    if (std::isnan(value)) { out += u"NaN"; return; }
    if (std::isinf(value)) { out += value > 0 ? u"Infinity" : u"-Infinity"; return; }
    std::optional<Standard> standard = ParseStandard(format);
    if constexpr (std::is_same_v<F, double>) {
        // When the quick path declines, the general digit path below writes the number.
        if (IsFixed(standard) && QuickFixedFormat::TryAppend(out, value, FixedDecimals(*standard))) return;
    }
    Digits d = FromFloating(value, defaultPrecision);
    if (!standard) return AppendCustom(out, d, format, HasSections(format));
    switch (standard->letter) {
    case u'G': case u'g': {
        // "G" and "G0" both mean the type's default. The precision is also the threshold for the
        // exponent: 1234 with "G2" becomes "1.2E+03".
        int precision = standard->precision <= 0 ? defaultPrecision : standard->precision;
        return AppendGeneral(out, d, precision, precision, standard->letter == u'g' ? u'e' : u'E');
    }
    case u'R': case u'r':  // every digit of the shortest form that reads back as the same value
        return AppendGeneral(out, d, d.digits.size(), defaultPrecision, u'E');
    default:
        if (!AppendDecimal(out, d, *standard)) ThrowBadFormat();
    }
}
}  // namespace

void AppendInteger(std::u16string& out, int64_t value, std::u16string_view format, int bits) {
    bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude, 2^63,
    // does not fit the signed type.
    uint64_t magnitude = negative ? ~static_cast<uint64_t>(value) + 1 : static_cast<uint64_t>(value);
    AppendWhole(out, magnitude, negative, format, bits);
}

void AppendUnsigned(std::u16string& out, uint64_t value, std::u16string_view format, int bits) {
    AppendWhole(out, value, false, format, bits);
}

void AppendDouble(std::u16string& out, double value, std::u16string_view format) {
    AppendFloating(out, value, format, kDoublePrecision);
}

void AppendSingle(std::u16string& out, float value, std::u16string_view format) {
    // The value stays a float so that its shortest digits are those of a single: 0.1f prints as
    // "0.1", while widened to double it would show 0.100000001490116.
    AppendFloating(out, value, format, kSinglePrecision);
}

namespace detail {
void AppendFixedThroughDigits(std::u16string& out, double value, int decimals) {
    AppendFixedFormat(out, FromFloating(value, kDoublePrecision), decimals, false);
}
}  // namespace detail

std::u16string FormatInteger(int64_t value, std::u16string_view format, int bits) {
    std::u16string out;
    AppendInteger(out, value, format, bits);
    return out;
}

std::u16string FormatUnsigned(uint64_t value, std::u16string_view format, int bits) {
    std::u16string out;
    AppendUnsigned(out, value, format, bits);
    return out;
}

std::u16string FormatDouble(double value, std::u16string_view format) {
    std::u16string out;
    AppendDouble(out, value, format);
    return out;
}

std::u16string FormatSingle(float value, std::u16string_view format) {
    std::u16string out;
    AppendSingle(out, value, format);
    return out;
}

}  // namespace managed
