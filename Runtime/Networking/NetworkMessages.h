#pragma once
// The manager's own message identifiers and internal RPC names; the library's notices are in
// Platform/Peer/MessageIdentifiers.h.
#include <cstdint>

enum NetworkMessageIdentifier : uint8_t
{
    kStateUpdateMessage = 127,
    kInitialStateMessage = 128,
    kPlayerAssignmentMessage = 129,
    kRemoveRPCsMessage = 130,
    kClientInitMessage = 131,
};

// The version both sides write in the handshake; not checked.
constexpr int32_t kNetworkProtocolVersion = 1;

constexpr const char* kNetworkInstantiateRPC = "__RPCNetworkInstantiate";
constexpr const char* kReceiveViewIDBatchRPC = "__RPCReceiveViewIDBatch";
constexpr const char* kRequestViewIDBatchRPC = "__RPCRequestViewIDBatch";
constexpr const char* kNetworkDestroyRPC = "__RPCNetworkDestroy";
