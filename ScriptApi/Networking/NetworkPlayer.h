#pragma once
// ZelvoEngine.NetworkPlayer: a player by its index (-1: none; the server is 0).
#include <cstdint>

#include "Platform/Managed/Managed.h"

namespace ZelvoEngine
{
struct NetworkPlayer
{
    MANAGED_VALUE_TYPE(NetworkPlayer)
    int32_t index = -1;

    bool Equals(NetworkPlayer other) const { return index == other.index; }
};
}  // namespace ZelvoEngine
