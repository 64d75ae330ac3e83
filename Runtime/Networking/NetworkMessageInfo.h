#pragma once
// What a script learns about a state pass or an arriving call: when it was sent (seconds of the
// local library clock, -1 when not stamped or while sending), who sent it (a player index, -1 when
// none) and the view it concerns.
#include <cstdint>

#include "Runtime/Networking/NetworkViewID.h"

struct NetworkMessageInfo
{
    double timestamp = -1;
    int32_t sender = -1;
    NetworkViewID viewID;
};
