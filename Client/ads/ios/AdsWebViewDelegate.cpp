/*
 * Passes each report of the web view controller on to the listener at once, in the same call, with
 * m_iface as the first argument. The listener is looked up anew for each report, so one that comes
 * before setListener is dropped, not kept for later.
 */
#include "Client/ads/ios/AdsWebViewDelegate.h"

namespace svc {
namespace ads {

void AdsWebViewDelegate::onWebViewHidden()
{
    if (m_listener != nullptr)
        m_listener->onWebViewHidden(m_iface);
}

void AdsWebViewDelegate::onWebViewExpanded()
{
    if (m_listener != nullptr)
        m_listener->onWebViewExpanded(m_iface);
}

void AdsWebViewDelegate::onWebViewCollapsed()
{
    if (m_listener != nullptr)
        m_listener->onWebViewCollapsed(m_iface);
}

void AdsWebViewDelegate::onWebViewLinkClicked(const std::string& url)
{
    if (m_listener != nullptr)
        m_listener->onWebViewLinkClicked(m_iface, url);
}

// The one report that changes its name on the way: the listener gets it as onWebViewTrackEvent,
// type and id as they came.
void AdsWebViewDelegate::onTamberTrackEvent(const std::string& type, const std::string& eventId)
{
    if (m_listener != nullptr)
        m_listener->onWebViewTrackEvent(m_iface, type, eventId);
}

void AdsWebViewDelegate::onWebViewPageLoaded(bool loaded)
{
    if (m_listener != nullptr)
        m_listener->onWebViewPageLoaded(m_iface, loaded);
}

}
}
