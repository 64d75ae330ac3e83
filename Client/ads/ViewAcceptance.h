#pragma once
// Which kind of view can show an ad, by its "type", "adType" and
// "contentType" parameters; a missing key fails every test.

#include "Client/ads/AdParameters.h"

namespace svc {
namespace ads {

// "ad", a "banner", "image" or "rich-media": drawn by the application's renderer.
bool isRendererAd(const AdParameters& params);
// "ad", a "banner", "expandable" or "interstitial", "rich-media", "image" or "inline-rich-media".
bool isRichMediaAd(const AdParameters& params);
// "ad", an "interstitial", "video" or "vast".
bool isVideoAd(const AdParameters& params);
// "otherSDK", an "interstitial" or "banner", with "sdkConfig".
bool isAdsSdkAd(const AdParameters& params);

}
}
