#pragma once
// Receives an adapter's reports and hands them to the AdsSdk's listener
// with the AdsSdk first; nothing while no listener is set. Main thread.

#include "Client/ads/ios/AdsSdk.h"
#include "Client/ads/ios/AdsSdkInterfaceDelegate.h"

namespace svc {
namespace ads {

class AdsSdkDelegate : public AdsSdkInterfaceDelegate
{
public:
    // The AdsSdk owns this delegate (through its Impl).
    explicit AdsSdkDelegate(AdsSdk* iface);

    void setListener(AdsSdk::Listener* listener) { m_listener = listener; }

    void onAdReady(bool ready) override;
    void onAdShown() override;
    void onAdHidden(bool completed) override;
    void onClick() override;
    void onAdSizeChanged(int width, int height) override;
    void onCachingRequest(const std::string& url, const std::string& extension) override;
    void onUrlOpenRequest(const std::string& url) override;

private:
    AdsSdk* m_iface;
    AdsSdk::Listener* m_listener = nullptr;
};

}
}
