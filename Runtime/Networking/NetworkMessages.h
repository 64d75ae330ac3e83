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
    // The proxy server's: a client's init for the proxy, the prefix of a client's relayed state,
    // a message for a relayed client, a relayed client's message, the relay set-up.
    kRelayedClientInitMessage = 132,
    kRelayedStatePrefix = 133,
    kRelayToClientMessage = 134,
    kRelayFromClientMessage = 135,
    kRelaySetUpMessage = 136,
};

// The version both sides write in the handshake; not checked.
constexpr int32_t kNetworkProtocolVersion = 1;

constexpr const char* kNetworkInstantiateRPC = "__RPCNetworkInstantiate";
constexpr const char* kReceiveViewIDBatchRPC = "__RPCReceiveViewIDBatch";
constexpr const char* kRequestViewIDBatchRPC = "__RPCRequestViewIDBatch";
constexpr const char* kNetworkDestroyRPC = "__RPCNetworkDestroy";
