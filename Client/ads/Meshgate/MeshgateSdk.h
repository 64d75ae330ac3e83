#pragma once
// The Meshgate network's class ("MeshgateSdk", found by name): it makes a
// banner or an interstitial adapter. Main thread.

#include "Client/ads/ios/AdsSdkFactory.h"

namespace svc {
namespace ads {

class MeshgateSdk : public classregistry::Object, public AdsSdkFactory
{
public:
    static void registerClass();
    static void unregisterClass();
    // Tests: the network forgets its start and the shared receiver goes.
    static void forgetProcessState();

    std::shared_ptr<AdsSdkInterface> createSdk(bool banner) override;
};

}
}
