#include "Platform/ImageDecoding/ImageDecoding.h"

#include <algorithm>
#include <iterator>

namespace imagedecoding
{
bool DecodeImage(const std::uint8_t* bytes, size_t size, int maxSide, DecodedImage& image, std::string& error)
{
    static const std::uint8_t kPNGSignature[] = {0x89, 'P', 'N', 'G'};
    if (bytes != nullptr && size >= 4 && std::equal(std::begin(kPNGSignature), std::end(kPNGSignature), bytes))
        return DecodePNG(bytes, size, maxSide, image, error);
    if (bytes != nullptr && size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8)
        return DecodeJPEG(bytes, size, maxSide, image, error);
    error = "neither a PNG nor a JPEG file";
    return false;
}

std::string CheckDecodeSize(unsigned long long width, unsigned long long height, int maxSide, size_t fileSize,
                            unsigned long long pixelsPerByte)
{
    const unsigned long long most = static_cast<unsigned long long>(std::max(0, maxSide));
    if (width == 0 || height == 0 || width > most || height > most)
        return "image size out of range";
    if (width * height / pixelsPerByte > fileSize)
        return "an image of " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels cannot be held in a file of " + std::to_string(fileSize) + " bytes";
    return std::string();
}
}  // namespace imagedecoding
