#pragma once
// Picks and makes the view for an ad by its parameters, first match wins:
// the application's renderer for an image banner of a placement that has
// one, else a rich-media view (which needs a size unless it is an
// interstitial), a video view, or an outside network's view. The makers are
// this library's own views unless a test puts others in their place. A
// maker that makes no view leaves the ad without one, like an ad no view
// fits.

#include <functional>
#include <string>

namespace svc {

class ContentCache;

namespace ads {

class Config;
class View;
class ViewListener;
struct Ad;

class ViewFactory
{
public:
    using RichMediaViewMaker =
        std::function<View*(ViewListener* listener, int x, int y, int width, int height, float scale)>;
    using VideoViewMaker = std::function<View*(ViewListener* listener, ContentCache* cache)>;
    using AdsSdkViewMaker =
        std::function<View*(ViewListener* listener, const std::string& placement, ContentCache* cache)>;

    // An empty maker restores the own view. Called before the first ad.
    static void setRichMediaViewMaker(const RichMediaViewMaker& maker);
    static void setVideoViewMaker(const VideoViewMaker& maker);
    static void setAdsSdkViewMaker(const AdsSdkViewMaker& maker);

    // A new view, not yet held by any Ptr, or null after logging "Failed to
    // create view for %s".
    static View* createView(const std::string& placement, ViewListener* listener, Ad& ad, Config& config,
                            ContentCache* cache);

    // Where a rich-media ad goes, in pixels, and how much its creative is scaled.
    struct Frame
    {
        int x;
        int y;
        int width;
        int height;
        float scale;
    };
    // Without a placement size the creative's "width" and "height" in points
    // give it, centred on the placement's position, or in the top right corner
    // when the position is (0, 0); with one, the creative is scaled to fit it.
    static Frame richMediaFrame(const Ad& ad, const Config& config);
};

}
}
