#pragma once
// The controller of an ad's web page, full screen (presented modally) or
// inline (placed on the root controller's view). It draws the close button,
// runs the close-button and auto-hide timers, and carries the page bridges:
// the small "tamber" bridge (tracking calls, visibility) and an MRAID 2.0
// container whose page script is ours. Commands come from the page as
// "js-call:" navigations, accepted only from the main frame of the page this
// controller loaded. The MRAID page's "open" hands its address on only
// shortly after a tap on the page (the viewer's gesture), else it is refused
// and logged once: a page never starts another program by itself. Full screen, the back key closes the page as its close
// button does once that button is there. Main thread.

#include <functional>
#include <memory>
#include <string>

#include "Client/ads/ios/OneShotTimer.h"
#include "Platform/UIKit/BackKey.h"
#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/ViewController.h"
#include "Platform/WebView/WebView.h"

namespace uikit {
class Button;
class TapGestureRecognizer;
}

namespace svc {
namespace ads {

class LayoutView;
class VTRVideoPlayerController;
class VTRWebViewControllerDelegate;

class VTRWebViewController : public uikit::ViewController, private webview::WebViewDelegate
{
public:
    enum RichMediaStandard
    {
        NoBridge = 0,
        TamberBridge = 1,
        Mraid = 2,
    };
    enum MraidState
    {
        Loading = 0,
        Default = 1,
        Expanded = 2,
        Resized = 3,
        Hidden = 4,
    };
    enum Animation
    {
        Slide = 0,
        Fade = 1,
        FadeIn = 2,
        NoAnimation = 3,
    };
    // Close gravity bits.
    enum Gravity
    {
        Top = 1,
        Bottom = 2,
        Right = 4,
        Left = 8,
        CenterHorizontally = 16,
        CenterVertically = 32,
    };

    // The delegate may be null; an end card's full-screen dismissal is never animated.
    explicit VTRWebViewController(VTRWebViewControllerDelegate* delegate, bool endCard = false);
    ~VTRWebViewController() override;

    void setDelegate(VTRWebViewControllerDelegate* delegate) { m_delegate = delegate; }
    // Pixels: the view goes inline at that rectangle.
    void setX(int x, int y, int w, int h);
    void setScale(float scale);
    void setUIProperties(const std::string& json);
    void setRichMediaStandard(const std::string& standard);
    // A URL, or a file path when it begins with "/".
    void load(const std::string& url);
    void loadHTML(const std::string& html, const std::string& baseURL);
    void reload();
    void present();
    void present(uikit::ViewController* presenting, std::function<void()> completion);
    void dismissAnimated(bool animated);
    // Loaded, in a window and not covered by a controller it presented.
    bool visible() const;
    std::string executeJavaScript(const std::string& script, bool async);
    void setScrollable(bool scrollable);

    int SupportedInterfaceOrientations() const override;
    bool ShouldAutorotate() const override;
    void ViewWillAppear(bool animated) override;
    void ViewDidAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void ViewDidDisappear(bool animated) override;

    // What a test reads.
    webview::WebView& webView() { return *m_webView; }
    uikit::Button* closeButton() { return m_closeButton.get(); }
    bool isFullScreen() const { return m_fullScreen; }
    bool isClosable() const { return m_closable; }
    int richMediaStandard() const { return m_rms; }
    int animation() const { return m_animation; }
    int closeButtonTimeoutSeconds() const { return m_closeButtonTimeoutSeconds; }
    int hideTimeoutSeconds() const { return m_hideTimeoutSeconds; }
    bool closeButtonTimerPending() const { return m_closeButtonTimer.isPending(); }
    bool hideTimerPending() const { return m_hideTimer.isPending(); }
    int mraidState() const { return m_mraid.state; }
    int closeGravity() const { return m_mraid.closeGravity; }
    bool customClose() const { return m_mraid.customClose; }
    VTRWebViewController* secondPart() { return m_mraid.secondPart.get(); }
    VTRVideoPlayerController* pageVideoPlayer() { return m_pageVideoPlayer.get(); }

    // The close position of an MRAID page's text ("top-right" and the others).
    static int gravityOf(const std::string& position);

private:
    bool ShouldStartLoad(webview::WebView&, const webview::Navigation& navigation) override;
    void DidFinishLoad(webview::WebView&) override;
    void DidFailLoad(webview::WebView&, const webview::LoadError& error) override;

    bool isOwnPage(const webview::Navigation& navigation) const;
    void handleTamberCommand(const std::string& command);
    void handleMraidCommand(const std::string& command);
    void openOnTap(const std::string& url);
    void injectBindings();
    void fireViewableChange(bool viewable);
    void fireChangeEvent(const std::string& json);
    void fireStateChange(int state);
    void firePositionChange();
    void fireReadyProperties();
    uikit::Size screenSize() const;

    void mraidClose();
    void closeExpanded();
    void secondPartClosed();
    void mraidExpand(const std::string& url, bool useCustomClose);
    void mraidResize(int width, int height, int offsetX, int offsetY, const std::string& position, bool offscreen);
    void playVideo(const std::string& url);
    void setUpAsSecondPart(VTRWebViewController* firstPart, bool useCustomClose);

    void showCloseButton(bool animated);
    void layoutCloseButton();
    void closeTapped();
    void backKeyPressed();
    void doLayout();
    void presentInline(uikit::ViewController* presenting);
    void dismissInline(bool animated);
    void startHideTimer();

    VTRWebViewControllerDelegate* m_delegate;
    std::unique_ptr<LayoutView> m_view;
    std::unique_ptr<webview::WebView> m_webView;
    std::unique_ptr<uikit::Button> m_closeButton;
    std::unique_ptr<uikit::TapGestureRecognizer> m_pageTap;
    bool m_loaded = false;
    bool m_fullScreen = true;
    bool m_visibilityChangeExpected = false;
    bool m_dismissWhenVisible = false;
    bool m_isEndCard;
    bool m_closable = true;
    int m_closeButtonTimeoutSeconds = 0;
    OneShotTimer m_closeButtonTimer;
    int m_hideTimeoutSeconds = 0;
    OneShotTimer m_hideTimer;
    int m_rms = NoBridge;
    int m_animation = Slide;
    bool m_openRefusalLogged = false;
    // The document of the page this controller loaded, whose main frame may send commands.
    std::string m_document;
    struct
    {
        int state = Loading;
        int closeGravity = Top | Right;
        uikit::Rect frame;
        bool customClose = false;
        bool isSecondPart = false;
        std::unique_ptr<VTRWebViewController> secondPart;
        VTRWebViewController* firstPart = nullptr;
    } m_mraid;
    std::unique_ptr<VTRVideoPlayerController> m_pageVideoPlayer;
    // Counts inline presentations and dismissals; an animation's end that a later one overtook does nothing.
    int m_inlineTransition = 0;
    uikit::BackKeyResponder m_backKey{[this]() { backKeyPressed(); }};
    // Cleared when the controller goes, so that late animation ends do not reach it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
}
