#pragma once
// The platform half of AdsSdk: owns the current adapter and the delegate
// that carries the adapter's reports back. Main thread.

#include <memory>
#include <string>

#include "Client/ads/ios/AdsSdk.h"
#include "Client/ads/ios/AdsSdkInterface.h"

namespace svc {
namespace ads {

class AdsSdkDelegate;

class AdsSdk::Impl : public lang::Object
{
public:
    Impl(AdsSdk* owner, AdType adType);
    // Detaches the adapter before letting it go.
    ~Impl() override;

    void load(const std::string& sdkName, const std::string& configJson);
    // Drops the current adapter, then makes the named network's, when its
    // class exists and makes adapters.
    void createInterface(const std::string& sdkName);
    // The members of a JSON object, texts as they are and other values as
    // their JSON text; what was read before an error when the text is no object.
    static AdsSdkSettings jsonToDictionary(const std::string& configJson);

    std::shared_ptr<AdsSdkInterface> adapter;
    std::unique_ptr<AdsSdkDelegate> delegate;
    AdType adType;
};

}
}
