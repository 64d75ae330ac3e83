// Writes the sharing views' images, drawn from SVG: every image the sharing dialog and its network
// row load, into the given folder (made with its parents when missing). Real artwork may replace
// them in a shipped bundle.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/LoginImages/ViewImages.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: socialimages <images folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made)
    {
        std::fprintf(stderr, "socialimages: cannot make %s: %s\n", folder.c_str(), made.message().c_str());
        return 1;
    }
    std::string error;
    if (!WriteViewImages(folder, SocialImages(), error))
    {
        std::fprintf(stderr, "socialimages: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
