#include "TestSupport/LoopbackServer/LoopbackServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <mutex>
#include <stdexcept>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "TestSupport/LoopbackServer/TestCertificates.h"

namespace testsupport {

namespace {

bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

const size_t ChunkSize = 16 * 1024;
const size_t ServerThreads = 64;
const time_t KeepAliveSeconds = 5;
const time_t ReadTimeoutSeconds = 120;

// Shuts down every connection this process accepted on the port, so that the
// server's threads stop waiting for requests on idle keep-alive connections.
void shutDownAcceptedConnections(int port)
{
    DIR* descriptors = ::opendir("/proc/self/fd");
    if (descriptors == nullptr)
        return;
    while (dirent* entry = ::readdir(descriptors))
    {
        const int descriptor = std::atoi(entry->d_name);
        sockaddr_in local = {};
        socklen_t length = sizeof(local);
        int listening = 0;
        socklen_t flagLength = sizeof(listening);
        if (descriptor <= 2 || descriptor == ::dirfd(descriptors) ||
            ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
            local.sin_family != AF_INET || ntohs(local.sin_port) != port ||
            ::getsockopt(descriptor, SOL_SOCKET, SO_ACCEPTCONN, &listening, &flagLength) != 0 || listening != 0)
            continue;
        ::shutdown(descriptor, SHUT_RDWR);
    }
    ::closedir(descriptors);
}

// Why the port cannot be listened on, from a bind of our own (the server library keeps no error).
std::string bindFailure(int port)
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    if (probe < 0)
        return std::strerror(errno);
    const int reuse = 1;
    ::setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool bound = ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    const int error = errno;
    ::close(probe);
    if (bound)
        return "it could not be listened on";
    if (error == EADDRINUSE)
        return "it is taken by another program";
    return std::strerror(error);
}

}

std::string RecordedRequest::header(const std::string& name) const
{
    for (const auto& line : headers)
        if (sameName(line.first, name))
            return line.second;
    return "";
}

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
    struct Route
    {
        std::vector<LoopbackReply> replies;
        size_t next = 0;
        LoopbackHandler handler;
    };

    Impl(Scheme scheme, int wantedPort) : scheme(scheme)
    {
        if (scheme == Https)
        {
            const TestCertificates& certificates = TestCertificates::instance();
            server = std::make_unique<httplib::SSLServer>(certificates.serverCertificate(), certificates.serverKey());
        }
        else
        {
            server = std::make_unique<httplib::Server>();
        }
        if (!server->is_valid())
            throw std::runtime_error("loopback server: cannot be made");

        const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            answer(request, response);
        };
        server->Get(".*", handler);
        server->Post(".*", handler);
        server->Put(".*", handler);
        server->Delete(".*", handler);
        server->Patch(".*", handler);
        server->Options(".*", handler);
        server->new_task_queue = []() { return new httplib::ThreadPool(ServerThreads); };
        server->set_keep_alive_timeout(KeepAliveSeconds);
        // Head and body go out in separate writes; without this each answer waits for a delayed ack.
        server->set_tcp_nodelay(true);
        server->set_keep_alive_max_count(1000000);
        // Longer than any test client waits: a server that gives up on a slow
        // TLS handshake (sanitizers, a loaded machine) closes a connection the
        // client still takes for open, and its request then fails to send.
        // Stopping releases every blocked read at once.
        server->set_read_timeout(ReadTimeoutSeconds, 0);

        if (wantedPort < 0 || wantedPort > 65535)
            throw std::runtime_error("loopback server: " + std::to_string(wantedPort) + " is not a port");
        // The library's default also shares the port with any other listener on it: a given port
        // is to be ours alone.
        server->set_socket_options([](int socket) {
            const int yes = 1;
            ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        });
        if (wantedPort == 0)
            port = server->bind_to_any_port("127.0.0.1");
        else
            port = server->bind_to_port("127.0.0.1", wantedPort) ? wantedPort : -1;
        if (port <= 0 && wantedPort != 0)
            throw std::runtime_error("loopback server: cannot listen on 127.0.0.1 port " + std::to_string(wantedPort) + ": " +
                                     bindFailure(wantedPort));
        if (port <= 0)
            throw std::runtime_error("loopback server: cannot listen on 127.0.0.1");
        thread = std::thread([this]() { server->listen_after_bind(); });
        // stop() does nothing before the accept loop runs, so wait for it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server->is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }

    ~Impl()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        server->stop();
        shutDownAcceptedConnections(port);
        thread.join();
    }

    void answer(const httplib::Request& request, httplib::Response& response)
    {
        RecordedRequest recorded = record(request);
        LoopbackReply reply = nextReply(recorded);
        if (reply.stall)
        {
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
        changed.notify_all();
        return recorded;
    }

    LoopbackReply nextReply(const RecordedRequest& request)
    {
        LoopbackHandler handler;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto found = routes.find({request.method, request.path});
            if (found == routes.end())
                return LoopbackReply::text(404, "no route");
            Route& route = found->second;
            if (!route.handler)
            {
                const LoopbackReply reply = route.replies[route.next];
                route.next = std::min(route.next + 1, route.replies.size() - 1);
                return reply;
            }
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
        if (offset < holdAfter)
            return true;
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this]() { return stopping || released; });
        return !stopping;
    }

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
        const bool held = reply.holdAfterBytes < reply.body.size();
        if (reply.trickleMillis == 0 && !reply.chunked && !held)
        {
            response.set_content(reply.body, reply.contentType.c_str());
            return;
        }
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
            size_t count = std::min(piece, body->size() - offset);
            if (offset < holdAfter)
                count = std::min(count, holdAfter - offset);
            return sink.write(body->data() + offset, count);
        };
        if (reply.chunked)
        {
            response.set_chunked_content_provider(reply.contentType, [body, writePiece](size_t offset,
                                                                                      httplib::DataSink& sink) {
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
    std::unique_ptr<httplib::Server> server;
    int port = 0;
    std::thread thread;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool stopping = false;
    bool released = false;
    std::map<std::pair<std::string, std::string>, Route> routes;
    std::vector<RecordedRequest> recordedRequests;
};

LoopbackServer::LoopbackServer(Scheme scheme, int port) : m_impl(std::make_unique<Impl>(scheme, port)) {}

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
    if (replies.empty())
        throw std::invalid_argument("loopback server: a route needs a reply");
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    Impl::Route& route = m_impl->routes[{method, path}];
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
