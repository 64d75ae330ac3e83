#pragma once
// The receiver of one Meshgate interstitial position, shared by every
// adapter of the position (held until removed). Readiness goes to them all;
// the show's reports go to the current adapter only, and once the
// position's one ad has been used the others hear that none is left.
// Main thread.

#include <memory>
#include <set>

#include "Platform/AdNetworks/Meshgate/Meshgate.h"

namespace svc {
namespace ads {

class MeshgateSdkInterstitial;

class InterstitialDelegate : public meshgate::InterstitialDelegate
{
public:
    void addDelegate(const std::shared_ptr<MeshgateSdkInterstitial>& adapter);
    void removeDelegate(const MeshgateSdkInterstitial* adapter);
    bool containsDelegate(const MeshgateSdkInterstitial* adapter) const;
    // Not held; null for none.
    void setCurrentDelegate(const MeshgateSdkInterstitial* adapter);
    // Every adapter but the current one hears failed-to-receive.
    void invalidateAllButCurrent();

    void InterstitialReady(meshgate::Interstitial& ad) override;
    void InterstitialFailedToReceive(meshgate::Interstitial& ad) override;
    void InterstitialWillBegin(meshgate::Interstitial& ad) override;
    void InterstitialDidClose(meshgate::Interstitial& ad) override;
    void InterstitialDisplayError(meshgate::Interstitial& ad) override;

private:
    std::shared_ptr<MeshgateSdkInterstitial> find(const MeshgateSdkInterstitial* adapter) const;
    std::vector<std::shared_ptr<MeshgateSdkInterstitial>> snapshot() const;
    // The show is over: the others lose the ad and none is current.
    void endShow();

    std::set<std::shared_ptr<MeshgateSdkInterstitial>> m_delegates;
    const MeshgateSdkInterstitial* m_currentInterstitialDelegate = nullptr;
};

}
}
