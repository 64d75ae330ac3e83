#pragma once
// One connected player as the network manager keeps it. On a server there is one per client; on a
// client the only record is the server's.
#include <cstdint>
#include <string>

#include "Platform/Peer/SystemAddress.h"

struct PlayerRecord
{
    // Clients get 1, 2, ... in order of arrival; the server's record on a client carries the index
    // the server announced for itself.
    int32_t playerIndex = -1;
    // Index into every view's scope and initial-state bit sets.
    int32_t scopeSlot = 0;
    peer::SystemAddress address;
    // Bit g: packets about group g from this player are accepted / RPCs and state of group g go to it.
    uint32_t receiveGroups = ~0u;
    uint32_t sendGroups = ~0u;
    // Set while the player's removal is announced; sends skip such players.
    bool disconnecting = false;
    // Reached through the proxy server.
    bool relayed = false;
    std::string guidText;
};
