#include "TestSupport/LoopbackServer/RequestGate.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace testsupport {

namespace {

// A refused request's last bytes are read this long at most, so that closing the connection
// does not reset it before the client has read the refusal.
const uint32_t LingerMillis = 1000;
const int RefusalWriteMillis = 100;
// Connections accepted at most between two turns of the held ones.
const size_t AcceptsPerTurn = 256;
// When no descriptor is left for a new connection, the listener rests this long.
const auto AcceptPause = std::chrono::milliseconds(100);
// What a refused connection still sends is read this much at a time, and dropped.
const size_t LingerReadBytes = 64 * 1024;
// The bound of connections when none is given: half the descriptors, so that the answers under
// way, the program's own files and a new connection always find one.
const size_t FewestDerivedConnections = 16;
const size_t MostDerivedConnections = 65536;

const char* statusText(int status)
{
    switch (status)
    {
    case 400: return "Bad Request";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    default: return "Error";
    }
}

std::string listenFailure(int error)
{
    if (error == EADDRINUSE)
        return "it is taken by another program";
    return std::strerror(error);
}

int listenOn(int wantedPort, int& port)
{
    if (wantedPort < 0 || wantedPort > 65535)
        throw std::runtime_error("loopback server: " + std::to_string(wantedPort) + " is not a port");
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0)
        throw std::runtime_error(std::string("loopback server: cannot make a socket: ") + std::strerror(errno));
    // Not SO_REUSEPORT: a given port is to be ours alone.
    const int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(wantedPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(listener, SOMAXCONN) != 0)
    {
        const int error = errno;
        ::close(listener);
        if (wantedPort == 0)
            throw std::runtime_error("loopback server: cannot listen on 127.0.0.1: " + listenFailure(error));
        throw std::runtime_error("loopback server: cannot listen on 127.0.0.1 port " + std::to_string(wantedPort) + ": " +
                                 listenFailure(error));
    }
    socklen_t length = sizeof(address);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return listener;
}

size_t connectionBound(size_t wanted)
{
    if (wanted != 0)
        return wanted;
    rlimit files = {};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY)
        return MostDerivedConnections;
    return std::clamp<size_t>(size_t(files.rlim_cur / 2), FewestDerivedConnections, MostDerivedConnections);
}

int millisUntil(std::chrono::steady_clock::time_point when, std::chrono::steady_clock::time_point now)
{
    if (when <= now)
        return 0;
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(when - now).count() + 1;
    return int(std::min<long long>(millis, 60000));
}

}

RequestGate::RequestGate(int port, SSL_CTX* tls, const LoopbackLimits& limits, Deliver deliver)
    : m_Tls(tls), m_Limits(limits), m_Deliver(std::move(deliver)), m_MaxConnections(connectionBound(limits.connections))
{
    m_Listener = listenOn(port, m_Port);
    m_Wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_Wake < 0)
    {
        ::close(m_Listener);
        throw std::runtime_error("loopback server: cannot make the gate's wake-up descriptor");
    }
    m_Thread = std::thread([this]() { run(); });
}

RequestGate::~RequestGate()
{
    stop();
    ::close(m_Wake);
}

void RequestGate::giveBack(std::unique_ptr<LoopbackConnection> connection)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Stopping)
            return;
        m_GivenBack.push_back(std::move(connection));
    }
    const uint64_t one = 1;
    ssize_t ignored = ::write(m_Wake, &one, sizeof(one));
    (void)ignored;
}

void RequestGate::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
        m_GivenBack.clear();
    }
    const uint64_t one = 1;
    ssize_t ignored = ::write(m_Wake, &one, sizeof(one));
    (void)ignored;
    if (m_Thread.joinable())
        m_Thread.join();
}

void RequestGate::hold(std::unique_ptr<LoopbackConnection> connection, Phase phase, Clock::time_point now)
{
    Held held;
    held.connection = std::move(connection);
    held.phase = phase;
    held.deadline = now + std::chrono::milliseconds(phase == Handshake ? m_Limits.pauseMillis : m_Limits.idleMillis);
    held.began = now;
    held.heard = now;
    // An answered request's room goes with it; a connection waiting for its next one keeps none.
    held.connection->input.shrink_to_fit();
    m_Held.push_back(std::move(held));
    count(m_Held.back());
}

RequestGate::Clock::time_point RequestGate::behindAt(const Held& held, uint32_t graceMillis) const
{
    const size_t bytes = held.connection->input.size() > held.phaseFrom ? held.connection->input.size() - held.phaseFrom : 0;
    const auto earned = m_Limits.bytesPerSecond == 0 ? std::chrono::microseconds(0)
                                                     : std::chrono::microseconds(uint64_t(bytes) * 1000000 / m_Limits.bytesPerSecond);
    return held.began + std::chrono::milliseconds(graceMillis) + earned;
}

void RequestGate::setDeadline(Held& held)
{
    if (held.phase == Head)
        held.deadline = behindAt(held, m_Limits.headMillis);
    else if (held.phase == Body)
        held.deadline = std::min(held.heard + std::chrono::milliseconds(m_Limits.pauseMillis), behindAt(held, m_Limits.bodyMillis));
}

std::pair<int, RequestGate::Clock::time_point> RequestGate::givesWay(const Held& held) const
{
    switch (held.phase)
    {
    case Lingering: return {0, Clock::time_point::min()};
    case Head:
    case Body: return {1, behindAt(held, m_Limits.graceMillis)};
    case Handshake: return {1, held.began + std::chrono::milliseconds(m_Limits.graceMillis)};
    case Idle: break;
    }
    return {2, held.heard + std::chrono::milliseconds(m_Limits.activeMillis)};
}

bool RequestGate::makeRoomForOne(Clock::time_point now, bool close)
{
    if (m_Held.size() < m_MaxConnections)
        return true;
    // Many clients that send little and slowly must not push out one that keeps up, so only one
    // refused, behind the least rate or idle a while goes: refused first, then the request furthest
    // behind, then the connection idle longest.
    auto yielding = m_Held.end();
    std::pair<int, Clock::time_point> first{3, Clock::time_point::max()};
    for (auto it = m_Held.begin(); it != m_Held.end(); ++it)
    {
        const std::pair<int, Clock::time_point> way = givesWay(*it);
        if (way.second <= now && way < first)
        {
            first = way;
            yielding = it;
        }
    }
    if (yielding == m_Held.end())
        return false;
    if (close)
    {
        release(*yielding);
        m_Held.erase(yielding);
    }
    return true;
}

RequestGate::Clock::time_point RequestGate::nextGivingWay() const
{
    Clock::time_point next = Clock::time_point::max();
    for (const Held& held : m_Held)
        next = std::min(next, givesWay(held).second);
    return next;
}

void RequestGate::count(Held& held)
{
    const size_t bytes = held.connection->input.size();
    m_HeldBytes = m_HeldBytes - held.counted + bytes;
    held.counted = bytes;
}

void RequestGate::release(Held& held)
{
    m_HeldBytes = m_HeldBytes - held.counted;
    held.counted = 0;
    held.connection.reset();
}

void RequestGate::makeRoom()
{
    for (Held& held : m_Held)
    {
        if (m_HeldBytes <= m_Limits.heldBytes)
            return;
        if (held.connection != nullptr && held.counted > 0)
            refuse(held, 503, "the server holds as many unfinished requests as it can; try again");
    }
}

void RequestGate::run()
{
    // A write to a connection the peer closed fails instead of ending the program.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    std::vector<pollfd> entries;
    for (;;)
    {
        std::vector<std::unique_ptr<LoopbackConnection>> returned;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_Stopping)
                break;
            returned.swap(m_GivenBack);
        }
        Clock::time_point now = Clock::now();
        // A connection given back may already hold the next request.
        for (std::unique_ptr<LoopbackConnection>& connection : returned)
        {
            // Its descriptor is open already: past the bound it stays when nothing gives way.
            makeRoomForOne(now);
            hold(std::move(connection), Idle, now);
            if (!m_Held.back().connection->input.empty() && !examine(m_Held.back(), LoopbackConnection::Moved, now))
            {
                release(m_Held.back());
                m_Held.pop_back();
            }
        }
        makeRoom();

        // Past the bound, new connections wait in the listener's queue until one held gives way.
        const bool room = makeRoomForOne(now, false);
        const bool accepting = now >= m_AcceptPausedUntil && room;
        entries.clear();
        entries.push_back({m_Wake, POLLIN, 0});
        entries.push_back({accepting ? m_Listener : -1, POLLIN, 0});
        Clock::time_point nearest = now < m_AcceptPausedUntil ? m_AcceptPausedUntil : Clock::time_point::max();
        if (!room)
            nearest = std::min(nearest, nextGivingWay());
        for (const Held& held : m_Held)
        {
            entries.push_back({held.connection->descriptor(), short(held.connection->wantsWrite() ? POLLOUT : POLLIN), 0});
            nearest = std::min(nearest, held.deadline);
        }
        const int timeout = nearest == Clock::time_point::max() ? -1 : millisUntil(nearest, now);
        if (::poll(entries.data(), entries.size(), timeout) < 0 && errno != EINTR)
            break;

        now = Clock::now();
        if ((entries[0].revents & POLLIN) != 0)
        {
            uint64_t count = 0;
            ssize_t ignored = ::read(m_Wake, &count, sizeof(count));
            (void)ignored;
        }
        // Each held connection at its entry; those accepted now come after them. Those that
        // leave go once all had their turn, as making room may refuse any of them.
        const size_t polled = m_Held.size();
        for (size_t i = 0; i < polled; ++i)
        {
            Held& held = m_Held[i];
            bool stays = true;
            if (entries[i + 2].revents != 0)
                stays = step(held, now);
            else if (now >= held.deadline)
                stays = expire(held, now);
            if (!stays)
                release(held);
        }
        std::erase_if(m_Held, [](const Held& held) { return held.connection == nullptr; });
        if ((entries[1].revents & POLLIN) != 0)
            acceptAll(now);
    }
    m_Held.clear();
    m_HeldBytes = 0;
    ::close(m_Listener);
    m_Listener = -1;
}

void RequestGate::acceptAll(Clock::time_point now)
{
    // A flood of connections must leave the held ones their turn.
    for (size_t taken = 0; taken < AcceptsPerTurn && makeRoomForOne(now, false); ++taken)
    {
        const int descriptor = ::accept4(m_Listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor < 0)
        {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                m_AcceptPausedUntil = now + AcceptPause;
            return;
        }
        // Head and body go out in separate writes; without this each answer waits for a delayed ack.
        const int yes = 1;
        ::setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
        makeRoomForOne(now);
        auto connection = std::make_unique<LoopbackConnection>(descriptor, m_Tls, m_Limits.bodyBytes);
        hold(std::move(connection), m_Tls != nullptr ? Handshake : Idle, now);
    }
}

bool RequestGate::step(Held& held, Clock::time_point now)
{
    LoopbackConnection& connection = *held.connection;
    // Room for the largest request, chunk lines and all; past it the request is refused.
    const size_t limit = RequestFramer::kMaxHeadBytes * 2 + m_Limits.bodyBytes + m_Limits.bodyBytes / 2;
    if (held.phase == Lingering)
    {
        const LoopbackConnection::Progress progress = connection.readAvailable(LingerReadBytes);
        connection.dropInput();
        return progress != LoopbackConnection::Ended;
    }
    if (held.phase == Handshake)
    {
        const LoopbackConnection::Progress progress = connection.handshake();
        if (progress != LoopbackConnection::Moved)
            return progress == LoopbackConnection::Waiting;
        held.heard = now;
        held.began = now;
        held.phase = Idle;
        held.deadline = now + std::chrono::milliseconds(m_Limits.idleMillis);
    }
    // What the other connections leave of the bound in all, and a byte more to tell it is passed.
    const size_t others = m_HeldBytes - held.counted;
    const size_t left = m_Limits.heldBytes > others ? m_Limits.heldBytes - others : 0;
    const LoopbackConnection::Progress progress = connection.readAvailable(std::min(limit, left + 1));
    if (progress == LoopbackConnection::Moved)
        held.heard = now;
    count(held);
    if (m_HeldBytes > m_Limits.heldBytes)
    {
        makeRoom();
        if (held.phase == Lingering)
            return true;
    }
    if (progress == LoopbackConnection::Waiting && connection.input.size() >= limit)
    {
        refuse(held, 413, "the request is larger than this server takes");
        return true;
    }
    return examine(held, progress, now);
}

bool RequestGate::examine(Held& held, LoopbackConnection::Progress progress, Clock::time_point now)
{
    LoopbackConnection& connection = *held.connection;
    if (connection.input.empty())
        return progress != LoopbackConnection::Ended;
    if (held.phase == Idle)
    {
        held.phase = Head;
        held.began = now;
        held.phaseFrom = 0;
    }
    const RequestFramer::Result result = connection.framer.examine(connection.input);
    if (result.outcome == RequestFramer::Refused)
    {
        refuse(held, result.status, result.reason);
        return true;
    }
    if (result.outcome == RequestFramer::Whole)
    {
        m_Deliver(std::move(held.connection));
        return false;
    }
    if (progress == LoopbackConnection::Ended)
        return false;
    if (connection.framer.headWhole() && held.phase == Head)
    {
        // The body's rate counts from here, without the bytes that came with the head.
        held.phase = Body;
        held.began = now;
        held.phaseFrom = connection.input.size();
    }
    setDeadline(held);
    if (held.phase == Head)
        return true;
    if (connection.framer.wantsContinue() && !connection.continued)
    {
        static const char Continue[] = "HTTP/1.1 100 Continue\r\n\r\n";
        connection.continued = true;
        if (!connection.writeAll(Continue, sizeof(Continue) - 1, RefusalWriteMillis))
            return false;
    }
    return true;
}

bool RequestGate::expire(Held& held, Clock::time_point now)
{
    const std::string rate = std::to_string(m_Limits.bytesPerSecond) + " bytes a second";
    if (held.phase == Head)
    {
        refuse(held, 408, "the request's head came slower than " + rate + " past its first " + std::to_string(m_Limits.headMillis) + " ms");
        return true;
    }
    if (held.phase == Body && now >= behindAt(held, m_Limits.bodyMillis))
    {
        refuse(held, 408, "the request's body came slower than " + rate + " past its first " + std::to_string(m_Limits.bodyMillis) + " ms");
        return true;
    }
    if (held.phase == Body)
    {
        refuse(held, 408, "the request's body paused for longer than " + std::to_string(m_Limits.pauseMillis) + " ms");
        return true;
    }
    return false;
}

void RequestGate::refuse(Held& held, int status, const std::string& reason)
{
    held.connection->dropInput();
    count(held);
    const std::string body = reason + "\n";
    const std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + statusText(status) +
                               "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
                               "\r\nConnection: close\r\n\r\n" + body;
    held.connection->writeAll(answer.data(), answer.size(), RefusalWriteMillis);
    held.connection->finishSending();
    held.phase = Lingering;
    held.deadline = Clock::now() + std::chrono::milliseconds(std::min(LingerMillis, m_Limits.pauseMillis));
}

}
