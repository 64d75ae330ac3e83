#pragma once
// InputEvent: one pointer event sent to a touchable object: its code and the pointer's screen
// position in pixels.
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace Game
{
struct InputEvent
{
    MANAGED_VALUE_TYPE(InputEvent)
    enum Code : int32_t
    {
        kPress = 0,
        kClick = 1,
        kEnter = 2,
        kExit = 3,
        kReenter = 4,
        kHold = 5,
    };

    int32_t type = kPress;
    float x = 0, y = 0, z = 0;

    InputEvent() = default;
    InputEvent(int32_t type, float x, float y, float z) : type(type), x(x), y(y), z(z) {}
};
}  // namespace Game
