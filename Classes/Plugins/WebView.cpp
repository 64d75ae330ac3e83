/*
 * Keeps one process-wide plug-in that owns one page view and is that view's delegate.
 * WebViewCreate makes both; the other entry points look the plug-in up and pass the call on. A
 * load started by LoadURL comes back through the delegate methods: ShouldStartLoad decides on a
 * navigation, and DidFinishLoad or DidFailLoad sends the result to the receiver stored at
 * creation.
 */
#include "Classes/Plugins/WebView.h"

#include <cmath>
#include <memory>
#include <optional>

#include "Classes/NativeMessageQueue.h"
#include "Classes/Plugins/PluginSupport.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/URLOpener.h"
#include "Platform/UIKit/Window.h"
#include "Platform/WebPage/PageFetcher.h"
#include "Platform/WebPage/TitleReader.h"
#include "Platform/WebPage/URLText.h"
#include "Runtime/Core/Log.h"

namespace webview_detail
{
// Owns the plug-in and through it the page view; null until MakeInstance.
std::unique_ptr<WebViewImpl> g_Instance;

// The platform log's lines.
void Note(const std::string& line)
{
    ConsolePrintf("%s\n", line.c_str());
}

// The setting "Zelvo_WebViewPageLimit": the largest page in bytes (the layer's default otherwise).
void ApplyPageLimitSetting()
{
    const std::optional<uikit::PropertyValue> value = uikit::Bundle::Main().GetInfoValue("Zelvo_WebViewPageLimit");
    // A setting that is missing, not an integer or not positive leaves the limits as they are.
    if (!value || !std::holds_alternative<int64_t>(*value) || std::get<int64_t>(*value) <= 0)
        return;
    // Starts from the current limits, so that only the body size changes.
    webpage::FetchLimits limits = webpage::GetFetchLimits();
    limits.maxBodyBytes = size_t(std::get<int64_t>(*value));
    webpage::SetFetchLimits(limits);
}

// The key window's first subview, on which the page view is put; null when there is no
// application, key window or subview.
uikit::View* HostView()
{
    uikit::Application* application = uikit::Application::Shared();
    uikit::Window* window = application != nullptr ? application->GetKeyWindow() : nullptr;
    return window != nullptr && !window->GetSubviews().empty() ? window->GetSubviews().front() : nullptr;
}
}  // namespace webview_detail

using namespace webview_detail;

WebViewImpl* WebViewImpl::Instance()
{
    return g_Instance.get();
}

WebViewImpl& WebViewImpl::MakeInstance()
{
    if (!g_Instance)
        g_Instance.reset(new WebViewImpl());
    return *g_Instance;
}

void WebViewImpl::DestroyInstanceForTesting()
{
    g_Instance.reset();
}

// The checks come before anything is made, so a refused call leaves no view and a later create can
// still succeed.
void WebViewImpl::CreateWithFrame(float top, float left, float width, float height, const char* delegateObject)
{
    // An existing view keeps its rectangle and its receiver.
    if (m_WebView)
        return;
    Note("WebViewImpl::createWithFrame()");
    const std::string receiver = pluginsupport::Text(delegateObject);
    if (receiver.size() > kMaxReceiverNameBytes)
    {
        ErrorString("WebViewImpl: a receiver name of " + std::to_string(receiver.size()) + " bytes is refused (at most " +
                    std::to_string(kMaxReceiverNameBytes) + ")");
        return;
    }
    // The finite test is needed beside the sign test: a NaN is not less than zero and would pass.
    if (!std::isfinite(top) || !std::isfinite(left) || !std::isfinite(width) || !std::isfinite(height) ||
        width < 0.0f || height < 0.0f)
    {
        ErrorString("WebViewImpl: the rectangle is refused: its values must be finite and its size not negative");
        return;
    }
    if (receiver.empty())
        WarningString("WebViewImpl: no receiver object is named; page results reach no script");
    // The script passes pixels, whatever the screen's scale.
    const double scale = uikit::Screen::Main().GetScale();
    // The rectangle takes left before top, unlike the parameters. At scale 2, top 40, left 100,
    // width 640 and height 960 become {50, 20, 320, 480}.
    const uikit::Rect frame{left / scale, top / scale, width / scale, height / scale};
    ApplyPageLimitSetting();
    m_WebView = std::make_unique<webpage::PageView>(frame);
    m_WebView->SetOpaque(false);
    m_WebView->SetBackgroundColor(uikit::Color::Clear());
    m_WebView->SetDelegate(this);
    m_DelegateObject = receiver;
    // The host gets a plain pointer; m_WebView stays the owner. Without a host the view is made
    // all the same, but is on no window.
    if (uikit::View* host = HostView())
        host->AddSubview(m_WebView.get());
    // The view starts hidden, so a script has to call WebViewShow before the page can be seen.
    Hide();
}

void WebViewImpl::Show()
{
    Note("WebViewImpl::show()");
    if (m_WebView)
        m_WebView->SetHidden(false);
}

void WebViewImpl::Hide()
{
    Note("WebViewImpl::hide()");
    if (m_WebView)
        m_WebView->SetHidden(true);
}

void WebViewImpl::LoadURL(const char* url)
{
    const std::string text = pluginsupport::Text(url);
    // Checked before the note below, which would write the whole over-long text to the log.
    if (text.size() > kMaxURLBytes)
    {
        ErrorString("WebViewImpl: a URL of " + std::to_string(text.size()) + " bytes is refused (at most " +
                    std::to_string(kMaxURLBytes) + ")");
        return;
    }
    Note("WebViewImpl::loadURL(" + text + ")");
    if (text.empty())
    {
        ErrorString("WebViewImpl: no URL to load");
        return;
    }
    // The plug-in can exist without a view, after a create that was refused.
    if (!m_WebView)
        return;
    m_WebView->LoadRequest(text);
}

bool WebViewImpl::ShouldStartLoad(webpage::PageView&, const webpage::Navigation& navigation)
{
    Note("WebViewImpl::shouldStartLoadWithRequest(" + std::to_string(int(navigation.type)) + ")");
    // Navigations other than tapped links go on inside the view.
    if (navigation.type != webpage::kNavigationTypeLinkClicked)
        return true;
    Note("WebViewImpl: User clicked on link, open in external browser");
    // Only web pages leave the game: a page may not make the desktop open files or other handlers.
    const std::string scheme = webpage::SchemeOf(navigation.url);
    if (scheme == "http" || scheme == "https")
        uikit::URLOpener::Open(navigation.url, pluginsupport::HasWindowSystem());
    else
        ErrorString("WebViewImpl: a link of the scheme \"" + scheme.substr(0, 32) + "\" is not opened");
    // The view must not follow the link itself, whether it was opened outside or refused.
    return false;
}

void WebViewImpl::DidFinishLoad(webpage::PageView& view)
{
    Note("WebViewImpl::webViewDidFinishLoad() - calling delegate object: " + m_DelegateObject);
    // This reading serves the warning alone; the title sent to the receiver is the one the script
    // evaluation below gives.
    const webpage::PageTitle read = webpage::ReadPageTitle(view.GetDocumentHTML());
    if (!read.problem.empty())
        WarningString("WebViewImpl: the title of the page " + view.GetDocumentURL().substr(0, 200) +
                      " was read as far as it is sound: " + read.problem);
    const std::string title = view.EvaluateScript("document.title");
    SendMessage(m_DelegateObject.c_str(), "PageLoadSuccess", title.c_str());
}

void WebViewImpl::DidFailLoad(webpage::PageView&, const webpage::LoadError& error)
{
    Note("WebViewImpl::didFailLoadWithError() - calling delegate object: " + m_DelegateObject);
    SendMessage(m_DelegateObject.c_str(), "PageLoadFailure", error.description.c_str());
}

// Here the receiver comes first, in CreateWithFrame last. The plug-in is made before the arguments
// are checked, so it stays even when they are refused.
void WebViewCreate(const char* delegateObject, float top, float left, float width, float height)
{
    WebViewImpl::MakeInstance().CreateWithFrame(top, left, width, height, delegateObject);
}

void WebViewShow()
{
    if (WebViewImpl* instance = WebViewImpl::Instance())
        instance->Show();
}

void WebViewHide()
{
    if (WebViewImpl* instance = WebViewImpl::Instance())
        instance->Hide();
}

// Destroy has an empty body: the view, its page and whether it is hidden stay unchanged.
void WebViewDestroy()
{
    if (WebViewImpl* instance = WebViewImpl::Instance())
        instance->Destroy();
}

void WebViewLoadURL(const char* url)
{
    if (WebViewImpl* instance = WebViewImpl::Instance())
        instance->LoadURL(url);
}
