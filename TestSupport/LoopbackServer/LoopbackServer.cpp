/*
 * Answers HTTP requests from a script: a RequestGate hands over connections whose request has come
 * whole, and a fixed pool of workers answers them through httplib's routing. A connection is owned
 * by one holder at a time, moving from the gate to the queue, to a worker, and back to the gate
 * when it stays open. Each request that reaches the handler is recorded before its reply is chosen
 * and turned into a response. workMutex guards the queue and the connections being answered; mutex
 * guards routes, records and the stop and release flags, and `changed` wakes those who wait on
 * them. Neither lock is held while a scripted handler runs or a body is written.
 */
#include "TestSupport/LoopbackServer/LoopbackServer.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <pthread.h>
#include <set>
#include <signal.h>
#include <stdexcept>
#include <strings.h>
#include <thread>

#include "TestSupport/LoopbackServer/RequestGate.h"
#include "TestSupport/LoopbackServer/RequestStream.h"
#include "TestSupport/LoopbackServer/TestCertificates.h"

namespace testsupport {

namespace {

// Header names match without case. Comparing the sizes first also settles names that hold a NUL,
// at which strcasecmp would stop.
bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The largest piece of a body that is sent through a provider without trickling.
const size_t ChunkSize = 16 * 1024;
// Also the number of answers that can be under way at once: a stalled, delayed or held reply keeps
// its worker, so with 64 of them waiting the next whole request stays queued until one ends.
const size_t ServerThreads = 64;
// The server library's own time-out for a write.
const int WriteTimeoutMillis = 5000;

// The caller owns the context returned and frees it; null when any step fails. OpenSSL takes its
// own references to the certificate and the key, so the shared TestCertificates keep theirs. The
// last check makes sure that the two belong together.
SSL_CTX* serverContext()
{
    const TestCertificates& certificates = TestCertificates::instance();
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (context == nullptr)
        return nullptr;
    SSL_CTX_set_options(context, SSL_OP_NO_COMPRESSION | SSL_OP_NO_SESSION_RESUMPTION_ON_RENEGOTIATION);
    if (SSL_CTX_use_certificate(context, certificates.serverCertificate()) != 1 ||
        SSL_CTX_use_PrivateKey(context, certificates.serverKey()) != 1 || SSL_CTX_check_private_key(context) != 1)
    {
        SSL_CTX_free(context);
        return nullptr;
    }
    return context;
}

}

std::string RecordedRequest::header(const std::string& name) const
{
    for (const auto& line : headers)
        if (sameName(line.first, name))
            return line.second;
    return "";
}

// Tells a missing header from an empty one, which header() returns alike as "".
bool RecordedRequest::hasHeader(const std::string& name) const
{
    return headerCount(name) > 0;
}

size_t RecordedRequest::headerCount(const std::string& name) const
{
    return static_cast<size_t>(std::count_if(headers.begin(), headers.end(),
                                             [&name](const auto& line) { return sameName(line.first, name); }));
}

LoopbackReply LoopbackReply::text(int status, const std::string& body)
{
    LoopbackReply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

LoopbackReply LoopbackReply::json(int status, const std::string& body)
{
    LoopbackReply reply = text(status, body);
    reply.contentType = "application/json";
    return reply;
}

LoopbackReply LoopbackReply::redirect(const std::string& location, int status)
{
    LoopbackReply reply = text(status, "");
    reply.headers.emplace_back("Location", location);
    return reply;
}

LoopbackReply& LoopbackReply::withHeader(const std::string& name, const std::string& value)
{
    headers.emplace_back(name, value);
    return *this;
}

LoopbackReply& LoopbackReply::delayedBy(uint32_t millis)
{
    delayMillis = millis;
    return *this;
}

LoopbackReply& LoopbackReply::stalled()
{
    stall = true;
    return *this;
}

LoopbackReply& LoopbackReply::trickled(uint32_t millisPerByte)
{
    trickleMillis = millisPerByte;
    return *this;
}

LoopbackReply& LoopbackReply::chunkedFraming()
{
    chunked = true;
    return *this;
}

LoopbackReply& LoopbackReply::heldAfter(size_t bodyBytes)
{
    holdAfterBytes = bodyBytes;
    return *this;
}

LoopbackReply& LoopbackReply::closedAfterHead()
{
    closeConnection = true;
    return *this;
}

class LoopbackServer::Impl
{
public:
    // The server library's routing and answers, for requests that have come whole. The library
    // takes a listening socket of its own as the sign that it runs: bodies made piece by piece
    // stop once it is gone. Here the gate listens, so the sign is a mark, taken away at the stop
    // (before the library, which never listened, could close anything through it).
    class Router : public httplib::Server
    {
    public:
        Router() { svr_sock_ = std::numeric_limits<int>::max(); }
        void markStopped() { svr_sock_ = INVALID_SOCKET; }
        // True when the answer went out whole; `closed` when the client asked for the connection's end.
        bool answer(httplib::Stream& stream, bool& closed) { return process_request(stream, false, closed, nullptr); }
    };

    // Answers either by the handler or, when that is empty, from the replies. `next` is the index
    // of the reply to give next and stays below replies.size().
    struct Route
    {
        std::vector<LoopbackReply> replies;
        size_t next = 0;
        LoopbackHandler handler;
    };

    // The order counts: handlers and settings are complete before the workers start, since these
    // read the router without a lock. The gate may queue requests before the first worker runs;
    // they wait in the queue until one takes them.
    Impl(Scheme scheme, int wantedPort, const LoopbackLimits& limits) : scheme(scheme)
    {
        if (scheme == Https)
        {
            tls = serverContext();
            if (tls == nullptr)
                throw std::runtime_error("loopback server: cannot be made");
        }
        // One handler serves every path of these methods; the scripted routes are looked up later
        // in nextReply, so they can be changed while the server runs.
        const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            answer(request, response);
        };
        router.Get(".*", handler);
        router.Post(".*", handler);
        router.Put(".*", handler);
        router.Delete(".*", handler);
        router.Patch(".*", handler);
        router.Options(".*", handler);
        // The library counts in whole seconds, so the idle time is rounded up: 5000 ms gives 5,
        // and 250 ms gives 1 rather than 0.
        router.set_keep_alive_timeout(time_t((limits.idleMillis + 999) / 1000));
        router.set_keep_alive_max_count(1000000);
        try
        {
            gate = std::make_unique<RequestGate>(wantedPort, tls, limits, [this](std::unique_ptr<LoopbackConnection> connection) {
                queueRequest(std::move(connection));
            });
        }
        catch (...)
        {
            // ~Impl does not run when the constructor throws, so the context is freed here; for
            // plain HTTP it is null, which SSL_CTX_free ignores.
            SSL_CTX_free(tls);
            throw;
        }
        port = gate->port();
        for (size_t i = 0; i < ServerThreads; ++i)
            workers.emplace_back([this]() { work(); });
    }

    ~Impl()
    {
        // The gate was given this context, so it and the workers have to end before the context is
        // released.
        stop();
        SSL_CTX_free(tls);
    }

    // Handlers first (their waits end), then the gate with every connection it holds, then the
    // connections the workers answer on, so that their writes fail at once; then the workers.
    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Makes a second call return at once, as when the destructor follows an explicit
            // stop(). A handler must not call stop(), since it would join the very worker it runs
            // on.
            if (stopping)
                return;
            stopping = true;
        }
        // The flag was set under the mutex, so a waiter cannot miss it between testing its
        // condition and falling asleep. The lock is free again here because the woken workers need
        // it to go on.
        changed.notify_all();
        router.markStopped();
        gate->stop();
        {
            std::lock_guard<std::mutex> lock(workMutex);
            workStopping = true;
            queued.clear();
            // These pointers are valid under workMutex: a worker takes its connection out of the
            // set under the same lock before it destroys it or gives it back.
            for (LoopbackConnection* connection : answering)
                connection->shutDown();
        }
        workChanged.notify_all();
        // Joined without workMutex, which each worker still needs to take its connection out of
        // `answering` and to see workStopping.
        for (std::thread& worker : workers)
            worker.join();
        workers.clear();
    }

    void queueRequest(std::unique_ptr<LoopbackConnection> connection)
    {
        {
            std::lock_guard<std::mutex> lock(workMutex);
            // A request that arrives after the stop is dropped, and its connection goes with the
            // unique_ptr; otherwise it would sit in a queue that no worker empties.
            if (workStopping)
                return;
            queued.push_back(std::move(connection));
        }
        workChanged.notify_one();
    }

    void work()
    {
        // Writing to a socket whose peer has gone can raise SIGPIPE, which by default ends the
        // process. Blocked on this thread, the signal does no harm and the write just reports its
        // error.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        for (;;)
        {
            std::unique_ptr<LoopbackConnection> connection;
            {
                std::unique_lock<std::mutex> lock(workMutex);
                workChanged.wait(lock, [this]() { return workStopping || !queued.empty(); });
                if (workStopping)
                    return;
                connection = std::move(queued.front());
                queued.pop_front();
                // Registered under the same lock that took it off the queue, so stop() finds the
                // connection in one place or the other and can end it.
                answering.insert(connection.get());
            }
            const bool keep = answerOne(*connection);
            {
                std::lock_guard<std::mutex> lock(workMutex);
                answering.erase(connection.get());
                // The connection is destroyed at the end of this pass, and the next pass sees
                // workStopping and returns.
                if (workStopping)
                    continue;
            }
            // The gate goes on to read the next request. A connection that is not kept is closed
            // as the unique_ptr leaves scope.
            if (keep)
                gate->giveBack(std::move(connection));
        }
    }

    // True when the connection stays open for the next request.
    bool answerOne(LoopbackConnection& connection)
    {
        // The length of the whole request at the front of the input, taken before the framer is
        // reset below.
        const size_t length = connection.framer.length();
        bool closed = false;
        bool written = false;
        {
            // The workers share the router, which the library only reads while it answers: its
            // routes and settings are all set before the workers start. ThreadSanitizer reports a
            // memcmp against a memcpy in here when the first requests come on several workers at
            // once: that is the set of method names the library builds at its first request line,
            // once, under the compiler's guard, whose check in the uninstrumented library the
            // sanitizer cannot see (tools/tsan-suppressions.txt).
            RequestStream stream(connection, length, WriteTimeoutMillis);
            written = router.answer(stream, closed);
        }
        // Only the answered request is removed, because a client may have sent the start of its
        // next one already: with 300 bytes held and a length of 180, the last 120 stay for the
        // gate. The framer and the `continued` mark start afresh for them.
        connection.input.erase(0, length);
        connection.framer.reset();
        connection.continued = false;
        return written && !closed;
    }

    void answer(const httplib::Request& request, httplib::Response& response)
    {
        // Recorded first, so that a test can see the request with waitForRequests while its answer
        // is stalled, delayed or held.
        RecordedRequest recorded = record(request);
        LoopbackReply reply = nextReply(recorded);
        if (reply.stall)
        {
            // Wakes when the server stops; the hour is only an upper bound. Either way the answer
            // is 503 and the scripted reply is not used.
            waitUntilStopping(std::chrono::hours(1));
            response.status = 503;
            return;
        }
        if (reply.delayMillis > 0 && waitUntilStopping(std::chrono::milliseconds(reply.delayMillis)))
        {
            response.status = 503;
            return;
        }
        fill(reply, response);
    }

    RecordedRequest record(const httplib::Request& request)
    {
        RecordedRequest recorded;
        recorded.method = request.method;
        recorded.path = request.path;
        // The query is cut from the raw target: "/v1/items?x=1" gives "x=1". A target without "?"
        // leaves it empty.
        const size_t question = request.target.find('?');
        if (question != std::string::npos)
            recorded.query = request.target.substr(question + 1);
        for (const auto& line : request.headers)
            recorded.headers.emplace_back(line.first, line.second);
        recorded.body = request.body;
        {
            std::lock_guard<std::mutex> lock(mutex);
            recordedRequests.push_back(recorded);
        }
        // Wakes waitForRequests. Other waiters on the same condition test their own flags again
        // and go back to sleep.
        changed.notify_all();
        return recorded;
    }

    LoopbackReply nextReply(const RecordedRequest& request)
    {
        LoopbackHandler handler;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Method and path must match exactly, and the query takes no part in it.
            auto found = routes.find({request.method, request.path});
            if (found == routes.end())
                return LoopbackReply::text(404, "no route");
            Route& route = found->second;
            if (!route.handler)
            {
                const LoopbackReply reply = route.replies[route.next];
                // Steps forward but stays on the last reply: with two replies `next` goes 0, 1, 1,
                // so the second one repeats. The subtraction relies on route() having refused an
                // empty list.
                route.next = std::min(route.next + 1, route.replies.size() - 1);
                return reply;
            }
            // Copied so that it can run after the lock is released. A handler may then call
            // waitForStop, requests or route, which take the same mutex, and replacing the route
            // meanwhile does not touch the copy. Several workers may run one handler at once, so
            // state it shares needs its own guard.
            handler = route.handler;
        }
        return handler(request);
    }

    // True when the server began stopping before the time passed.
    template <class Duration>
    bool waitUntilStopping(Duration duration)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, duration, [this]() { return stopping; });
    }

    // False when the server began stopping while the body was held.
    bool waitAtHold(size_t offset, size_t holdAfter)
    {
        // Bytes before the hold pass freely. A hold at 0 therefore stops the body before its first
        // byte.
        if (offset < holdAfter)
            return true;
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this]() { return stopping || released; });
        return !stopping;
    }

    // Picks the simplest way to send the reply. closeConnection is looked at first and overrides
    // trickling, chunking and holding; a body with none of these goes out in one go with its
    // length.
    void fill(const LoopbackReply& reply, httplib::Response& response)
    {
        response.status = reply.status;
        for (const auto& line : reply.headers)
            response.headers.emplace(line.first, line.second);
        if (reply.closeConnection)
        {
            // The head promises a body that never comes: the provider's refusal closes the connection.
            response.set_content_provider(reply.body.size() + 1, reply.contentType,
                                          [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        }
        // A hold at or past the end of the body holds nothing, which is also how the default
        // SIZE_MAX means no hold.
        const bool held = reply.holdAfterBytes < reply.body.size();
        if (reply.trickleMillis == 0 && !reply.chunked && !held)
        {
            response.set_content(reply.body, reply.contentType.c_str());
            return;
        }
        // The library calls the providers after this method has returned and the reply is gone, so
        // they share ownership of a copy of the body.
        auto body = std::make_shared<std::string>(reply.body);
        const uint32_t pause = reply.trickleMillis;
        const size_t piece = pause > 0 ? 1 : ChunkSize;
        const size_t holdAfter = reply.holdAfterBytes;
        // The next piece from the offset: it ends at the hold until the hold is released.
        auto writePiece = [this, body, pause, piece, holdAfter](size_t offset, httplib::DataSink& sink) {
            if (!waitAtHold(offset, holdAfter))
                return false;
            if (pause > 0 && waitUntilStopping(std::chrono::milliseconds(pause)))
                return false;
            // Ends a piece exactly at the hold. For 40000 bytes held after 20000, the pieces are
            // 16384 and 3616; the call at offset 20000 then waits, and after the release 16384 and
            // 3616 follow.
            size_t count = std::min(piece, body->size() - offset);
            if (offset < holdAfter)
                count = std::min(count, holdAfter - offset);
            return sink.write(body->data() + offset, count);
        };
        if (reply.chunked)
        {
            response.set_chunked_content_provider(reply.contentType, [body, writePiece](size_t offset,
                                                                                      httplib::DataSink& sink) {
                // Chunked framing announces no length, so the end has to be signalled with done().
                // The check comes before writePiece, whose subtraction needs an offset within the
                // body.
                if (offset >= body->size())
                {
                    sink.done();
                    return true;
                }
                return writePiece(offset, sink);
            });
            return;
        }
        response.set_content_provider(body->size(), reply.contentType,
                                      [writePiece](size_t offset, size_t, httplib::DataSink& sink) {
                                          return writePiece(offset, sink);
                                      });
    }

    Scheme scheme;
    SSL_CTX* tls = nullptr;
    Router router;
    std::unique_ptr<RequestGate> gate;
    int port = 0;

    std::mutex workMutex;
    std::condition_variable workChanged;
    bool workStopping = false;
    std::deque<std::unique_ptr<LoopbackConnection>> queued;
    // Connections owned by workers at the moment, kept as plain pointers only so that stop() can
    // shut them down.
    std::set<LoopbackConnection*> answering;
    std::vector<std::thread> workers;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool stopping = false;
    // Nothing sets it back, so one release covers every later hold as well.
    bool released = false;
    std::map<std::pair<std::string, std::string>, Route> routes;
    std::vector<RecordedRequest> recordedRequests;
};

LoopbackServer::LoopbackServer(Scheme scheme, int port, const LoopbackLimits& limits)
    : m_impl(std::make_unique<Impl>(scheme, port, limits))
{
}

void LoopbackServer::stop()
{
    m_impl->stop();
}

bool LoopbackServer::waitForStop(uint32_t timeoutMillis) const
{
    return m_impl->waitUntilStopping(std::chrono::milliseconds(timeoutMillis));
}

// Defined here, where Impl is complete, as the unique_ptr needs in order to delete it; ~Impl then
// does the stopping.
LoopbackServer::~LoopbackServer() = default;

int LoopbackServer::port() const
{
    return m_impl->port;
}

std::string LoopbackServer::baseUrl() const
{
    return std::string(m_impl->scheme == Https ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_impl->port);
}

std::string LoopbackServer::url(const std::string& pathAndQuery) const
{
    return baseUrl() + pathAndQuery;
}

void LoopbackServer::route(const std::string& method, const std::string& path, std::vector<LoopbackReply> replies)
{
    // Refused here because nextReply always reads a reply at `next`.
    if (replies.empty())
        throw std::invalid_argument("loopback server: a route needs a reply");
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    Impl::Route& route = m_impl->routes[{method, path}];
    // Clears what an earlier route left: an old handler would win over the new replies, and an old
    // `next` could point past their end.
    route = Impl::Route();
    route.replies = std::move(replies);
}

void LoopbackServer::route(const std::string& method, const std::string& path, LoopbackHandler handler)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    Impl::Route& route = m_impl->routes[{method, path}];
    route = Impl::Route();
    route.handler = std::move(handler);
}

std::vector<RecordedRequest> LoopbackServer::requests() const
{
    // Returns a copy made under the lock, since workers may append to the list while the test
    // looks at its own.
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->recordedRequests;
}

size_t LoopbackServer::requestCount() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->recordedRequests.size();
}

size_t LoopbackServer::requestCount(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    const auto& all = m_impl->recordedRequests;
    return static_cast<size_t>(
        std::count_if(all.begin(), all.end(), [&path](const RecordedRequest& request) { return request.path == path; }));
}

bool LoopbackServer::waitForRequests(size_t count, uint32_t timeoutMillis) const
{
    std::unique_lock<std::mutex> lock(m_impl->mutex);
    // Counts all requests since the server was made, as the list only grows; a count already
    // reached returns true without waiting.
    return m_impl->changed.wait_for(lock, std::chrono::milliseconds(timeoutMillis),
                                    [this, count]() { return m_impl->recordedRequests.size() >= count; });
}

void LoopbackServer::releaseHeldReplies()
{
    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        m_impl->released = true;
    }
    m_impl->changed.notify_all();
}

}
