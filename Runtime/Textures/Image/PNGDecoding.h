#pragma once
// PNG decoding from memory into ARGB32 pixels, rows bottom-up: the file's top
// row becomes the last row. The file is read by the program's one PNG reader
// (Platform/ImageDecoding) with the textures' colours: every colour type and
// bit depth ends as 8-bit alpha, red, green, blue (16-bit samples stripped,
// small samples unpacked, palettes and grey expanded, tRNS made alpha, pixels
// without alpha opaque); a gAMA chunk is applied for a screen gamma of 2.0,
// and interlaced files are read pass by pass. Images past the decode limits
// (ImageDecodeBudget.h) and files cut short are refused.

#include <cstddef>
#include <cstdint>
#include <string>

class ImageDecodeDestination;

// False, leaving refusal alone, for bytes that are no PNG file; false with why in refusal (when
// given) for a PNG file that does not decode.
bool DecodePNG(const uint8_t* bytes, size_t size, ImageDecodeDestination& destination,
               std::string* refusal = nullptr);
