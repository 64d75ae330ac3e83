#pragma once
// How a page's images become pixels: the program installs a decoder (the
// engine's PNG and JPEG decoders); without one no image is drawn and images
// are laid out from their attributes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace webpage
{
struct DecodedPageImage
{
    int width = 0;
    int height = 0;
    // Not premultiplied, top row first.
    std::vector<std::uint8_t> rgba;
};

// False, with the reason, for bytes that are no image it reads or one wider
// or higher than maxSide.
typedef bool (*PageImageDecoder)(const std::uint8_t* bytes, size_t size, int maxSide, DecodedPageImage& image,
                                 std::string& error);

// Null removes it.
void SetPageImageDecoder(PageImageDecoder decoder);
PageImageDecoder GetPageImageDecoder();
}  // namespace webpage
