#pragma once
// A scripted HTTP or HTTPS server on 127.0.0.1, at a port the system picks,
// standing in for every web service in the project's networked tests.
// Construct it in a test fixture (it listens at once) and let it go out of
// scope to stop it; stopping releases every stalled or delayed answer.
//
//   testsupport::LoopbackServer server;                    // or (LoopbackServer::Https)
//   server.route("GET", "/v1/items", {LoopbackReply::json(401, "{}"), LoopbackReply::json(200, "[]")});
//   server.route("POST", "/token", [](const RecordedRequest& request) {
//       return LoopbackReply::json(200, "{\"token\":\"" + request.body + "\"}");
//   });
//   ... client.get(server.url("/v1/items?x=1")) ...
//   server.requestCount("/v1/items");                      // 2
//   server.requests()[1].header("X-Access-Token");         // what the second request carried
//
// A route answers with its replies in turn and repeats the last one; a handler
// route computes each reply. Unrouted paths answer 404 "no route". Every request
// is recorded (method, path, raw query, header lines, body) before it is answered,
// so a test can wait for it with waitForRequests while the answer is held back.
// Header lines are recorded as the server library parses them: a line with an
// empty value is dropped and percent escapes in values are decoded. Tests of
// lines byte for byte (their order, empty values) use RawResponder.
//
// Replies can be delayed, stalled until the server stops, trickled one byte at
// a time, held after the first bytes of their body until the test releases
// them (releaseHeldReplies) or the server stops, end with a closed connection
// after the head, sent with chunked framing, carry any extra header lines (Set-Cookie
// with or without Expires, Location for redirects) and bodies of any size.
//
// HTTPS uses the certificate of TestCertificates: clients trust
// TestCertificates::instance().caFile() and keep their checks on.
//
// Connections are kept alive between requests; stopping closes them all, so it
// never waits for an idle client. Requests arrive on one thread that waits for
// every connection at once (RequestGate), within the server's LoopbackLimits: a
// slow or idle client holds none of the workers that answer, a head or body that
// does not come in time (at the least rate) gets 408, a body larger than the bound
// is refused with 413 on the length it announces, before it is read; at the bound of
// connections a new one waits until one below the least rate or idle gives way, and
// past the bound of bytes held at once the request held longest is refused with 503.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport/LoopbackServer/LoopbackLimits.h"

namespace testsupport {

using HeaderLines = std::vector<std::pair<std::string, std::string>>;

struct RecordedRequest
{
    std::string method;
    std::string path;
    std::string query;  // the raw text after "?", empty when there is none
    HeaderLines headers;
    std::string body;

    // The first value of a header (name compared without case); "" when missing.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
    size_t headerCount(const std::string& name) const;
};

struct LoopbackReply
{
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    HeaderLines headers;         // extra response header lines, in order
    uint32_t delayMillis = 0;    // wait before answering
    bool stall = false;          // answer only when the server stops
    uint32_t trickleMillis = 0;  // send the body one byte at a time, pausing this long before each
    bool chunked = false;        // chunked framing instead of a Content-Length
    size_t holdAfterBytes = SIZE_MAX;  // send this much of the body, then wait for releaseHeldReplies
    bool closeConnection = false;  // send the head, then close the connection without the body

    static LoopbackReply text(int status, const std::string& body);
    static LoopbackReply json(int status, const std::string& body);
    static LoopbackReply redirect(const std::string& location, int status = 302);

    LoopbackReply& withHeader(const std::string& name, const std::string& value);
    LoopbackReply& delayedBy(uint32_t millis);
    LoopbackReply& stalled();
    LoopbackReply& trickled(uint32_t millisPerByte);
    LoopbackReply& chunkedFraming();
    LoopbackReply& heldAfter(size_t bodyBytes);
    LoopbackReply& closedAfterHead();
};

using LoopbackHandler = std::function<LoopbackReply(const RecordedRequest&)>;

class LoopbackServer
{
public:
    enum Scheme
    {
        Http,
        Https,
    };

    // Port 0 takes one the system picks; a given port that cannot be listened on (taken by
    // another program) throws std::runtime_error saying why.
    explicit LoopbackServer(Scheme scheme = Http, int port = 0, const LoopbackLimits& limits = LoopbackLimits());
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const;
    // "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>".
    std::string baseUrl() const;
    // The base URL followed by a path that begins with "/" (and may hold a query).
    std::string url(const std::string& pathAndQuery) const;

    // Replaces any earlier route of the method and path. The method is upper case.
    void route(const std::string& method, const std::string& path, std::vector<LoopbackReply> replies);
    void route(const std::string& method, const std::string& path, LoopbackHandler handler);

    std::vector<RecordedRequest> requests() const;
    size_t requestCount() const;
    size_t requestCount(const std::string& path) const;
    // True once at least `count` requests were recorded; false after the timeout.
    bool waitForRequests(size_t count, uint32_t timeoutMillis) const;

    // Lets every held reply, now and later, send the rest of its body.
    void releaseHeldReplies();

    // Stops listening, ends every connection and waits for the answers under way, whose
    // stalls and delays end at once; what the handlers use may go after it. The destructor
    // stops too.
    void stop();
    // For a handler that holds its answer: true once the server stops, false after the time-out.
    bool waitForStop(uint32_t timeoutMillis) const;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}
