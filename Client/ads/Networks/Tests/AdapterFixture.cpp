/*
 * Gives each test a clean process: network state is cleared and the classes registered before it,
 * and both are undone after it. Adapters are made through the registry, by looking up the class,
 * checking its protocol, instantiating the factory and asking it for a banner or an interstitial.
 */
#include "Client/ads/Networks/Tests/AdapterFixture.h"

#include "Client/ads/Corvel/CorvelSdk.h"
#include "Client/ads/Meshgate/MeshgateSdk.h"
#include "Client/ads/Vireo/VireoSdk.h"
#include "Client/ads/ZelvoAds/ZelvoAdsSdk.h"
#include "Platform/AdNetworks/Corvel/Corvel.h"
#include "Platform/AdNetworks/Ringlet/Ringlet.h"
#include "Platform/UIKit/Animation.h"

namespace adaptertest {

namespace {

void forgetNetworks()
{
    corvel::control::Reset();
    ringlet::control::Reset();
    svc::ads::MeshgateSdk::forgetProcessState();
    svc::ads::VireoSdk::forgetProcessState();
    svc::ads::ZelvoAdsSdk::forgetProcessState();
    uikit::ClearStartedAnimations();
}

}

AdapterFixture::AdapterFixture()
{
    forgetNetworks();
    svc::ads::registerAdNetworkClasses();
}

AdapterFixture::~AdapterFixture()
{
    svc::ads::unregisterAdNetworkClasses();
    forgetNetworks();
}

std::unique_ptr<Adapter> AdapterFixture::make(const std::string& network, bool banner)
{
    // The network's short name is enough: "Corvel" looks up "CorvelSdk".
    const std::shared_ptr<const classregistry::Class> found = classregistry::lookup(network + "Sdk");
    if (found == nullptr || !found->conformsTo(svc::ads::AdsSdkFactoryProtocol))
        return nullptr;
    const auto factory = std::dynamic_pointer_cast<svc::ads::AdsSdkFactory>(found->instantiate());
    if (factory == nullptr)
        return nullptr;
    std::unique_ptr<Adapter> adapter(new Adapter());
    adapter->sdk = factory->createSdk(banner);
    // The delegate lives inside the heap-allocated Adapter, so its address stays the same when the
    // unique_ptr is handed to the test.
    adapter->sdk->setDelegate(&adapter->delegate);
    return adapter;
}

}
