#pragma once
// A naive 4-bit PVRTC encoder: each 4 x 4 block stores its mean colour as both
// colours, with every modulation weight 0. Sides must be powers of two; levels
// smaller than 8 pixels are stored at the format's 8 x 8 minimum.

#include <cstddef>
#include <cstdint>

namespace proctex
{
// Bytes of one encoded level of width x height.
size_t PvrtcLevelSize(int width, int height);
// Encodes RGBA8 pixels (rows top-down) into out, PvrtcLevelSize bytes. False
// when a side is not a positive power of two.
bool EncodePvrtc4(const uint8_t* rgba, int width, int height, uint8_t* out);
} // namespace proctex
