/*
 * Passes the network's reports on to the adapters held in a set. Fetch results go to a snapshot of
 * the set, while show, hide and completion reports go to the adapter m_currentDelegate points at,
 * looked up anew each time. ZelvoAdsSdk::present sets that pointer before showing.
 */
#include "Client/ads/ZelvoAds/SdkDelegate.h"

#include "Client/ads/ZelvoAds/ZelvoAdsSdk.h"

namespace svc {
namespace ads {

// Adapters may leave while they hear a report: each is held for its call.

void SdkDelegate::addDelegate(const std::shared_ptr<ZelvoAdsSdk>& adapter)
{
    m_delegates.insert(adapter);
}

void SdkDelegate::removeDelegate(const ZelvoAdsSdk* adapter)
{
    // Holding the adapter here puts off its possible destruction until the set and the current
    // pointer are both up to date.
    const std::shared_ptr<ZelvoAdsSdk> held = find(adapter);
    if (held != nullptr)
        m_delegates.erase(held);
    if (adapter == m_currentDelegate)
        m_currentDelegate = nullptr;
}

void SdkDelegate::setCurrentDelegate(const ZelvoAdsSdk* adapter)
{
    m_currentDelegate = adapter;
}

void SdkDelegate::OnFetchCompleted()
{
    for (const std::shared_ptr<ZelvoAdsSdk>& adapter : snapshot())
        adapter->fetchCompleted();
}

void SdkDelegate::OnFetchFailed()
{
    // The current adapter is left out, so a failed fetch does not reach the one whose ad is being
    // shown.
    for (const std::shared_ptr<ZelvoAdsSdk>& adapter : snapshot())
        if (adapter.get() != m_currentDelegate)
            adapter->fetchFailed();
}

void SdkDelegate::OnVideoCompleted(bool skipped)
{
    if (const std::shared_ptr<ZelvoAdsSdk> current = find(m_currentDelegate))
        current->videoCompleted(skipped);
}

void SdkDelegate::OnWillShow()
{
    if (const std::shared_ptr<ZelvoAdsSdk> current = find(m_currentDelegate))
        current->willShow();
}

void SdkDelegate::OnWillHide()
{
    if (const std::shared_ptr<ZelvoAdsSdk> current = find(m_currentDelegate))
        current->willHide();
}

void SdkDelegate::OnDidHide()
{
    if (!zelvoads::Sdk::SharedInstance().CanShowAds())
        OnFetchFailed();
    m_currentDelegate = nullptr;
}

// Compares addresses without following `adapter`, and returns an owner that keeps the match alive
// during its call.
std::shared_ptr<ZelvoAdsSdk> SdkDelegate::find(const ZelvoAdsSdk* adapter) const
{
    if (adapter == nullptr)
        return nullptr;
    for (const std::shared_ptr<ZelvoAdsSdk>& held : m_delegates)
        if (held.get() == adapter)
            return held;
    return nullptr;
}

std::vector<std::shared_ptr<ZelvoAdsSdk>> SdkDelegate::snapshot() const
{
    return std::vector<std::shared_ptr<ZelvoAdsSdk>>(m_delegates.begin(), m_delegates.end());
}

}
}
