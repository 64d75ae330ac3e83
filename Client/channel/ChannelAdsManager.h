#pragma once
// The channel's only link to the ads service: one service for the session
// identity, five operations on a named placement, and one report to the
// listener when a placement's ad is hidden again (closed or played out), so
// that the view may start or resume its video. Without an identity, or when
// the service cannot be made, every operation does nothing and show is false.
// Main thread.

#include <map>
#include <memory>
#include <string>

#include "Quillon/source/lang/Object.h"

namespace svc {
class Ads;
class Identity;
}

namespace channel {

class ChannelAdsManagerListener
{
public:
    virtual ~ChannelAdsManagerListener() = default;
    virtual void onAdFinished(const std::string& placement) = 0;
};

class ChannelAdsManager : public lang::Object
{
public:
    using Parameters = std::map<std::string, std::string>;

    // Neither is owned; the identity must outlive the manager.
    ChannelAdsManager(svc::Identity* identity, ChannelAdsManagerListener* listener);
    ~ChannelAdsManager() override;

    // Creates the placement and starts fetching its ad; a known placement is left alone.
    virtual void createAd(const std::string& placement);
    virtual bool show(const std::string& placement);
    // Kept for every later ad request of the placement; works before it exists.
    virtual void setTargetingParameters(const std::string& placement, const Parameters& parameters);
    // Replaces the parameters of a known placement's requester.
    virtual void setAdParameters(const std::string& placement, const Parameters& parameters);
    virtual void refresh(const std::string& placement);

    bool hasAdsService() const { return m_ads != nullptr; }

protected:
    // The ads service's report of a placement's state.
    void onAdsStateChanged(const std::string& placement, int32_t state);

private:
    std::unique_ptr<svc::Ads> m_ads;
    ChannelAdsManagerListener* m_listener;
};

}
