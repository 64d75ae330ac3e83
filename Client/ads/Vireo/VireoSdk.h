#pragma once
// The Vireo network's class ("VireoSdk", found by name) and its adapter:
// interstitial videos of the first zone of "zoneId". The first adapter of
// the process configures the network with the app and every zone of its
// list; later ones that find their zone active are ready at once. Main thread.

#include <string>

#include "Client/ads/ios/AdsSdkFactory.h"
#include "Platform/AdNetworks/Vireo/Vireo.h"

namespace svc {
namespace ads {

class AdsSdkInterfaceDelegate;

class VireoSdk : public classregistry::Object,
                 public AdsSdkFactory,
                 public AdsSdkInterface,
                 public vireo::AdDelegate
{
public:
    static void registerClass();
    static void unregisterClass();
    // Tests: the network forgets its configuration and the receiver goes.
    static void forgetProcessState();

    // Banner or not, a video interstitial.
    std::shared_ptr<AdsSdkInterface> createSdk(bool banner) override;

    void setDelegate(AdsSdkInterfaceDelegate* delegate) override;
    void load(const AdsSdkSettings& settings) override;
    void poke() override;
    void present() override;
    void dismiss() override;

    // From the process-wide receiver.
    void onZoneAvailabilityChanged(bool available, const std::string& zone);

    const std::string& getZoneId() const { return m_zoneId; }

private:
    void OnAdStarted() override;
    void OnAdAttemptFinished(bool shown, const std::string& zone) override;

    AdsSdkInterfaceDelegate* m_delegate = nullptr;
    std::string m_zoneId;
};

}
}
