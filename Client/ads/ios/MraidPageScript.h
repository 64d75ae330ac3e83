#pragma once
// The page-side half of the ad web view's MRAID 2.0 container: the script
// that defines `window.mraidbridge` (commands to native code as "js-call:"
// navigations, and the native events) and `window.mraid` (the interface ad
// creatives call). Evaluated before every load of an MRAID page.

#include <string>

namespace svc {
namespace ads {

const std::string& mraidPageScript();

}
}
