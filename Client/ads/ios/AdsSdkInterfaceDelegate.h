#pragma once
// What an ad-network adapter reports to the ads' adapter bridge while its
// delegate is set. The texts are valid for the call only. Main thread.

#include <string>

namespace svc {
namespace ads {

class AdsSdkInterfaceDelegate
{
public:
    // Whether an ad can be shown now; after every load and poke, and whenever it changes.
    virtual void onAdReady(bool ready) = 0;
    virtual void onAdShown() = 0;
    // The ad is gone; `completed` tells whether it was seen to its end (or shown at all).
    virtual void onAdHidden(bool completed) = 0;
    virtual void onClick() = 0;
    // Pixels.
    virtual void onAdSizeChanged(int width, int height) = 0;
    // Asks for a download into the ads' content cache; the answer is setCachingResult.
    virtual void onCachingRequest(const std::string& url, const std::string& extension) = 0;
    virtual void onUrlOpenRequest(const std::string& url) = 0;

protected:
    ~AdsSdkInterfaceDelegate() = default;
};

}
}
