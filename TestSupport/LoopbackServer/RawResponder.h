#pragma once
// A TCP responder on 127.0.0.1 that answers each connection with scripted raw
// bytes, for what a real HTTP server will not send: a status line with nothing
// after it, a body cut short of its Content-Length, broken chunked framing, a
// malformed status line, a connection closed in the middle of the headers or
// without any answer, a giant header line.
//
//   testsupport::RawResponder responder;
//   responder.answer({RawAnswer{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"}});
//   ... client.get(responder.url("/x")) ...
//   responder.requestHeads()[0];   // "GET /x HTTP/1.1\r\nHost: ...\r\n...", lines as sent
//
// Each connection reads one request (its head, and a body of the announced
// Content-Length), records the head byte for byte, sends the next answer (the
// last one repeats) and closes, or holds the connection open until the
// responder stops when the answer says so.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct RawAnswer
{
    std::string bytes;
    bool holdOpen = false;  // keep the connection open after sending, until the responder stops
};

class RawResponder
{
public:
    RawResponder();
    ~RawResponder();
    RawResponder(const RawResponder&) = delete;
    RawResponder& operator=(const RawResponder&) = delete;

    int port() const;
    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(const std::string& pathAndQuery) const;

    void answer(std::vector<RawAnswer> answers);

    // The request heads received so far, up to and including the empty line.
    std::vector<std::string> requestHeads() const;
    // The header lines of one request head, without the request line and the breaks.
    std::vector<std::string> headerLines(size_t request) const;
    bool waitForRequests(size_t count, uint32_t timeoutMillis) const;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}
