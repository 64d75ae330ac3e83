#pragma once
// A launch image read from the bundle: a PNG file decoded to RGBA8, top row
// first, as the views read images (Platform/ImageDecoding). Files that are not
// PNG, are cut short, declare more than kMaxLaunchImagePixels pixels or more
// than their bytes can hold are refused with the reason.

#include <cstdint>
#include <string>
#include <vector>

struct LaunchImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

constexpr unsigned long long kMaxLaunchImagePixels = 16 * 1024 * 1024;

enum class LaunchImageRead
{
    kRead,
    kMissing,
    kRefused,
};

LaunchImageRead ReadLaunchImage(const std::string& path, LaunchImage& image, std::string& reason);
