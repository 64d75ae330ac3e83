/*
 * Passes the arguments of each report on unchanged, with m_iface put before them as the pointer
 * given at construction. The listener is looked up anew for every report, so a change takes effect
 * with the next one. The forward is the last step of each method and no member is read after it,
 * which must stay so if a listener drops the player from inside a report.
 */
#include "Client/ads/ios/AdsVideoPlayerDelegate.h"

namespace svc {
namespace ads {

void AdsVideoPlayerDelegate::onVideoEnded(bool failed, float percentCompleted)
{
    if (m_listener != nullptr)
        m_listener->onVideoEnded(m_iface, failed, percentCompleted);
}

void AdsVideoPlayerDelegate::onCustomControlClicked(const std::string& control, float percentCompleted)
{
    if (m_listener != nullptr)
        m_listener->onCustomControlClicked(m_iface, control, percentCompleted);
}

void AdsVideoPlayerDelegate::onVideoTrackEvent(const std::string& event)
{
    if (m_listener != nullptr)
        m_listener->onVideoTrackEvent(m_iface, event);
}

void AdsVideoPlayerDelegate::onEndCardReady(bool loaded)
{
    if (m_listener != nullptr)
        m_listener->onEndCardReady(m_iface, loaded);
}

void AdsVideoPlayerDelegate::onEndCardClick(const std::string& url)
{
    if (m_listener != nullptr)
        m_listener->onEndCardClick(m_iface, url);
}

void AdsVideoPlayerDelegate::onEndCardTrackEvent(const std::string& type, const std::string& eventId)
{
    if (m_listener != nullptr)
        m_listener->onEndCardTrackEvent(m_iface, type, eventId);
}

}
}
