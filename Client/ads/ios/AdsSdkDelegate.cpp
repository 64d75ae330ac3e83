#include "Client/ads/ios/AdsSdkDelegate.h"

namespace svc {
namespace ads {

// Each report is the last thing its method does: the listener may let go of
// the AdsSdk, and this delegate with it.

AdsSdkDelegate::AdsSdkDelegate(AdsSdk* iface) : m_iface(iface) {}

void AdsSdkDelegate::onAdReady(bool ready)
{
    if (m_listener != nullptr)
        m_listener->onAdReady(*m_iface, ready);
}

void AdsSdkDelegate::onAdShown()
{
    if (m_listener != nullptr)
        m_listener->onAdShown(*m_iface);
}

void AdsSdkDelegate::onAdHidden(bool completed)
{
    if (m_listener != nullptr)
        m_listener->onAdHidden(*m_iface, completed);
}

void AdsSdkDelegate::onClick()
{
    if (m_listener != nullptr)
        m_listener->onClick(*m_iface);
}

void AdsSdkDelegate::onAdSizeChanged(int width, int height)
{
    if (m_listener != nullptr)
        m_listener->onAdSizeChanged(*m_iface, width, height);
}

void AdsSdkDelegate::onCachingRequest(const std::string& url, const std::string& extension)
{
    if (m_listener != nullptr)
        m_listener->onCachingRequest(*m_iface, url, extension);
}

void AdsSdkDelegate::onUrlOpenRequest(const std::string& url)
{
    if (m_listener != nullptr)
        m_listener->onUrlOpenRequest(*m_iface, url);
}

}
}
