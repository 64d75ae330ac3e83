#pragma once
// Integer pixel layouts described by channel masks, and the channel rule that
// converts rows between them: the most significant bits of each channel are
// aligned (widening fills the new low bits with zeros, narrowing truncates),
// and a source without alpha gives opaque pixels.

#include <cstdint>

struct PixelFormat
{
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;  // the grey value of a luminance layout
    uint32_t alphaMask = 0;
    int bytesPerPixel = 0;  // 1 to 4; 0 for a layout the rule cannot handle
    bool luminance = false;
};

// The layout of an uncompressed texture format with integer channels; an empty
// layout (bytesPerPixel 0) for every other format.
PixelFormat GetTextureFormatPixelFormat(int textureFormat);

// Converts count pixels. Both layouts must be non-empty.
void ConvertPixelRow(uint8_t* destination, const PixelFormat& destinationFormat, const uint8_t* source,
                     const PixelFormat& sourceFormat, int count);
