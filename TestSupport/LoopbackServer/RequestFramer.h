#pragma once
// Finds where the HTTP/1.1 request at the front of a connection's bytes ends, as they arrive:
// the head up to its blank line, then a body of its Content-Length or in chunks. A body is refused
// on the length it announces, before it is read: 400 for a length that is negative, past 64 bits
// or not a number, for a chunk size that cannot be read or is larger than the whole body may be,
// and 413 for a body larger than the bound. A head past 64 KiB gets 431.
//
//   RequestFramer framer(limits.bodyBytes);
//   ... bytes += what arrived ...
//   const RequestFramer::Result result = framer.examine(bytes);   // the same bytes, grown
//   if (result.outcome == RequestFramer::Whole) ... the request is bytes.substr(0, framer.length())
//
// The framing is the server library's: chunked when the first Transfer-Encoding is "chunked",
// else the Content-Length, else no body.

#include <cstddef>
#include <cstdint>
#include <string>

namespace testsupport {

class RequestFramer
{
public:
    enum Outcome
    {
        NeedMore,
        Whole,
        Refused,
    };
    struct Result
    {
        Outcome outcome = NeedMore;
        int status = 0;      // of a refusal
        std::string reason;  // of a refusal, for its body
    };

    static constexpr size_t kMaxHeadBytes = 64 * 1024;

    explicit RequestFramer(size_t bodyBytes) : m_BodyBytes(bodyBytes) {}

    Result examine(const std::string& bytes);
    // Once the head is whole.
    bool headWhole() const { return m_HeadEnd != 0; }
    // The head asks for "100 Continue" before its body.
    bool wantsContinue() const { return m_WantsContinue; }
    // The request's bytes, once it is whole.
    size_t length() const { return m_Length; }
    // For the next request on the connection.
    void reset();

private:
    Result readHead(const std::string& bytes);
    Result readChunks(const std::string& bytes);

    size_t m_BodyBytes;
    size_t m_HeadEnd = 0;
    size_t m_SearchFrom = 0;
    bool m_Chunked = false;
    uint64_t m_ContentLength = 0;
    bool m_WantsContinue = false;
    // Chunked bodies: where the next size line (or, past the last chunk, trailer line) starts.
    size_t m_ChunkAt = 0;
    uint64_t m_ChunkTotal = 0;
    bool m_InTrailers = false;
    size_t m_TrailerFrom = 0;
    size_t m_Length = 0;
};

}
