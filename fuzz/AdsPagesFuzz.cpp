// Feeds arbitrary bytes to what the ads' presentation layer reads from
// outside: the VAST document parser, and the page commands of the ad web
// view's bridges (the tracking bridge's and the MRAID container's, with
// their argument splitting and percent decoding), sent from the page's own
// frame into an inline and a full-screen view. Each must give its result or
// drop the command, never crash.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Client/ads/ios/AdsUtils.h"
#include "Client/ads/ios/VTRVastParser.h"
#include "Client/ads/ios/VTRWebViewController.h"
#include "Platform/WebView/URL.h"
#include "Platform/WebView/WebView.h"

namespace
{

void sendCommand(const std::string& command, const std::string& standard, bool inlineView)
{
    svc::ads::VTRWebViewController controller(nullptr);
    if (inlineView)
        controller.setX(0, 0, 320, 50);
    controller.setRichMediaStandard(standard);
    controller.loadHTML("<p/>", "");
    controller.webView().FinishLoad();
    webview::WebView& page = controller.webView();
    page.EmitNavigation({"js-call:" + command, webview::kNavigationTypeOther, page.GetMainFrame(), false});
    page.EmitNavigation({"js-call:" + command, webview::kNavigationTypeLinkClicked, page.GetMainFrame(), true});
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    svc::ads::VTRVastParser parser(bytes);
    parser.parse();
    svc::ads::AdsUtils::parseArgsFromURL(bytes);
    webview::PercentDecode(bytes);
    webview::URL::FromString(bytes);
    sendCommand(bytes, "mraid", true);
    sendCommand(bytes, "mraid", false);
    sendCommand(bytes, "tamber", true);
    return 0;
}
