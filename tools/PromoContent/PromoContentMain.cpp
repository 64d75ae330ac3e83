// Writes the cross-promotion panel's demo content into a folder, naming its files under the URL
// the folder will be served at (the player's --promo-server serves it at
// http://127.0.0.1:<port>/promo).
#include <cstdio>
#include <string>

#include "tools/PromoContent/PromoContent.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: promocontent <folder> <base URL>\n");
        return 2;
    }
    std::string error;
    if (!promocontent::WritePromoContent(argv[1], argv[2], error))
    {
        std::fprintf(stderr, "promocontent: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
