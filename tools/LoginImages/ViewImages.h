#pragma once
// The client views' bundle images as SVG drawings, written as PNG files (straight alpha, top row
// first): the login pages' fields, buttons and icons, the age query's panel and controls, the in-app
// browser's icons and the sharing dialog's board, buttons and network icons.
#include <string>
#include <vector>

struct ViewImage
{
    const char* name;
    int width;
    int height;
    // The drawing inside the image's box, in its own pixels.
    std::string shapes;
};

// The sets, each for its own folder.
std::vector<ViewImage> IdentityImages();
std::vector<ViewImage> AgeQueryImages();
std::vector<ViewImage> AdImages();
std::vector<ViewImage> SocialImages();
// The store page's product pictures, named "product-" and the product's identifier.
std::vector<ViewImage> StoreImages();

// Every image of the set into the folder (made when missing); false with the reason.
bool WriteViewImages(const std::string& folder, const std::vector<ViewImage>& images, std::string& error);
