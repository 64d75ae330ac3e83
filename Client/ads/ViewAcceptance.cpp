/*
 * Tests an ad's parameters against fixed lists of accepted values, each named key having to match.
 * The tests overlap: an image banner passes both isRendererAd and isRichMediaAd, so the order in
 * which a caller asks them decides which view it gets.
 */
#include "Client/ads/ViewAcceptance.h"

#include <initializer_list>

namespace svc {
namespace ads {

namespace {

bool isOneOf(const AdParameters& params, const char* key, std::initializer_list<const char*> values)
{
    const auto found = params.find(key);
    if (found == params.end())
        return false;
    for (const char* value : values)
        if (found->second == value)
            return true;
    return false;
}

}

bool isRendererAd(const AdParameters& params)
{
    return isOneOf(params, "type", {"ad"}) && isOneOf(params, "adType", {"banner"}) &&
           isOneOf(params, "contentType", {"image", "rich-media"});
}

bool isRichMediaAd(const AdParameters& params)
{
    return isOneOf(params, "type", {"ad"}) && isOneOf(params, "adType", {"banner", "expandable", "interstitial"}) &&
           isOneOf(params, "contentType", {"rich-media", "image", "inline-rich-media"});
}

bool isVideoAd(const AdParameters& params)
{
    return isOneOf(params, "type", {"ad"}) && isOneOf(params, "adType", {"interstitial"}) &&
           isOneOf(params, "contentType", {"video", "vast"});
}

bool isAdsSdkAd(const AdParameters& params)
{
    // The "sdkConfig" key only has to be present; its value, even an empty one, is not looked at
    // here.
    return isOneOf(params, "type", {"otherSDK"}) && isOneOf(params, "adType", {"interstitial", "banner"}) &&
           params.count("sdkConfig") != 0;
}

}
}
