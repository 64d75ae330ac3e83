#pragma once
// IntPair: two integers, for the game data's lists of number pairs.
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace Game
{
struct IntPair
{
    MANAGED_VALUE_TYPE(IntPair)
    int32_t First = 0;
    int32_t Second = 0;

    IntPair() = default;
    IntPair(int32_t first, int32_t second) : First(first), Second(second) {}
};
}  // namespace Game
