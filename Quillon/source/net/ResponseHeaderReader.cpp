/*
 * Sorts each raw header line of a transfer into a kind and collects the fields of the latest
 * response. take tests in a fixed order: status line, empty line, size limit, continuation, field.
 * A status line therefore resets the list and the byte count before the limit is applied to what
 * follows.
 */
#include "Quillon/source/net/ResponseHeaderReader.h"

#include <cstring>

namespace net {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The text between the bounds without surrounding blanks and line breaks.
std::string trimmed(const char* begin, const char* end)
{
    while (begin < end && (isBlank(*begin) || *begin == '\r' || *begin == '\n'))
        ++begin;
    while (end > begin && (isBlank(end[-1]) || end[-1] == '\r' || end[-1] == '\n'))
        --end;
    return std::string(begin, end);
}

// A field name: not empty, no control characters.
bool isFieldName(const char* begin, const char* end)
{
    if (begin == end)
        return false;
    for (const char* c = begin; c < end; ++c)
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F)
            return false;
    return true;
}

bool startsWith(const char* data, size_t length, const char* prefix)
{
    const size_t prefixLength = std::strlen(prefix);
    return length >= prefixLength && std::memcmp(data, prefix, prefixLength) == 0;
}

}

ResponseHeaderReader::Kind ResponseHeaderReader::take(const char* data, size_t length)
{
    const char* end = data + length;
    if (startsWith(data, length, "HTTP/"))
    {
        m_lines.clear();
        m_bytes = 0;
        return StatusLine;
    }
    // A line of blanks such as " \r\n" is a continuation, not the end, hence the look at the first
    // character. Zero length ends here, so data[0] can be read below.
    if (trimmed(data, end).empty() && (length == 0 || !isBlank(data[0])))
        return EndOfHeaders;
    // Raw lengths count, line breaks included; ignored lines add nothing.
    if (m_bytes + length > MaxHeaderBytes)
        return TooLarge;

    if (isBlank(data[0]))
    {
        if (m_lines.empty())
            return Ignored;
        const std::string more = trimmed(data, end);
        if (!more.empty())
            m_lines.back() += " " + more;
        m_bytes += length;
        return HeaderLine;
    }

    const char* colon = static_cast<const char*>(std::memchr(data, ':', length));
    const char* nameEnd = colon;
    // Blanks before the colon are dropped: "Name : v" is stored as "Name: v".
    while (nameEnd != nullptr && nameEnd > data && isBlank(nameEnd[-1]))
        --nameEnd;
    if (colon == nullptr || !isFieldName(data, nameEnd))
        return Ignored;
    // The first colon splits the line, so "a:b:c" becomes "a: b:c".
    m_lines.push_back(std::string(data, nameEnd) + ": " + trimmed(colon + 1, end));
    m_bytes += length;
    return HeaderLine;
}

std::vector<std::string> ResponseHeaderReader::takeLines()
{
    std::vector<std::string> lines;
    lines.swap(m_lines);
    return lines;
}

}
