/*
 * Intersects a glyph's rectangle with the texture and then copies the surviving pixels without
 * range checks, so the clip handed to the copy has to come from a call that returned true for the
 * same bitmap.
 */
#include "Runtime/IMGUI/GlyphClip.h"

#include <algorithm>

bool ClipGlyphToTexture(int32_t x, int32_t y, int32_t width, int32_t rows, int32_t textureWidth,
                        int32_t textureHeight, GlyphClip& clip)
{
    // 64-bit edges: positions and sizes near the int limits must not wrap.
    const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(int64_t(x) + width, textureWidth);
    const int64_t bottom = std::min<int64_t>(int64_t(y) + rows, textureHeight);
    if (width <= 0 || rows <= 0 || left >= right || top >= bottom)
        return false;
    clip.x = int32_t(left);
    clip.y = int32_t(top);
    clip.width = int32_t(right - left);
    clip.rows = int32_t(bottom - top);
    // With x = -3 and width 10 in a wide enough texture, left is 0 and right is 7: 7 columns
    // survive, starting at bitmap column 3.
    clip.sourceX = int32_t(left - x);
    clip.sourceY = int32_t(top - y);
    return true;
}

std::vector<uint8_t> CopyClippedGlyph(const uint8_t* pixels, int32_t sourceWidth, const GlyphClip& clip)
{
    std::vector<uint8_t> packed(size_t(clip.width) * size_t(clip.rows));
    for (int32_t row = 0; row < clip.rows; ++row)
    {
        const uint8_t* from = pixels + ptrdiff_t(clip.sourceY + row) * sourceWidth + clip.sourceX;
        std::copy(from, from + clip.width, packed.begin() + ptrdiff_t(row) * clip.width);
    }
    return packed;
}
