#pragma once
// A web page over the game's screen, joined to native code both ways. Native
// code loads a page, shows and hides the view and runs script in the page; the
// listener hears of finished loads, links the user follows and messages the
// page sends. Each page gets two script functions, callNativeFunction(message)
// for free-form messages ("js-call:" navigations) and
// callWebViewFunction(name) for the view's own commands ("wv-call:"), and the
// object Tamber.Platform.WebView with show, hide and a version.
//
// The bridge serves only pages of the origin of the address the application
// loaded: the scripts are put into those pages alone, and calls from pages of
// any other origin (a link, a redirect, an embedded frame) are dropped with a
// log. A link the listener sends outside the application is opened only when
// it is an http or https address. Main thread.

#include <string>
#include <vector>

#include "Quillon/source/lang/Ptr.h"

namespace pf {

class WebView;

class WebViewListener
{
public:
    enum Decision
    {
        DoNotLoad = 0,
        LoadInView = 1,
        OpenOutside = 2,
    };

    virtual ~WebViewListener() = default;
    // The title is empty for a failed load and a page without one.
    virtual void onPageLoaded(bool loaded, const std::string& title, WebView* view) = 0;
    // A link the user followed; any value but 0 and 2 loads it in the view.
    virtual int shouldOpenUrl(const std::string& url, WebView* view) = 0;
    // The text the page passed to callNativeFunction, its percent escapes decoded.
    virtual void onJavaScriptCall(const std::string& message, WebView* view) = 0;

    // The view this listener was given to.
    WebView* webView = nullptr;
};

class WebViewImpl;

class WebView : public lang::Object
{
public:
    // A rectangle in pixels of the main screen; the view starts invisible.
    WebView(int x, int y, int width, int height, bool transparentBackground);
    ~WebView() override;

    void loadUrl(const std::string& url);
    // Fades in over 0.5 s from the current alpha; the page hears it.
    void show();
    void hide();
    // Not owned; null stops every callback.
    void setListener(WebViewListener* listener);
    // Runs the script in the page once the current call has returned.
    void executeJavaScript(const std::string& script);
    // Nothing to do on this platform.
    void activate();
    // Whether the page's scripts run here (a page that works by them does nothing otherwise).
    bool runsPageScripts() const;

    WebViewImpl* getImpl() const { return m_impl; }

private:
    lang::Ptr<WebViewImpl> m_impl;
};

// The script that defines a namespace object (and each of its parents), its
// version and one function per name that calls callWebViewFunction with the
// function's full dotted name.
std::string generateJSToNativeInterface(const std::string& namespaceName, const std::vector<std::string>& functions,
                                        int version);

}
