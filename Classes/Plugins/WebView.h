#pragma once
// The game's web-view plug-in: one embedded web view over the game view at a rectangle script
// code chooses, driven through five entry points that take UTF-8 texts. Page results go to the
// receiver game object through SendMessage: "PageLoadSuccess" with the page's title (empty without
// one) or "PageLoadFailure" with the error's description. A tapped http or https link opens outside
// the game and the view keeps its page; links of other schemes are refused. Redirects and form
// submissions load inside the view. The script passes pixels: the rectangle is divided by the
// screen's scale. Bad input (null, empty or over-long texts, rectangles that are not finite or of
// negative size) is refused with one log line. Main thread.

#include <cstddef>
#include <memory>
#include <string>

#include "Platform/WebPage/PageView.h"

// Makes the plug-in when there is none, then the view; only the first successful create counts.
void WebViewCreate(const char* delegateObject, float top, float left, float width, float height);
// These four do nothing before the first create.
void WebViewShow();
void WebViewHide();
// Keeps the view: a later show shows its last page again.
void WebViewDestroy();
void WebViewLoadURL(const char* url);

class WebViewImpl : private webpage::PageViewDelegate
{
public:
    static constexpr size_t kMaxReceiverNameBytes = 1024;
    static constexpr size_t kMaxURLBytes = 64 * 1024;

    // Null before the first WebViewCreate.
    static WebViewImpl* Instance();
    static WebViewImpl& MakeInstance();
    // The plug-in and its view go (tests).
    static void DestroyInstanceForTesting();

    void CreateWithFrame(float top, float left, float width, float height, const char* delegateObject);
    void Show();
    void Hide();
    void LoadURL(const char* url);
    void Destroy() {}

    // Null until a create succeeded.
    webpage::PageView* GetWebView() const { return m_WebView.get(); }
    const std::string& GetDelegateObject() const { return m_DelegateObject; }

private:
    bool ShouldStartLoad(webpage::PageView& view, const webpage::Navigation& navigation) override;
    void DidFinishLoad(webpage::PageView& view) override;
    void DidFailLoad(webpage::PageView& view, const webpage::LoadError& error) override;

    std::unique_ptr<webpage::PageView> m_WebView;
    std::string m_DelegateObject;
};
