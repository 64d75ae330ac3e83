/*
 * Spreads the callbacks of one ad over the adapters that share it. Ready and failed reports go to
 * a copy of the whole set, while those of a running show go to the adapter named by
 * setCurrentDelegate(). When the show closes or fails, endShow() tells the others that the ad is
 * gone and clears the current one.
 */
#include "Client/ads/Meshgate/InterstitialDelegate.h"

#include <vector>

#include "Client/ads/Meshgate/MeshgateSdkInterstitial.h"

namespace svc {
namespace ads {

// Adapters may leave while they hear a report: each is held for its call.

void InterstitialDelegate::addDelegate(const std::shared_ptr<MeshgateSdkInterstitial>& adapter)
{
    // A set, so adding the same adapter twice still brings it each report once.
    m_delegates.insert(adapter);
}

void InterstitialDelegate::removeDelegate(const MeshgateSdkInterstitial* adapter)
{
    // Keeps the adapter alive until this method returns, even if the set held the last reference
    // to it.
    const std::shared_ptr<MeshgateSdkInterstitial> held = find(adapter);
    if (held != nullptr)
        m_delegates.erase(held);
    if (adapter == m_currentInterstitialDelegate)
        m_currentInterstitialDelegate = nullptr;
}

bool InterstitialDelegate::containsDelegate(const MeshgateSdkInterstitial* adapter) const
{
    return find(adapter) != nullptr;
}

void InterstitialDelegate::setCurrentDelegate(const MeshgateSdkInterstitial* adapter)
{
    m_currentInterstitialDelegate = adapter;
}

void InterstitialDelegate::invalidateAllButCurrent()
{
    // With A, B and C in the set and B current, A and C hear the failure; with no current adapter
    // all three do.
    for (const std::shared_ptr<MeshgateSdkInterstitial>& adapter : snapshot())
        if (adapter.get() != m_currentInterstitialDelegate)
            adapter->failedToReceive();
}

void InterstitialDelegate::InterstitialReady(meshgate::Interstitial&)
{
    for (const std::shared_ptr<MeshgateSdkInterstitial>& adapter : snapshot())
        adapter->ready();
}

void InterstitialDelegate::InterstitialFailedToReceive(meshgate::Interstitial&)
{
    for (const std::shared_ptr<MeshgateSdkInterstitial>& adapter : snapshot())
        adapter->failedToReceive();
}

void InterstitialDelegate::InterstitialWillBegin(meshgate::Interstitial&)
{
    // The current adapter is looked up by address in the set, so one that has been removed, or
    // none at all, gets no report.
    if (const std::shared_ptr<MeshgateSdkInterstitial> current = find(m_currentInterstitialDelegate))
        current->willBegin();
}

void InterstitialDelegate::InterstitialDidClose(meshgate::Interstitial&)
{
    if (const std::shared_ptr<MeshgateSdkInterstitial> current = find(m_currentInterstitialDelegate))
        current->didClose();
    endShow();
}

void InterstitialDelegate::InterstitialDisplayError(meshgate::Interstitial&)
{
    if (const std::shared_ptr<MeshgateSdkInterstitial> current = find(m_currentInterstitialDelegate))
        current->displayError();
    endShow();
}

void InterstitialDelegate::endShow()
{
    // Must come before the current one is cleared, or the adapter that has just had its show would
    // hear failed-to-receive too.
    invalidateAllButCurrent();
    m_currentInterstitialDelegate = nullptr;
}

std::shared_ptr<MeshgateSdkInterstitial> InterstitialDelegate::find(const MeshgateSdkInterstitial* adapter) const
{
    if (adapter == nullptr)
        return nullptr;
    for (const std::shared_ptr<MeshgateSdkInterstitial>& held : m_delegates)
        if (held.get() == adapter)
            return held;
    return nullptr;
}

std::vector<std::shared_ptr<MeshgateSdkInterstitial>> InterstitialDelegate::snapshot() const
{
    // The copied references let an adapter add or remove delegates during its report without
    // upsetting the caller's loop, and hold each adapter until the loop is over.
    return std::vector<std::shared_ptr<MeshgateSdkInterstitial>>(m_delegates.begin(), m_delegates.end());
}

}
}
