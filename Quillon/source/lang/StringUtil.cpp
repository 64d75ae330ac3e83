#include "Quillon/source/lang/StringUtil.h"

#include <cctype>
#include <cstdio>
#include <new>

#include "Quillon/source/lang/UTFConverter.h"

namespace lang {

std::string toString(int32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%d", value);
    return buffer;
}

std::string toString(long value)
{
    char buffer[24];
    std::snprintf(buffer, sizeof(buffer), "%ld", value);
    return buffer;
}

std::string toLower(const std::string& text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

std::string toUpper(const std::string& text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

std::vector<std::string> split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> pieces;
    if (separator.empty())
    {
        pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    for (size_t found = text.find(separator); found != std::string::npos; found = text.find(separator, start))
    {
        pieces.push_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

int printToString(std::string& target, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int result = vprintToString(target, format, arguments);
    va_end(arguments);
    return result;
}

int vprintToString(std::string& target, const char* format, va_list arguments)
{
    va_list again;
    va_copy(again, arguments);
    const size_t bufferSize = target.size();
    int length = std::vsnprintf(bufferSize == 0 ? nullptr : target.data(), bufferSize, format, arguments);
    if (length < 0)
    {
        va_end(again);
        target.clear();
        return length;
    }
    if (static_cast<size_t>(length) + 1 > bufferSize)
    {
        std::string grown;
        try
        {
            grown.resize(static_cast<size_t>(length) + 1);
        }
        catch (const std::bad_alloc&)
        {
            va_end(again);
            return -1;
        }
        std::vsnprintf(grown.data(), grown.size(), format, again);
        target.swap(grown);
    }
    va_end(again);
    target.resize(static_cast<size_t>(length));
    return length;
}

std::u16string toUTF16(const std::string& text)
{
    std::u16string units;
    units.reserve(text.size());
    const UTFConverter utf16(UTFConverter::UTF16);
    const uint8_t* position = reinterpret_cast<const uint8_t*>(text.data());
    const uint8_t* end = position + text.size();
    while (position < end)
    {
        int32_t consumed = 0;
        int32_t codePoint = 0;
        if (!decodeUTF8(position, end, consumed, codePoint))
        {
            ++position;
            continue;
        }
        uint8_t bytes[4];
        int32_t written = 0;
        utf16.encode(bytes, bytes + 4, written, codePoint);
        for (int32_t i = 0; i + 1 < written; i += 2)
            units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
        position += consumed;
    }
    return units;
}

}
