#pragma once
// The page-side half of the small "tamber" bridge: `callNativeFunction` and
// the tracking calls `Tamber.Vantor.Ads.trackImpression` and `trackClick`,
// sent to native code as "js-call:" navigations. Evaluated before every load
// of a page with that bridge.

#include <string>

namespace svc {
namespace ads {

const std::string& tamberBridgeScript();

}
}
