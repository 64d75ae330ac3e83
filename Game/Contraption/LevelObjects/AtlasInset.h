#pragma once
// The texture coordinate of a quad corner over a rectangle of an atlas, inset by half a texel of a
// 1024-texel texture so that neighbouring entries do not bleed in: start and size in units of the
// atlas (pixels or grid cells), `count` units across it (1 to 1024), the corner's sign -1 or +1.
#include <cstdint>

namespace Game
{
inline float AtlasInsetCoordinate(int32_t start, int32_t size, int32_t count, float cornerSign)
{
    const float onRectangle = cornerSign < 0 ? 0.0f : cornerSign > 1 ? 1.0f : cornerSign;
    return (static_cast<float>(start) + static_cast<float>(size) * onRectangle) / static_cast<float>(count) -
           cornerSign * 0.5f / static_cast<float>(count * (1024 / count));
}
}  // namespace Game
