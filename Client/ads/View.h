#pragma once
// The contract between the ads service and the views that show its ads. A
// view loads an ad from its parameters and reports back through its listener
// (the ads service): Ready or Unavailable after a load, Shown and Hidden as it
// comes and goes, impressions, clicks, video progress, third-party tracking
// URLs and links to open. Views and listener calls live on the thread that
// pumps the event queue.

#include <functional>
#include <map>
#include <string>

#include "Client/ads/Ads.h"
#include "Quillon/source/lang/Object.h"

namespace svc {
namespace ads {

class View;

class ViewListener
{
public:
    virtual void onViewStateChanged(View* view, Ads::State state) = 0;
    // The screen space the ad takes; 0, 0 when it leaves the screen.
    virtual void onViewSizeChanged(View* view, int width, int height) = 0;
    // An empty id when the view has none of its own.
    virtual void onViewClicked(View* view, const std::string& linkId) = 0;
    virtual void onVideoClicked(View* view, int percent, const std::string& linkId) = 0;
    virtual void onViewImpression(View* view, const std::string& adId) = 0;
    // A video stopped playing at `percent` of its length.
    virtual void onVideoCompleted(View* view, int percent, const std::string& adId) = 0;
    virtual void onThirdPartyTracking(View* view, const std::string& url) = 0;
    // `embeddable` allows the in-app browser.
    virtual void onOpenUrl(View* view, const std::string& url, bool embeddable) = 0;

protected:
    ~ViewListener() = default;
};

class View : public lang::Object
{
public:
    using Parameters = std::map<std::string, std::string>;

    // The listener outlives the view.
    explicit View(ViewListener* listener);
    ~View() override;

    // Starts loading; the outcome is reported later (Ready or Unavailable).
    virtual void load(const Parameters& params) = 0;
    // True when shown by this call.
    virtual bool show() = 0;
    // False when the view refuses.
    virtual bool hide() = 0;
    virtual bool isVisible() = 0;
    virtual void unload() = 0;
    virtual bool isLoading() = 0;

    ViewListener* listener;
    // Whether the view can load an ad of these parameters in place of its own,
    // set by each kind of view to its acceptance test.
    std::function<bool(const Parameters&)> canLoad;
};

}
}
