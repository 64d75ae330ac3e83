#pragma once
// What the outside networks' banner adapters share: the delegate and the reports to it, and
// presenting and dismissing the banner by sliding it in at the top right of the root controller's
// view and out again (BannerSlide). Reports end their methods: the view may drop the adapter while
// it hears one. Main thread.

#include <memory>
#include <string>

#include "Client/ads/ios/AdsSdkInterface.h"
#include "Platform/ClassRegistry/ClassRegistry.h"

namespace uikit {
class View;
class ViewController;
}

namespace svc {
namespace ads {

class SlidingBannerAdapter : public classregistry::Object, public AdsSdkInterface
{
public:
    void setDelegate(AdsSdkInterfaceDelegate* delegate) override { m_delegate = delegate; }
    // Nothing when there is no banner or it is on screen already; onAdHidden(false) when there is
    // no root view to show it in; else its size in pixels, onAdShown, and the slide in.
    void present() override;
    // Slides the banner out; onAdHidden(true) once it is gone.
    void dismiss() override;
    // The banner's size in pixels goes to the delegate.
    void sendSizeChanged();

protected:
    // `network` names the slide animations ("<network>BannerSlideIn", "...SlideOut").
    explicit SlidingBannerAdapter(std::string network) : m_network(std::move(network)) {}

    // The banner, none before a load.
    virtual std::shared_ptr<uikit::View> bannerView() const = 0;
    // Tells the network which controller shows its banner, just before it slides in.
    virtual void attachToRoot(uikit::ViewController* root) = 0;

    void reportReady(bool ready);
    void reportClick();

    AdsSdkInterfaceDelegate* m_delegate = nullptr;

private:
    std::string m_network;
};

}
}
