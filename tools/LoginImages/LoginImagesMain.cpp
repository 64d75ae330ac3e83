// Writes the client views' bundle images, drawn from SVG: those the login pages load under
// <folder>/identity, the age query's under <folder>/agequery, the in-app browser's icons under
// <folder>/ads and the store page's product pictures under <folder>/store. Real artwork may replace
// them in a shipped bundle.

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "tools/LoginImages/ViewImages.h"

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
    std::string error;
    if (!WriteViewImages(root + "/identity", IdentityImages(), error) || !WriteViewImages(root + "/agequery", AgeQueryImages(), error) ||
        !WriteViewImages(root + "/ads", AdImages(), error) || !WriteViewImages(root + "/store", StoreImages(), error))
    {
        std::fprintf(stderr, "loginimages: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
