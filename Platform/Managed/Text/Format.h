#pragma once
// Composite formatting: "{index[,alignment][:format]}" items, "{{" and "}}" for braces.
//
//     Ref<String> line = Format("{0} scored {1:N0} in {2:F2} s", name, points, seconds);
//
// Arguments are C++ numbers, bools, chars, text, or script-level objects (boxed numbers take
// their number formats; other objects their ToString()). A malformed format or an index past
// the arguments throws FormatException.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "Platform/Managed/String.h"
#include "Platform/Managed/Utf.h"

namespace managed {

class FormatArg {
public:
    enum class Kind : uint8_t { Null, Signed, Unsigned, Single, Double, Bool, Char, Utf8, Utf16, Object };

    FormatArg(std::nullptr_t) {}
    FormatArg(bool value) : m_Kind(Kind::Bool), m_Signed(value) {}
    FormatArg(char16_t value) : m_Kind(Kind::Char), m_Unsigned(value) {}
    FormatArg(float value) : m_Kind(Kind::Single), m_Double(value) {}
    FormatArg(double value) : m_Kind(Kind::Double), m_Double(value) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>, int> = 0>
    FormatArg(T value) : m_Kind(Kind::Signed), m_Bits(sizeof(T) * 8), m_Signed(value) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool> &&
                                            !std::is_same_v<T, char16_t>, int> = 0>
    FormatArg(T value) : m_Kind(Kind::Unsigned), m_Bits(sizeof(T) * 8), m_Unsigned(value) {}
    FormatArg(const char* utf8) : FormatArg(std::string_view(utf8)) {}
    FormatArg(std::string_view utf8) : m_Kind(Kind::Utf8), m_Utf8(utf8) {}
    FormatArg(std::u16string_view text) : m_Kind(Kind::Utf16), m_Utf16(text) {}
    FormatArg(Object* object) : m_Kind(object ? Kind::Object : Kind::Null), m_Object(object) {}
    template <class T>
    FormatArg(const Ref<T>& object) : FormatArg(static_cast<Object*>(object.Get())) {}

    // Appends the value written with `format` (empty for the default form).
    void AppendTo(std::u16string& out, std::u16string_view format) const;

private:
    Kind m_Kind = Kind::Null;
    uint8_t m_Bits = 32;
    union {
        int64_t m_Signed;
        uint64_t m_Unsigned;
        double m_Double = 0;
    };
    std::string_view m_Utf8;
    std::u16string_view m_Utf16;
    Object* m_Object = nullptr;
};

namespace detail {
[[noreturn]] void ThrowNullFormat();
}

// Appends the formatted text of `format` with the arguments to `out`.
void AppendFormat(std::u16string& out, std::u16string_view format, const FormatArg* args, int32_t count);
std::u16string FormatToUtf16(std::u16string_view format, const FormatArg* args, int32_t count);
// The formatted text as a new String.
Ref<String> FormatToString(std::u16string_view format, const FormatArg* args, int32_t count);

template <class... A>
Ref<String> Format(std::string_view utf8Format, const A&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(nullptr)};
    return FormatToString(Utf8ToUtf16(utf8Format), list, static_cast<int32_t>(sizeof...(A)));
}

template <class... A>
Ref<String> Format(const Ref<String>& format, const A&... args) {
    if (format.IsNull()) detail::ThrowNullFormat();
    const FormatArg list[] = {FormatArg(args)..., FormatArg(nullptr)};
    return FormatToString(format->View(), list, static_cast<int32_t>(sizeof...(A)));
}

// How an object of one class is written with a format (value types whose text is not their
// ToString(), such as TimeSpan and DateTime). Enums write their names.
using ObjectFormatter = std::u16string (*)(Object* object, std::u16string_view format);
void RegisterFormatter(Class* klass, ObjectFormatter formatter);

// Registers String.Format (with one to three objects, or an object array) on System.String.
void RegisterFormatFunctions();

}  // namespace managed
