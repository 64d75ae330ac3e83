#pragma once
// PNG and JPEG files from memory as 8-bit RGBA pixels, not premultiplied, top
// row first, for every layer that shows images (views, web pages, the shell's
// launch images): PNG as viewers show it (PNGColours::kSRGB in RowDecoding.h),
// JPEG with grey spread over the three channels and four-component files
// refused. A file cut short is refused, not filled in. No side above maxSide,
// and no more pixels than the file's bytes could hold at its format's densest
// coding (DecodeLimits.h). Any thread; no state.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/ImageDecoding/DecodeLimits.h"

namespace imagedecoding
{
struct DecodedImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// False, with the reason, for bytes that are no such file or one past the sizes allowed.
bool DecodePNG(const std::uint8_t* bytes, size_t size, int maxSide, DecodedImage& image, std::string& error);
bool DecodeJPEG(const std::uint8_t* bytes, size_t size, int maxSide, DecodedImage& image, std::string& error);
// A PNG file within limits of the caller's own (DecodeLimits.h).
bool DecodePNG(const std::uint8_t* bytes, size_t size, const DecodeLimits& limits, DecodedImage& image,
               std::string& error);
// PNG or JPEG, told apart by the file's signature.
bool DecodeImage(const std::uint8_t* bytes, size_t size, int maxSide, DecodedImage& image, std::string& error);

// The bytes start as a PNG file does (its 8-byte signature), or as a JPEG file (its start-of-image marker).
bool IsPNGFile(const std::uint8_t* bytes, size_t size);
bool IsJPEGFile(const std::uint8_t* bytes, size_t size);
}  // namespace imagedecoding
