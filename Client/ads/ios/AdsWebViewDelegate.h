#pragma once
// Forwards the web view controller's reports to the web view's listener,
// with the face first; nothing goes anywhere while no listener is set.

#include "Client/ads/ios/VTRWebViewControllerDelegate.h"
#include "Client/ads/ios/WebView.h"

namespace svc {
namespace ads {

class AdsWebViewDelegate : public VTRWebViewControllerDelegate
{
public:
    explicit AdsWebViewDelegate(WebView* iface) : m_iface(iface) {}

    void setListener(WebView::Listener* listener) { m_listener = listener; }

    void onWebViewHidden() override;
    void onWebViewExpanded() override;
    void onWebViewCollapsed() override;
    void onWebViewLinkClicked(const std::string& url) override;
    void onTamberTrackEvent(const std::string& type, const std::string& eventId) override;
    void onWebViewPageLoaded(bool loaded) override;

private:
    WebView* m_iface;
    WebView::Listener* m_listener = nullptr;
};

}
}
