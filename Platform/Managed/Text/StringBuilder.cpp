/*
 * Registers StringBuilder with the script runtime and implements its edits on one std::u16string.
 * Index and count arguments are checked before the text is touched, so a refused call leaves it
 * unchanged. Edits return the builder itself for chaining. Numbers and objects are converted
 * through FormatArg, and composite formats through FormatToUtf16.
 */
#include "Platform/Managed/Text/StringBuilder.h"

#include "Platform/Managed/Exception.h"

MANAGED_REGISTER(managed::StringBuilder, ::managed::kCorlibImageName, "System.Text", "StringBuilder")
{
    builder.Sealed();
    MANAGED_NATIVE_FIELD(m_Text);
    using S = const ::managed::Ref<::managed::String>&;
    using R = ::managed::Ref<Self>;
    MANAGED_METHOD(get_Length);
    MANAGED_METHOD(set_Length);
    MANAGED_METHOD(get_Chars);
    MANAGED_METHOD(set_Chars);
    // Append is overloaded, so the casts choose which function each registration means. The
    // uint32_t and UTF-8 overloads are not registered and are reachable from C++ alone.
    builder.Method<static_cast<R (Self::*)(S)>(&Self::Append)>("Append");
    builder.Method<static_cast<R (Self::*)(char16_t)>(&Self::Append)>("Append");
    builder.Method<static_cast<R (Self::*)(char16_t, int32_t)>(&Self::Append)>("Append");
    builder.Method<static_cast<R (Self::*)(const ::managed::Ref<::managed::Object>&)>(&Self::Append)>("Append");
    builder.Method<static_cast<R (Self::*)(int32_t)>(&Self::Append)>("Append");
    builder.Method<static_cast<R (Self::*)(int64_t)>(&Self::Append)>("Append");
    builder.Method<static_cast<R (Self::*)(float)>(&Self::Append)>("Append");
    builder.Method<static_cast<R (Self::*)(double)>(&Self::Append)>("Append");
    builder.Method<static_cast<R (Self::*)(bool)>(&Self::Append)>("Append");
    builder.Method<static_cast<R (Self::*)()>(&Self::AppendLine)>("AppendLine");
    builder.Method<static_cast<R (Self::*)(S)>(&Self::AppendLine)>("AppendLine");
    // AppendFormat is a template without a single address, so two functions of fixed signature
    // stand for it, with one and two arguments.
    builder.Method<&Self::AppendFormat1>("AppendFormat");
    builder.Method<&Self::AppendFormat2>("AppendFormat");
    MANAGED_METHOD(Insert);
    MANAGED_METHOD(Remove);
    MANAGED_METHOD(Replace);
    MANAGED_METHOD(Clear);
    MANAGED_METHOD(ToString).Virtual();
}

namespace managed {

namespace {
[[noreturn]] void ThrowOutOfRange(const char* name) {
    Throw<ArgumentOutOfRangeException>(std::string("Index was out of range.\nParameter name: ") + name);
}
}  // namespace

void StringBuilder::set_Length(int32_t length) {
    // Has to come before the cast, which would turn -1 into an enormous size.
    if (length < 0) ThrowOutOfRange("value");
    m_Text.resize(static_cast<std::size_t>(length), u'\0');
}

char16_t StringBuilder::get_Chars(int32_t index) const {
    // An index equal to the length is already outside, here and in set_Chars.
    if (index < 0 || index >= get_Length()) Throw<IndexOutOfRangeException>("Index was outside the bounds of the array.");
    return m_Text[index];
}

void StringBuilder::set_Chars(int32_t index, char16_t value) {
    if (index < 0 || index >= get_Length()) ThrowOutOfRange("index");
    m_Text[index] = value;
}

// Null appends nothing and is not an error.
Ref<StringBuilder> StringBuilder::Append(const Ref<String>& text) {
    if (!text.IsNull()) m_Text += text->View();
    return This();
}

Ref<StringBuilder> StringBuilder::Append(char16_t c) {
    m_Text += c;
    return This();
}

Ref<StringBuilder> StringBuilder::Append(char16_t c, int32_t repeatCount) {
    // Zero is allowed and appends nothing.
    if (repeatCount < 0) ThrowOutOfRange("repeatCount");
    m_Text.append(static_cast<std::size_t>(repeatCount), c);
    return This();
}

// The empty format asks for the default form, which is written straight onto the end of m_Text.
Ref<StringBuilder> StringBuilder::AppendArg(const FormatArg& value) {
    value.AppendTo(m_Text, {});
    return This();
}

Ref<StringBuilder> StringBuilder::AppendLine() {
    // The line end is a single '\n' whatever the platform.
    m_Text += u'\n';
    return This();
}

Ref<StringBuilder> StringBuilder::AppendLine(const Ref<String>& text) {
    Append(text);
    return AppendLine();
}

Ref<StringBuilder> StringBuilder::AppendFormatList(const Ref<String>& format, const FormatArg* args, int32_t count) {
    if (format.IsNull()) detail::ThrowNullFormat();
    std::u16string formatted = FormatToUtf16(format->View(), args, count);  // nothing appended on a bad format
    m_Text += formatted;
    return This();
}

// An index equal to the length is valid and appends. The index is checked even when text is null
// and nothing is inserted.
Ref<StringBuilder> StringBuilder::Insert(int32_t index, const Ref<String>& text) {
    if (index < 0 || index > get_Length()) ThrowOutOfRange("index");
    if (!text.IsNull()) m_Text.insert(static_cast<std::size_t>(index), text->View());
    return This();
}

Ref<StringBuilder> StringBuilder::Remove(int32_t startIndex, int32_t length) {
    // Subtracting avoids the overflow that startIndex + length could have. In a text of 5, start 3
    // with length 2 passes (3 > 3 is false) and length 3 throws (3 > 2).
    if (startIndex < 0 || length < 0 || startIndex > get_Length() - length) ThrowOutOfRange("length");
    m_Text.erase(static_cast<std::size_t>(startIndex), static_cast<std::size_t>(length));
    return This();
}

Ref<StringBuilder> StringBuilder::Replace(const Ref<String>& oldValue, const Ref<String>& newValue) {
    if (oldValue.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: oldValue");
    std::u16string_view from = oldValue->View();
    // An empty pattern matches at every position, so the loop below would not end.
    if (from.empty()) Throw<ArgumentException>("String cannot be of zero length.\nParameter name: oldValue");
    std::u16string_view to = newValue.IsNull() ? std::u16string_view() : newValue->View();
    // The search resumes after the inserted text, so replacing "a" by "aa" terminates. Matches
    // formed by a replacement are left: "aabb" with "ab" to "a" gives "aab". A null newValue
    // deletes the matches.
    for (std::size_t at = m_Text.find(from); at != std::u16string::npos; at = m_Text.find(from, at + to.size()))
        m_Text.replace(at, from.size(), to);
    return This();
}

Ref<StringBuilder> StringBuilder::Clear() {
    m_Text.clear();
    return This();
}

}  // namespace managed
