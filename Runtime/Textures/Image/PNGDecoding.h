#pragma once
// PNG decoding from memory (libpng) into ARGB32 pixels, rows bottom-up: the
// file's top row becomes the last row. Every colour type and bit depth ends as
// 8-bit alpha, red, green, blue: 16-bit samples are stripped, small samples
// unpacked, palettes and grey expanded, tRNS made alpha, pixels without alpha
// opaque; a gAMA chunk is applied for a screen gamma of 2.0, and interlaced
// files are read pass by pass. Sides above 10000 pixels are refused, and so
// are images past the decode budget (ImageDecodeBudget.h).

#include <cstddef>
#include <cstdint>
#include <string>

class ImageDecodeDestination;

// refusal, when given, receives why a PNG file past the budget was refused.
bool DecodePNG(const uint8_t* bytes, size_t size, ImageDecodeDestination& destination,
               std::string* refusal = nullptr);
