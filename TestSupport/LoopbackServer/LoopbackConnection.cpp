#include "TestSupport/LoopbackServer/LoopbackConnection.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace testsupport {

namespace {

// True when the socket is ready for the events (or failed) within the time-out.
bool waitFor(int descriptor, short events, int timeoutMillis)
{
    pollfd entry = {descriptor, events, 0};
    for (;;)
    {
        const int ready = ::poll(&entry, 1, timeoutMillis);
        if (ready >= 0)
            return ready > 0;
        if (errno != EINTR)
            return false;
    }
}

}

LoopbackConnection::LoopbackConnection(int descriptor, SSL_CTX* tls, size_t bodyBytes)
    : framer(bodyBytes), m_Descriptor(descriptor)
{
    if (tls == nullptr)
        return;
    m_Handshaken = false;
    m_Tls = SSL_new(tls);
    if (m_Tls != nullptr)
    {
        SSL_set_fd(m_Tls, descriptor);
        SSL_set_accept_state(m_Tls);
    }
}

LoopbackConnection::~LoopbackConnection()
{
    if (m_Tls != nullptr)
        SSL_free(m_Tls);
    ::close(m_Descriptor);
}

LoopbackConnection::Progress LoopbackConnection::handshake()
{
    if (m_Tls == nullptr)
        return Ended;
    ERR_clear_error();
    const int result = SSL_do_handshake(m_Tls);
    if (result == 1)
    {
        m_Handshaken = true;
        m_WantsWrite = false;
        return Moved;
    }
    const int error = SSL_get_error(m_Tls, result);
    if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE)
        return Ended;
    m_WantsWrite = error == SSL_ERROR_WANT_WRITE;
    return Waiting;
}

LoopbackConnection::Progress LoopbackConnection::readAvailable(size_t limit)
{
    bool moved = false;
    char buffer[16384];
    while (input.size() < limit)
    {
        const size_t room = std::min(sizeof buffer, limit - input.size());
        if (m_Tls != nullptr)
        {
            ERR_clear_error();
            const int count = SSL_read(m_Tls, buffer, int(room));
            if (count > 0)
            {
                input.append(buffer, size_t(count));
                moved = true;
                continue;
            }
            const int error = SSL_get_error(m_Tls, count);
            if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE)
                return Ended;
            m_WantsWrite = error == SSL_ERROR_WANT_WRITE;
            break;
        }
        const ssize_t count = ::recv(m_Descriptor, buffer, room, 0);
        if (count > 0)
        {
            input.append(buffer, size_t(count));
            moved = true;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        return Ended;
    }
    return moved ? Moved : Waiting;
}

bool LoopbackConnection::writable(int timeoutMillis) const
{
    return waitFor(m_Descriptor, POLLOUT, timeoutMillis);
}

bool LoopbackConnection::writeAll(const char* data, size_t size, int timeoutMillis)
{
    size_t done = 0;
    while (done < size)
    {
        if (m_Tls != nullptr)
        {
            ERR_clear_error();
            // A retry after a wait passes the same bytes again, as the TLS engine requires.
            const int count = SSL_write(m_Tls, data + done, int(std::min<size_t>(size - done, INT_MAX)));
            if (count > 0)
            {
                done += size_t(count);
                continue;
            }
            const int error = SSL_get_error(m_Tls, count);
            const short events = error == SSL_ERROR_WANT_READ ? POLLIN : error == SSL_ERROR_WANT_WRITE ? POLLOUT : 0;
            if (events == 0 || !waitFor(m_Descriptor, events, timeoutMillis))
                return false;
            continue;
        }
        const ssize_t count = ::send(m_Descriptor, data + done, size - done, MSG_NOSIGNAL);
        if (count > 0)
        {
            done += size_t(count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(m_Descriptor, POLLOUT, timeoutMillis))
            continue;
        return false;
    }
    return true;
}

void LoopbackConnection::finishSending()
{
    if (m_Tls != nullptr && m_Handshaken)
    {
        ERR_clear_error();
        SSL_shutdown(m_Tls);
    }
    ::shutdown(m_Descriptor, SHUT_WR);
}

void LoopbackConnection::shutDown()
{
    ::shutdown(m_Descriptor, SHUT_RDWR);
}

}
