#include "TestSupport/Pixels/ColourArea.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace testsupport {

namespace {

// Scans the rectangle row by row through a plain pointer, adding each pixel `takes` to the area.
template <typename Takes>
ColourArea Scan(const DecodedPNG& image, PixelRect within, Takes takes)
{
    ColourArea area;
    const int x0 = std::max(within.x0, 0), x1 = std::min(within.x1, image.width);
    const int y0 = std::max(within.y0, 0), y1 = std::min(within.y1, image.height);
    if (x0 >= x1 || y0 >= y1 || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4)
        return area;
    const uint8_t* pixels = image.rgba.data();
    for (int y = y0; y < y1; ++y)
    {
        const uint8_t* row = pixels + static_cast<size_t>(y) * image.width * 4;
        for (int x = x0; x < x1; ++x)
        {
            const uint8_t* pixel = row + static_cast<size_t>(x) * 4;
            if (!takes(pixel[0], pixel[1], pixel[2]))
                continue;
            if (area.count == 0)
                area.left = area.right = x, area.top = y;
            area.left = std::min(area.left, x), area.right = std::max(area.right, x);
            area.bottom = y;
            ++area.count;
        }
    }
    return area;
}

bool IsShade(const ColourShade& shade, int r, int g, int b)
{
    if (r < shade.minRed || r > shade.maxRed)
        return false;
    const double share = double(r) / shade.colour.r;
    return std::fabs(g - shade.colour.g * share) <= shade.greenSpread * share + 1 &&
           std::fabs(b - shade.colour.b * share) <= shade.blueSpread * share + 1;
}

}

ColourArea FindColour(const DecodedPNG& image, Colour colour, PixelRect within)
{
    return Scan(image, within, [colour](int r, int g, int b) { return r == colour.r && g == colour.g && b == colour.b; });
}

ColourArea FindShade(const DecodedPNG& image, const ColourShade& shade, PixelRect within)
{
    // A colour without red has no share to tell its shades by.
    if (shade.colour.r == 0)
        return {};
    // No shade's green lies above this (a step over the brightest's bound, for rounding): most
    // pixels fail here without the division.
    const double brightest = double(shade.maxRed) / shade.colour.r;
    const int greenLimit = int(std::ceil((shade.colour.g + shade.greenSpread) * brightest + 1)) + 1;
    return Scan(image, within, [&shade, greenLimit](int r, int g, int b) { return g <= greenLimit && IsShade(shade, r, g, b); });
}

}
