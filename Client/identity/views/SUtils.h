#pragma once
// Small shared services of the login views: whether the application supports
// a portrait orientation, centring a page on the screen, the folder of the
// login images and the twelve month names in the player's language.

#include <string>
#include <vector>

#include "Platform/UIKit/Image.h"

namespace uikit {
class View;
}

namespace svc {

class SUtils
{
public:
    // "UISupportedInterfaceOrientations" of the bundle's information holds a
    // portrait or upside-down portrait entry.
    static bool isPortraitOrientation();
    // Centres the page on the main screen as the device and the application's
    // orientations say; the frame is then made integral.
    static void centerFrameInView(uikit::View& view);
    static std::string pathToImage();
    static std::vector<std::string> monthArray();

    // The device reports the phone idiom (or none it knows of the two).
    static bool isPhone();
    static bool isTablet();
    // An image of the identity folder by name; null when missing.
    static uikit::ImagePtr identityImage(const std::string& name);
    // The layout name of a page class: "<name>_portrait" on a phone in a
    // portrait application.
    static std::string layoutName(const std::string& className);
};

// The smallest rectangle of whole points that holds the rectangle.
uikit::Rect integralRect(uikit::Rect rect);

}
