#pragma once
// The legacy full-screen web view: a page below a 16-point strip and a "Close" button along the
// bottom, put on the key window by Load. Closing takes both away and resumes the player; a failed
// load shows an error page in the view. Nothing in the program makes one. Main thread.

#include <string>

#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/ViewController.h"
#include "Platform/WebPage/WebPageView.h"

class WebViewController : public uikit::ViewController, private webpage::WebPageViewDelegate
{
public:
    WebViewController();
    // Both views leave their superview.
    ~WebViewController() override;

    void Load(const std::string& url);
    // The close button's action.
    void Action();

    webpage::WebPageView& GetWebView() { return m_WebView; }
    uikit::Button& GetCloseButton() { return m_CloseButton; }

    // The error page's text for a failure's description.
    static std::string ErrorPage(const std::string& description);

private:
    void DidFailLoad(webpage::WebPageView& view, const std::string& description) override;

    webpage::WebPageView m_WebView;
    uikit::Button m_CloseButton;
};
