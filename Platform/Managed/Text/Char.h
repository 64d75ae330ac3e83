#pragma once
// System.Char's categories and invariant casing for UTF-16 code units.
namespace managed {

struct Char {
    static bool IsLetter(char16_t c);
    static bool IsDigit(char16_t c);  // a Unicode decimal digit
    static bool IsLetterOrDigit(char16_t c);
    static bool IsWhiteSpace(char16_t c);
    static bool IsUpper(char16_t c);
    static bool IsLower(char16_t c);
    static bool IsPunctuation(char16_t c);
    static bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }
    static char16_t ToLower(char16_t c);  // invariant
    static char16_t ToUpper(char16_t c);  // invariant
};

// Registers the members above on System.Char.
void RegisterCharFunctions();

}  // namespace managed
