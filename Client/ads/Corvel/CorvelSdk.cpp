/*
 * Picks one of two adapters by the banner flag and builds the request that either of them sends
 * from its load(). The registry makes the factory itself through the lambda handed over in
 * registerClass(). The hashed identifier is needed only as a test device's name.
 */
#include "Client/ads/Corvel/CorvelSdk.h"

#include <cstdio>

#include <openssl/evp.h>

#include "Client/ads/Corvel/CorvelSdkBanner.h"
#include "Client/ads/Corvel/CorvelSdkInterstitial.h"
#include "Client/ads/ios/AdsUtils.h"
#include "Client/core/AdvertisingIdentifier.h"

namespace svc {
namespace ads {

void CorvelSdk::registerClass()
{
    classregistry::registerClass("CorvelSdk", []() { return std::make_shared<CorvelSdk>(); }, {AdsSdkFactoryProtocol});
}

void CorvelSdk::unregisterClass()
{
    classregistry::unregisterClass("CorvelSdk");
}

std::shared_ptr<AdsSdkInterface> CorvelSdk::createSdk(bool banner)
{
    if (banner)
        return std::make_shared<CorvelSdkBanner>();
    return std::make_shared<CorvelSdkInterstitial>();
}

corvel::Request CorvelSdk::createRequest(const std::optional<std::string>& zone, bool coppa)
{
    corvel::Request request;
    request.SetTagForChildDirectedTreatment(coppa);
    // The zone must match in full; with no zone, or with another one, no test device is set and
    // the identifier is not even read.
    if (zone && (*zone == "demo-banners" || *zone == "demo-interstitials"))
        request.SetTestDevices({AdsUtils::isSimulator() ? std::string(corvel::kSimulatorID) : md5HashedAdId()});
    return request;
}

std::string CorvelSdk::md5HashedAdId()
{
    // The identifier leaves the device only while the user allows ad tracking.
    const std::string identifier = isAdvertisingTrackingEnabled() ? getAdvertisingIdentifier() : std::string();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(identifier.data(), identifier.size(), digest, &length, EVP_md5(), nullptr) != 1)
        return std::string();
    std::string hex;
    for (unsigned int i = 0; i < length; ++i)
    {
        char pair[3];
        // Two digits per byte, padded with a zero: 10 becomes "0a", so MD5's 16 bytes give 32
        // digits. The third char of pair holds the terminator.
        std::snprintf(pair, sizeof(pair), "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

}
}
