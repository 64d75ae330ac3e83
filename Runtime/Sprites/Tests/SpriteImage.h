/*
 * Builds small images in memory for the mesh tests; both factories share one row-major layout of
 * four bytes a pixel, in which the alpha byte alone decides opacity.
 */
#pragma once
// Test sprites: RGBA pixels drawn from rows of text ('#' opaque, anything else
// transparent) or from a predicate over pixel positions.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SpriteImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // There is no bounds check. In a 6-wide image, pixel (2, 1) has its alpha at byte (1 * 6 + 2)
    // * 4 + 3 = 35.
    bool IsOpaque(int x, int y) const { return rgba[(size_t(y) * width + x) * 4 + 3] != 0; }
    const uint8_t* Pixels() const { return rgba.data(); }

    static SpriteImage FromPredicate(int width, int height, const std::function<bool(int, int)>& opaque)
    {
        SpriteImage image;
        image.width = width;
        image.height = height;
        image.rgba.assign(size_t(width) * height * 4, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                uint8_t* p = &image.rgba[(size_t(y) * width + x) * 4];
                p[0] = uint8_t(x);
                p[1] = uint8_t(y);
                p[2] = 0x7f;
                p[3] = opaque(x, y) ? 255 : 0;
            }
        return image;
    }

    static SpriteImage FromRows(const std::vector<std::string>& rows)
    {
        // The first row sets the width, so there must be at least one row and no row may be
        // shorter.
        return FromPredicate(int(rows[0].size()), int(rows.size()), [&](int x, int y) { return rows[y][x] == '#'; });
    }
};
