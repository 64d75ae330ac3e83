/*
 * Calls the register or unregister method of each network's class. Both functions list the same
 * five classes, so a network added to one must be added to the other, or its name stays
 * registered.
 */
#include "Client/ads/Networks/AdNetworkClasses.h"

#include "Client/ads/Corvel/CorvelSdk.h"
#include "Client/ads/Meshgate/MeshgateSdk.h"
#include "Client/ads/Ringlet/RingletSdk.h"
#include "Client/ads/Vireo/VireoSdk.h"
#include "Client/ads/ZelvoAds/ZelvoAdsSdk.h"

namespace svc {
namespace ads {

void registerAdNetworkClasses()
{
    CorvelSdk::registerClass();
    MeshgateSdk::registerClass();
    RingletSdk::registerClass();
    VireoSdk::registerClass();
    ZelvoAdsSdk::registerClass();
}

void unregisterAdNetworkClasses()
{
    CorvelSdk::unregisterClass();
    MeshgateSdk::unregisterClass();
    RingletSdk::unregisterClass();
    VireoSdk::unregisterClass();
    ZelvoAdsSdk::unregisterClass();
}

}
}
