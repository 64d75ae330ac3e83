/*
 * Plain blocking IPv4 sockets for tests that talk to a server or a client byte by byte. The
 * listener owns its own descriptor until it is destroyed, while accepted and connected descriptors
 * belong to the caller. The read helpers measure their time-out against one steady deadline, so a
 * peer that sends slowly cannot stretch it; writeAll has no time-out and waits in send.
 */
#include "TestSupport/LoopbackServer/LoopbackListener.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

LoopbackListener::LoopbackListener(const std::string& address, int port) : m_descriptor(-1), m_port(0)
{
    m_descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Lets a given port be bound again while connections of an earlier listener on it still sit in
    // TIME_WAIT.
    const int on = 1;
    ::setsockopt(m_descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in bound = {};
    bound.sin_family = AF_INET;
    bound.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, address.c_str(), &bound.sin_addr);
    // The descriptor is closed by hand before the throw, because the destructor does not run for
    // an object whose constructor failed.
    if (::bind(m_descriptor, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0 ||
        ::listen(m_descriptor, 16) != 0)
    {
        ::close(m_descriptor);
        throw std::runtime_error("LoopbackListener: cannot listen on " + address);
    }
    // With port 0 the system chooses at bind, so the real number has to be asked for; with a given
    // port this reads the same number back.
    socklen_t length = sizeof bound;
    ::getsockname(m_descriptor, reinterpret_cast<sockaddr*>(&bound), &length);
    m_port = ntohs(bound.sin_port);
}

LoopbackListener::~LoopbackListener()
{
    ::close(m_descriptor);
}

int LoopbackListener::accept(uint32_t timeoutMillis)
{
    pollfd entry{m_descriptor, POLLIN, 0};
    if (::poll(&entry, 1, static_cast<int>(timeoutMillis)) <= 0)
        return -1;
    return ::accept4(m_descriptor, nullptr, nullptr, SOCK_CLOEXEC);
}

int connectToLoopback(int port)
{
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The connect itself has no time-out; a refused connection closes the descriptor here, so the
    // caller gets either an open socket or -1.
    if (descriptor >= 0 && ::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
        return descriptor;
    if (descriptor >= 0)
        ::close(descriptor);
    return -1;
}

std::string readUntilClosed(int descriptor, uint32_t timeoutMillis, bool& closed)
{
    std::string text;
    closed = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis);
    char buffer[4096];
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd entry{descriptor, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0)
            return text;
        const ssize_t got = ::recv(descriptor, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        // An error such as a reset counts as closed too, not only an orderly end; the text read
        // before it is still returned.
        if (got <= 0)
        {
            closed = true;
            return text;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
}

// Appends to `out` and leaves there what came before a failure. A count of 0 succeeds at once,
// without looking at the socket.
bool readExactly(int descriptor, std::string& out, size_t count, uint32_t timeoutMillis)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis);
    char buffer[4096];
    while (count > 0)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd entry{descriptor, POLLIN, 0};
        // Back to the deadline check, which alone decides whether the time is up; an interrupted
        // poll is simply tried again.
        if (::poll(&entry, 1, static_cast<int>(left.count())) <= 0)
            continue;
        // Never asks for more than is still wanted, so later bytes stay in the socket for the next
        // read: for 5000 bytes the first call asks for 4096, and once those came the next asks for
        // 904.
        const ssize_t got = ::recv(descriptor, buffer, count < sizeof buffer ? count : sizeof buffer, 0);
        if (got <= 0)
        {
            if (got < 0 && errno == EINTR)
                continue;
            return false;
        }
        out.append(buffer, static_cast<size_t>(got));
        count -= static_cast<size_t>(got);
    }
    return true;
}

bool writeAll(int descriptor, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed peer into an error instead of a SIGPIPE that would end the test process.
        const ssize_t count = ::send(descriptor, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        sent += static_cast<size_t>(count);
    }
    return true;
}

}
