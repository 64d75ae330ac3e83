#pragma once
// The client's ad manager. The application addresses ads by placement: a name
// it chooses for one ad slot of its interface. Loading a placement fetches an
// ad from the "ads" service; the ad's parameters choose the view that shows it
// (or the application draws it itself through a renderer); placements reload
// after failures and expiry, refresh when a session starts, are shown by
// priority with display times and banner rotation, and report impressions,
// clicks, video progress and rewards.
//
// Every operation is called on the thread that pumps the client's event
// queue (svc::Cloud::update), where the callbacks arrive. None throws for a
// bad placement name; only a null identity throws.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace svc {

class Identity;

class Ads
{
public:
    // A placement's state as the application sees it.
    enum State : int32_t
    {
        Hidden = 0,       // taken off screen after being shown
        Shown = 1,        // on screen
        Expanded = 2,     // a shown rich-media ad expanded
        Ready = 3,        // loaded and can be shown
        Unavailable = 4,  // nothing loaded; also the answer for unknown placements
    };

    enum RewardResult : int32_t
    {
        NotCompleted = 0,
        Completed = 1,
        Verified = 2,  // the server confirmed the reward with a voucher
        VerificationFailed = 3,
    };

    using StateChangedCallback = std::function<void(const std::string& placement, State state)>;
    using SizeChangedCallback = std::function<void(const std::string& placement, int width, int height)>;
    // True when the handler took the in-app action of a "tamber://" link.
    using LinkHandler = std::function<bool(const std::string& placement, const std::string& action)>;
    using RewardCallback =
        std::function<void(const std::string& placement, RewardResult result, const std::string& voucherId)>;
    // The application's own drawing of an image ad; true when it took the creative.
    using Renderer = std::function<bool(const std::string& placement, const std::string& mimeType,
                                        const std::vector<unsigned char>& data)>;
    using Parameters = std::map<std::string, std::string>;

    class Impl;

    // Throws svc::Exception for a null identity, which must outlive the service.
    explicit Ads(Identity* identity);
    ~Ads();
    Ads(const Ads&) = delete;
    Ads& operator=(const Ads&) = delete;

    // A placement is created and fetched by its first load; later loads of it
    // change nothing (refresh reloads it).
    void load(const std::string& placement);
    void load(const std::string& placement, const Renderer& renderer);
    // Pixels.
    void load(const std::string& placement, int x, int y, int width, int height);
    // Fractions of the screen.
    void load(const std::string& placement, float x, float y, float width, float height);
    void load(const std::string& placement, int x, int y);
    void load(const std::string& placement, float x, float y);

    void startSession();
    // True when the ad was put on screen now.
    bool show(const std::string& placement);
    void hide(const std::string& placement);

    void setCustomParameters(const Parameters& values);
    void setPlacementParameters(const std::string& placement, const Parameters& values);
    void setStateChangedCallback(const StateChangedCallback& callback);
    void setSizeChangedCallback(const SizeChangedCallback& callback);
    void addLinkHandler(const LinkHandler& handler);
    void setRewardCallback(const RewardCallback& callback);

    State getState(const std::string& placement);
    // A click on an ad the application renders itself.
    void handleClick(const std::string& placement);
    // Impression (0) or click (1) of an ad the application renders itself.
    void trackEvent(const std::string& placement, int event);
    void trackEvent(const std::string& placement, int event, const std::string& id);
    void refresh(const std::string& placement);
    void setTrackingParameters(const std::string& placement, const Parameters& values);

private:
    Impl* m_impl;
};

}
