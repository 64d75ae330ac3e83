#pragma once
// The Meshgate interstitial adapter: the interstitial of the position named
// by the whole "zoneId", shared with every adapter of that position and
// kept by the shared receiver. Main thread.

#include <memory>

#include "Client/ads/ios/AdsSdkInterface.h"
#include "Platform/AdNetworks/Meshgate/Meshgate.h"

namespace svc {
namespace ads {

class MeshgateSdkInterstitial : public classregistry::Object, public AdsSdkInterface
{
public:
    void setDelegate(AdsSdkInterfaceDelegate* delegate) override;
    void load(const AdsSdkSettings& settings) override;
    void poke() override;
    // Shows without asking whether an ad is loaded: the network reports a display error then.
    void present() override;
    void dismiss() override {}

    // From the position's InterstitialDelegate.
    void ready();
    void failedToReceive();
    void willBegin();
    void didClose();
    void displayError();

    meshgate::Interstitial* getInterstitial() const { return m_interstitial.get(); }

private:
    void reportReady(bool ready);
    void reportHidden(bool completed);

    AdsSdkInterfaceDelegate* m_delegate = nullptr;
    std::shared_ptr<meshgate::Interstitial> m_interstitial;
};

}
}
