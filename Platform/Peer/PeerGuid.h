#pragma once
// The 64-bit identity of a peer, chosen at random when the peer is made; it travels with the first
// reliable message of every connection.
#include <cstdint>
#include <string>

namespace peer
{
struct PeerGuid
{
    uint64_t g = ~uint64_t(0);

    bool operator==(const PeerGuid& other) const { return g == other.g; }
    bool operator!=(const PeerGuid& other) const { return g != other.g; }
    bool operator<(const PeerGuid& other) const { return g < other.g; }
    bool IsUnassigned() const { return g == ~uint64_t(0); }
    // The decimal digits of the number.
    std::string ToString() const { return std::to_string(g); }
};

inline const PeerGuid kUnassignedPeerGuid;
}  // namespace peer
