#pragma once
// The texture enumerations of the scripting API; their values are the engine's.
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace ZelvoEngine
{
enum class TextureFormat : int32_t
{
    Alpha8 = 1,
    ARGB4444 = 2,
    RGB24 = 3,
    RGBA32 = 4,
    ARGB32 = 5,
    RGB565 = 7,
    DXT1 = 10,
    DXT5 = 12,
    RGBA4444 = 13,
    BGRA32 = 14,
};
MANAGED_ENUM_DECL(TextureFormat)

enum class FilterMode : int32_t
{
    Point = 0,
    Bilinear = 1,
    Trilinear = 2,
};
MANAGED_ENUM_DECL(FilterMode)

enum class TextureWrapMode : int32_t
{
    Repeat = 0,
    Clamp = 1,
};
MANAGED_ENUM_DECL(TextureWrapMode)
}  // namespace ZelvoEngine
