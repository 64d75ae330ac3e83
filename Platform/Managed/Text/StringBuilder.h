/*
 * Holds the text being built in a single UTF-16 string and declares the edits on it. The overloads
 * for numbers, bools, objects and UTF-8 text wrap their value in a FormatArg and meet in
 * AppendArg. AppendFormat packs its arguments into an array for AppendFormatList. Appending and
 * editing calls return the same builder, so they can be chained.
 */
#pragma once
// System.Text.StringBuilder: a growable run of UTF-16 code units.
#include <string>

#include "Platform/Managed/Registration.h"
#include "Platform/Managed/String.h"
#include "Platform/Managed/Text/Format.h"

namespace managed {

// There is no locking, so threads that share a builder must synchronise their calls.
class StringBuilder final : public Object {
    MANAGED_CLASS(StringBuilder, Object)
public:
    StringBuilder() = default;
    explicit StringBuilder(std::u16string_view text) : m_Text(text) {}

    // Counts code units, so a surrogate pair counts as two. The int32_t result requires the text
    // to stay below 2^31 units.
    int32_t get_Length() const { return static_cast<int32_t>(m_Text.size()); }
    void set_Length(int32_t length);  // pads with NUL or cuts
    char16_t get_Chars(int32_t index) const;        // IndexOutOfRangeException out of range
    void set_Chars(int32_t index, char16_t value);  // ArgumentOutOfRangeException out of range

    Ref<StringBuilder> Append(const Ref<String>& text);
    Ref<StringBuilder> Append(char16_t c);
    Ref<StringBuilder> Append(char16_t c, int32_t repeatCount);
    // Numbers in their default form, objects as their ToString().
    Ref<StringBuilder> Append(int32_t value) { return AppendArg(value); }
    Ref<StringBuilder> Append(int64_t value) { return AppendArg(value); }
    Ref<StringBuilder> Append(uint32_t value) { return AppendArg(value); }
    Ref<StringBuilder> Append(float value) { return AppendArg(value); }
    Ref<StringBuilder> Append(double value) { return AppendArg(value); }
    Ref<StringBuilder> Append(bool value) { return AppendArg(value); }
    Ref<StringBuilder> Append(const Ref<Object>& value) { return AppendArg(value); }
    // Without this overload a string literal would pick Append(bool), since pointer to bool is a
    // standard conversion and ranks above building a Ref.
    Ref<StringBuilder> Append(const char* utf8) { return AppendArg(utf8); }
    Ref<StringBuilder> AppendLine();
    Ref<StringBuilder> AppendLine(const Ref<String>& text);
    template <class... A>
    Ref<StringBuilder> AppendFormat(const Ref<String>& format, const A&... args) {
        // The extra null entry keeps the array from having zero size when there are no arguments;
        // it is left out of the count. The entries can hold views and raw pointers into args, so
        // the list must not outlive this call.
        const FormatArg list[] = {FormatArg(args)..., FormatArg(nullptr)};
        return AppendFormatList(format, list, static_cast<int32_t>(sizeof...(A)));
    }
    Ref<StringBuilder> Insert(int32_t index, const Ref<String>& text);
    Ref<StringBuilder> Remove(int32_t startIndex, int32_t length);
    Ref<StringBuilder> Replace(const Ref<String>& oldValue, const Ref<String>& newValue);
    Ref<StringBuilder> Clear();
    Ref<String> ToString() override { return String::New(m_Text); }

    // Points into m_Text: the next edit may move or change the characters, so it must not be kept
    // across one.
    std::u16string_view View() const { return m_Text; }

private:
    Ref<StringBuilder> AppendFormatList(const Ref<String>& format, const FormatArg* args, int32_t count);
    Ref<StringBuilder> AppendArg(const FormatArg& value);
    // Fixed signatures for registration; both forward to the template, so script and C++ calls
    // format alike.
    Ref<StringBuilder> AppendFormat1(const Ref<String>& format, const Ref<Object>& a) { return AppendFormat(format, a); }
    Ref<StringBuilder> AppendFormat2(const Ref<String>& format, const Ref<Object>& a, const Ref<Object>& b) {
        return AppendFormat(format, a, b);
    }
    Ref<StringBuilder> This() { return Ref<StringBuilder>(this); }

    std::u16string m_Text;  // plain characters: no references to report
};

}  // namespace managed
