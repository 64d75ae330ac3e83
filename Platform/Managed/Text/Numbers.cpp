/*
 * Joins script-level strings to the number parser and the number formatters. Parse goes through
 * ParseOrThrow, which turns a ParseStatus into an exception; TryParse goes through TryParseValue,
 * which turns it into false and a zero result. Both templates choose the parser from the type at
 * compile time. Booleans have their own reader with the same two faces. RegisterNumberFunctions
 * puts Parse and TryParse on the primitive classes.
 */
#include "Platform/Managed/Text/Numbers.h"

#include <limits>
#include <mutex>

#include "Platform/Managed/NumberFormatter.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Text/Char.h"
#include "Platform/Managed/Text/ClassExtension.h"
#include "Platform/Managed/Text/NumberParser.h"

namespace managed {

namespace {
// Null is reported before any parsing starts. The view does not own its characters, so the
// caller's reference must outlive its use.
std::u16string_view Input(const Ref<String>& text) {
    if (text.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: s");
    return text->View();
}

// Each byte becomes one code unit with no UTF-8 decoding, so the format has to be ASCII.
std::u16string Widen(std::string_view format) { return std::u16string(format.begin(), format.end()); }

// Returns normally on Ok. typeName carries its own article, as in "an Int32", because it is placed
// directly after "too small for".
void Check(ParseStatus status, const char* typeName) {
    if (status == ParseStatus::BadFormat) Throw<FormatException>("Input string was not in a correct format.");
    if (status == ParseStatus::Overflow)
        Throw<OverflowException>(std::string("Value was either too large or too small for ") + typeName + ".");
}

// Passes the limits of T to the parser, so the range check happens there and the cast back to T
// loses nothing: "2147483648" for int32_t is already Overflow. On failure result is left as it
// was.
template <class T>
ParseStatus ParseWhole(std::u16string_view text, T& result) {
    if constexpr (std::is_signed_v<T>) {
        int64_t value = 0;
        ParseStatus status = ParseInteger(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), value);
        if (status == ParseStatus::Ok) result = static_cast<T>(value);
        return status;
    } else {
        uint64_t value = 0;
        ParseStatus status = ParseUnsigned(text, std::numeric_limits<T>::max(), value);
        if (status == ParseStatus::Ok) result = static_cast<T>(value);
        return status;
    }
}

// The order is null check, parse, then Check; a failed parse throws, so the zero-initialised
// result is not returned as if it had been read.
template <class T>
T ParseOrThrow(const Ref<String>& text, const char* typeName) {
    T result{};
    if constexpr (std::is_same_v<T, float>) Check(ParseSingle(Input(text), result), typeName);
    else if constexpr (std::is_same_v<T, double>) Check(ParseDouble(Input(text), result), typeName);
    else Check(ParseWhole(Input(text), result), typeName);
    return result;
}

template <class T>
bool TryParseValue(const Ref<String>& text, T& result) {
    T parsed{};
    // Starting from BadFormat makes a null string an ordinary failure, with no exception.
    ParseStatus status = ParseStatus::BadFormat;
    if (!text.IsNull()) {
        if constexpr (std::is_same_v<T, float>) status = ParseSingle(text->View(), parsed);
        else if constexpr (std::is_same_v<T, double>) status = ParseDouble(text->View(), parsed);
        else status = ParseWhole(text->View(), parsed);
    }
    // The caller's variable is overwritten on failure too: after a failed TryParse it holds zero,
    // not its earlier value.
    result = status == ParseStatus::Ok ? parsed : T{};
    return status == ParseStatus::Ok;
}

// Trims with Char::IsWhiteSpace, not the narrower set used for numbers, then compares in lower
// case: " TRUE " becomes "true". Text such as "1" or "yes" is refused. result is written only when
// a word matches, so callers set it beforehand.
bool ParseBoolean(std::u16string_view text, bool& result) {
    while (!text.empty() && Char::IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && Char::IsWhiteSpace(text.back())) text.remove_suffix(1);
    std::u16string lower(text);
    for (char16_t& c : lower) c = Char::ToLower(c);
    if (lower == u"true") { result = true; return true; }
    if (lower == u"false") { result = false; return true; }
    return false;
}
}  // namespace

int32_t Int32::Parse(const Ref<String>& text) { return ParseOrThrow<int32_t>(text, "an Int32"); }
bool Int32::TryParse(const Ref<String>& text, int32_t& result) { return TryParseValue(text, result); }
// 32 is the width of the type in bits; the Int64 version passes 64.
Ref<String> Int32::ToString(int32_t value, std::string_view format) { return String::New(FormatInteger(value, Widen(format), 32)); }

int64_t Int64::Parse(const Ref<String>& text) { return ParseOrThrow<int64_t>(text, "an Int64"); }
bool Int64::TryParse(const Ref<String>& text, int64_t& result) { return TryParseValue(text, result); }
Ref<String> Int64::ToString(int64_t value, std::string_view format) { return String::New(FormatInteger(value, Widen(format), 64)); }

uint32_t UInt32::Parse(const Ref<String>& text) { return ParseOrThrow<uint32_t>(text, "a UInt32"); }
bool UInt32::TryParse(const Ref<String>& text, uint32_t& result) { return TryParseValue(text, result); }
Ref<String> UInt32::ToString(uint32_t value, std::string_view format) { return String::New(FormatUnsigned(value, Widen(format), 32)); }

float Single::Parse(const Ref<String>& text) { return ParseOrThrow<float>(text, "a Single"); }
bool Single::TryParse(const Ref<String>& text, float& result) { return TryParseValue(text, result); }
Ref<String> Single::ToString(float value, std::string_view format) { return String::New(FormatSingle(value, Widen(format))); }

double Double::Parse(const Ref<String>& text) { return ParseOrThrow<double>(text, "a Double"); }
bool Double::TryParse(const Ref<String>& text, double& result) { return TryParseValue(text, result); }
Ref<String> Double::ToString(double value, std::string_view format) { return String::New(FormatDouble(value, Widen(format))); }

bool Boolean::Parse(const Ref<String>& text) {
    bool result = false;
    // Input throws ArgumentNullException for null, so FormatException is left for text that is
    // present but is neither word.
    if (!ParseBoolean(Input(text), result)) Throw<FormatException>("String was not recognized as a valid Boolean.");
    return result;
}

bool Boolean::TryParse(const Ref<String>& text, bool& result) {
    // Set first because ParseBoolean leaves it alone on failure, and null text skips ParseBoolean
    // altogether.
    result = false;
    return !text.IsNull() && ParseBoolean(text->View(), result);
}

void RegisterNumberFunctions() {
    static std::once_flag s_Once;
    // Repeated or concurrent calls register once. If a registration throws, the flag stays unset
    // and a later call tries again from the start.
    std::call_once(s_Once, [] {
        ClassExtension(ClassOf<int32_t>()).Static<&Int32::Parse>("Parse").Static<&Int32::TryParse>("TryParse");
        ClassExtension(ClassOf<int64_t>()).Static<&Int64::Parse>("Parse").Static<&Int64::TryParse>("TryParse");
        ClassExtension(ClassOf<uint32_t>()).Static<&UInt32::Parse>("Parse").Static<&UInt32::TryParse>("TryParse");
        ClassExtension(ClassOf<float>()).Static<&Single::Parse>("Parse").Static<&Single::TryParse>("TryParse");
        ClassExtension(ClassOf<double>()).Static<&Double::Parse>("Parse").Static<&Double::TryParse>("TryParse");
        ClassExtension(ClassOf<bool>()).Static<&Boolean::Parse>("Parse").Static<&Boolean::TryParse>("TryParse");
    });
}

}  // namespace managed
