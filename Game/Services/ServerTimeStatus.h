#pragma once
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace Game
{
// Received: the last request was answered. Unavailable: no answer yet, no network, or a failure.
enum class ServerTimeStatus : int32_t
{
    Received = 0,
    Unavailable = 1,
};
MANAGED_ENUM_DECL(ServerTimeStatus)
}  // namespace Game
