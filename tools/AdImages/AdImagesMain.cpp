// Draws the ad video overlay's images into the given folder (made with its parents when missing):
// the close and skip buttons (a dark disc with a white cross or two chevrons), the link button (a
// green rounded bar with a white arrow), each also pressed (darker), and the countdown's and the
// remaining time's dim backgrounds. Real artwork replaces them in a shipped bundle.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "Platform/UIKit/Image.h"

namespace
{
struct Colour
{
    uint8_t r, g, b, a;
};

constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kWhite{255, 255, 255, 255};

// A shape: the colour of the pixel whose centre is at (x, y), or none.
using Shape = std::function<bool(double x, double y, Colour& colour)>;

std::vector<uint8_t> Draw(int width, int height, const Shape& shape)
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            Colour colour = kClear;
            shape(x + 0.5, y + 0.5, colour);
            pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
        }
    return pixels;
}

double DistanceToSegment(double x, double y, double x0, double y0, double x1, double y1)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
}

// A disc filling the image (an oval where the image is not square: the overlay draws its buttons'
// images into a square), with white strokes (segments in the image's own 0 to 1 units) over it.
Shape DiscWithStrokes(int width, int height, Colour disc, std::vector<std::array<double, 4>> strokes)
{
    return [=](double x, double y, Colour& colour) {
        const double u = x / width, v = y / height;
        if (std::hypot(u - 0.5, v - 0.5) > 0.5)
            return false;
        colour = disc;
        for (const auto& s : strokes)
            if (DistanceToSegment(u, v, s[0], s[1], s[2], s[3]) <= 1.0 / 14.0)
                colour = kWhite;
        return true;
    };
}

Shape LinkButton(int width, int height, Colour fill)
{
    return [=](double x, double y, Colour& colour) {
        const double inset = 4, radius = 8;
        const double cx = std::clamp(x, inset + radius, width - inset - radius), cy = std::clamp(y, inset + radius, height - inset - radius);
        if (std::hypot(x - cx, y - cy) > radius)
            return false;
        colour = fill;
        const double u = x / width, v = y / height;
        if (DistanceToSegment(u * width, v * height, width * 0.3, height * 0.5, width * 0.7, height * 0.5) <= 2.5 ||
            DistanceToSegment(u * width, v * height, width * 0.55, height * 0.3, width * 0.7, height * 0.5) <= 2.5 ||
            DistanceToSegment(u * width, v * height, width * 0.55, height * 0.7, width * 0.7, height * 0.5) <= 2.5)
            colour = kWhite;
        return true;
    };
}

Shape Flat(Colour fill)
{
    return [=](double, double, Colour& colour) {
        colour = fill;
        return true;
    };
}

struct Drawn
{
    const char* name;
    int width;
    int height;
    Shape shape;
};
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: adimages <images folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        std::fprintf(stderr, "adimages: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    const Colour disc{110, 110, 110, 210}, pressed{70, 70, 70, 230};
    const std::vector<std::array<double, 4>> cross = {{0.3, 0.3, 0.7, 0.7}, {0.7, 0.3, 0.3, 0.7}};
    const std::vector<std::array<double, 4>> chevrons = {{0.28, 0.3, 0.48, 0.5}, {0.48, 0.5, 0.28, 0.7},
                                                         {0.52, 0.3, 0.72, 0.5}, {0.72, 0.5, 0.52, 0.7}};
    // The close and skip images are the size of their phone buttons (35 by 39), which the overlay's
    // image insets cut to the square they show in.
    const Drawn images[] = {
        {"ads_close", 35, 39, DiscWithStrokes(35, 39, disc, cross)},
        {"ads_close_down", 35, 39, DiscWithStrokes(35, 39, pressed, cross)},
        {"ads_skip", 35, 39, DiscWithStrokes(35, 39, disc, chevrons)},
        {"ads_skip_down", 35, 39, DiscWithStrokes(35, 39, pressed, chevrons)},
        {"ads_skip_empty_dim", 20, 20, DiscWithStrokes(20, 20, disc, {})},
        {"ads_gotobutton", 65, 50, LinkButton(65, 50, Colour{0, 153, 0, 230})},
        {"ads_gotobutton_down", 65, 50, LinkButton(65, 50, Colour{0, 110, 0, 240})},
        {"ads_progressbar_timer_bg", 40, 24, Flat(Colour{0, 0, 0, 150})},
    };
    for (const Drawn& image : images)
    {
        const std::string path = folder + "/" + image.name + ".png";
        if (!uikit::Image(image.width, image.height, Draw(image.width, image.height, image.shape)).WritePNGFile(path))
        {
            std::fprintf(stderr, "adimages: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
