#pragma once
// A PNG file decoded for checking: its size, whether it stores alpha, and its
// pixels as 8-bit RGBA, top row first.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct DecodedPNG
{
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> rgba;

    // RGBA of the pixel in column x of row y, counted from the top.
    std::vector<uint8_t> Pixel(int x, int y) const;
};

// False (with error set) when the bytes are not a readable PNG file.
bool DecodePNG(const std::vector<uint8_t>& bytes, DecodedPNG& out, std::string* error = nullptr);
bool DecodePNGFile(const std::string& path, DecodedPNG& out, std::string* error = nullptr);

}
