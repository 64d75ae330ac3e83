/*
 * Holds a page view and a close button as members. Load puts them on the key window and shows the
 * status bar; the button runs Action, which undoes both and sets the player running. A failed load
 * comes back as DidFailLoad, which fills the same view with an error page.
 */
#include "Classes/Plugins/WebViewController.h"

#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/StatusBar.h"
#include "Platform/UIKit/Window.h"
#include "Runtime/Player/PlayerPause.h"
#include "Runtime/Player/PlayerState.h"

// The two rectangles meet: 16 + 432 = 448, where the button starts, and 448 + 32 = 480.
WebViewController::WebViewController()
    : m_WebView(uikit::Rect{0.0, 16.0, 320.0, 432.0}), m_CloseButton(uikit::Rect{0.0, 448.0, 320.0, 32.0})
{
    m_WebView.SetBackgroundColor(uikit::Color::White());
    m_WebView.SetScalesPageToFit(true);
    m_WebView.SetDelegate(this);
    // The platform's rounded button; this one has no look of its own.
    m_CloseButton.SetTitle("Close", uikit::kControlStateNormal);
    m_CloseButton.SetBackgroundColor(uikit::Color::Clear());
    m_CloseButton.AddTarget(uikit::kControlEventTouchUpInside, [this] { Action(); });
}

WebViewController::~WebViewController()
{
    // Cleared first, so that taking the views down cannot call back into a controller being
    // destroyed.
    m_WebView.SetDelegate(nullptr);
    m_WebView.RemoveFromSuperview();
    m_CloseButton.RemoveFromSuperview();
}

void WebViewController::Load(const std::string& url)
{
    uikit::Application* application = uikit::Application::Shared();
    // Without a key window the page is still loaded, but not shown.
    if (uikit::Window* window = application != nullptr ? application->GetKeyWindow() : nullptr)
    {
        window->AddSubview(&m_WebView);
        window->AddSubview(&m_CloseButton);
    }
    uikit::SetStatusBarHidden(false, false);
    m_WebView.LoadRequest(url);
}

void WebViewController::Action()
{
    m_WebView.RemoveFromSuperview();
    m_CloseButton.RemoveFromSuperview();
    uikit::SetStatusBarHidden(true, false);
    SetPlayerPause(kPlayerRunning);
}

std::string WebViewController::ErrorPage(const std::string& description)
{
    return "<html><center><font size=+5 color='red'>An error occurred:<br>" + description + "</font></center></html>";
}

void WebViewController::DidFailLoad(webpage::PageView& view, const webpage::LoadError& error)
{
    view.LoadHTMLString(ErrorPage(error.description), std::string());
}
