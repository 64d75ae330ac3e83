#pragma once
// PNG and JPEG files from memory, row by row into a destination (RowDestination.h):
// PNG through libpng as 8-bit RGBA (every colour type and depth, transparency
// as alpha, interlaced files pass by pass), JPEG through libjpeg as 8-bit RGB or
// RGBA (grey spread over the three channels; four-component files refused).
// A file cut short is refused, not filled in; the sizes are checked against the
// limits (DecodeLimits.h) before the destination is asked for room. False,
// with the reason, for bytes that are no such file or one past the limits.
// Any thread; no state.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Platform/ImageDecoding/DecodeLimits.h"

namespace imagedecoding
{
class RowDestination;

// How a PNG file's samples become 8-bit values.
enum class PNGColours
{
    // As image viewers show them: a file's gamma taken to sRGB's, 16-bit samples rounded to 8 bits
    // (read as sRGB too where the file names no colour space).
    kSRGB,
    // As the engine's textures take them: 16-bit samples cut to their high byte, and only a file
    // with a gAMA chunk corrected, for a screen gamma of 2.0.
    kScreenGamma2,
};

enum class JPEGPixels
{
    kRGB,
    kRGBA,
};

bool ReadPNGRows(const std::uint8_t* bytes, size_t size, const DecodeLimits& limits, PNGColours colours,
                 RowDestination& destination, std::string& error);
bool ReadJPEGRows(const std::uint8_t* bytes, size_t size, const DecodeLimits& limits, JPEGPixels pixels,
                  RowDestination& destination, std::string& error);
}  // namespace imagedecoding
