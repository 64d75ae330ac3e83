#pragma once
// The channel page's web view: forwards the page's events to its listener and
// builds every call the native side makes into the page (the functions under
// "Tamber.Front.Channel.API"). Main thread.

#include <cstdint>
#include <string>

#include "Quillon/source/lang/Object.h"
#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/pf/WebView.h"

namespace channel {

class ChannelConfig;
class ChannelModel;
class ChannelWebViewListener;

class ChannelWebView : public lang::Object, public pf::WebViewListener
{
public:
    // A rectangle in pixels; the listener is not owned and may be null.
    ChannelWebView(int32_t x, int32_t y, int32_t width, int32_t height, ChannelWebViewListener* listener);
    ~ChannelWebView() override;

    virtual void loadUrl(const std::string& url);
    virtual void show();
    virtual void hide();
    // The channel page works by its scripts: without them it never sends ready.
    virtual bool runsPageScripts() const;

    void onPageLoaded(bool loaded, const std::string& title, pf::WebView* view) override;
    // Without a listener every link is blocked.
    int shouldOpenUrl(const std::string& url, pf::WebView* view) override;
    void onJavaScriptCall(const std::string& message, pf::WebView* view) override;

    virtual void onInitialized(const ChannelConfig* config, const ChannelModel* model,
                               const std::string& lastOpenedTimestamp, const std::string& accessToken,
                               const std::string& clientId, const std::string& groupId);
    virtual void onVideoWatched(const std::string& videoId, uint32_t watched);
    virtual void onVideoPlayerError(uint32_t code);
    virtual void onAccessTokenUpdated(const std::string& token);
    virtual void onActivated(bool active);
    virtual void openChannel(const std::string& channelId, const std::string& groupId);
    virtual void openDefaultView(const std::string& groupId);
    virtual void onBackKeyUp();
    virtual void showPage();
    virtual void dim();
    virtual void reloadData();
    virtual void showBackButton();

    // The text onInitialized sends; "" when it cannot be built.
    static std::string initDocument(const ChannelConfig* config, const ChannelModel* model,
                                    const std::string& lastOpenedTimestamp, const std::string& accessToken,
                                    const std::string& clientId, const std::string& groupId);
    // Backslash, double quote, line feed and carriage return escaped for a script string.
    static std::string escapeScriptString(const std::string& text);

    pf::WebView* getWebView() const { return m_webView.get(); }

protected:
    // Every page call goes through here; tests record it.
    virtual void executeJavaScript(const std::string& script);

private:
    lang::Ptr<pf::WebView> m_webView;
    ChannelWebViewListener* m_listener;
};

}
