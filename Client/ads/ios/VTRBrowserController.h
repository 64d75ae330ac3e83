#pragma once
// The in-app browser's screen: a page under a black toolbar with close,
// refresh, back, forward and share buttons and a spinner while pages load.
// A tapped link of another scheme that the system can open goes to the
// system and closes the screen; the page's scripts cannot send one there.
// Load errors other than interrupted or cancelled loads show an "Error"
// alert, one at a time; the share menu opens the last loaded address in the
// system browser or copies it. The back key closes the screen as its close
// button does. The hidden callback runs each time the screen has left. Main
// thread.

#include <functional>
#include <memory>
#include <string>

#include "Platform/UIKit/BackKey.h"
#include "Platform/UIKit/ViewController.h"
#include "Platform/WebView/WebView.h"

namespace uikit {
class ActionSheet;
class ActivityIndicatorView;
class AlertView;
class Button;
}

namespace svc {
namespace ads {

class LayoutView;

class VTRBrowserController : public uikit::ViewController, private webview::WebViewDelegate
{
public:
    explicit VTRBrowserController(std::function<void()> onHidden);
    ~VTRBrowserController() override;

    // A text without a scheme loads as an "http" address.
    void load(const std::string& url);
    void present();
    void dismiss();

    int SupportedInterfaceOrientations() const override;
    bool ShouldAutorotate() const override { return true; }
    void ViewWillAppear(bool animated) override;
    void ViewDidAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void ViewDidDisappear(bool animated) override;

    // What a test reads.
    webview::WebView& webView() { return *m_webView; }
    uikit::View& toolbar() { return *m_toolbar; }
    uikit::Button& closeButton() { return *m_closeButton; }
    uikit::Button& refreshButton() { return *m_refreshButton; }
    uikit::Button& backButton() { return *m_backButton; }
    uikit::Button& forwardButton() { return *m_fwdButton; }
    uikit::Button& shareButton() { return *m_actionButton; }
    uikit::ActivityIndicatorView& spinner() { return *m_spinner; }
    uikit::ActionSheet* actionSheet() { return m_actionSheet.get(); }
    uikit::AlertView* errorView() { return m_errorView.get(); }
    int pendingLoads() const { return m_pendingLoads; }

private:
    bool ShouldStartLoad(webview::WebView&, const webview::Navigation& navigation) override;
    void DidStartLoad(webview::WebView&) override;
    void DidFinishLoad(webview::WebView&) override;
    void DidFailLoad(webview::WebView&, const webview::LoadError& error) override;

    std::unique_ptr<uikit::Button> makeButton(const std::string& image, std::function<void()> action);
    void doLayout();
    void updateToolbar();
    void loadFinished();
    void showShareMenu();
    void shareMenuPressed(int index);

    std::unique_ptr<LayoutView> m_view;
    std::unique_ptr<uikit::View> m_toolbar;
    std::unique_ptr<webview::WebView> m_webView;
    std::unique_ptr<uikit::Button> m_closeButton;
    std::unique_ptr<uikit::Button> m_refreshButton;
    std::unique_ptr<uikit::Button> m_backButton;
    std::unique_ptr<uikit::Button> m_fwdButton;
    std::unique_ptr<uikit::Button> m_actionButton;
    std::unique_ptr<uikit::ActionSheet> m_actionSheet;
    std::unique_ptr<uikit::AlertView> m_errorView;
    std::unique_ptr<uikit::ActivityIndicatorView> m_spinner;
    std::function<void()> m_onHidden;
    std::string m_url;
    int m_pendingLoads = 0;
    bool m_isBeingPresentedOrDismissed = false;
    bool m_dismissWhenVisible = false;
    uikit::BackKeyResponder m_backKey{[this]() { dismiss(); }};
};

}
}
