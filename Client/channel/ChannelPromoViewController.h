#pragma once
// Owns the promotion overlay's view and passes its reports on to its
// delegate, converting the elements it is given to this screen's points.
// Main thread.

#include <memory>
#include <string>

#include "Client/channel/ChannelPromoDelegates.h"
#include "Client/channel/PromoElementLayout.h"
#include "Client/channel/VideoInfo.h"
#include "Platform/UIKit/ViewController.h"

namespace channel {

class ChannelPromoUIView;

class ChannelPromoViewController : public uikit::ViewController, public ChannelPromoViewDelegate
{
public:
    // The container element gives the view's frame.
    explicit ChannelPromoViewController(const PromoViewParams& container);
    ~ChannelPromoViewController() override;

    // Not owned; null drops the reports.
    void setDelegate(ChannelPromoViewControllerDelegate* delegate) { m_delegate = delegate; }
    void addPromoElement(const PromoViewParams& element);
    ChannelPromoUIView* getPromoView() const { return m_view.get(); }

    // The element in points for the main screen.
    static PromoElementLayout convertPromoViewParams(const PromoViewParams& element);

    void promoViewDidShown(const std::string& name) override;
    void promoViewClicked(const std::string& name) override;
    void promoViewDidClose() override;
    void sentPromoLogEvent(const std::string& name, const std::string& action) override;

private:
    PromoElementLayout m_params;
    std::unique_ptr<ChannelPromoUIView> m_view;
    ChannelPromoViewControllerDelegate* m_delegate = nullptr;
};

}
