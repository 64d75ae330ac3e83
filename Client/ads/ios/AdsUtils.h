#pragma once
// What the ads' presentation layer and the ad-network adapters share: the
// controllers to present on, modal presentation and dismissal, the device's
// idiom, the ads' image resources, texts made into URLs, and the arguments
// of a command URL. Main thread.

#include <map>
#include <optional>
#include <string>

#include "Platform/UIKit/Image.h"
#include "Platform/WebView/URL.h"

namespace uikit {
class ViewController;
}

namespace svc {
namespace ads {

class AdsUtils
{
public:
    // The key window's root controller (the first window's when there is no key window).
    static uikit::ViewController* getRootViewController();
    // The topmost controller: the root's presented controllers followed to the last.
    static uikit::ViewController* getCurrentViewController();
    static uikit::ViewController* getPresentedViewController(uikit::ViewController* controller);
    // On the topmost controller.
    static void presentViewController(uikit::ViewController* controller, bool animated);
    static void dismissViewController(uikit::ViewController* controller, bool animated);
    // Read once and kept.
    static bool interfaceIdiomIsIpad();
    static bool isSimulator();
    // "vantordata/images/ads/" and the name, a resource of the application's bundle.
    static std::string pathToImage(const std::string& name);
    // None for a text that is no URL; a file URL for one that begins with "/".
    static std::optional<webview::URL> stringToURL(const std::string& text);
    // The pairs after the first "?" joined by "&", undecoded; a pair without
    // "=" is skipped and a later key wins. None without "?" or with nothing after it.
    static std::optional<std::map<std::string, std::string>> parseArgsFromURL(const std::string& text);

    // The image of pathToImage (null when the bundle has none).
    static uikit::ImagePtr imageNamed(const std::string& name);
    // Tests: the idiom is read again at the next question.
    static void forgetInterfaceIdiom();
};

}
}
