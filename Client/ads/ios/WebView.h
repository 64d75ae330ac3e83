#pragma once
// The ad web view as the rich-media ad view drives it: a thin face over its
// controller (VTRWebViewController), whose reports reach the listener with
// the face first. Main thread.

#include <string>

#include "Quillon/source/lang/Ptr.h"

namespace svc {
namespace ads {

class VTRWebViewController;

class WebView : public lang::Object
{
public:
    class Listener
    {
    public:
        virtual void onWebViewPageLoaded(WebView* webView, bool success) = 0;
        virtual void onWebViewLinkClicked(WebView* webView, const std::string& url) = 0;
        virtual void onWebViewTrackEvent(WebView* webView, const std::string& type, const std::string& id) = 0;
        virtual void onWebViewExpanded(WebView* webView) = 0;
        virtual void onWebViewCollapsed(WebView* webView) = 0;
        virtual void onWebViewHidden(WebView* webView) = 0;

    protected:
        ~Listener() = default;
    };
    class Impl;

    WebView();
    ~WebView() override;

    // Null keeps the listener there is.
    void setListener(Listener* listener);
    // Pixels: the page goes inline at that rectangle.
    void setPosition(int x, int y, int width, int height);
    void setScale(float scale);
    void setUIProperties(const std::string& json);
    void setRichMediaStandard(const std::string& standard);
    // A URL, or a file path when it begins with "/".
    void loadUrl(const std::string& url);
    void loadHtml(const std::string& html);
    void show();
    void hide(bool animated);

    VTRWebViewController& controller();

private:
    lang::Ptr<Impl> m_impl;
};

}
}
