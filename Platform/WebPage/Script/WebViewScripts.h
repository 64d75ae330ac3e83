#pragma once
// The scripts of a web view's pages (the ads' views): each document the view
// loads gets a fresh heap (nothing of the page before survives: no timer,
// global or handler), its DOM, the view's bridge script (WebView.h, put in by
// the native side before its loads) and its inline scripts run. An IFRAME the
// page points somewhere becomes a navigation of a subframe, from the frame
// whose script set it. Main thread.

#include <memory>
#include <string>

#include "Platform/WebPage/Script/PageScript.h"
#include "Platform/WebPage/Script/PageScriptHost.h"
#include "Platform/WebView/WebView.h"

namespace webpage
{
class WebViewScripts : public webview::ScriptEngine, private PageScriptHost
{
public:
    WebViewScripts();
    ~WebViewScripts() override;
    WebViewScripts(const WebViewScripts&) = delete;
    WebViewScripts& operator=(const WebViewScripts&) = delete;

    std::string Evaluate(webview::WebView& webView, const std::string& script) override;
    // As a script of another frame (a third party's, say): its navigations come from that frame.
    std::string EvaluateInFrame(webview::WebView& webView, const std::string& script, const webview::Frame& frame);
    void DocumentLoaded(webview::WebView& webView, const std::string& html) override;
    PageScript& GetScript() { return m_Script; }

    // Every web view made from now on gets scripts of its own, until Detach.
    static void AttachToNewWebViews();
    static void Detach();
    // The scripts of a web view that has them; null otherwise.
    static WebViewScripts* Of(webview::WebView& webView);

private:
    void FrameNavigation(const std::string& url) override;
    void DocumentChanged(const std::string& markup) override;
    void Navigate(const std::string& url) override;
    std::string DocumentURL() const override;
    std::string UserAgent() const override;
    bool IsShown() const override;
    bool ViewAlive() const;

    PageScript m_Script;
    webview::WebView* m_View = nullptr;
    webview::Frame m_Frame;
};
}  // namespace webpage
