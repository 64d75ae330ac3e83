#pragma once
// ZelvoEngine.TouchPhase: the platform's phases of a touch.
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace ZelvoEngine
{
enum class TouchPhase : int32_t
{
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4,
};
MANAGED_ENUM_DECL(TouchPhase)
}  // namespace ZelvoEngine
