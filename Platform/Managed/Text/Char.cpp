/*
 * Classifies and case-maps single UTF-16 code units, mixing ASCII shortcuts and fixed tables with
 * the C library's wide-character functions under one private locale. Surrogates are halves of a
 * character, so they belong to no category here and map to themselves. IsLetter and IsPunctuation
 * build on the digit test to keep the categories apart. RegisterCharFunctions then exposes the
 * methods on the runtime's char class.
 */
#include "Platform/Managed/Text/Char.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <mutex>

#include "Platform/Managed/String.h"
#include "Platform/Managed/Text/ClassExtension.h"

namespace managed {

namespace {
// Character classes and case maps of the process-independent UTF-8 locale: the same on every
// machine, whatever locale the program runs under.
locale_t InvariantLocale() {
    // Created on first use, with thread-safe initialization, and kept for the life of the process.
    // If the UTF-8 locale is not installed, the plain "C" locale takes its place.
    static const locale_t s_Locale = [] {
        locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return locale != static_cast<locale_t>(0) ? locale : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    }();
    return s_Locale;
}

// First code unit of each run of ten decimal digits in the Basic Multilingual Plane.
constexpr uint16_t kDigitRuns[] = {
    0x0030, 0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6, 0x0C66, 0x0CE6, 0x0D66,
    0x0DE6, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x1090, 0x17E0, 0x1810, 0x1946, 0x19D0, 0x1A80, 0x1A90, 0x1B50,
    0x1BB0, 0x1C40, 0x1C50, 0xA620, 0xA8D0, 0xA900, 0xA9D0, 0xA9F0, 0xAA50, 0xABF0, 0xFF10,
};
}  // namespace

bool Char::IsDigit(char16_t c) {
    // upper_bound finds the first run that starts after c, so the run before it is the sole
    // candidate; kDigitRuns must stay in ascending order for this. U+0665 lands on the run at
    // 0x0660 with distance 5 and is a digit; U+066A has distance 10 and is not. Below 0x0030 there
    // is no earlier run to look at, hence the test against begin.
    const uint16_t* run = std::upper_bound(std::begin(kDigitRuns), std::end(kDigitRuns), static_cast<uint16_t>(c));
    return run != std::begin(kDigitRuns) && c - *(run - 1) < 10;
}

bool Char::IsLetter(char16_t c) {
    // Setting bit 0x20 folds upper case onto lower case: "A" (0x41) becomes 0x61, while "@" (0x40)
    // becomes 0x60 and falls just outside.
    if (c < 0x80) return (c | 0x20) >= u'a' && (c | 0x20) <= u'z';
    // iswalpha_l may count non-ASCII decimal digits as alphabetic, so they are taken out
    // explicitly.
    return !IsSurrogate(c) && iswalpha_l(c, InvariantLocale()) && !IsDigit(c);
}

bool Char::IsLetterOrDigit(char16_t c) { return IsLetter(c) || IsDigit(c); }

bool Char::IsWhiteSpace(char16_t c) {
    if (c == u' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0) return true;
    // No white space lies between U+00A0 and U+1680, so common text leaves early.
    if (c < 0x1680) return false;
    return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

bool Char::IsUpper(char16_t c) { return !IsSurrogate(c) && iswupper_l(c, InvariantLocale()); }
bool Char::IsLower(char16_t c) { return !IsSurrogate(c) && iswlower_l(c, InvariantLocale()); }
bool Char::IsPunctuation(char16_t c) { return !IsSurrogate(c) && iswpunct_l(c, InvariantLocale()) && !IsLetterOrDigit(c); }

char16_t Char::ToLower(char16_t c) {
    if (c < 0x80) return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
    if (IsSurrogate(c)) return c;
    wint_t lower = towlower_l(c, InvariantLocale());
    // A mapping beyond 0xFFFF would not fit in one code unit, so the character is left as it is.
    return lower <= 0xFFFF ? static_cast<char16_t>(lower) : c;
}

char16_t Char::ToUpper(char16_t c) {
    if (c < 0x80) return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
    if (IsSurrogate(c)) return c;
    wint_t upper = towupper_l(c, InvariantLocale());
    return upper <= 0xFFFF ? static_cast<char16_t>(upper) : c;
}

void RegisterCharFunctions() {
    static std::once_flag s_Once;
    // Repeated or concurrent calls add the methods just once; a second caller waits until the
    // first has finished.
    std::call_once(s_Once, [] {
    ClassExtension(ClassOf<char16_t>())
        .Static<&Char::IsLetter>("IsLetter")
        .Static<&Char::IsDigit>("IsDigit")
        .Static<&Char::IsLetterOrDigit>("IsLetterOrDigit")
        .Static<&Char::IsWhiteSpace>("IsWhiteSpace")
        .Static<&Char::IsUpper>("IsUpper")
        .Static<&Char::IsLower>("IsLower")
        .Static<&Char::IsPunctuation>("IsPunctuation")
        .Static<&Char::ToLower>("ToLower")
        .Static<&Char::ToUpper>("ToUpper");
    });
}

}  // namespace managed
