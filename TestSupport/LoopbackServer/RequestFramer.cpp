/*
 * Works out incrementally where one request ends in a growing buffer, keeping offsets into it
 * between calls rather than copies of its bytes. examine first finds and parses the head through
 * readHead, which settles the framing, then either compares sizes for a Content-Length body or
 * walks the chunks in readChunks. The caller must pass the same bytes from the same start each
 * time, only longer, until reset.
 */
#include "TestSupport/LoopbackServer/RequestFramer.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace testsupport {

namespace {

// A chunk's size line, with any extensions.
const size_t MaxChunkLine = 4096;

RequestFramer::Result refused(int status, const std::string& reason)
{
    RequestFramer::Result result;
    result.outcome = RequestFramer::Refused;
    result.status = status;
    result.reason = reason;
    return result;
}

RequestFramer::Result needMore()
{
    return RequestFramer::Result();
}

bool sameName(std::string_view a, const char* b)
{
    // The lengths are compared first because the view has no terminating zero; strncasecmp then
    // stays within it.
    return a.size() == std::char_traits<char>::length(b) && ::strncasecmp(a.data(), b, a.size()) == 0;
}

std::string_view trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The line without its line break.
std::string_view withoutReturn(std::string_view line)
{
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

// A decimal length of 64 bits at most; false for anything else (a sign, a blank, too many digits).
bool readLength(std::string_view text, uint64_t& value)
{
    if (text.empty())
        return false;
    value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        const uint64_t digit = uint64_t(c - '0');
        // Tests before multiplying, so value never wraps. After 1844674407370955161 a digit 5
        // gives exactly 2^64 - 1 and passes; a digit 6 lowers the limit to 1844674407370955160 and
        // is turned down.
        if (value > (UINT64_MAX - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    return true;
}

std::string bytesText(uint64_t count)
{
    return std::to_string(count) + " bytes";
}

}

// Keeps only the body bound. The offsets go back to 0, so the next request must then stand at the
// front of the bytes, with the finished one removed.
void RequestFramer::reset()
{
    *this = RequestFramer(m_BodyBytes);
}

RequestFramer::Result RequestFramer::examine(const std::string& bytes)
{
    // A length of 0 means not yet whole, since a whole request has at least its head; asking again
    // after that gives the same answer.
    if (m_Length != 0)
    {
        Result whole;
        whole.outcome = Whole;
        return whole;
    }
    if (m_HeadEnd == 0)
    {
        const Result head = readHead(bytes);
        if (head.outcome != Whole)
            return head;
    }
    if (m_Chunked)
        return readChunks(bytes);
    // The head is within bytes, so the subtraction cannot wrap as long as the caller only appends.
    if (bytes.size() - m_HeadEnd < m_ContentLength)
        return needMore();
    // Bytes past this length belong to the next request. The cast loses nothing, as readHead
    // refused lengths above the size_t bound.
    m_Length = m_HeadEnd + size_t(m_ContentLength);
    Result whole;
    whole.outcome = Whole;
    return whole;
}

// Whole once the head is read and its body's framing known.
RequestFramer::Result RequestFramer::readHead(const std::string& bytes)
{
    // Resumes where the last search ended, less 3 bytes, because the blank line may arrive split:
    // "\r\n\r" before and "\n" now is still found.
    const size_t from = m_SearchFrom >= 3 ? m_SearchFrom - 3 : 0;
    const size_t crlf = bytes.find("\r\n\r\n", from);
    const size_t lf = bytes.find("\n\n", from);
    // Takes whichever blank line ends first, so a head with bare line feeds is accepted as well; 4
    // and 2 step past the terminator itself.
    const size_t end = std::min(crlf == std::string::npos ? std::string::npos : crlf + 4,
                                lf == std::string::npos ? std::string::npos : lf + 2);
    // An end found past the bound implies more bytes than the bound, so that case is refused below
    // and needMore is reached only when no end was found.
    if (end == std::string::npos || end > kMaxHeadBytes)
    {
        if (bytes.size() > kMaxHeadBytes)
            return refused(431, "the request's head is longer than " + bytesText(kMaxHeadBytes));
        m_SearchFrom = bytes.size();
        return needMore();
    }
    m_HeadEnd = end;

    bool sawLength = false;
    bool sawEncoding = false;
    const std::string_view head(bytes.data(), end);
    // The head ends with a line feed, so this find and the one in the loop cannot fail.
    size_t lineStart = head.find('\n') + 1;  // past the request line
    while (lineStart < head.size())
    {
        const size_t lineEnd = head.find('\n', lineStart);
        const std::string_view line = withoutReturn(head.substr(lineStart, lineEnd - lineStart));
        lineStart = lineEnd + 1;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = trimmed(line.substr(colon + 1));
        // Only the first Transfer-Encoding counts; a later one matches no branch and is ignored.
        if (sameName(name, "Transfer-Encoding") && !sawEncoding)
        {
            sawEncoding = true;
            m_Chunked = sameName(value, "chunked");
        }
        else if (sameName(name, "Expect"))
            m_WantsContinue = sameName(value, "100-continue");
        else if (sameName(name, "Content-Length"))
        {
            uint64_t length = 0;
            if (!readLength(value, length))
                return refused(400, "the Content-Length \"" + std::string(value) + "\" is not a length of 0 to 2^64 - 1");
            // A repeated Content-Length with the same value passes; two different ones would leave
            // the body's end ambiguous.
            if (sawLength && length != m_ContentLength)
                return refused(400, "the request gives two Content-Lengths");
            sawLength = true;
            m_ContentLength = length;
        }
    }
    // Chunked framing overrides a Content-Length, though an unreadable or contradictory one has
    // already been refused above.
    if (m_Chunked)
    {
        m_ContentLength = 0;
        m_ChunkAt = m_HeadEnd;
    }
    else if (m_ContentLength > m_BodyBytes)
        return refused(413, "the body of " + bytesText(m_ContentLength) + " is larger than the " + bytesText(m_BodyBytes) +
                                " this server takes");
    Result framed;
    framed.outcome = Whole;
    return framed;
}

RequestFramer::Result RequestFramer::readChunks(const std::string& bytes)
{
    for (;;)
    {
        // Starts at the last unfinished line. A chunk whose data is incomplete does not move
        // m_ChunkAt, so its size line is parsed again on the next call.
        const size_t lineEnd = bytes.find('\n', m_ChunkAt);
        if (lineEnd == std::string::npos)
        {
            if (bytes.size() - m_ChunkAt > MaxChunkLine)
                return refused(400, "a chunk's size line is longer than " + bytesText(MaxChunkLine));
            return needMore();
        }
        const std::string_view line = withoutReturn(std::string_view(bytes).substr(m_ChunkAt, lineEnd - m_ChunkAt));
        if (m_InTrailers)
        {
            if (line.empty())
            {
                m_Length = lineEnd + 1;
                Result whole;
                whole.outcome = Whole;
                return whole;
            }
            // Measured from the start of the trailer, so many short lines are bounded together and
            // not one by one.
            if (lineEnd + 1 - m_TrailerFrom > kMaxHeadBytes)
                return refused(431, "the request's trailer is longer than " + bytesText(kMaxHeadBytes));
            m_ChunkAt = lineEnd + 1;
            continue;
        }

        uint64_t size = 0;
        size_t digits = 0;
        size_t significant = 0;
        for (; digits < line.size() && std::isxdigit(static_cast<unsigned char>(line[digits])) != 0; ++digits)
        {
            const char c = line[digits];
            const uint64_t digit = uint64_t(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
            // Leading zeros are not counted, so "0000000000000000001a" has 2 significant digits
            // and reads as 1 * 16 + 10 = 26.
            if (significant > 0 || digit != 0)
                ++significant;
            size = (size << 4) | digit;
        }
        const std::string_view rest = trimmed(line.substr(digits));
        if (digits == 0 || (!rest.empty() && rest.front() != ';'))
            return refused(400, "the chunk size \"" + std::string(line) + "\" cannot be read");
        // More than 16 significant hex digits have shifted bits out of size, so this must come
        // before size is used.
        if (significant > 16)
            return refused(400, "the chunk size \"" + std::string(line) + "\" is past 64 bits");
        if (size > m_BodyBytes)
            return refused(400, "a chunk of " + bytesText(size) + " is larger than the " + bytesText(m_BodyBytes) +
                                    " a body may have here");
        // The zero chunk ends the data but not the request: trailer lines may follow, and an empty
        // line closes it. In "0\r\n\r\n" that is the very next line.
        if (size == 0)
        {
            m_InTrailers = true;
            m_ChunkAt = lineEnd + 1;
            m_TrailerFrom = m_ChunkAt;
            continue;
        }
        // With a bound of 10, chunks of 6 and 6 end here with 413 at the second, while a single
        // chunk of 11 was refused above with 400.
        if (m_ChunkTotal + size > m_BodyBytes)
            return refused(413, "the body is larger than the " + bytesText(m_BodyBytes) + " this server takes");
        const size_t dataEnd = lineEnd + 1 + size_t(size);
        // Asks for one byte beyond the data, so that bytes[dataEnd] can be read below.
        if (bytes.size() <= dataEnd)
            return needMore();
        // In "3\r\nabc\r\n" the line feed is at 2, so dataEnd is 6, where the '\r' stands, and
        // next becomes 8. A bare '\n' after the data is taken too.
        size_t next = 0;
        if (bytes[dataEnd] == '\n')
            next = dataEnd + 1;
        else if (bytes[dataEnd] != '\r')
            return refused(400, "a chunk does not end where its size says");
        else if (bytes.size() == dataEnd + 1)
            return needMore();
        else if (bytes[dataEnd + 1] != '\n')
            return refused(400, "a chunk does not end where its size says");
        else
            next = dataEnd + 2;
        // Added only once the chunk and its line break are complete, so parsing a partial chunk
        // again does not count it twice.
        m_ChunkTotal += size;
        m_ChunkAt = next;
    }
}

}
