#pragma once
// Where a peer is: an IPv4 address (network byte order in memory), a port and the index of the
// connection slot it has on this peer. Two addresses are equal when address and port are.
#include <cstdint>
#include <string>

namespace peer
{
struct SystemAddress
{
    uint32_t binaryAddress = 0xFFFFFFFFu;
    uint16_t port = 0xFFFF;
    uint16_t systemIndex = 0xFFFF;

    SystemAddress() = default;
    // An address from dotted text (or a host name resolved by DNS); unassigned when it cannot be read.
    SystemAddress(const char* host, uint16_t port);

    bool operator==(const SystemAddress& other) const
    {
        return binaryAddress == other.binaryAddress && port == other.port;
    }
    bool operator!=(const SystemAddress& other) const { return !(*this == other); }
    bool operator<(const SystemAddress& other) const
    {
        return binaryAddress != other.binaryAddress ? binaryAddress < other.binaryAddress : port < other.port;
    }

    bool IsUnassigned() const { return binaryAddress == 0xFFFFFFFFu && port == 0xFFFF; }
    // "a.b.c.d|port" with the port, "a.b.c.d" without.
    std::string ToString(bool withPort = true) const;
    // Dotted text only (no name resolution); false leaves the address as it was.
    bool SetBinaryAddress(const char* dotted);
};

extern const SystemAddress kUnassignedSystemAddress;

// Name resolution of a host name or dotted text into address (port kept); false when it fails.
bool ResolveHostName(const char* host, SystemAddress& address);
}  // namespace peer
