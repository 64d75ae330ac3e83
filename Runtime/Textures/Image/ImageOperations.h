#pragma once
// Operations on raw texture images in memory (pixels, width, height and
// texture format; rows of width x bytes per pixel, row 0 first): rebuilding a
// mip chain, reading a pixel or a bilinear sample, and reading or writing a
// rectangle of colours. Every refusal logs an error and leaves the image as it was.

#include <cstdint>

#include "Runtime/Math/ColorRGBA32.h"

// Fills levels 1 and up of the mip chain from level 0, in place; levels follow
// each other without gaps. Uncompressed image formats only.
void CreateMipMap(uint8_t* pixels, int width, int height, int depth, int format);

// One pixel, with coordinates outside the image clamped or repeated. Formats
// it cannot read (compressed ones among them) give opaque white.
ColorRGBA32 GetImagePixel(const uint8_t* pixels, int width, int height, int format, bool clamp, int x, int y);

// A bilinear sample at (u, v) in 0..1 texture coordinates.
ColorRGBA GetImagePixelBilinear(const uint8_t* pixels, int width, int height, int format, bool clamp, float u, float v);

// blockWidth x blockHeight colours, row by row from row y.
bool GetImagePixelBlock(const uint8_t* pixels, int width, int height, int format, int x, int y, int blockWidth,
                        int blockHeight, ColorRGBA* colours);

// Writes colours (at least blockWidth x blockHeight of colourCount) row by row from row y.
bool SetImagePixelBlock(uint8_t* pixels, int width, int height, int format, int x, int y, int blockWidth,
                        int blockHeight, int colourCount, const ColorRGBA* colours);
