#include "Classes/UI/LaunchImage.h"

#include <png.h>

#include <fstream>
#include <iterator>

LaunchImageRead ReadLaunchImage(const std::string& path, LaunchImage& image, std::string& reason)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return LaunchImageRead::kMissing;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
    {
        reason = png.message;
        return LaunchImageRead::kRefused;
    }
    if (png.width == 0 || png.height == 0 ||
        static_cast<int64_t>(png.width) * static_cast<int64_t>(png.height) > kMaxLaunchImagePixels)
    {
        png_image_free(&png);
        reason = "the image declares " + std::to_string(png.width) + " by " + std::to_string(png.height) + " pixels";
        return LaunchImageRead::kRefused;
    }
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr))
    {
        reason = png.message;
        png_image_free(&png);
        return LaunchImageRead::kRefused;
    }
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba = std::move(pixels);
    return LaunchImageRead::kRead;
}
