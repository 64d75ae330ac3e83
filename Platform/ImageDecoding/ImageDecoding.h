#pragma once
// PNG and JPEG files from memory as 8-bit RGBA pixels, not premultiplied, top
// row first: PNG through libpng (every colour type and depth, transparency as
// alpha, a file's gamma taken to sRGB; 16-bit samples are taken as sRGB too),
// JPEG through libjpeg (grey spread over the three channels; four-component
// files refused). A file cut short is refused, not filled in. Sizes are
// checked before any pixel memory is taken: no side above maxSide, and no
// more pixels than the file's bytes could hold at its format's densest coding.
// Any thread; no state.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
// PNG or JPEG, told apart by the file's signature.
bool DecodeImage(const std::uint8_t* bytes, size_t size, int maxSide, DecodedImage& image, std::string& error);

// Empty when an image of width x height fits maxSide and the pixels a file of fileSize bytes can
// hold at pixelsPerByte; else the reason.
std::string CheckDecodeSize(unsigned long long width, unsigned long long height, int maxSide, size_t fileSize,
                            unsigned long long pixelsPerByte);
}  // namespace imagedecoding
