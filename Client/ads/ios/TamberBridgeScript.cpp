/*
 * Holds the script that lets a page report impressions and clicks. Each tracking call builds a
 * "track" command and loads it as an address in an iframe that is added and removed at once:
 * trackClick('l2') sends "js-call:track?type=click&id=l2". The id goes in as given, so 'ad%201' is
 * sent just so. Objects under `Tamber` that exist already are kept.
 */
#include "Client/ads/ios/TamberBridgeScript.h"

namespace svc {
namespace ads {

namespace {

const char* const TamberScriptText = R"JS((function () {
var w = window;
if (typeof w.Tamber === 'undefined') w.Tamber = {};
if (typeof w.Tamber.Platform === 'undefined') w.Tamber.Platform = {};
if (typeof w.Tamber.Platform.WebView === 'undefined') w.Tamber.Platform.WebView = {};
if (typeof w.Tamber.Vantor === 'undefined') w.Tamber.Vantor = {};
if (typeof w.Tamber.Vantor.Ads === 'undefined') w.Tamber.Vantor.Ads = {};
w.callNativeFunction = function (message) {
    var frame = document.createElement('IFRAME');
    frame.setAttribute('src', 'js-call:' + message);
    document.documentElement.appendChild(frame);
    frame.parentNode.removeChild(frame);
    frame = null;
};
w.Tamber.Vantor.Ads.trackImpression = function (adId) { w.callNativeFunction('track?type=impression&id=' + adId); };
w.Tamber.Vantor.Ads.trackClick = function (linkId) { w.callNativeFunction('track?type=click&id=' + linkId); };
})();)JS";

}

const std::string& tamberBridgeScript()
{
    // Never deleted, so the reference stays good until the program ends.
    static const std::string* script = new std::string(TamberScriptText);
    return *script;
}

}
}
