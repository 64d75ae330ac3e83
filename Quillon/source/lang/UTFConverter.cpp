/*
 * Turns bytes into code points and back for ASCII, UTF-8, UTF-16 and UTF-32. The converter picks a
 * helper by its kind and passes the byte order along, so one helper serves both orders of an
 * encoding. Decoders and encoders check the room between begin and end before they touch the
 * bytes, and report through a return value and a byte count. The strict validator has its own loop
 * and does not build on the lenient decoder.
 */
#include "Quillon/source/lang/UTFConverter.h"

#include <cstddef>

namespace lang {

namespace {

// Reads one unit, or two when the high byte of the first is 0xD8 to 0xDB, a high surrogate. A low
// surrogate on its own comes back as its own value.
bool decodeUTF16(const uint8_t* begin, const uint8_t* end, bool bigEndian, int32_t& consumed, int32_t& codePoint)
{
    auto unitAt = [bigEndian](const uint8_t* p) {
        return bigEndian ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0];
    };
    const ptrdiff_t available = end - begin;
    if (available < 2)
    {
        // Nothing to skip: a caller that loops must end on 0 itself, or it would stay at this
        // byte.
        consumed = 0;
        return false;
    }
    const int32_t unit = unitAt(begin);
    if ((unit >> 8) >= 0xD8 && (unit >> 8) <= 0xDB)
    {
        if (available < 4)
        {
            // The pair is cut off, so only its first unit is to be skipped.
            consumed = 2;
            return false;
        }
        // The units D83D DE00 give 0x3D * 1024 + 0x200 + 0x10000 = 0x1F600.
        codePoint = ((unit - 0xD800) * 1024) + (unitAt(begin + 2) - 0xDC00) + 0x10000;
        consumed = 4;
        return true;
    }
    codePoint = unit;
    consumed = 2;
    return true;
}

bool decodeUTF32(const uint8_t* begin, const uint8_t* end, bool bigEndian, int32_t& consumed, int32_t& codePoint)
{
    if (end - begin < 4)
    {
        consumed = 0;
        return false;
    }
    // The bytes are widened to unsigned before the shift by 24, since a byte of 0x80 or more would
    // reach the sign bit of an int.
    uint32_t value = bigEndian ? (uint32_t(begin[0]) << 24) | (uint32_t(begin[1]) << 16) | (uint32_t(begin[2]) << 8) | begin[3]
                               : (uint32_t(begin[3]) << 24) | (uint32_t(begin[2]) << 16) | (uint32_t(begin[1]) << 8) | begin[0];
    codePoint = static_cast<int32_t>(value);
    consumed = 4;
    return true;
}

void putUnit16(uint8_t* out, uint32_t unit, bool bigEndian)
{
    // Unit 0x20AC is stored as 20 AC in big-endian order and as AC 20 in little-endian order.
    out[bigEndian ? 0 : 1] = static_cast<uint8_t>(unit >> 8);
    out[bigEndian ? 1 : 0] = static_cast<uint8_t>(unit);
}

bool encodeUTF8(uint8_t* begin, uint8_t* end, int32_t& written, int32_t codePoint)
{
    const uint32_t cp = static_cast<uint32_t>(codePoint);
    // Four bytes carry 21 bits, hence the limit 0x1FFFFF. A negative code point has become a huge
    // unsigned value here, gets length 0 and fails.
    int32_t length = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : cp <= 0x1FFFFF ? 4 : 0;
    if (length == 0 || end - begin < length)
    {
        written = 0;
        return false;
    }
    switch (length)
    {
    case 1:
        begin[0] = static_cast<uint8_t>(cp);
        break;
    case 2:
        // U+00E9 gives 0xC0 | 0x03 and 0x80 | 0x29, the bytes C3 A9.
        begin[0] = static_cast<uint8_t>(0xC0 | (cp >> 6));
        begin[1] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
        break;
    case 3:
        begin[0] = static_cast<uint8_t>(0xE0 | (cp >> 12));
        begin[1] = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
        begin[2] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
        break;
    default:
        begin[0] = static_cast<uint8_t>(0xF0 | (cp >> 18));
        begin[1] = static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F));
        begin[2] = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
        begin[3] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
        break;
    }
    written = length;
    return true;
}

bool encodeUTF16(uint8_t* begin, uint8_t* end, bool bigEndian, int32_t& written, int32_t codePoint)
{
    const uint32_t cp = static_cast<uint32_t>(codePoint);
    const ptrdiff_t room = end - begin;
    if (cp < 0x10000)
    {
        if (room < 2)
        {
            written = 0;
            return false;
        }
        putUnit16(begin, cp, bigEndian);
        written = 2;
        return true;
    }
    if (room < 4)
    {
        written = 0;
        return false;
    }
    // For 0x1F600 the subtraction leaves 0xF600, whose upper bits 0x3D give D83D.
    putUnit16(begin, 0xD800 + ((cp - 0x10000) >> 10), bigEndian);
    // Subtracting 0x10000 would not change the low ten bits, so they are taken directly: 0x200
    // gives DE00.
    putUnit16(begin + 2, 0xDC00 | (cp & 0x3FF), bigEndian);
    written = 4;
    return true;
}

bool encodeUTF32(uint8_t* begin, uint8_t* end, bool bigEndian, int32_t& written, int32_t codePoint)
{
    if (end - begin < 4)
    {
        written = 0;
        return false;
    }
    const uint32_t cp = static_cast<uint32_t>(codePoint);
    // The loop goes from the highest byte to the lowest; little-endian output is filled from the
    // back.
    for (int i = 0; i < 4; ++i)
        begin[bigEndian ? i : 3 - i] = static_cast<uint8_t>(cp >> (24 - 8 * i));
    written = 4;
    return true;
}

}

bool decodeUTF8(const uint8_t* begin, const uint8_t* end, int32_t& consumed, int32_t& codePoint)
{
    if (begin >= end)
    {
        consumed = 0;
        return false;
    }
    const uint8_t lead = begin[0];
    // From here on a failure skips one byte, so a caller can try again at the next one; only a
    // complete sequence raises the count.
    consumed = 1;
    if (lead < 0x80)
    {
        codePoint = lead;
        return true;
    }
    if ((lead & 0xC0) == 0x80)
        return false;
    int32_t continuation = 0;
    // Counts the one bits that follow the top bit: 0xE2 (1110 0010) gives 2. For 0xFF the count
    // reaches 7 before the bit runs out, and the next test refuses it.
    for (uint8_t bit = 0x40; (lead & bit) != 0 && bit != 0; bit >>= 1)
        ++continuation;
    if (continuation > 3 || end - begin < continuation + 1)
        return false;
    // The mask drops the length bits of the lead. For E2 82 AC it is 0x0F and leaves 2; the next
    // two bytes then bring the value to 0x82 and to 0x20AC.
    int32_t value = lead & (0x7F >> (continuation + 1));
    for (int32_t i = 1; i <= continuation; ++i)
        value = (value << 6) | (begin[i] & 0x3F);
    codePoint = value;
    consumed = continuation + 1;
    return true;
}

bool isValidUTF8(const std::string& text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end)
    {
        const unsigned char lead = *p;
        int length = 0;
        // The smallest value that needs this many bytes; a smaller result means an overlong form.
        uint32_t minimum = 0;
        uint32_t value = 0;
        if (lead < 0x80)
        {
            ++p;
            continue;
        }
        if ((lead & 0xE0) == 0xC0)
            length = 2, minimum = 0x80, value = lead & 0x1F;
        else if ((lead & 0xF0) == 0xE0)
            length = 3, minimum = 0x800, value = lead & 0x0F;
        else if ((lead & 0xF8) == 0xF0)
            length = 4, minimum = 0x10000, value = lead & 0x07;
        else
            return false;
        // Must come before the loop, which reads up to length - 1 bytes past the lead.
        if (end - p < length)
            return false;
        for (int i = 1; i < length; ++i)
        {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (p[i] & 0x3F);
        }
        // C0 80 yields 0, below its minimum of 0x80, and ED A0 80 yields the surrogate 0xD800;
        // both are refused.
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        p += length;
    }
    return true;
}

// Resolves the two machine-order kinds once, so decode and encode need no case for them and
// getKind returns the little-endian kind instead.
UTFConverter::UTFConverter(int32_t kind)
    : m_kind(kind == UTF16 ? int32_t(UTF16LE) : kind == UTF32 ? int32_t(UTF32LE) : kind)
{
}

bool UTFConverter::decode(const uint8_t* begin, const uint8_t* end, int32_t& consumed, int32_t& codePoint) const
{
    switch (m_kind)
    {
    case ASCII:
        if (begin >= end)
        {
            consumed = 0;
            return false;
        }
        codePoint = begin[0];
        consumed = 1;
        return true;
    case UTF8: return decodeUTF8(begin, end, consumed, codePoint);
    case UTF16BE: return decodeUTF16(begin, end, true, consumed, codePoint);
    case UTF16LE: return decodeUTF16(begin, end, false, consumed, codePoint);
    case UTF32BE: return decodeUTF32(begin, end, true, consumed, codePoint);
    case UTF32LE: return decodeUTF32(begin, end, false, consumed, codePoint);
    default:
        consumed = 0;
        return false;
    }
}

bool UTFConverter::encode(uint8_t* begin, uint8_t* end, int32_t& written, int32_t codePoint) const
{
    switch (m_kind)
    {
    case ASCII:
        if (end - begin < 1 || codePoint < 0 || codePoint >= 128)
        {
            written = 0;
            return false;
        }
        begin[0] = static_cast<uint8_t>(codePoint);
        written = 1;
        return true;
    case UTF8: return encodeUTF8(begin, end, written, codePoint);
    case UTF16BE: return encodeUTF16(begin, end, true, written, codePoint);
    case UTF16LE: return encodeUTF16(begin, end, false, written, codePoint);
    case UTF32BE: return encodeUTF32(begin, end, true, written, codePoint);
    case UTF32LE: return encodeUTF32(begin, end, false, written, codePoint);
    default:
        written = 0;
        return false;
    }
}

}
