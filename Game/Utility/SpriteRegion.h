#pragma once
// SpriteRegion: where a sprite lies in its texture: texture coordinates (left, bottom, right, top),
// the pixel rectangle and the pivot offset.
#include <cstdint>

#include "ScriptApi/Math/Vector2.h"

namespace Game
{
struct SpriteRegion
{
    float uvRect[4] = {0, 0, 0, 0};
    int32_t pixelRect[4] = {0, 0, 0, 0};
    ZelvoEngine::Vector2 offset;

    // The region of pixels (x, y, w, h) with pivot (ox, oy) in a texture of w by h pixels.
    static SpriteRegion Make(int32_t x, int32_t y, int32_t w, int32_t h, int32_t ox, int32_t oy, int32_t textureWidth,
                             int32_t textureHeight);
};
}  // namespace Game
