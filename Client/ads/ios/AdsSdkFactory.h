#pragma once
// The class of an ad network, registered by name (the network's name
// followed by "Sdk") and conforming to the protocol AdsSdkFactoryProtocol:
// it makes the network's adapter for a banner or an interstitial.

#include <memory>

#include "Client/ads/ios/AdsSdkInterface.h"

namespace svc {
namespace ads {

extern const char* const AdsSdkFactoryProtocol;

class AdsSdkFactory
{
public:
    virtual ~AdsSdkFactory() = default;
    // A new adapter, owned by the caller.
    virtual std::shared_ptr<AdsSdkInterface> createSdk(bool banner) = 0;
};

}
}
