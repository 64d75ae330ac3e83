/*
 * Puts a factory into the class registry under a text name, so that callers reach the adapters
 * without knowing their types; each createSdk call makes a new adapter of the kind asked for.
 */
#include "Client/ads/Meshgate/MeshgateSdk.h"

#include "Client/ads/Meshgate/MeshgateGlobalDelegate.h"
#include "Client/ads/Meshgate/MeshgateSdkBanner.h"
#include "Client/ads/Meshgate/MeshgateSdkInterstitial.h"

namespace svc {
namespace ads {

void MeshgateSdk::registerClass()
{
    // The protocol given here is what a caller can check before it casts the instance to
    // AdsSdkFactory.
    classregistry::registerClass("MeshgateSdk", []() { return std::make_shared<MeshgateSdk>(); },
                                 {AdsSdkFactoryProtocol});
}

void MeshgateSdk::unregisterClass()
{
    classregistry::unregisterClass("MeshgateSdk");
}

void MeshgateSdk::forgetProcessState()
{
    MeshgateGlobalDelegate::forgetSharedInstance();
    meshgate::control::Reset();
}

std::shared_ptr<AdsSdkInterface> MeshgateSdk::createSdk(bool banner)
{
    if (banner)
        return std::make_shared<MeshgateSdkBanner>();
    return std::make_shared<MeshgateSdkInterstitial>();
}

}
}
