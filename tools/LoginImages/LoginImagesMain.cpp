// Writes the client views' bundle images: one plain PNG of a fitting size and
// colour for every image name the login pages and the age query load, under
// <folder>/identity and <folder>/agequery, and the ads views' icons under
// <folder>/ads. Real artwork replaces the placeholders in a shipped bundle.

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Platform/UIKit/Image.h"
#include "tools/LoginImages/AdIcons.h"

namespace
{
struct Placeholder
{
    const char* name;
    int width;
    int height;
    uint8_t red, green, blue, alpha;
};

const Placeholder kIdentity[] = {
    {"milkshake_textbox", 32, 40, 255, 255, 255, 255},
    {"milkshake_textbox_left", 10, 40, 255, 255, 255, 255},
    {"milkshake_textbox_right", 10, 40, 255, 255, 255, 255},
    {"milkshake_textbox_error", 32, 40, 255, 220, 220, 255},
    {"milkshake_textbox_error_left", 10, 40, 255, 220, 220, 255},
    {"milkshake_textbox_error_right", 10, 40, 255, 220, 220, 255},
    {"milkshake_datemonthyear_button", 80, 36, 240, 240, 240, 255},
    {"milkshake_datemonthyear_button_up", 80, 36, 210, 230, 255, 255},
    {"milkshake_datemonthyear_button_error", 80, 36, 255, 200, 200, 255},
    {"milkshake_gender_button_on", 30, 30, 90, 200, 90, 255},
    {"milkshake_gender_button_off", 30, 30, 200, 200, 200, 255},
    {"save_online", 160, 120, 70, 130, 200, 255},
    {"gw_help_sync", 160, 120, 90, 170, 90, 255},
    {"powerup_help", 160, 120, 220, 160, 60, 255},
    {"button_ok", 100, 40, 80, 180, 80, 255},
    {"button_ok_down", 100, 40, 60, 140, 60, 255},
    {"button_next", 100, 40, 80, 140, 220, 255},
    {"button_green", 240, 44, 80, 180, 80, 255},
    {"close_button", 30, 30, 200, 60, 60, 255},
    {"back_button", 30, 30, 120, 120, 120, 255},
    {"question_button", 30, 30, 60, 120, 200, 255},
    {"error_icon", 24, 24, 220, 40, 40, 255},
    {"tooltip_icon", 24, 24, 60, 120, 200, 255},
    {"error_popup_one_row", 100, 50, 40, 40, 40, 230},
    {"no_network", 80, 80, 160, 160, 160, 255},
    {"dot-1", 20, 20, 255, 255, 255, 255},
    {"dot-2", 20, 20, 230, 230, 230, 255},
    {"dot-3", 20, 20, 200, 200, 200, 255},
    {"dot-4", 20, 20, 170, 170, 170, 255},
    {"dot-5", 20, 20, 140, 140, 140, 255},
    {"dot-6", 20, 20, 110, 110, 110, 255},
};

const Placeholder kAgeQuery[] = {
    {"agequery_background", 300, 400, 30, 40, 60, 240},
    {"agequery_dmy_button", 70, 30, 240, 240, 240, 255},
    {"agequery_done_button", 120, 40, 255, 200, 60, 255},
    {"agequery_done_button_down", 120, 40, 220, 170, 40, 255},
    {"agequery_close_button", 20, 20, 200, 60, 60, 255},
    {"agequery_radio_button_off", 16, 16, 200, 200, 200, 255},
    {"agequery_radio_button_on", 16, 16, 90, 200, 90, 255},
};

bool writeAll(const std::string& folder, const Placeholder* images, size_t count)
{
    mkdir(folder.c_str(), 0755);
    for (size_t i = 0; i < count; ++i)
    {
        const Placeholder& image = images[i];
        std::vector<uint8_t> pixels;
        for (int p = 0; p < image.width * image.height; ++p)
            pixels.insert(pixels.end(), {image.red, image.green, image.blue, image.alpha});
        const std::string path = folder + "/" + image.name + ".png";
        if (!uikit::Image(image.width, image.height, pixels).WritePNGFile(path))
        {
            std::fprintf(stderr, "loginimages: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: loginimages <images folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    const std::string parent = root.substr(0, root.rfind('/'));
    mkdir(parent.substr(0, parent.rfind('/')).c_str(), 0755);
    mkdir(parent.c_str(), 0755);
    mkdir(root.c_str(), 0755);
    const bool written = writeAll(root + "/identity", kIdentity, sizeof(kIdentity) / sizeof(kIdentity[0])) &&
                         writeAll(root + "/agequery", kAgeQuery, sizeof(kAgeQuery) / sizeof(kAgeQuery[0]));
    std::string error;
    if (written && !WriteAdIcons(root + "/ads", error))
    {
        std::fprintf(stderr, "loginimages: %s\n", error.c_str());
        return 1;
    }
    return written ? 0 : 1;
}
