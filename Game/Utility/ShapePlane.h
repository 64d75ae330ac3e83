#pragma once
// ShapePlane: the coordinate plane a shape lies in; its two in-plane coordinates are (x, y),
// (x, z) or (y, z).
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace Game
{
enum class ShapePlane : int32_t
{
    XY = 0,
    XZ = 1,
    YZ = 2,
};
MANAGED_ENUM_DECL(ShapePlane)
}  // namespace Game
