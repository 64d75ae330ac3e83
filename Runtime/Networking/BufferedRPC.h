#pragma once
// A call the server keeps to replay to players who join later, in order of buffering.
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Peer/BitStream.h"
#include "Runtime/Networking/NetworkViewID.h"

struct BufferedRPC
{
    std::string name;
    // The view the call belongs to (zero for an instantiation).
    NetworkViewID viewID;
    // The sender's player index.
    int32_t player = -1;
    uint32_t group = 0;
    std::unique_ptr<peer::BitStream> parameters;
};
