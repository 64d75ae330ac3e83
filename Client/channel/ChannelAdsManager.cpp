/*
 * Owns one ads service object and forwards each placement call to it behind a test of the pointer,
 * because the constructor swallows the service's exceptions and can leave that pointer empty.
 * Reports travel the other way: the callback set at construction enters onAdsStateChanged, which
 * passes only the Hidden state on to the listener.
 */
#include "Client/channel/ChannelAdsManager.h"

#include "Client/ads/Ads.h"
#include "Client/core/Exception.h"

namespace channel {

ChannelAdsManager::ChannelAdsManager(svc::Identity* identity, ChannelAdsManagerListener* listener)
    : m_listener(listener)
{
    if (identity == nullptr)
        return;
    // Creation and callback registration have separate try blocks: a failure here leaves m_ads
    // null and ends the setup, while a failure in the second keeps a usable service.
    try
    {
        m_ads = std::make_unique<svc::Ads>(identity);
    }
    catch (const svc::Exception&)
    {
        return;
    }
    try
    {
        // The callback captures this, so it may run only while the manager lives.
        m_ads->setStateChangedCallback(
            [this](const std::string& placement, svc::Ads::State state) { onAdsStateChanged(placement, state); });
    }
    catch (const svc::Exception&)
    {
        // The service stays; only the finish reports are lost.
    }
}

ChannelAdsManager::~ChannelAdsManager() = default;

void ChannelAdsManager::createAd(const std::string& placement)
{
    if (m_ads)
        m_ads->load(placement);
}

bool ChannelAdsManager::show(const std::string& placement)
{
    return m_ads ? m_ads->show(placement) : false;
}

void ChannelAdsManager::setTargetingParameters(const std::string& placement, const Parameters& parameters)
{
    if (m_ads)
        m_ads->setPlacementParameters(placement, parameters);
}

void ChannelAdsManager::setAdParameters(const std::string& placement, const Parameters& parameters)
{
    if (m_ads)
        m_ads->setTrackingParameters(placement, parameters);
}

void ChannelAdsManager::refresh(const std::string& placement)
{
    if (m_ads)
        m_ads->refresh(placement);
}

void ChannelAdsManager::onAdsStateChanged(const std::string& placement, int32_t state)
{
    if (state == svc::Ads::Hidden && m_listener != nullptr)
        m_listener->onAdFinished(placement);
}

}
