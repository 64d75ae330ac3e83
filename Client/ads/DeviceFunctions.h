#pragma once
// What the ad requests say about the device: the screen in pixels as the
// application is held, the network type, the bundle identifier, the screen
// density and the browser's user agent. Each returns at once.

#include <functional>
#include <string>

namespace svc {
namespace ads {

// The main screen's side along the application's width (height), in pixels:
// a landscape application on a screen that reports portrait bounds gets the
// longer side as its width.
int getScreenWidthPixels();
int getScreenHeightPixels();
// "cellular", "wifi", or "" when unknown.
std::string getNetworkType();
// "" when the bundle names none.
std::string getBundleIdentifier();
int getPixelsPerInch();

// The browser's user agent comes from a reader: the web view's by default;
// without one (an empty reader) there is none to read.
using UserAgentReader = std::function<std::string()>;
void setUserAgentReader(const UserAgentReader& reader);
bool canReadUserAgent();
std::string readWebViewUserAgent();

}
}
