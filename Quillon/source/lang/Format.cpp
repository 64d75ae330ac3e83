/*
 * Expands placeholders such as {0} or {1,0.00} in a text with up to four arguments. format(buffer,
 * size) walks the text, copying plain characters and handing each unescaped opening brace to
 * renderPlaceholder, which picks the argument and uses renderNumber for numbers. A return value
 * above size means the buffer was too small; format() relies on that and retries with a doubled
 * buffer. Malformed placeholders throw a FormatException whose message is itself built with
 * Format.
 */
#include "Quillon/source/lang/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Quillon/source/lang/Throwable.h"

namespace lang {

namespace {

[[noreturn]] void throwFormatError(const char* message, const std::string& text, size_t position)
{
    // The faulty text goes in as an argument, which is copied and not parsed, so its own braces
    // cannot fail again.
    throw FormatException(Format(message, text, static_cast<double>(position)));
}

// Conversions that the options ask for, without undefined behaviour for
// values out of range.
int32_t toInt32(double value)
{
    // NaN compares false with both bounds below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// -1 comes out as 4294967295, printed as ffffffff by an x option; numbers below -2147483648 are
// first clamped to it.
uint32_t toUInt32(double value)
{
    if (std::isnan(value))
        return 0;
    // Negative numbers wrap as a signed conversion would.
    if (value < 0)
        return static_cast<uint32_t>(toInt32(value));
    if (value >= 4294967295.0)
        return UINT32_MAX;
    return static_cast<uint32_t>(value);
}

// Zeros before the point give the width, zeros or # after it the decimals: 0.00 becomes %01.2f and
// prints 3.14159 as 3.14, 000 becomes %03.0f and prints 7 as 007, #.## becomes %.2f. Without
// usable options %g is used, which keeps six significant digits.
std::string renderNumber(double value, const char* options, size_t length)
{
    char pattern[32];
    char out[512];
    bool fractionPart = false;
    bool fixed = false;
    int width = 0;
    int decimals = 0;
    for (size_t i = 0; i < length; ++i)
    {
        char c = options[i];
        // A conversion letter ends the scan and any zeros before it are dropped, so 000d prints 7
        // as 7.
        if (c == 'd' || c == 'i' || c == 'x' || c == 'X')
        {
            std::snprintf(pattern, sizeof(pattern), "%%%c", c);
            if (c == 'd' || c == 'i')
                std::snprintf(out, sizeof(out), pattern, toInt32(value));
            else
                std::snprintf(out, sizeof(out), pattern, toUInt32(value));
            return out;
        }
        if (c == '.')
        {
            fractionPart = true;
        }
        else if (c == '0')
        {
            if (fractionPart)
                ++decimals;
            else
            {
                ++width;
                fixed = true;
            }
        }
        else if (c == '#')
        {
            if (fractionPart)
                ++decimals;
            else
                fixed = true;
        }
    }
    if (!fixed && decimals == 0)
        std::snprintf(pattern, sizeof(pattern), "%%g");
    else if (width >= 1)
        std::snprintf(pattern, sizeof(pattern), "%%0%i.%if", width, decimals);
    else
        std::snprintf(pattern, sizeof(pattern), "%%.%if", decimals);
    // Measured first, since a large double or many decimals can exceed any fixed buffer.
    int needed = std::snprintf(nullptr, 0, pattern, value);
    if (needed < 0)
        return std::string();
    std::string result(static_cast<size_t>(needed) + 1, '\0');
    std::snprintf(result.data(), result.size(), pattern, value);
    result.resize(static_cast<size_t>(needed));
    return result;
}

}

Format::Format(const std::string& text) : m_text(text), m_argCount(0) {}

Format::Format(const std::string& text, const Arg& a0) : m_text(text), m_argCount(1)
{
    m_args[0] = a0;
}

Format::Format(const std::string& text, const Arg& a0, const Arg& a1) : m_text(text), m_argCount(2)
{
    m_args[0] = a0;
    m_args[1] = a1;
}

Format::Format(const std::string& text, const Arg& a0, const Arg& a1, const Arg& a2) : m_text(text), m_argCount(3)
{
    m_args[0] = a0;
    m_args[1] = a1;
    m_args[2] = a2;
}

Format::Format(const std::string& text, const Arg& a0, const Arg& a1, const Arg& a2, const Arg& a3)
    : m_text(text), m_argCount(4)
{
    m_args[0] = a0;
    m_args[1] = a1;
    m_args[2] = a2;
    m_args[3] = a3;
}

// Renders the placeholder whose "{" is at `brace` into a room of `room` bytes;
// returns the argument's full length and sets `closing` to its "}".
int32_t Format::renderPlaceholder(size_t brace, size_t& closing, char* out, int32_t room) const
{
    const size_t length = m_text.size();
    closing = m_text.find('}', brace + 1);
    if (closing == std::string::npos)
        throwFormatError("Failed to format \"{0}\", '}' not found after {1}", m_text, brace + 1);
    if (closing == brace + 1)
        throwFormatError("Failed to format \"{0}\", argument index not found at {1}", m_text, brace + 1);
    char digit = m_text[brace + 1];
    if (digit < '0' || digit > '9')
        throwFormatError("Failed to format \"{0}\", digit expected at {1}", m_text, brace + 1);
    int index = digit - '0';
    if (index >= m_argCount)
        throwFormatError("Failed to format \"{0}\", invalid argument index at {1}", m_text, brace + 1);

    // The index is a single digit and the comma is optional: {0d} and {0,d} mean the same.
    size_t optionsBegin = brace + 2;
    if (optionsBegin < length && m_text[optionsBegin] == ',')
        ++optionsBegin;
    if (optionsBegin > closing)
        optionsBegin = closing;

    const Arg& arg = m_args[index];
    std::string rendered;
    if (arg.kind == Arg::Number)
        rendered = renderNumber(arg.number, m_text.data() + optionsBegin, closing - optionsBegin);
    else if (arg.kind == Arg::Text)
        rendered = arg.text;

    // The full length is returned even when less is copied, so the caller's position reaches or
    // passes size and shows the overflow.
    const int32_t full = static_cast<int32_t>(rendered.size());
    const int32_t copied = std::min(full, room);
    if (copied > 0)
        std::memcpy(out, rendered.data(), static_cast<size_t>(copied));
    if (full < room)
        out[copied] = '\0';
    else if (room > 0)
        out[room - 1] = '\0';
    return full;
}

// Returns the needed size with terminator. With size 4, abc returns 4 and fits; abcdef stops after
// d, leaves abc in the buffer and returns 5. After an overflow the value is only a lower bound, as
// the rest was not walked.
int32_t Format::format(char* buffer, int32_t size) const
{
    const size_t length = m_text.size();
    size_t i = 0;
    int32_t pos = 0;
    bool escaped = false;
    bool full = false;
    while (i < length)
    {
        char c = m_text[i];
        // A brace as the last character, or after a backslash, is plain text.
        if (c == '{' && !escaped && i != length - 1)
        {
            size_t closing = 0;
            int32_t room = std::max(size - pos, 0);
            pos += renderPlaceholder(i, closing, buffer + std::min(pos, size), room);
            i = closing + 1;
            if (pos >= size)
            {
                full = true;
                break;
            }
            continue;
        }
        if (escaped || c != '\\')
        {
            if (pos < size)
                buffer[pos] = c;
            ++pos;
            escaped = false;
        }
        else
        {
            escaped = true;
        }
        if (pos >= size)
        {
            full = true;
            break;
        }
        ++i;
    }
    if (full)
    {
        if (size > 0)
            buffer[size - 1] = '\0';
    }
    else if (pos < size)
    {
        buffer[pos] = '\0';
    }
    return pos + 1;
}

std::string Format::format() const
{
    std::vector<char> buffer(512);
    int32_t needed = format(buffer.data(), static_cast<int32_t>(buffer.size()));
    // Doubled and not set to needed, which may be too small after an overflow.
    while (needed > static_cast<int32_t>(buffer.size()))
    {
        buffer.resize(buffer.size() * 2);
        needed = format(buffer.data(), static_cast<int32_t>(buffer.size()));
    }
    return std::string(buffer.data(), static_cast<size_t>(needed - 1));
}

}
