#pragma once
// The legacy full-screen web view: a page below a 16-point strip and a "Close" button along the
// bottom, put on the key window by Load. Closing takes both away and resumes the player; a failed
// load shows an error page in the view. Nothing in the program makes one. Main thread.

#include <string>

#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/ViewController.h"
#include "Platform/WebPage/PageView.h"

class WebViewController : public uikit::ViewController, private webpage::PageViewDelegate
{
public:
    WebViewController();
    // Both views leave their superview.
    ~WebViewController() override;

    void Load(const std::string& url);
    // The close button's action.
    void Action();

    webpage::PageView& GetWebView() { return m_WebView; }
    uikit::Button& GetCloseButton() { return m_CloseButton; }

    // The error page's text for a failure's description.
    static std::string ErrorPage(const std::string& description);

private:
    void DidFailLoad(webpage::PageView& view, const webpage::LoadError& error) override;

    webpage::PageView m_WebView;
    uikit::Button m_CloseButton;
};
