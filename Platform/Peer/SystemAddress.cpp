#include "Platform/Peer/SystemAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace peer
{
const SystemAddress kUnassignedSystemAddress;

SystemAddress::SystemAddress(const char* host, uint16_t portNumber)
{
    SystemAddress resolved;
    if (host != nullptr && ResolveHostName(host, resolved))
    {
        binaryAddress = resolved.binaryAddress;
        port = portNumber;
    }
}

std::string SystemAddress::ToString(bool withPort) const
{
    in_addr in{};
    in.s_addr = binaryAddress;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &in, text, sizeof(text));
    std::string result = text;
    if (withPort)
        result += "|" + std::to_string(port);
    return result;
}

bool SystemAddress::SetBinaryAddress(const char* dotted)
{
    in_addr in{};
    if (dotted == nullptr || inet_pton(AF_INET, dotted, &in) != 1)
        return false;
    binaryAddress = in.s_addr;
    return true;
}

bool ResolveHostName(const char* host, SystemAddress& address)
{
    if (host == nullptr || host[0] == '\0')
        return false;
    if (address.SetBinaryAddress(host))
        return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    address.binaryAddress = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return true;
}
}  // namespace peer
