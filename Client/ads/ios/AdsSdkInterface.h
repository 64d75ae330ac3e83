#pragma once
// The adapter protocol between the ads and one outside ad network: the
// bridge sets the delegate, loads with the network's settings, pokes for the
// readiness, presents and dismisses. A null delegate means the adapter is
// being dropped: it must stop reporting. Main thread.

#include <map>
#include <string>

#include "Platform/ClassRegistry/ClassRegistry.h"

namespace svc {
namespace ads {

class AdsSdkInterfaceDelegate;

// The adapter's settings: the "config" members of the ad, each as text.
using AdsSdkSettings = std::map<std::string, std::string>;

class AdsSdkInterface
{
public:
    virtual ~AdsSdkInterface() = default;

    // Not owned.
    virtual void setDelegate(AdsSdkInterfaceDelegate* delegate) = 0;
    virtual void load(const AdsSdkSettings& settings) = 0;
    // Answered with onAdReady and the current readiness.
    virtual void poke() = 0;
    virtual void present() = 0;
    virtual void dismiss() = 0;
};

// The optional part of the protocol: adapters that asked for a download
// hear its outcome (an empty path when it failed).
class AdsSdkCachingReceiver
{
public:
    virtual void setCachingResult(const std::string& path, bool success) = 0;

protected:
    ~AdsSdkCachingReceiver() = default;
};

}
}
