#pragma once
// Our own video network's class ("ZelvoAdsSdk", found by name) and its
// adapter: videos of the zone "zoneId" for the game "appId". The first
// adapter of the process starts the network; later ones are ready at once
// while it can show an ad. Hidden tells whether the video was seen to its
// end. Main thread.

#include <string>

#include "Client/ads/ios/AdsSdkFactory.h"
#include "Platform/AdNetworks/ZelvoAds/ZelvoAds.h"

namespace svc {
namespace ads {

class ZelvoAdsSdk : public classregistry::Object, public AdsSdkFactory, public AdsSdkInterface
{
public:
    static void registerClass();
    static void unregisterClass();
    // Tests: the network forgets its start and the receiver goes.
    static void forgetProcessState();

    // Banner or not, a video.
    std::shared_ptr<AdsSdkInterface> createSdk(bool banner) override;

    void setDelegate(AdsSdkInterfaceDelegate* delegate) override;
    void load(const AdsSdkSettings& settings) override;
    void poke() override;
    // Nothing while the network cannot show an ad.
    void present() override;
    void dismiss() override;

    // From the process-wide receiver.
    void fetchCompleted();
    void fetchFailed();
    void videoCompleted(bool skipped);
    void willShow();
    void willHide();

    const std::string& getZoneId() const { return m_zoneId; }

private:
    void reportReady(bool ready);

    AdsSdkInterfaceDelegate* m_delegate = nullptr;
    std::string m_zoneId;
    zelvoads::Sdk* m_zelvoAdsSdk = nullptr;
    bool m_adCompleted = false;
};

}
}
