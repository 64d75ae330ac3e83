#pragma once
// One received message: its bytes (the first is its identifier), the sender's address and GUID.
// The peer that handed it out frees it (Peer::DeallocatePacket).
#include <cstdint>
#include <vector>

#include "Platform/Peer/PeerGuid.h"
#include "Platform/Peer/SystemAddress.h"

namespace peer
{
struct Packet
{
    SystemAddress systemAddress;
    PeerGuid guid;
    uint32_t length = 0;
    uint32_t bitSize = 0;
    uint8_t* data = nullptr;
    // Came as a datagram outside any connection (pong, NAT probes).
    bool unconnected = false;

    std::vector<uint8_t> storage;
};
}  // namespace peer
