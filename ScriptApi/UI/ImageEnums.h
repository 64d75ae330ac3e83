#pragma once
// How an image draws its sprite, and how a filled image reveals it.
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace ZelvoEngine::UI
{
enum class ImageType : int32_t
{
    Simple = 0,
    Sliced = 1,
    Tiled = 2,
    Filled = 3,
};
MANAGED_ENUM_DECL(ImageType)

enum class FillMethod : int32_t
{
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4,
};
MANAGED_ENUM_DECL(FillMethod)
}  // namespace ZelvoEngine::UI
