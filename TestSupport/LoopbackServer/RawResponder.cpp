/*
 * Runs a scripted TCP endpoint on loopback: an accept thread takes connections and gives each a
 * thread of its own, which records the request head and writes back the chosen bytes. Blocking
 * points go through waitFor, which also watches a wake pipe, so one byte written by the destructor
 * ends the waits in the threads. The script and the recorded heads are shared with the calling
 * test under one mutex, and a condition variable announces new heads.
 */
#include "TestSupport/LoopbackServer/RawResponder.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

namespace {

const size_t MaxHeadBytes = 64 * 1024;
const size_t MaxBodyBytes = 16 * 1024 * 1024;

// Content-Length of a request head, 0 when absent or unreadable.
size_t contentLength(const std::string& head)
{
    std::string lower(head);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const size_t at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos)
        return 0;
    // The 17 skips the line break, the name and the colon; strtoull passes over blanks before the
    // digits and gives 0 when there are none.
    const unsigned long long value = std::strtoull(lower.c_str() + at + 17, nullptr, 10);
    // The cap bounds how many body bytes skipBody will wait for, whatever length the head
    // announces.
    return static_cast<size_t>(std::min<unsigned long long>(value, MaxBodyBytes));
}

}

class RawResponder::Impl
{
public:
    Impl()
    {
        if (::pipe2(wakePipe, O_CLOEXEC) != 0)
            throw std::runtime_error("raw responder: no pipe");
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // The port in address is 0, so the kernel picks a free one at bind, and getsockname reads
        // it back for port().
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(listener, 16) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("raw responder: cannot listen on 127.0.0.1");
        port = ntohs(address.sin_port);
        // Started last, because acceptLoop uses the listener and the pipe as soon as it runs.
        acceptThread = std::thread([this]() { acceptLoop(); });
    }

    ~Impl()
    {
        const char byte = 1;
        (void)!::write(wakePipe[1], &byte, 1);
        // The accept thread must end first: it appends to connections, so looping over that vector
        // is only sound once it has stopped. The descriptors are closed after the joins, when no
        // thread polls them any more.
        acceptThread.join();
        for (std::thread& connection : connections)
            connection.join();
        ::close(listener);
        ::close(wakePipe[0]);
        ::close(wakePipe[1]);
    }

    // Waits for the socket or the stop; false on stop.
    bool waitFor(int descriptor, short events)
    {
        pollfd fds[2] = {{descriptor, events, 0}, {wakePipe[0], POLLIN, 0}};
        while (::poll(fds, 2, -1) < 0)
            if (errno != EINTR)
                return false;
        // The wake byte is never read, so the pipe stays readable and one write stops all the
        // threads, including those that poll later. The stop wins even when the socket is ready
        // too.
        return (fds[1].revents & POLLIN) == 0;
    }

    void acceptLoop()
    {
        while (waitFor(listener, POLLIN))
        {
            const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            // The answer is taken here and not in the connection's thread, so answers follow the
            // order of acceptance. A later call to answer() does not change what an accepted
            // connection sends.
            const RawAnswer reply = nextAnswer();
            connections.emplace_back([this, connection, reply]() {
                serve(connection, reply);
                ::close(connection);
            });
        }
    }

    RawAnswer nextAnswer()
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Without a script the default answer has no bytes, so the request is read and the
        // connection closed unanswered.
        if (answers.empty())
            return RawAnswer();
        const RawAnswer reply = answers[next];
        // Stops at the last index, so with two answers the connections get 0, 1, 1 and so on.
        next = std::min(next + 1, answers.size() - 1);
        return reply;
    }

    void serve(int connection, const RawAnswer& reply)
    {
        std::string head;
        if (!readHead(connection, head))
            return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // The last read may have brought body bytes too; only the head up to its empty line is
            // kept. It is recorded before the body is read and the answer sent, so a waiting test
            // may wake before either is done.
            heads.push_back(head.substr(0, head.find("\r\n\r\n") + 4));
        }
        changed.notify_all();
        // Closing a socket with unread input can reset the connection and cost the client the
        // answer, so the body is drained first.
        skipBody(connection, head);
        sendAll(connection, reply.bytes);
        // With no events asked for, poll still reports a hang-up or an error, so this ends at the
        // stop or when the connection breaks down.
        if (reply.holdOpen)
            waitFor(connection, 0);
    }

    bool readHead(int connection, std::string& head)
    {
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos)
        {
            // Checked before each read, so a head can pass the bound by up to one buffer before it
            // is given up.
            if (head.size() > MaxHeadBytes || !waitFor(connection, POLLIN))
                return false;
            const ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
            if (got <= 0)
                return false;
            head.append(buffer, static_cast<size_t>(got));
        }
        return true;
    }

    void skipBody(int connection, const std::string& head)
    {
        size_t left = contentLength(head);
        const size_t already = head.size() - (head.find("\r\n\r\n") + 4);
        // With a Content-Length of 10 and 4 body bytes already read with the head, 6 are left; the
        // min keeps the unsigned value from wrapping when more came than announced.
        left -= std::min(left, already);
        char buffer[4096];
        while (left > 0 && waitFor(connection, POLLIN))
        {
            const ssize_t got = ::recv(connection, buffer, std::min(left, sizeof(buffer)), 0);
            if (got <= 0)
                return;
            left -= static_cast<size_t>(got);
        }
    }

    void sendAll(int connection, const std::string& bytes)
    {
        size_t sent = 0;
        while (sent < bytes.size() && waitFor(connection, POLLOUT))
        {
            // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a
            // SIGPIPE that would end the test program.
            const ssize_t put = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (put <= 0)
                return;
            sent += static_cast<size_t>(put);
        }
    }

    int listener = -1;
    int wakePipe[2] = {-1, -1};
    int port = 0;
    std::thread acceptThread;
    std::vector<std::thread> connections;  // the accept thread's own until it ends

    // Guards answers, next and heads; changed is notified after a head is added.
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<RawAnswer> answers;
    size_t next = 0;
    std::vector<std::string> heads;
};

RawResponder::RawResponder() : m_impl(std::make_unique<Impl>()) {}

RawResponder::~RawResponder() = default;

int RawResponder::port() const
{
    return m_impl->port;
}

std::string RawResponder::url(const std::string& pathAndQuery) const
{
    return "http://127.0.0.1:" + std::to_string(m_impl->port) + pathAndQuery;
}

// Replaces the whole script and starts again at its first answer; heads recorded so far stay.
void RawResponder::answer(std::vector<RawAnswer> answers)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->answers = std::move(answers);
    m_impl->next = 0;
}

std::vector<std::string> RawResponder::requestHeads() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->heads;
}

std::vector<std::string> RawResponder::headerLines(size_t request) const
{
    // Works on a copy taken under the lock; at() throws std::out_of_range when that request has
    // not arrived.
    const std::string head = requestHeads().at(request);
    std::vector<std::string> lines;
    size_t start = head.find("\r\n") + 2;
    // For "GET / HTTP/1.1\r\nHost: a\r\n\r\n" start is 16 and end 23, which gives "Host: a"; then
    // both are 25, the empty line, and the loop stops.
    for (size_t end = head.find("\r\n", start); end != std::string::npos && end > start;
         start = end + 2, end = head.find("\r\n", start))
        lines.push_back(head.substr(start, end - start));
    return lines;
}

bool RawResponder::waitForRequests(size_t count, uint32_t timeoutMillis) const
{
    std::unique_lock<std::mutex> lock(m_impl->mutex);
    // Counts heads since construction, not since the call, and returns at once when enough are
    // there; on a timeout the result is the condition's value at that moment.
    return m_impl->changed.wait_for(lock, std::chrono::milliseconds(timeoutMillis),
                                    [this, count]() { return m_impl->heads.size() >= count; });
}

}
