#pragma once
// What an RPC handler is given: the call's parameter bits, who sent it, the receiving peer, the
// sender's timestamp already translated to the local clock (0 when the call carried none) and the
// call's name.
#include <cstdint>

#include "Platform/Peer/SystemAddress.h"

namespace peer
{
class Peer;

struct RpcParameters
{
    const uint8_t* input = nullptr;
    uint32_t numberOfBitsOfData = 0;
    SystemAddress sender;
    Peer* recipient = nullptr;
    uint64_t remoteTimestamp = 0;
    bool hasTimestamp = false;
    const char* functionName = "";
};

typedef void (*RpcHandler)(void* userData, const RpcParameters& parameters);
}  // namespace peer
