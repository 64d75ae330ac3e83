#pragma once
// The controller behind pf::WebView: it owns the page view, puts the bridge
// scripts into the pages the application loaded, turns the page's "js-call:"
// and "wv-call:" navigations into listener calls and view commands, asks the
// listener about links, and fades the view in and out. See WebView.h for the
// rules of the bridge. Main thread.

#include <memory>
#include <string>

#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/ViewController.h"
#include "Platform/WebPage/PageView.h"
#include "Quillon/source/pf/ViewAnimation.h"

namespace pf {

class WebView;
class WebViewListener;

class TBWebViewController : public uikit::ViewController, private webpage::PageViewDelegate
{
public:
    static const char* const GenericMessageScript;
    static const char* const ViewCommandScript;

    // The rectangle is in points.
    TBWebViewController(uikit::Rect viewRect, bool transparentBackground, WebView* owner);
    ~TBWebViewController() override;

    webpage::PageView& webView() { return *m_webView; }
    uikit::Rect viewRect() const { return m_viewRect; }
    bool createWithTransparentBackground() const { return m_transparent; }
    void setWebViewObserver(WebViewListener* observer) { m_observer = observer; }
    WebViewListener* webViewObserver() const { return m_observer; }

    void loadUrl(const std::string& url);
    // A resource of the application's bundle, loaded as HTML with its own file
    // URL as base; nothing when it is missing or not UTF-8.
    void loadLocalUrl(const std::string& name, const std::string& extension, const std::string& directory);
    // "directory/name.extension".
    void loadLocalUrl(const std::string& path);
    void reload();
    void show();
    void hide();
    void relocateWithPoint(uikit::Point point);
    void resize(uikit::Size size);
    void resizeWithFrame(uikit::Rect frame, float seconds);
    std::string executeJavaScript(const std::string& script);
    void asyncExecuteJavaScript(const std::string& script);
    void onVisibilityChanged(bool visible);
    void injectJSToLuaInterface();
    void injectJSToNativeInterface();
    void dispatchCallFromJavaScript(const std::string& name);

    // The origin whose pages the bridge serves; empty before the first load.
    const std::string& trustedOrigin() const { return m_trustedOrigin; }

private:
    bool ShouldStartLoad(webpage::PageView&, const webpage::Navigation& navigation) override;
    void DidFinishLoad(webpage::PageView&) override;
    void DidFailLoad(webpage::PageView&, const webpage::LoadError& error) override;

    bool isTrustedPage(const std::string& documentURL) const;
    void openOutside(const std::string& url);

    std::unique_ptr<webpage::PageView> m_webView;
    uikit::Rect m_viewRect;
    bool m_transparent;
    WebView* m_owner;
    WebViewListener* m_observer = nullptr;
    std::string m_trustedOrigin;
    ViewAnimation m_showAnimation;
    ViewAnimation m_resizeAnimation;
};

}
