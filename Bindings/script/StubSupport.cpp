/*
 * Converts script strings to zero-terminated UTF-8 for native calls, and native text results back
 * to script strings. A non-ASCII argument is measured first and encoded second. The bytes stay in
 * the object's inline buffer when they fit and otherwise go to the marshalling allocator.
 * Utf8Length and EncodeUtf8 must classify every unit alike, since one sizes the buffer that the
 * other fills without a bounds check.
 */
#include "Bindings/script/StubSupport.h"

#include <cstdint>

#include "Bindings/script/MarshalledText.h"

namespace Svc {

namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The UTF-8 length of the text by the lenient rules of the boundary (Utf.h): a pair is four
// bytes, a lone surrogate the three bytes of its own value.
std::size_t Utf8Length(std::u16string_view text) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        if (unit < 0x80) {
            length += 1;
        } else if (unit < 0x800) {
            length += 2;
        } else if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            length += 4;
            // Skips the low half, which the four bytes already cover. A high surrogate at the very
            // end fails the range test and counts three.
            ++i;
        } else {
            length += 3;
        }
    }
    return length;
}

// The buffer must hold Utf8Length(text) + 1 bytes, the last for the closing zero.
void EncodeUtf8(std::u16string_view text, char* out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        uint32_t code = text[i];
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // For D83D DE00 this gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written below as F0 9F
            // 98 80.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (code < 0x80) {
            *out++ = static_cast<char>(code);
        } else if (code < 0x800) {
            *out++ = static_cast<char>(0xC0 | (code >> 6));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (code >> 12));
            *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (code >> 18));
            *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    *out = '\0';
}

bool IsAscii(std::u16string_view text) {
    // Collects the bits of all units, so one test at the end suffices: a single 0xE9 pushes the
    // result past 0x7F. Empty text leaves 0 and counts as ASCII.
    char16_t any = 0;
    for (char16_t unit : text) any |= unit;
    return any < 0x80;
}

}  // namespace

Utf8Argument::Utf8Argument(const managed::Ref<managed::String>& text) {
    if (text.IsNull()) return;
    std::u16string_view units = text->View();
    if (IsAscii(units)) {
        // The strict comparison leaves room for the zero: 95 characters stay inline, 96 are
        // allocated.
        m_Text = units.size() < kInlineSize ? m_Inline : MarshalAllocText(std::string(units.size(), '\0'));
        for (std::size_t i = 0; i < units.size(); ++i) m_Text[i] = static_cast<char>(units[i]);
        m_Text[units.size()] = '\0';
        return;
    }
    std::size_t length = Utf8Length(units);
    // Measured in bytes, not units: 40 units of three bytes each make 120 and no longer fit
    // inline.
    m_Text = length < kInlineSize ? m_Inline : MarshalAllocText(std::string(length, '\0'));
    EncodeUtf8(units, m_Text);
}

Utf8Argument::~Utf8Argument() {
    // Only a block from the allocator is freed; the inline buffer goes with the object.
    if (m_Text != nullptr && m_Text != m_Inline) MarshalFreeText(m_Text);
}

managed::Ref<managed::String> TakeNativeText(char* text) {
    if (text == nullptr) return {};
    managed::Ref<managed::String> result = managed::String::FromUtf8(text);
    // Freed only after FromUtf8 has read it; the caller must not use the pointer again.
    MarshalFreeText(text);
    return result;
}

}  // namespace Svc
