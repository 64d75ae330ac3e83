#pragma once
// The Corvel network's class ("CorvelSdk", found by name): it makes a
// banner or an interstitial adapter, and the requests both send. Main thread.

#include <optional>
#include <string>

#include "Client/ads/ios/AdsSdkFactory.h"
#include "Platform/AdNetworks/Corvel/Corvel.h"

namespace svc {
namespace ads {

class CorvelSdk : public classregistry::Object, public AdsSdkFactory
{
public:
    static void registerClass();
    static void unregisterClass();

    std::shared_ptr<AdsSdkInterface> createSdk(bool banner) override;

    // Child-directed or not, always tagged. The demonstration zones
    // ("demo-banners", "demo-interstitials") carry this device as the one test device.
    static corvel::Request createRequest(const std::optional<std::string>& zone, bool coppa);
    // MD5 of the advertising identifier's text in 32 lower-case hex digits;
    // of the empty text while advertising tracking is off or the identifier missing.
    static std::string md5HashedAdId();
};

}
}
