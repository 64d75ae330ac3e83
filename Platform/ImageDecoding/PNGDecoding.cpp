#include <png.h>

#include "Platform/ImageDecoding/ImageDecoding.h"

namespace imagedecoding
{
namespace pngdecoding_detail
{
// Eight 1-bit pixels in a filtered byte, which deflate packs at most about 1032 to one.
constexpr unsigned long long kMaxPixelsPerByte = 8 * 1032;
}  // namespace pngdecoding_detail

bool DecodePNG(const std::uint8_t* bytes, size_t size, int maxSide, DecodedImage& decoded, std::string& error)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (bytes == nullptr || !png_image_begin_read_from_memory(&image, bytes, size))
    {
        error = bytes == nullptr ? "no PNG data" : image.message;
        return false;
    }
    error = CheckDecodeSize(image.width, image.height, maxSide, size, pngdecoding_detail::kMaxPixelsPerByte);
    if (!error.empty())
    {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // Sixteen-bit files without a colour space are read as sRGB, as image viewers read them.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    decoded.width = static_cast<int>(image.width);
    decoded.height = static_cast<int>(image.height);
    decoded.rgba = std::move(pixels);
    return true;
}
}  // namespace imagedecoding
