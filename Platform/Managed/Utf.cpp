/*
 * Converts text between UTF-8 and UTF-16, copying the leading ASCII run directly and decoding the
 * rest one code point at a time. One encoder and one decoder serve both pairs of public functions;
 * a flag decides whether a lone surrogate is kept or becomes U+FFFD. Malformed input does not stop
 * a conversion: the decoder writes a replacement, moves one byte on and tries again.
 */
#include "Platform/Managed/Utf.h"

#include <cstdint>
#include <cstring>

namespace managed {

namespace {
constexpr char16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Picks the shortest form for the code point and puts six bits in each continuation byte: 0x20AC
// becomes E2 82 AC. Surrogate values are encoded like any other three-byte value, so callers must
// filter them first if they are unwanted.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Values from 0x10000 up are split into two halves of ten bits: 0x1F600 less 0x10000 is 0xF600,
// which gives D83D DE00.
void AppendUtf16(std::u16string& out, uint32_t code) {
    if (code < 0x10000) {
        out += static_cast<char16_t>(code);
    } else {
        code -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (code >> 10));
        out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
}

bool IsSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// How many code units from the start are plain ASCII.
template <class Unit>
std::size_t AsciiPrefix(std::basic_string_view<Unit> text) {
    std::size_t length = 0;
    while (length < text.size() && static_cast<uint32_t>(text[length]) < 0x80) ++length;
    return length;
}

std::string EncodeUtf8(std::u16string_view text, bool keepLoneSurrogates) {
    std::string out;
    const std::size_t ascii = AsciiPrefix(text);
    // Three bytes a unit is the upper bound, since a surrogate pair takes four bytes for two
    // units; the string therefore does not have to grow in the loop.
    out.reserve(ascii + (text.size() - ascii) * 3);
    out.assign(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(ascii));
    for (std::size_t i = ascii; i < text.size(); ++i) {
        uint32_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            uint32_t low = text[++i];
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else {
            AppendUtf8(out, IsSurrogate(unit) && !keepLoneSurrogates ? kReplacement : unit);
        }
    }
    return out;
}

std::u16string DecodeUtf8(std::string_view text, bool acceptSurrogates) {
    std::u16string out;
    const std::size_t ascii = AsciiPrefixLength(text);
    // No sequence yields more UTF-16 units than it has bytes, so the byte count is enough room.
    out.reserve(text.size());
    out.assign(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(ascii));
    std::size_t i = ascii;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte give the sequence length; 0 marks a byte that cannot start
        // one, such as a stray continuation byte.
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            out += kReplacement;
            ++i;
            continue;
        }
        uint32_t code = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        bool valid = true;
        for (std::size_t k = 1; k < length; ++k) {
            auto byte = static_cast<unsigned char>(text[i + k]);
            if (!IsContinuation(byte)) { valid = false; break; }
            code = (code << 6) | (byte & 0x3F);
        }
        // The smallest code point that needs each length, indexed by length. It rejects overlong
        // forms: C0 80 decodes to 0, below the 0x80 required of two bytes.
        static constexpr uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || code < kSmallest[length] || code > 0x10FFFF || (IsSurrogate(code) && !acceptSurrogates)) {
            out += kReplacement;
            // Skips only the lead byte, so the bytes after it are examined afresh: in E2 41 the 41
            // still comes out as "A".
            ++i;
            continue;
        }
        AppendUtf16(out, code);
        i += length;
    }
    return out;
}
}  // namespace

std::size_t AsciiPrefixLength(std::string_view text) {
    // Thirty-two bytes a step, then eight: a long text's check would otherwise cost as much as
    // its widening. A block with a high byte is searched again by the narrower steps.
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    std::size_t length = 0;
    for (; length + 32 <= text.size(); length += 32) {
        uint64_t words[4];
        // Copied with memcpy because the text may start at any address, and reading it through a
        // uint64_t pointer would break alignment and aliasing rules.
        std::memcpy(words, text.data() + length, sizeof(words));
        if ((words[0] | words[1] | words[2] | words[3]) & kHighBits) break;
    }
    for (; length + 8 <= text.size(); length += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + length, sizeof(word));
        // The high byte is somewhere in this word; the byte loop below finds its exact place and
        // also handles a tail shorter than eight bytes.
        if (word & kHighBits) break;
    }
    while (length < text.size() && static_cast<unsigned char>(text[length]) < 0x80) ++length;
    return length;
}

// Keeping surrogates in both directions lets UTF-16 text with lone ones survive a round trip.
std::string Utf16ToUtf8(std::u16string_view text) { return EncodeUtf8(text, true); }
std::u16string Utf8ToUtf16(std::string_view text) { return DecodeUtf8(text, true); }
std::string Utf16ToUtf8Replacing(std::u16string_view text) { return EncodeUtf8(text, false); }
std::u16string Utf8ToUtf16Replacing(std::string_view text) { return DecodeUtf8(text, false); }

void ReplaceLoneSurrogates(std::u16string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The extra step, together with the loop's own, passes over both halves of a valid pair,
        // so the low half is not taken for a lone one.
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
        else if (IsSurrogate(text[i])) text[i] = kReplacement;
    }
}

}  // namespace managed
