/*
 * Turns an ad's parameters into a new view through replaceable maker functions. createView tries
 * the renderer first, then copies the makers out of a mutex-guarded table and asks the rich-media,
 * video and SDK tests in turn. A rich-media ad gets its frame from richMediaFrame before its maker
 * is called. The setters write to the same table under the same lock.
 */
#include "Client/ads/ViewFactory.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "Client/ads/Ad.h"
#include "Client/ads/AdsSdkView.h"
#include "Client/ads/Config.h"
#include "Client/ads/DeviceFunctions.h"
#include "Client/ads/RendererView.h"
#include "Client/ads/RichMediaView.h"
#include "Client/ads/VideoView.h"
#include "Client/ads/ViewAcceptance.h"
#include "Quillon/source/lang/Log.h"

namespace svc {
namespace ads {

namespace {

View* makeRichMediaView(ViewListener* listener, int x, int y, int width, int height, float scale)
{
    return new RichMediaView(listener, x, y, width, height, scale);
}

View* makeVideoView(ViewListener* listener, ContentCache* cache)
{
    return new VideoView(listener, cache);
}

View* makeAdsSdkView(ViewListener* listener, const std::string& placement, ContentCache* cache)
{
    return new AdsSdkView(listener, placement, cache);
}

struct Makers
{
    std::mutex mutex;
    ViewFactory::RichMediaViewMaker richMedia = &makeRichMediaView;
    ViewFactory::VideoViewMaker video = &makeVideoView;
    ViewFactory::AdsSdkViewMaker adsSdk = &makeAdsSdkView;
};

// Made on first use and never deleted, so the table stays usable while other static objects are
// destroyed at exit.
Makers& makers()
{
    static Makers* table = new Makers();
    return *table;
}

View* failed(const std::string& placement)
{
    lang::log::write("Ads/ViewFactory", lang::log::Error, "Failed to create view for %s", placement.c_str());
    return nullptr;
}

// Larger sides are nonsense from the ad's data, and would overflow the frame's arithmetic.
const float MaxPixels = 16777216.0f;

// Rounds halves up: a density of 1.5 and 3 points give 4.5, which becomes 5. A result beyond
// MaxPixels in either direction becomes 0, which createView refuses unless the ad is an
// interstitial.
int roundedPixels(float density, int points)
{
    const float pixels = std::floor(density * static_cast<float>(points) + 0.5f);
    return std::fabs(pixels) <= MaxPixels ? static_cast<int>(pixels) : 0;
}

}

void ViewFactory::setRichMediaViewMaker(const RichMediaViewMaker& maker)
{
    std::lock_guard<std::mutex> lock(makers().mutex);
    makers().richMedia = maker ? maker : RichMediaViewMaker(&makeRichMediaView);
}

void ViewFactory::setVideoViewMaker(const VideoViewMaker& maker)
{
    std::lock_guard<std::mutex> lock(makers().mutex);
    makers().video = maker ? maker : VideoViewMaker(&makeVideoView);
}

void ViewFactory::setAdsSdkViewMaker(const AdsSdkViewMaker& maker)
{
    std::lock_guard<std::mutex> lock(makers().mutex);
    makers().adsSdk = maker ? maker : AdsSdkViewMaker(&makeAdsSdkView);
}

View* ViewFactory::createView(const std::string& placement, ViewListener* listener, Ad& ad, Config& config,
                              ContentCache* cache)
{
    const AdParameters& params = ad.params;
    // Asked first because an image banner would also pass isRichMediaAd below.
    if (ad.hasRenderer() && isRendererAd(params))
        return new RendererView(listener, ad.renderer, placement);
    RichMediaViewMaker richMedia;
    VideoViewMaker video;
    AdsSdkViewMaker adsSdk;
    {
        // The makers are copied so that they run with the lock released; one that called a setter
        // would otherwise lock the same mutex twice.
        std::lock_guard<std::mutex> lock(makers().mutex);
        richMedia = makers().richMedia;
        video = makers().video;
        adsSdk = makers().adsSdk;
    }
    if (isRichMediaAd(params))
    {
        const Frame frame = richMediaFrame(ad, config);
        const bool placed = textParameter(params, "adType") == "interstitial" || (frame.width != 0 && frame.height != 0);
        if (!placed)
            return failed(placement);
        View* view = richMedia(listener, frame.x, frame.y, frame.width, frame.height, frame.scale);
        return view != nullptr ? view : failed(placement);
    }
    if (isVideoAd(params))
    {
        View* view = video(listener, cache);
        return view != nullptr ? view : failed(placement);
    }
    if (isAdsSdkAd(params))
    {
        View* view = adsSdk(listener, placement, cache);
        return view != nullptr ? view : failed(placement);
    }
    return failed(placement);
}

ViewFactory::Frame ViewFactory::richMediaFrame(const Ad& ad, const Config& config)
{
    Frame frame{ad.x, ad.y, ad.width, ad.height, 1.0f};
    const int adWidth = intParameter(ad.params, "width");
    const int adHeight = intParameter(ad.params, "height");
    // One zero side drops both: a 300 by 0 placement takes its whole size from the creative.
    if (frame.width == 0 || frame.height == 0)
    {
        // At 160 pixels per inch a point is one pixel; at 320 the density is 2, and a 320 by 50
        // creative becomes 640 by 100.
        const float density = static_cast<float>(getPixelsPerInch()) / 160.0f;
        frame.width = roundedPixels(density, adWidth);
        frame.height = roundedPixels(density, adHeight);
        if (frame.x != 0 || frame.y != 0)
        {
            // Moves from the centre to the top left corner: x 500 with width 300 gives 350.
            frame.x -= frame.width / 2;
            frame.y -= frame.height / 2;
        }
        else
        {
            frame.x = config.getScreenWidth() - frame.width;
            frame.y = 0;
        }
        return frame;
    }
    // The smaller ratio keeps the whole creative inside the frame: 320 by 100 in a 640 by 100
    // frame has ratios 2 and 1, so the scale is 1. A side below 1 leaves the scale at 1 and is
    // never divided by.
    if (adWidth >= 1 && adHeight >= 1)
        frame.scale = std::min(static_cast<float>(frame.width) / static_cast<float>(adWidth),
                               static_cast<float>(frame.height) / static_cast<float>(adHeight));
    return frame;
}

}
}
