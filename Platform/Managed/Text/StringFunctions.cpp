/*
 * Implements the script-level string functions as free functions over Ref<String> and attaches
 * them to the String class. Most calls follow one path: a null receiver or argument is turned into
 * an exception, the work is done on a view, and String::New makes the result. Where nothing would
 * change, several functions return the reference they were given. Comparisons end in CompareViews
 * (by code unit) or CompareCulture (by collation), and the latter is also installed as the default
 * sort order for strings.
 */
#include "Platform/Managed/Text/StringFunctions.h"

#include <locale.h>
#include <wchar.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "Platform/Managed/Exception.h"
#include "Platform/Managed/Sort.h"
#include "Platform/Managed/Text/Char.h"
#include "Platform/Managed/Text/ClassExtension.h"
#include "Platform/Managed/Text/Enum.h"

namespace managed {

MANAGED_ENUM(StringSplitOptions, kCorlibImageName, "System", "StringSplitOptions")
MANAGED_ENUM_NAMES(StringSplitOptions, {"None", StringSplitOptions::None}, {"RemoveEmptyEntries", StringSplitOptions::RemoveEmptyEntries})
MANAGED_ENUM(StringComparison, kCorlibImageName, "System", "StringComparison")
MANAGED_ENUM_NAMES(StringComparison, {"CurrentCulture", StringComparison::CurrentCulture},
                   {"CurrentCultureIgnoreCase", StringComparison::CurrentCultureIgnoreCase},
                   {"InvariantCulture", StringComparison::InvariantCulture},
                   {"InvariantCultureIgnoreCase", StringComparison::InvariantCultureIgnoreCase},
                   {"Ordinal", StringComparison::Ordinal}, {"OrdinalIgnoreCase", StringComparison::OrdinalIgnoreCase})

namespace {
using View = std::u16string_view;

// Used for the string a method is called on, so null gives NullReferenceException, as a member
// call on null would. Required is its counterpart for arguments and gives ArgumentNullException.
View Receiver(const Ref<String>& text) {
    if (text.IsNull()) Throw<NullReferenceException>("Object reference not set to an instance of an object");
    return text->View();
}

View Required(const Ref<String>& value, const char* name) {
    if (value.IsNull()) Throw<ArgumentNullException>(std::string("Value cannot be null.\nParameter name: ") + name);
    return value->View();
}

// For places where null counts as empty text: the pieces of Concat and Join, and the new value of
// Replace.
View ViewOrEmpty(const Ref<String>& value) { return value.IsNull() ? View() : value->View(); }

// Marks the cases where the result equals the input: the same object comes back and no new String
// is made.
Ref<String> Same(const Ref<String>& text) { return text; }

[[noreturn]] void ThrowOutOfRange(const char* name, const char* why) {
    Throw<ArgumentOutOfRangeException>(std::string(why) + "\nParameter name: " + name);
}

// Positions are int32_t at script level, with -1 for "not found".
int32_t Found(std::size_t position) { return position == View::npos ? -1 : static_cast<int32_t>(position); }

// An empty set stands for white space. Trimming and splitting both depend on this for a null or
// empty character array.
bool InSet(char16_t c, View set) { return set.empty() ? Char::IsWhiteSpace(c) : set.find(c) != View::npos; }

// The view points into the array, which must stay alive and unresized while it is used. Null
// becomes the empty set.
View CharsOf(const Ref<Array<char16_t>>& chars) {
    if (chars.IsNull()) return {};
    return {chars->Data(), static_cast<std::size_t>(chars->GetLength())};
}

// Moves two bounds inward and copies once at the end: "  ab " gives first 2 and last 4, so two
// characters from position 2. The test first < last stops both loops when the whole text is
// trimmed, which leaves an empty result.
Ref<String> TrimView(const Ref<String>& text, View set, bool start, bool end) {
    View view = Receiver(text);
    std::size_t first = 0, last = view.size();
    while (start && first < last && InSet(view[first], set)) ++first;
    while (end && last > first && InSet(view[last - 1], set)) --last;
    if (first == 0 && last == view.size()) return Same(text);
    return String::New(view.substr(first, last - first));
}

// The parts are views into the source text, so that text has to live until they have been turned
// into Strings here.
Ref<StringArray> ToArray(const std::vector<View>& parts) {
    Ref<StringArray> result = StringArray::New(static_cast<int32_t>(parts.size()));
    for (std::size_t i = 0; i < parts.size(); ++i) result->Data()[i] = String::New(parts[i]);
    return result;
}

// Maps one code unit to one code unit, so the length is unchanged. Upper case also decides how
// letters order against the signs between the cases: 'a' is compared as 'A' (0x41) and so comes
// before '_' (0x5F).
std::u16string Folded(View view) {
    std::u16string folded(view);
    for (char16_t& c : folded) c = Char::ToUpper(c);
    return folded;
}

// Reduces a comparison result of whatever size to -1, 0 or 1.
int Sign(int value) { return (value > 0) - (value < 0); }

// Orders by code unit value, and a prefix before the longer text. Surrogates (0xD800 to 0xDFFF)
// therefore sort below U+E000 to U+FFFF, unlike in code point order.
int CompareViews(View a, View b) { return Sign(a.compare(b)); }

// The collation of the text locale. Without an installed locale that collates, text compares
// case-insensitively first and puts lower case first among otherwise equal strings, which is
// the order people expect of a word list.
locale_t CollationLocale() {
    // The search runs once, on the first comparison, and the locale found is kept for the life of
    // the process.
    static const locale_t s_Locale = [] {
        for (const char* name : {"en_US.UTF-8", "en_GB.UTF-8", "C.UTF-8"}) {
            locale_t locale = newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, name, static_cast<locale_t>(0));
            // C.UTF-8 is opened but freed again, not returned. A system with that locale alone
            // gets a null result, and CompareCulture uses its own order.
            if (locale != static_cast<locale_t>(0) && std::string_view(name) != "C.UTF-8") return locale;
            if (locale != static_cast<locale_t>(0)) freelocale(locale);
        }
        return static_cast<locale_t>(0);
    }();
    return s_Locale;
}

// Builds the wide text wcscoll_l needs, with one element per code point, which requires a 32-bit
// wchar_t. The pair D83D DE00 becomes 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Folding applies to
// single code units; pairs keep their case.
std::wstring Wide(View view, bool fold) {
    std::wstring wide;
    wide.reserve(view.size());
    for (std::size_t i = 0; i < view.size(); ++i) {
        char32_t c = view[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < view.size() && view[i + 1] >= 0xDC00 && view[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (view[++i] - 0xDC00);
        else if (fold)
            c = Char::ToLower(static_cast<char16_t>(c));
        wide += static_cast<wchar_t>(c);
    }
    return wide;
}

int CompareCulture(View a, View b, bool ignoreCase) {
    if (locale_t locale = CollationLocale()) {
        int result = Sign(wcscoll_l(Wide(a, ignoreCase).c_str(), Wide(b, ignoreCase).c_str(), locale));
        // Collation can call different texts equal. Unless case is ignored, the tie is settled by
        // code unit, so 0 then means the texts are identical.
        return result != 0 || ignoreCase ? result : CompareViews(a, b);
    }
    int folded = CompareViews(Folded(a), Folded(b));
    if (folded != 0 || ignoreCase) return folded;
    // Folding keeps lengths, so texts that fold alike are equally long and a's size bounds b too.
    // The first difference decides: "apple" goes before "Apple".
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return Char::IsLower(a[i]) ? -1 : 1;
    return 0;
}
}  // namespace

bool IsNullOrEmpty(const Ref<String>& text) { return text.IsNull() || text->get_Length() == 0; }

// The result is not null, even for two nulls. When one side is null or empty the other is returned
// as it is, without a copy.
Ref<String> Concat(const Ref<String>& a, const Ref<String>& b) {
    if (IsNullOrEmpty(a)) return b.IsNull() ? Ref<String>(String::Empty()) : b;
    if (IsNullOrEmpty(b)) return a;
    std::u16string joined(a->View());
    joined += b->View();
    return String::New(joined);
}

// Collects the three parts in one buffer, so there is no intermediate String as there would be
// with two calls of the other overload.
Ref<String> Concat(const Ref<String>& a, const Ref<String>& b, const Ref<String>& c) {
    std::u16string joined(ViewOrEmpty(a));
    joined += ViewOrEmpty(b);
    joined += ViewOrEmpty(c);
    return String::New(joined);
}

Ref<String> operator+(const Ref<String>& a, const Ref<String>& b) { return Concat(a, b); }

Ref<String> NewString(char16_t repeated, int32_t count) {
    // Checked before the cast to size_t, where a negative count would become a huge one.
    if (count < 0) ThrowOutOfRange("count", "Count cannot be less than zero.");
    return String::New(std::u16string(static_cast<std::size_t>(count), repeated));
}

// A null array gives an empty string.
Ref<String> NewString(const Ref<Array<char16_t>>& chars) { return String::New(CharsOf(chars)); }

// The array is a copy, so writing to it does not touch the string.
Ref<Array<char16_t>> ToCharArray(const Ref<String>& text) {
    View view = Receiver(text);
    Ref<Array<char16_t>> chars = Array<char16_t>::New(static_cast<int32_t>(view.size()));
    std::copy(view.begin(), view.end(), chars->Data());
    return chars;
}

Ref<String> Substring(const Ref<String>& text, int32_t start) {
    View view = Receiver(text);
    // A start past the end makes the length negative (size 3, start 5 gives -2), but the other
    // overload tests start first, so the error names startIndex.
    return Substring(text, start, static_cast<int32_t>(view.size()) - start);
}

Ref<String> Substring(const Ref<String>& text, int32_t start, int32_t length) {
    View view = Receiver(text);
    // A start equal to the length is valid and leaves room for length 0 only.
    if (start < 0 || start > static_cast<int32_t>(view.size()))
        ThrowOutOfRange("startIndex", "StartIndex cannot be less than zero or larger than the length of the string.");
    // start is known to be in range here, so the subtraction cannot overflow, while start + length
    // could.
    if (length < 0 || length > static_cast<int32_t>(view.size()) - start)
        ThrowOutOfRange("length", "Index and length must refer to a location within the string.");
    if (start == 0 && length == static_cast<int32_t>(view.size())) return Same(text);
    return String::New(view.substr(start, length));
}

// Like the other searches here, this compares code units exactly, without case folding or
// collation.
int32_t IndexOf(const Ref<String>& text, char16_t value) { return Found(Receiver(text).find(value)); }

int32_t IndexOf(const Ref<String>& text, char16_t value, int32_t startIndex) {
    View view = Receiver(text);
    // startIndex may equal the length; the search then finds nothing and gives -1.
    if (startIndex < 0 || startIndex > static_cast<int32_t>(view.size()))
        ThrowOutOfRange("startIndex", "Index was out of range.");
    return Found(view.find(value, startIndex));
}

int32_t IndexOf(const Ref<String>& text, const Ref<String>& value) { return IndexOf(text, value, 0); }

// An empty value is found at startIndex itself, even at the end of the text.
int32_t IndexOf(const Ref<String>& text, const Ref<String>& value, int32_t startIndex) {
    View view = Receiver(text);
    View needle = Required(value, "value");
    if (startIndex < 0 || startIndex > static_cast<int32_t>(view.size()))
        ThrowOutOfRange("startIndex", "Index was out of range.");
    return Found(view.find(needle, startIndex));
}

int32_t IndexOfAny(const Ref<String>& text, const Ref<Array<char16_t>>& anyOf) {
    View view = Receiver(text);
    // Null is an error here, unlike in Trim and Split. An empty array matches nothing: the white
    // space rule belongs to InSet, which is not used here.
    if (anyOf.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: anyOf");
    return Found(view.find_first_of(CharsOf(anyOf)));
}

int32_t LastIndexOf(const Ref<String>& text, char16_t value) { return Found(Receiver(text).rfind(value)); }

// An empty value is found at the end, so the result is the length of the text.
int32_t LastIndexOf(const Ref<String>& text, const Ref<String>& value) {
    View view = Receiver(text);
    return Found(view.rfind(Required(value, "value")));
}

bool Contains(const Ref<String>& text, const Ref<String>& value) { return IndexOf(text, value) >= 0; }

bool StartsWith(const Ref<String>& text, const Ref<String>& value) {
    View view = Receiver(text);
    // substr stops at the end of the text, so a value longer than the text compares unequal and
    // needs no length test.
    return view.substr(0, Required(value, "value").size()) == value->View();
}

bool EndsWith(const Ref<String>& text, const Ref<String>& value) {
    View view = Receiver(text);
    View suffix = Required(value, "value");
    // The size test comes first because the unsigned subtraction would wrap for a suffix longer
    // than the text.
    return view.size() >= suffix.size() && view.substr(view.size() - suffix.size()) == suffix;
}

// Splits at single characters, or at white space when separators is empty. "a,,b" gives "a", "",
// "b", or "a", "b" with RemoveEmptyEntries. Empty text gives one empty part, or none with that
// option.
Ref<StringArray> Split(const Ref<String>& text, std::u16string_view separators, StringSplitOptions options) {
    View view = Receiver(text);
    bool dropEmpty = options == StringSplitOptions::RemoveEmptyEntries;
    std::vector<View> parts;
    std::size_t start = 0;
    // Runs one step past the last character, so the end of the text closes the final part just as
    // a separator would.
    for (std::size_t i = 0; i <= view.size(); ++i) {
        if (i < view.size() && !InSet(view[i], separators)) continue;
        if (!dropEmpty || i > start) parts.push_back(view.substr(start, i - start));
        start = i + 1;
    }
    return ToArray(parts);
}

Ref<StringArray> Split(const Ref<String>& text, const Ref<Array<char16_t>>& separators, StringSplitOptions options) {
    return Split(text, CharsOf(separators), options);
}

// Null and empty separators are skipped, since an empty one would match everywhere without
// advancing. If none remain, the text is split at white space.
Ref<StringArray> Split(const Ref<String>& text, const Ref<StringArray>& separators, StringSplitOptions options) {
    View view = Receiver(text);
    std::vector<View> needles;
    if (!separators.IsNull())
        for (const Ref<String>& separator : *separators)
            if (!IsNullOrEmpty(separator)) needles.push_back(separator->View());
    if (needles.empty()) return Split(text, View(), options);
    bool dropEmpty = options == StringSplitOptions::RemoveEmptyEntries;
    std::vector<View> parts;
    std::size_t start = 0, i = 0;
    while (i < view.size()) {
        // The first separator in array order that matches at i wins, not the longest. With "-"
        // before "--", "a--b" gives "a", "", "b"; with "--" first it gives "a", "b".
        auto match = std::find_if(needles.begin(), needles.end(), [&](View n) { return view.substr(i, n.size()) == n; });
        if (match == needles.end()) { ++i; continue; }
        if (!dropEmpty || i > start) parts.push_back(view.substr(start, i - start));
        // Skips the whole separator, so matches do not overlap and the next part starts right
        // behind it.
        i += match->size();
        start = i;
    }
    // The rest after the last separator. Text that ends in a separator yields a final empty part
    // here unless empty parts are dropped.
    if (!dropEmpty || view.size() > start) parts.push_back(view.substr(start));
    return ToArray(parts);
}

Ref<String> Replace(const Ref<String>& text, char16_t oldChar, char16_t newChar) {
    View view = Receiver(text);
    // Looks before copying, so text without oldChar costs no allocation.
    if (view.find(oldChar) == View::npos) return Same(text);
    std::u16string replaced(view);
    std::replace(replaced.begin(), replaced.end(), oldChar, newChar);
    return String::New(replaced);
}

// Works from left to right on the original text, so inserted text is not searched again and
// matches do not overlap: "aaa" with "aa" to "b" gives "ba". A null newValue deletes the matches.
Ref<String> Replace(const Ref<String>& text, const Ref<String>& oldValue, const Ref<String>& newValue) {
    View view = Receiver(text);
    View from = Required(oldValue, "oldValue");
    // An empty pattern would be found at start again and again without moving forward.
    if (from.empty()) Throw<ArgumentException>("String cannot be of zero length.\nParameter name: oldValue");
    View to = ViewOrEmpty(newValue);
    std::size_t found = view.find(from);
    if (found == View::npos) return Same(text);
    std::u16string replaced;
    std::size_t start = 0;
    for (; found != View::npos; found = view.find(from, start)) {
        replaced.append(view.substr(start, found - start)).append(to);
        start = found + from.size();
    }
    replaced.append(view.substr(start));
    return String::New(replaced);
}

// startIndex may equal the length, which appends. A null value throws here, although Concat treats
// null as empty.
Ref<String> Insert(const Ref<String>& text, int32_t startIndex, const Ref<String>& value) {
    View view = Receiver(text);
    View inserted = Required(value, "value");
    if (startIndex < 0 || startIndex > static_cast<int32_t>(view.size()))
        ThrowOutOfRange("startIndex", "Index was out of range.");
    std::u16string result(view);
    result.insert(startIndex, inserted);
    return String::New(result);
}

Ref<String> Remove(const Ref<String>& text, int32_t startIndex) {
    View view = Receiver(text);
    if (startIndex < 0 || startIndex > static_cast<int32_t>(view.size()))
        ThrowOutOfRange("startIndex", "StartIndex must be less than length of string.");
    return String::New(view.substr(0, startIndex));
}

Ref<String> Remove(const Ref<String>& text, int32_t startIndex, int32_t count) {
    View view = Receiver(text);
    // Written as a subtraction because startIndex + count could overflow. Once it passes,
    // startIndex + count is at most the length, which the substr below relies on.
    if (startIndex < 0 || count < 0 || startIndex > static_cast<int32_t>(view.size()) - count)
        ThrowOutOfRange("count", "Index and count must refer to a location within the string.");
    // Keeps what lies before and after the gap: "abcdef" with start 1 and count 2 gives "a" +
    // "def".
    std::u16string result(view.substr(0, startIndex));
    result += view.substr(startIndex + count);
    return String::New(result);
}

// The empty view selects white space, so this equals the other overload with a null or empty
// array.
Ref<String> Trim(const Ref<String>& text) { return TrimView(text, View(), true, true); }
Ref<String> Trim(const Ref<String>& text, const Ref<Array<char16_t>>& trimChars) {
    return TrimView(text, CharsOf(trimChars), true, true);
}
Ref<String> TrimStart(const Ref<String>& text, const Ref<Array<char16_t>>& trimChars) {
    return TrimView(text, CharsOf(trimChars), true, false);
}
Ref<String> TrimEnd(const Ref<String>& text, const Ref<Array<char16_t>>& trimChars) {
    return TrimView(text, CharsOf(trimChars), false, true);
}

// Converts code unit by code unit, so the length stays the same and both halves of a surrogate
// pair are handled separately. It is also registered as ToLowerInvariant, so the two names behave
// alike.
Ref<String> ToLower(const Ref<String>& text) {
    std::u16string result(Receiver(text));
    for (char16_t& c : result) c = Char::ToLower(c);
    return String::New(result);
}

Ref<String> ToUpper(const Ref<String>& text) {
    std::u16string result(Receiver(text));
    for (char16_t& c : result) c = Char::ToUpper(c);
    return String::New(result);
}

// Pads on the left up to totalWidth: "7" with width 3 and '0' gives "007". Text that is already
// wide enough is returned whole, not cut.
Ref<String> PadLeft(const Ref<String>& text, int32_t totalWidth, char16_t padding) {
    View view = Receiver(text);
    // Must precede the cast below, which would turn a negative width into a huge one.
    if (totalWidth < 0) ThrowOutOfRange("totalWidth", "Non-negative number required.");
    if (static_cast<std::size_t>(totalWidth) <= view.size()) return Same(text);
    std::u16string result(static_cast<std::size_t>(totalWidth) - view.size(), padding);
    result += view;
    return String::New(result);
}

Ref<String> PadRight(const Ref<String>& text, int32_t totalWidth, char16_t padding) {
    View view = Receiver(text);
    if (totalWidth < 0) ThrowOutOfRange("totalWidth", "Non-negative number required.");
    if (static_cast<std::size_t>(totalWidth) <= view.size()) return Same(text);
    std::u16string result(view);
    // The comparison above guarantees totalWidth exceeds the size, so this unsigned difference
    // does not wrap.
    result.append(static_cast<std::size_t>(totalWidth) - view.size(), padding);
    return String::New(result);
}

// A null separator and null elements count as empty, but a null element still gets its separators:
// "a", null, "b" joined with "," gives "a,,b". An empty array gives an empty string.
Ref<String> Join(const Ref<String>& separator, const Ref<StringArray>& values) {
    if (values.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: value");
    std::u16string result;
    for (int32_t i = 0; i < values->GetLength(); ++i) {
        if (i > 0) result += ViewOrEmpty(separator);
        result += ViewOrEmpty(values->Data()[i]);
    }
    return String::New(result);
}

// Two nulls are equal, and null differs from the empty string. The texts are compared by code
// unit.
bool StringEquals(const Ref<String>& a, const Ref<String>& b) {
    if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
    return a->View() == b->View();
}

bool StringEquals(const Ref<String>& a, const Ref<String>& b, StringComparison comparison) {
    if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
    return Compare(a, b, comparison) == 0;
}

// Null sorts before every string, the empty one included, and two nulls are equal. The Compare
// overloads send their null cases here, so they share this rule.
int32_t CompareOrdinal(const Ref<String>& a, const Ref<String>& b) {
    if (a.IsNull() || b.IsNull()) return a.IsNull() ? (b.IsNull() ? 0 : -1) : 1;
    return CompareViews(a->View(), b->View());
}

// The default comparison is culture-aware and respects case; CompareOrdinal is the one that goes
// by code unit.
int32_t Compare(const Ref<String>& a, const Ref<String>& b) { return Compare(a, b, false); }

int32_t Compare(const Ref<String>& a, const Ref<String>& b, bool ignoreCase) {
    if (a.IsNull() || b.IsNull()) return CompareOrdinal(a, b);
    return CompareCulture(a->View(), b->View(), ignoreCase);
}

int32_t Compare(const Ref<String>& a, const Ref<String>& b, StringComparison comparison) {
    // Comes before the switch, so with a null operand the comparison value is not examined, and an
    // invalid one does not throw.
    if (a.IsNull() || b.IsNull()) return CompareOrdinal(a, b);
    switch (comparison) {
    case StringComparison::Ordinal: return CompareViews(a->View(), b->View());
    // The folded copies are temporaries that live until the full expression ends, so the views
    // passed to CompareViews stay valid.
    case StringComparison::OrdinalIgnoreCase: return CompareViews(Folded(a->View()), Folded(b->View()));
    // Current and invariant culture share one collation, so these pairs of values give the same
    // results.
    case StringComparison::CurrentCulture:
    case StringComparison::InvariantCulture: return CompareCulture(a->View(), b->View(), false);
    case StringComparison::CurrentCultureIgnoreCase:
    case StringComparison::InvariantCultureIgnoreCase: return CompareCulture(a->View(), b->View(), true);
    }
    // Reached for a number cast to the enum that matches none of its values.
    Throw<ArgumentException>("The string comparison type passed in is currently not supported.\nParameter name: comparisonType");
}

namespace {
// Plain functions for the registered overloads that C++ reaches through default arguments.
Ref<String> TrimStartWhiteSpace(const Ref<String>& text) { return TrimStart(text); }
Ref<String> TrimEndWhiteSpace(const Ref<String>& text) { return TrimEnd(text); }
Ref<String> PadLeftSpaces(const Ref<String>& text, int32_t width) { return PadLeft(text, width); }
Ref<String> PadRightSpaces(const Ref<String>& text, int32_t width) { return PadRight(text, width); }
Ref<StringArray> SplitChars(const Ref<String>& text, const Ref<Array<char16_t>>& separators) { return Split(text, separators); }
}  // namespace

namespace {
// Dereferences both pointers, so the sort must deal with null strings before calling it.
int32_t CultureOrder(const String* a, const String* b) { return CompareCulture(a->View(), b->View(), false); }
// Default sorts of strings use culture-aware order as soon as this library is linked in.
[[maybe_unused]] const bool s_StringOrderInstalled = (SetStringOrder(&CultureOrder), true);
}  // namespace

void RegisterStringFunctions() {
    static std::once_flag s_Once;
    std::call_once(s_Once, [] {
        // Repeats what the static initialiser above does, so the order is in place even if this
        // function runs before that initialiser.
        SetStringOrder(&CultureOrder);
        // The returned classes are dropped: these two calls are made for their effect, ahead of
        // the Split, Equals and Compare registrations that take the enums.
        ClassOf<StringSplitOptions>();
        ClassOf<StringComparison>();
        using S = const Ref<String>&;
        using Chars = const Ref<Array<char16_t>>&;
        // The casts choose one overload each. Functions registered with Instance take the receiver
        // as their first parameter. A function pointer carries no default arguments, so shorter
        // forms such as PadLeft with a width alone are registered through the small wrappers
        // above; a new default argument needs a wrapper of its own to be callable that way from
        // script.
        ClassExtension(String::StaticClass())
            .Static<&IsNullOrEmpty>("IsNullOrEmpty")
            .Static<static_cast<Ref<String> (*)(S, S)>(&Concat)>("Concat")
            .Static<static_cast<Ref<String> (*)(S, S, S)>(&Concat)>("Concat")
            .Static<&Join>("Join")
            .Static<static_cast<bool (*)(S, S)>(&StringEquals)>("Equals")
            .Static<static_cast<bool (*)(S, S, StringComparison)>(&StringEquals)>("Equals")
            .Static<&CompareOrdinal>("CompareOrdinal")
            .Static<static_cast<int32_t (*)(S, S)>(&Compare)>("Compare")
            .Static<static_cast<int32_t (*)(S, S, bool)>(&Compare)>("Compare")
            .Static<static_cast<int32_t (*)(S, S, StringComparison)>(&Compare)>("Compare")
            .Instance<&ToCharArray>("ToCharArray")
            .Instance<static_cast<Ref<String> (*)(S, int32_t)>(&Substring)>("Substring")
            .Instance<static_cast<Ref<String> (*)(S, int32_t, int32_t)>(&Substring)>("Substring")
            .Instance<static_cast<int32_t (*)(S, char16_t)>(&IndexOf)>("IndexOf")
            .Instance<static_cast<int32_t (*)(S, S)>(&IndexOf)>("IndexOf")
            .Instance<static_cast<int32_t (*)(S, char16_t, int32_t)>(&IndexOf)>("IndexOf")
            .Instance<static_cast<int32_t (*)(S, S, int32_t)>(&IndexOf)>("IndexOf")
            .Instance<&IndexOfAny>("IndexOfAny")
            .Instance<static_cast<int32_t (*)(S, char16_t)>(&LastIndexOf)>("LastIndexOf")
            .Instance<static_cast<int32_t (*)(S, S)>(&LastIndexOf)>("LastIndexOf")
            .Instance<&Contains>("Contains")
            .Instance<&StartsWith>("StartsWith")
            .Instance<&EndsWith>("EndsWith")
            .Instance<&SplitChars>("Split")
            .Instance<static_cast<Ref<StringArray> (*)(S, Chars, StringSplitOptions)>(&Split)>("Split")
            .Instance<static_cast<Ref<StringArray> (*)(S, const Ref<StringArray>&, StringSplitOptions)>(&Split)>("Split")
            .Instance<static_cast<Ref<String> (*)(S, char16_t, char16_t)>(&Replace)>("Replace")
            .Instance<static_cast<Ref<String> (*)(S, S, S)>(&Replace)>("Replace")
            .Instance<&Insert>("Insert")
            .Instance<static_cast<Ref<String> (*)(S, int32_t)>(&Remove)>("Remove")
            .Instance<static_cast<Ref<String> (*)(S, int32_t, int32_t)>(&Remove)>("Remove")
            .Instance<static_cast<Ref<String> (*)(S)>(&Trim)>("Trim")
            .Instance<static_cast<Ref<String> (*)(S, Chars)>(&Trim)>("Trim")
            .Instance<&TrimStartWhiteSpace>("TrimStart")
            .Instance<&TrimStart>("TrimStart")
            .Instance<&TrimEndWhiteSpace>("TrimEnd")
            .Instance<&TrimEnd>("TrimEnd")
            .Instance<&ToLower>("ToLower")
            .Instance<&ToLower>("ToLowerInvariant")
            .Instance<&ToUpper>("ToUpper")
            .Instance<&ToUpper>("ToUpperInvariant")
            .Instance<&PadLeftSpaces>("PadLeft")
            .Instance<&PadLeft>("PadLeft")
            .Instance<&PadRightSpaces>("PadRight")
            .Instance<&PadRight>("PadRight");
    });
}

}  // namespace managed
