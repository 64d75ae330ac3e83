#pragma once

// Where a glyph bitmap lands in the glyph texture. Negative character padding
// (read from stored fonts) places glyphs partly outside their cells and so
// partly outside the texture: only the part inside is written.

#include <cstdint>
#include <vector>

struct GlyphClip
{
    int32_t x = 0, y = 0;             // top-left corner in the texture
    int32_t width = 0, rows = 0;      // size of the part inside the texture
    int32_t sourceX = 0, sourceY = 0; // its top-left corner in the glyph bitmap
};

// False when no pixel of the glyph at (x, y) lies inside the texture.
bool ClipGlyphToTexture(int32_t x, int32_t y, int32_t width, int32_t rows, int32_t textureWidth,
                        int32_t textureHeight, GlyphClip& clip);

// The clipped part of a glyph bitmap `sourceWidth` pixels wide, packed row after row.
std::vector<uint8_t> CopyClippedGlyph(const uint8_t* pixels, int32_t sourceWidth, const GlyphClip& clip);
