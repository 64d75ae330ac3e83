#include "TestSupport/LoopbackServer/RequestStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace testsupport {

namespace {

const char InterimContinue[] = "HTTP/1.1 100 ";

void addressOf(const sockaddr_in& address, std::string& ip, int& port)
{
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof(text));
    ip = text;
    port = ntohs(address.sin_port);
}

}

RequestStream::RequestStream(LoopbackConnection& connection, size_t length, int writeTimeoutMillis)
    : m_Connection(connection), m_Length(std::min(length, connection.input.size())), m_WriteTimeoutMillis(writeTimeoutMillis)
{
}

bool RequestStream::is_writable() const
{
    return m_Connection.writable(m_WriteTimeoutMillis);
}

ssize_t RequestStream::read(char* data, size_t size)
{
    const size_t count = std::min(size, m_Length - m_Offset);
    std::memcpy(data, m_Connection.input.data() + m_Offset, count);
    m_Offset += count;
    return ssize_t(count);
}

ssize_t RequestStream::write(const char* data, size_t size)
{
    if (m_Connection.continued && size >= sizeof(InterimContinue) - 1 &&
        std::memcmp(data, InterimContinue, sizeof(InterimContinue) - 1) == 0)
    {
        m_Connection.continued = false;
        return ssize_t(size);
    }
    return m_Connection.writeAll(data, size, m_WriteTimeoutMillis) ? ssize_t(size) : -1;
}

void RequestStream::get_remote_ip_and_port(std::string& ip, int& port) const
{
    sockaddr_in address = {};
    socklen_t length = sizeof(address);
    if (::getpeername(m_Connection.descriptor(), reinterpret_cast<sockaddr*>(&address), &length) == 0)
        addressOf(address, ip, port);
}

void RequestStream::get_local_ip_and_port(std::string& ip, int& port) const
{
    sockaddr_in address = {};
    socklen_t length = sizeof(address);
    if (::getsockname(m_Connection.descriptor(), reinterpret_cast<sockaddr*>(&address), &length) == 0)
        addressOf(address, ip, port);
}

}
