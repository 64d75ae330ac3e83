#include "Quillon/source/net/InetSocket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "Quillon/source/lang/Throwable.h"

namespace net {

namespace {

const int UnboundedTimeoutMilliseconds = 10000;

std::atomic<InetSocket::TestResolver> g_testResolver(nullptr);

struct AddressListDeleter
{
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddressList = std::unique_ptr<addrinfo, AddressListDeleter>;

// `host` names the failure.
addrinfo* resolveOne(const std::string& text, const std::string& host, int port, bool numeric)
{
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    if (numeric)
        hints.ai_flags = AI_NUMERICHOST;
    char portText[16];
    std::snprintf(portText, sizeof portText, "%d", port);
    addrinfo* list = nullptr;
    if (getaddrinfo(text.c_str(), portText, &hints, &list) != 0)
        throw lang::Exception(lang::Format("Failed to resolve address for {0}", host));
    return list;
}

AddressList resolve(const std::string& host, int port)
{
    const InetSocket::TestResolver resolver = g_testResolver.load();
    if (resolver == nullptr)
        return AddressList(resolveOne(host, host, port, false));
    const std::vector<std::string> texts = resolver(host);
    if (texts.empty())
        throw lang::Exception(lang::Format("Failed to resolve address for {0}", host));
    addrinfo* head = nullptr;
    addrinfo** tail = &head;
    for (const std::string& text : texts)
    {
        addrinfo* one = nullptr;
        try
        {
            one = resolveOne(text, host, port, true);
        }
        catch (...)
        {
            if (head != nullptr)
                freeaddrinfo(head);
            throw;
        }
        *tail = one;
        while (*tail != nullptr)
            tail = &(*tail)->ai_next;
    }
    return AddressList(head);
}

timeval timevalOf(int milliseconds)
{
    timeval value;
    value.tv_sec = milliseconds / 1000;
    value.tv_usec = (milliseconds % 1000) * 1000;
    return value;
}

// Waits for the pending connect; true when it was made.
bool waitForConnect(int descriptor, int timeoutMilliseconds)
{
    pollfd entry{descriptor, POLLOUT, 0};
    int ready;
    do
        ready = poll(&entry, 1, timeoutMilliseconds);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return false;
    // Writable also means failed: the pending error tells which.
    int error = 0;
    socklen_t length = sizeof error;
    return getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

}

InetSocket::InetSocket() : m_socketDescriptor(-1), m_connected(false), m_timeoutMilliseconds(0)
{
    openDescriptor();
}

InetSocket::~InetSocket()
{
    if (m_socketDescriptor >= 0)
        ::close(m_socketDescriptor);
}

void InetSocket::openDescriptor()
{
    // Writes to a closed connection are sent with MSG_NOSIGNAL, so they fail instead of raising SIGPIPE.
    m_socketDescriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

void InetSocket::setTimeout(int milliseconds)
{
    m_timeoutMilliseconds = milliseconds;
    applyTimeouts(milliseconds);
}

void InetSocket::applyTimeouts(int milliseconds)
{
    const timeval value = timevalOf(milliseconds);
    setsockopt(m_socketDescriptor, SOL_SOCKET, SO_RCVTIMEO, &value, sizeof value);
    setsockopt(m_socketDescriptor, SOL_SOCKET, SO_SNDTIMEO, &value, sizeof value);
}

void InetSocket::setNonBlocking(bool nonBlocking)
{
    int flags = fcntl(m_socketDescriptor, F_GETFL, 0);
    if (flags < 0)
        flags = 0;
    flags = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    if (fcntl(m_socketDescriptor, F_SETFL, flags) < 0)
        throw lang::Exception(lang::Format("Failed to set the socket into {0}blocking mode", nonBlocking ? "non" : ""));
}

bool InetSocket::tryAddress(const void* address, unsigned length, bool bounded)
{
    int result;
    do
        result = ::connect(m_socketDescriptor, static_cast<const sockaddr*>(address), length);
    while (result < 0 && errno == EINTR && !bounded);
    if (result == 0)
        return true;
    if (bounded && (errno == EINPROGRESS || errno == EINTR))
        return waitForConnect(m_socketDescriptor, m_timeoutMilliseconds);
    return false;
}

void InetSocket::connect(const std::string& host, int port)
{
    const bool bounded = m_timeoutMilliseconds > 0;
    AddressList addresses = resolve(host, port);
    bool connected = false;
    bool tried = false;
    for (const addrinfo* address = addresses.get(); address != nullptr && !connected; address = address->ai_next)
    {
        if (tried)
        {
            // A descriptor whose connect failed is not used again.
            ::close(m_socketDescriptor);
            openDescriptor();
            if (bounded)
                applyTimeouts(m_timeoutMilliseconds);
        }
        if (bounded)
            setNonBlocking(true);
        connected = tryAddress(address->ai_addr, address->ai_addrlen, bounded);
        tried = true;
    }
    addresses.reset();
    if (!connected)
    {
        if (bounded)
        {
            ::close(m_socketDescriptor);
            openDescriptor();
            applyTimeouts(m_timeoutMilliseconds);
        }
        throw lang::Exception(lang::Format("Could not connect to host {0}", host));
    }
    if (bounded)
    {
        setNonBlocking(false);
    }
    else
    {
        m_timeoutMilliseconds = UnboundedTimeoutMilliseconds;
        applyTimeouts(UnboundedTimeoutMilliseconds);
    }
    m_connected = true;
}

void InetSocket::send(const void* data, int length)
{
    if (!m_connected)
        throw lang::Exception(lang::Format("Trying to send to unconnected socket"));
    const char* bytes = static_cast<const char*>(data);
    int sent = 0;
    while (sent < length)
    {
        const ssize_t count = ::send(m_socketDescriptor, bytes + sent, static_cast<size_t>(length - sent), MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
        {
            const int error = errno;
            throw lang::Exception(lang::Format("Send failed, error: {0} ({1})", error, std::strerror(error)));
        }
        sent += static_cast<int>(count);
    }
}

void InetSocket::receive(int bufferSize, int waitMilliseconds, const std::atomic<bool>* stopFlag,
                         const DataReceivedHandler& handler)
{
    if (!m_connected)
        throw lang::Exception(lang::Format("Trying to recv from unconnected socket"));
    if (!handler)
        throw lang::Exception(lang::Format("Missing data received handler"));
    std::vector<char> buffer(static_cast<size_t>(bufferSize > 0 ? bufferSize : 0), 0);
    const auto stopped = [stopFlag]() { return stopFlag != nullptr && stopFlag->load(std::memory_order_acquire); };
    while (true)
    {
        if (stopped())
            return;
        pollfd entry{m_socketDescriptor, POLLIN, 0};
        const int ready = poll(&entry, 1, waitMilliseconds);
        if (ready < 0 && errno != EINTR)
        {
            const int error = errno;
            throw lang::Exception(lang::Format("Select failed, error: {0} ({1})", error, std::strerror(error)));
        }
        if (stopped())
            return;
        if (ready <= 0)
            continue;
        const ssize_t count = ::recv(m_socketDescriptor, buffer.data(), buffer.size(), 0);
        if (count <= 0)
            return;
        handler(buffer.data(), static_cast<int>(count));
    }
}

void InetSocket::setTestResolver(TestResolver resolver)
{
    g_testResolver = resolver;
}

}
