#include "Classes/UI/LaunchImage.h"

#include <fstream>
#include <iterator>

#include "Platform/ImageDecoding/ImageDecoding.h"

LaunchImageRead ReadLaunchImage(const std::string& path, LaunchImage& image, std::string& reason)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return LaunchImageRead::kMissing;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Only the pixel count is capped: no side can be longer than that.
    const imagedecoding::DecodeLimits limits{kMaxLaunchImagePixels, kMaxLaunchImagePixels};
    imagedecoding::DecodedImage decoded;
    if (!imagedecoding::DecodePNG(bytes.data(), bytes.size(), limits, decoded, reason))
        return LaunchImageRead::kRefused;
    image.width = decoded.width;
    image.height = decoded.height;
    image.rgba = std::move(decoded.rgba);
    return LaunchImageRead::kRead;
}
