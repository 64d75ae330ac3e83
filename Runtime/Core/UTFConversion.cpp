#include "Runtime/Core/UTFConversion.h"

namespace utfconversion_detail
{
constexpr uint32_t kReplacementCharacter = 0xFFFD;
constexpr uint32_t kMaximumBMP = 0xFFFF;
constexpr uint32_t kMaximumUTF16 = 0x10FFFF;
constexpr uint32_t kHighSurrogateStart = 0xD800;
constexpr uint32_t kHighSurrogateEnd = 0xDBFF;
constexpr uint32_t kLowSurrogateStart = 0xDC00;
constexpr uint32_t kLowSurrogateEnd = 0xDFFF;

// What the lead bytes add up to beyond the code point, by number of trailing bytes.
constexpr uint32_t kOffsetsFromUTF8[4] = {0x00000000u, 0x00003080u, 0x000E2080u, 0x03C82080u};
// Marker bits of the lead byte, by sequence length.
constexpr UTF8 kFirstByteMark[5] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};

int TrailingBytesForUTF8(UTF8 lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

bool IsSurrogate(uint32_t value) { return value >= kHighSurrogateStart && value <= kLowSurrogateEnd; }
bool IsHighSurrogate(uint32_t value) { return value >= kHighSurrogateStart && value <= kHighSurrogateEnd; }
bool IsLowSurrogate(uint32_t value) { return value >= kLowSurrogateStart && value <= kLowSurrogateEnd; }

// The sequence of `length` bytes at `bytes` is well formed: no overlong forms, no
// encoded surrogates, nothing past U+10FFFF.
bool IsLegalUTF8(const UTF8* bytes, int length)
{
    if (length > 4)
        return false;
    const UTF8 lead = bytes[0];
    for (int i = length - 1; i >= 2; --i)
    {
        if (bytes[i] < 0x80 || bytes[i] > 0xBF)
            return false;
    }
    if (length >= 2)
    {
        // Every trailing byte is 0x80-0xBF; some leads narrow the second one further.
        const UTF8 second = bytes[1];
        if (second < 0x80 || second > 0xBF)
            return false;
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
            (lead == 0xF4 && second > 0x8F))
            return false;
    }
    if (lead >= 0x80 && lead < 0xC2)
        return false;
    return lead <= 0xF4;
}

int UTF8LengthOf(uint32_t codePoint)
{
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x800)
        return 2;
    if (codePoint < 0x10000)
        return 3;
    return 4;
}

void WriteUTF8(uint32_t codePoint, int length, UTF8* target)
{
    for (int i = length - 1; i > 0; --i)
    {
        target[i] = static_cast<UTF8>((codePoint | 0x80) & 0xBF);
        codePoint >>= 6;
    }
    target[0] = static_cast<UTF8>(codePoint | kFirstByteMark[length]);
}
}  // namespace utfconversion_detail

using namespace utfconversion_detail;

UTFConversionResult ConvertUTF8ToUTF16(const UTF8*& sourceStart, const UTF8* sourceEnd, UTF16*& targetStart,
                                       UTF16* targetEnd, bool lenient)
{
    const UTF8* source = sourceStart;
    UTF16* target = targetStart;
    UTFConversionResult result = kConversionOK;
    while (source < sourceEnd)
    {
        const int trailing = TrailingBytesForUTF8(*source);
        if (trailing >= sourceEnd - source)
        {
            result = kSourceExhausted;
            break;
        }
        if (!IsLegalUTF8(source, trailing + 1))
        {
            result = kSourceIllegal;
            break;
        }
        uint32_t codePoint = 0;
        for (int i = 0; i <= trailing; ++i)
            codePoint = (codePoint << 6) + source[i];
        codePoint -= kOffsetsFromUTF8[trailing];

        const bool needsPair = codePoint > kMaximumBMP && codePoint <= kMaximumUTF16;
        if (targetEnd - target < (needsPair ? 2 : 1))
        {
            result = kTargetExhausted;
            break;
        }
        if (needsPair)
        {
            codePoint -= 0x10000;
            *target++ = static_cast<UTF16>(kHighSurrogateStart + (codePoint >> 10));
            *target++ = static_cast<UTF16>(kLowSurrogateStart + (codePoint & 0x3FF));
        }
        else if (IsSurrogate(codePoint) || codePoint > kMaximumUTF16)
        {
            if (!lenient)
            {
                result = kSourceIllegal;
                break;
            }
            *target++ = static_cast<UTF16>(kReplacementCharacter);
        }
        else
        {
            *target++ = static_cast<UTF16>(codePoint);
        }
        source += trailing + 1;
    }
    sourceStart = source;
    targetStart = target;
    return result;
}

UTFConversionResult ConvertUTF16ToUTF8(const UTF16*& sourceStart, const UTF16* sourceEnd, UTF8*& targetStart,
                                       UTF8* targetEnd, bool lenient)
{
    const UTF16* source = sourceStart;
    UTF8* target = targetStart;
    UTFConversionResult result = kConversionOK;
    while (source < sourceEnd)
    {
        const UTF16* unitStart = source;
        uint32_t codePoint = *source++;
        if (IsHighSurrogate(codePoint))
        {
            if (source == sourceEnd)
            {
                // The pair may continue in the caller's next piece of text.
                source = unitStart;
                result = kSourceExhausted;
                break;
            }
            if (IsLowSurrogate(*source))
            {
                codePoint = ((codePoint - kHighSurrogateStart) << 10) + (*source - kLowSurrogateStart) + 0x10000;
                ++source;
            }
            else if (!lenient)
            {
                source = unitStart;
                result = kSourceIllegal;
                break;
            }
            else
            {
                // A lone surrogate is no character; what follows it still is.
                codePoint = kReplacementCharacter;
            }
        }
        else if (IsLowSurrogate(codePoint))
        {
            if (!lenient)
            {
                source = unitStart;
                result = kSourceIllegal;
                break;
            }
            codePoint = kReplacementCharacter;
        }

        const int length = UTF8LengthOf(codePoint);
        if (targetEnd - target < length)
        {
            source = unitStart;
            result = kTargetExhausted;
            break;
        }
        WriteUTF8(codePoint, length, target);
        target += length;
    }
    sourceStart = source;
    targetStart = target;
    return result;
}

bool UTF8ToUTF16(const char* utf8, size_t length, UTF16* utf16Buffer, size_t& outCount)
{
    const UTF8* source = reinterpret_cast<const UTF8*>(utf8);
    UTF16* target = utf16Buffer;
    const UTFConversionResult result = ConvertUTF8ToUTF16(source, source + length, target, utf16Buffer + length, true);
    if (result == kSourceIllegal || result == kTargetExhausted)
    {
        outCount = 0;
        return false;
    }
    outCount = static_cast<size_t>(target - utf16Buffer);
    return true;
}

void UTF8StringToUTF16Array(const std::string& text, std::vector<UTF16>& array)
{
    array.resize(text.size());
    size_t count = 0;
    UTF8ToUTF16(text.data(), text.size(), array.data(), count);
    array.resize(count);
}

bool UTF16ToUTF8(const UTF16* utf16, size_t count, char* utf8Buffer, size_t& outBytes)
{
    const UTF16* source = utf16;
    const UTF16* sourceEnd = utf16 + count;
    UTF8* start = reinterpret_cast<UTF8*>(utf8Buffer);
    UTF8* target = start;
    UTF8* targetEnd = start + count * 4;
    UTFConversionResult result = ConvertUTF16ToUTF8(source, sourceEnd, target, targetEnd, true);
    if (result == kSourceExhausted && targetEnd - target >= 3)
    {
        // The text ends in a high surrogate: a lone one, kept as a replacement like any other.
        WriteUTF8(kReplacementCharacter, 3, target);
        target += 3;
        result = kConversionOK;
    }
    if (result == kSourceIllegal || result == kTargetExhausted)
    {
        outBytes = 0;
        return false;
    }
    outBytes = static_cast<size_t>(target - start);
    return true;
}
