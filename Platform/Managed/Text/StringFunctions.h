#pragma once
// System.String's members beyond creation and reading, as free functions taking the string
// first: Substring(name, 0, 3). All comparisons and searches are ordinal unless named otherwise;
// casing is invariant. A null receiver throws NullReferenceException, a null argument
// ArgumentNullException, as script code expects.
#include <cstdint>
#include <string_view>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/String.h"

// A String made once from a UTF-8 literal and kept for the life of the process.
#define MANAGED_STR(utf8Literal)                                                                  \
    ([]() -> ::managed::Ref<::managed::String> {                                                  \
        static ::managed::String* const s_Literal = ::managed::String::FromUtf8(utf8Literal).Detach(); \
        return ::managed::Ref<::managed::String>(s_Literal);                                      \
    }())

namespace managed {

using StringArray = Array<Ref<String>>;

enum class StringSplitOptions : int32_t { None = 0, RemoveEmptyEntries = 1 };
MANAGED_ENUM_DECL(StringSplitOptions)

enum class StringComparison : int32_t {
    CurrentCulture = 0,
    CurrentCultureIgnoreCase = 1,
    InvariantCulture = 2,
    InvariantCultureIgnoreCase = 3,
    Ordinal = 4,
    OrdinalIgnoreCase = 5,
};
MANAGED_ENUM_DECL(StringComparison)

bool IsNullOrEmpty(const Ref<String>& text);
// Null counts as the empty string.
Ref<String> Concat(const Ref<String>& a, const Ref<String>& b);
Ref<String> Concat(const Ref<String>& a, const Ref<String>& b, const Ref<String>& c);
Ref<String> operator+(const Ref<String>& a, const Ref<String>& b);
Ref<String> NewString(char16_t repeated, int32_t count);
Ref<String> NewString(const Ref<Array<char16_t>>& chars);
Ref<Array<char16_t>> ToCharArray(const Ref<String>& text);

Ref<String> Substring(const Ref<String>& text, int32_t start);
Ref<String> Substring(const Ref<String>& text, int32_t start, int32_t length);

int32_t IndexOf(const Ref<String>& text, char16_t value);
int32_t IndexOf(const Ref<String>& text, char16_t value, int32_t startIndex);
int32_t IndexOf(const Ref<String>& text, const Ref<String>& value);
int32_t IndexOf(const Ref<String>& text, const Ref<String>& value, int32_t startIndex);
int32_t IndexOfAny(const Ref<String>& text, const Ref<Array<char16_t>>& anyOf);
int32_t LastIndexOf(const Ref<String>& text, char16_t value);
int32_t LastIndexOf(const Ref<String>& text, const Ref<String>& value);
bool Contains(const Ref<String>& text, const Ref<String>& value);
bool StartsWith(const Ref<String>& text, const Ref<String>& value);
bool EndsWith(const Ref<String>& text, const Ref<String>& value);

// Splits at any of the separator characters (white space when there are none).
Ref<StringArray> Split(const Ref<String>& text, const Ref<Array<char16_t>>& separators,
                       StringSplitOptions options = StringSplitOptions::None);
Ref<StringArray> Split(const Ref<String>& text, std::u16string_view separators,
                       StringSplitOptions options = StringSplitOptions::None);
// Splits at any of the separator strings; at each place the first matching separator is taken.
Ref<StringArray> Split(const Ref<String>& text, const Ref<StringArray>& separators, StringSplitOptions options);

Ref<String> Replace(const Ref<String>& text, char16_t oldChar, char16_t newChar);
// A null newValue removes every occurrence; an empty oldValue is an ArgumentException.
Ref<String> Replace(const Ref<String>& text, const Ref<String>& oldValue, const Ref<String>& newValue);
Ref<String> Insert(const Ref<String>& text, int32_t startIndex, const Ref<String>& value);
Ref<String> Remove(const Ref<String>& text, int32_t startIndex);
Ref<String> Remove(const Ref<String>& text, int32_t startIndex, int32_t count);

// Without trim characters, white space (Char::IsWhiteSpace) is trimmed.
Ref<String> Trim(const Ref<String>& text);
Ref<String> Trim(const Ref<String>& text, const Ref<Array<char16_t>>& trimChars);
Ref<String> TrimStart(const Ref<String>& text, const Ref<Array<char16_t>>& trimChars = {});
Ref<String> TrimEnd(const Ref<String>& text, const Ref<Array<char16_t>>& trimChars = {});

Ref<String> ToLower(const Ref<String>& text);
Ref<String> ToUpper(const Ref<String>& text);
Ref<String> PadLeft(const Ref<String>& text, int32_t totalWidth, char16_t padding = u' ');
Ref<String> PadRight(const Ref<String>& text, int32_t totalWidth, char16_t padding = u' ');

// Null elements join as empty strings.
Ref<String> Join(const Ref<String>& separator, const Ref<StringArray>& values);

// Ordinal comparison: by UTF-16 code units; null sorts first.
bool StringEquals(const Ref<String>& a, const Ref<String>& b);
bool StringEquals(const Ref<String>& a, const Ref<String>& b, StringComparison comparison);
int32_t CompareOrdinal(const Ref<String>& a, const Ref<String>& b);
// Culture-aware comparison (the collation of the process's text locale).
int32_t Compare(const Ref<String>& a, const Ref<String>& b);
int32_t Compare(const Ref<String>& a, const Ref<String>& b, bool ignoreCase);
int32_t Compare(const Ref<String>& a, const Ref<String>& b, StringComparison comparison);

// Registers System.String's members listed here (and the enums above).
void RegisterStringFunctions();

}  // namespace managed
