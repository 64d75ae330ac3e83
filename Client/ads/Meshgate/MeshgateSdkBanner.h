#pragma once
// The Meshgate banner adapter. Its zone list names the position first; a
// second item "HD" makes the position's ad view 728 x 90, else it is
// 320 x 50. The ad view belongs to the shared receiver and stays there when
// the adapter goes. It slides in and out like every outside banner and is
// never ready to a poke. Main thread.

#include <memory>
#include <string>

#include "Client/ads/ios/SlidingBannerAdapter.h"
#include "Platform/AdNetworks/Meshgate/Meshgate.h"

namespace svc {
namespace ads {

class MeshgateSdkBanner : public SlidingBannerAdapter
{
public:
    MeshgateSdkBanner() : SlidingBannerAdapter("Meshgate") {}
    void setDelegate(AdsSdkInterfaceDelegate* delegate) override;
    void load(const AdsSdkSettings& settings) override;
    void poke() override;

    // From the shared receiver.
    void adReceived();
    void failedToReceiveAd();

    meshgate::AdView* getBanner() const { return m_banner.get(); }
    const std::string& getPosition() const { return m_position; }

private:
    std::shared_ptr<uikit::View> bannerView() const override;
    void attachToRoot(uikit::ViewController* root) override;

    std::shared_ptr<meshgate::AdView> m_banner;
    std::string m_position;
};

}
}
