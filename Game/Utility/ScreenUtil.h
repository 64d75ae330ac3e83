#pragma once
// ScreenUtil: the screen's shape.
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace Game
{
class ScreenUtil final : public managed::Object
{
    MANAGED_CLASS(ScreenUtil, managed::Object)
public:
    // Width over height below a / b, less a hundredth (a 4:3 screen is not below 4:3).
    static bool IsAspectBelow(int32_t a, int32_t b);
};
}  // namespace Game
