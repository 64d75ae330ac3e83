#pragma once
// The view of the own ad server's banner, expandable and interstitial ads
// whose creative is an image, a page at a URL ("rich-media") or inline HTML
// ("inline-rich-media", MRAID creatives too). It drives one ad web view,
// builds the page around inline and image creatives, counts its shows
// against "adDisplayTimes" and turns the web view's reports into the
// listener's. Main thread.

#include <string>

#include "Client/ads/View.h"
#include "Client/ads/ios/WebView.h"

namespace svc {
namespace ads {

class RichMediaView : public View, private WebView::Listener
{
public:
    // The rectangle in pixels; the page's scale.
    RichMediaView(ViewListener* listener, int x, int y, int width, int height, float scale);
    ~RichMediaView() override;

    void load(const Parameters& params) override;
    bool show() override;
    bool hide() override;
    bool isVisible() override { return m_visible; }
    void unload() override;
    bool isLoading() override { return m_loading; }

    // What a test reads.
    WebView* webView() { return m_webView.get(); }
    const std::string& content() const { return m_content; }
    int displayCount() const { return m_displayCount; }

private:
    void onWebViewPageLoaded(WebView* webView, bool success) override;
    void onWebViewLinkClicked(WebView* webView, const std::string& url) override;
    void onWebViewTrackEvent(WebView* webView, const std::string& type, const std::string& id) override;
    void onWebViewExpanded(WebView* webView) override;
    void onWebViewCollapsed(WebView* webView) override;
    void onWebViewHidden(WebView* webView) override;

    lang::Ptr<WebView> m_webView;
    std::string m_content;
    std::string m_contentType;
    bool m_loaded = false;
    bool m_visible = false;
    bool m_loading = false;
    bool m_track = false;
    bool m_linkEmbeddable = false;
    bool m_interstitial = false;
    int m_displayCount = 0;
    int m_adDisplayTimes = 0;
    int m_x;
    int m_y;
    int m_width;
    int m_height;
    float m_scale;
};

}
}
