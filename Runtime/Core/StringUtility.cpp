/*
 * Stateless helpers over raw bytes: each returns a new value or writes into the caller's buffer or
 * string. The file-local functions fold ASCII case for the comparison and lower-casing code and
 * decode digits for HexToBytes. C-string arguments are read without a null test.
 */
#include "Runtime/Core/StringUtility.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace stringdetail
{
inline char ToLowerASCII(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c + ('a' - 'A')) : c;
}

const size_t kFormatBufferSize = 10240;
}

bool BeginsWith(const char* text, const char* prefix)
{
    // strncmp stops at the terminator, so a text shorter than the prefix is not read past its end;
    // an empty prefix matches every text.
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

int StrICmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        // Signed bytes put values from 0x80 up below ASCII, unlike strcmp: 0xE9 is -23, so against
        // 'a' (97) the result is -120.
        signed char ca = (signed char)stringdetail::ToLowerASCII(*a);
        signed char cb = (signed char)stringdetail::ToLowerASCII(*b);
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
}

int StrCmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        signed char ca = (signed char)*a;
        signed char cb = (signed char)*b;
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
}

int64_t StringToInt(const char* text)
{
    return atol(text);
}

std::string IntToString(int value)
{
    char buffer[255];
    snprintf(buffer, sizeof(buffer), "%i", value);
    return buffer;
}

float StringToFloat(const char* text, int* outLength)
{
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }

    double value = 0.0;
    while (*p >= '0' && *p <= '9')
    {
        value = value * 10.0 + (*p - '0');
        ++p;
    }
    // Each fraction digit counts a tenth of the one before: "12.5" has value 12 here, adds 5 * 0.1
    // and consumes 4 characters. Text that starts with no sign, digit or point gives 0 and length
    // 0.
    if (*p == '.')
    {
        ++p;
        double weight = 0.1;
        while (*p >= '0' && *p <= '9')
        {
            value += (*p - '0') * weight;
            weight *= 0.1;
            ++p;
        }
    }
    if (negative)
        value = -value;
    if (outLength != nullptr)
        *outLength = (int)(p - text);
    return (float)value;
}

std::string FormatStringV(const char* format, va_list args)
{
    char buffer[stringdetail::kFormatBufferSize];
    int written = vsnprintf(buffer, sizeof(buffer), format, args);
    // Only a formatting error is negative. For a result that does not fit, vsnprintf returns the
    // full length and still terminates the buffer, so the cut text is returned.
    if (written < 0)
        return std::string();
    return buffer;
}

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = FormatStringV(format, args);
    va_end(args);
    return result;
}

std::string ConcatCStrings(const char* a, const char* b)
{
    size_t lengthA = strlen(a);
    size_t lengthB = strlen(b);
    std::string result;
    result.reserve(lengthA + lengthB);
    result.append(a, lengthA);
    result.append(b, lengthB);
    return result;
}

std::string StringPlusCString(const std::string& text, const char* suffix)
{
    size_t suffixLength = strlen(suffix);
    std::string result;
    result.reserve(text.size() + suffixLength);
    result.append(text);
    result.append(suffix, suffixLength);
    return result;
}

namespace stringdetail
{
inline uint8_t HexDigitValue(char c)
{
    // The tests rely on the ASCII order digits, upper case, lower case: 'B' and 'b' both give 11.
    if (c <= '9')
        return (uint8_t)(c - '0');
    if (c <= 'Z')
        return (uint8_t)(c - 'A' + 10);
    return (uint8_t)(c - 'a' + 10);
}
}

void HexToBytes(const char* text, size_t byteCount, uint8_t* out)
{
    for (size_t i = 0; i < byteCount; ++i)
    {
        uint8_t high = stringdetail::HexDigitValue(text[2 * i]);
        uint8_t low = stringdetail::HexDigitValue(text[2 * i + 1]);
        // "3F" gives 3 and 15, stored as 63. The mask keeps a low character that is no hex digit
        // from changing the high nibble.
        out[i] = (uint8_t)((high << 4) | (low & 0xF));
    }
}

std::string BytesToHex(const void* bytes, size_t count)
{
    static const char kDigits[] = "0123456789abcdef";
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    std::string result(count * 2, '0');
    for (size_t i = 0; i < count; ++i)
    {
        result[2 * i] = kDigits[data[i] >> 4];
        result[2 * i + 1] = kDigits[data[i] & 0xF];
    }
    return result;
}

std::string ToLowerCopy(const std::string& text)
{
    std::string result(text);
    ToLowerInPlace(result);
    return result;
}

void ToLowerInPlace(std::string& text)
{
    for (char& c : text)
        c = stringdetail::ToLowerASCII(c);
}

std::vector<std::string> SplitString(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // With "a,,b" the ranges are 0-1, 2-2 (empty, dropped) and 3-4; start then becomes 5, past the
    // size of 4, and the loop ends. After a trailing separator start equals the size, which find
    // accepts, and nothing is added.
    while (start <= text.size())
    {
        size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}
