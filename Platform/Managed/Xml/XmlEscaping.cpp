#include "Platform/Managed/Xml/XmlEscaping.h"

#include <cstdint>

#include "Platform/Managed/Utf.h"
#include "Platform/Managed/Xml/XmlNode.h"

namespace managed {

namespace {
constexpr std::string_view kHex = "0123456789ABCDEF";

void AppendCharacterReference(std::string& out, unsigned char c) {
    out += "&#x";
    if (c >= 0x10) out += kHex[c >> 4];
    out += kHex[c & 0xF];
    out += ';';
}

constexpr uint32_t kNotACharacter = 0xFFFFFFFF;

// The code point of "#65" or "#x41"; kNotACharacter when the digits are missing, bad or too many.
uint32_t ParseCharacterReference(std::string_view reference) {
    bool hex = reference.size() > 1 && reference[1] == 'x';
    std::string_view digits = reference.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) return kNotACharacter;
    uint32_t code = 0;
    for (char c : digits) {
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
        else if (hex && c >= 'a' && c <= 'f') digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
        else return kNotACharacter;
        code = code * (hex ? 16 : 10) + digit;
    }
    return code;
}

// Any code point but a surrogate. The control characters, NUL too, are allowed back in because
// the writer escapes them this way.
bool IsReferableCharacter(uint32_t code) { return code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF); }

// A reference's text for a message, cut short: it comes from outside.
std::string QuotedReference(std::string_view reference) { return "'&" + std::string(reference.substr(0, 32)) + ";'"; }

void AppendCodePoint(std::string& out, uint32_t code) {
    std::u16string units;
    if (code < 0x10000) {
        units += static_cast<char16_t>(code);
    } else {
        units += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
        units += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
    out += Utf16ToUtf8(units);
}

// The replacement of one reference (the text between '&' and ';').
void AppendResolved(std::string& out, std::string_view reference, std::ptrdiff_t offset) {
    if (reference == "lt") out += '<';
    else if (reference == "gt") out += '>';
    else if (reference == "amp") out += '&';
    else if (reference == "apos") out += '\'';
    else if (reference == "quot") out += '"';
    else if (reference.starts_with('#')) {
        uint32_t code = ParseCharacterReference(reference);
        if (!IsReferableCharacter(code)) ThrowXmlException("Invalid character reference " + QuotedReference(reference), offset);
        AppendCodePoint(out, code);
    } else if (IsXmlName(Utf8ToUtf16(reference))) {
        ThrowXmlException("Reference to undeclared entity " + QuotedReference(reference), offset);
    } else {
        ThrowXmlException("An entity reference is malformed", offset);
    }
}
}  // namespace

namespace {
// An ASCII character written as it is.
bool IsPlain(char16_t unit, bool attribute) {
    if (unit >= 0x80 || unit == u'&' || unit == u'<' || unit == u'>' || (unit == u'"' && attribute)) return false;
    return unit >= 0x20 || ((unit == u'\n' || unit == u'\t') && !attribute);
}
}  // namespace

void AppendXmlEscaped(std::string& out, std::u16string_view text, bool attribute) {
    out.reserve(out.size() + text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = i;
        while (end < text.size() && IsPlain(text[end], attribute)) ++end;
        if (end > i) {
            std::size_t at = out.size();
            out.resize(at + (end - i));
            for (std::size_t k = i; k < end; ++k) out[at + (k - i)] = static_cast<char>(text[k]);
            i = end;
            continue;
        }
        char16_t unit = text[i];
        if (unit >= 0x80) {
            // A run of other characters, encoded in one go.
            while (end < text.size() && text[end] >= 0x80) ++end;
            out += Utf16ToUtf8Replacing(text.substr(i, end - i));
            i = end;
            continue;
        }
        if (unit == u'&') out += "&amp;";
        else if (unit == u'<') out += "&lt;";
        else if (unit == u'>') out += "&gt;";
        else if (unit == u'"') out += "&quot;";
        else AppendCharacterReference(out, static_cast<unsigned char>(unit));
        ++i;
    }
}

std::string ResolveXmlReferences(std::string_view raw, std::ptrdiff_t offset) {
    if (raw.find('&') == std::string_view::npos) return std::string(raw);
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out += raw[i];
            continue;
        }
        std::size_t end = raw.find(';', i + 1);
        if (end == std::string_view::npos) ThrowXmlException("An entity reference is not closed with ';'", offset);
        AppendResolved(out, raw.substr(i + 1, end - i - 1), offset);
        i = end;
    }
    return out;
}

}  // namespace managed
