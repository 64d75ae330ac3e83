// Writes the sharing views' placeholder images: one flat PNG of a fitting
// size and colour for every image name the sharing dialog and its network row
// load, into the given folder (made with its parents when missing). Real
// artwork replaces them in a shipped bundle.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Platform/UIKit/Image.h"

namespace
{
struct Placeholder
{
    const char* name;
    int width;
    int height;
    uint8_t red, green, blue, alpha;
};

const Placeholder kImages[] = {
    {"dialog_bg", 420, 260, 40, 44, 52, 240},
    {"pencil", 12, 12, 200, 200, 200, 255},
    {"share_other", 24, 24, 230, 230, 230, 255},
    {"share_other_onpress", 24, 24, 180, 180, 180, 255},
    {"check_normal_state", 96, 44, 90, 180, 70, 255},
    {"check_press_state", 96, 44, 60, 140, 50, 255},
    {"close_normal_state", 96, 44, 200, 60, 60, 255},
    {"close_press_state", 96, 44, 150, 40, 40, 255},
    {"facebook", 37, 37, 59, 89, 152, 255},
    {"facebook_disabled", 37, 37, 120, 120, 120, 255},
    {"twitter", 37, 37, 0, 172, 237, 255},
    {"twitter_disabled", 37, 37, 120, 120, 120, 255},
};
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: socialimages <images folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        std::fprintf(stderr, "socialimages: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    for (const Placeholder& image : kImages)
    {
        std::vector<uint8_t> pixels;
        for (int p = 0; p < image.width * image.height; ++p)
            pixels.insert(pixels.end(), {image.red, image.green, image.blue, image.alpha});
        const std::string path = folder + "/" + image.name + ".png";
        if (!uikit::Image(image.width, image.height, pixels).WritePNGFile(path))
        {
            std::fprintf(stderr, "socialimages: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
