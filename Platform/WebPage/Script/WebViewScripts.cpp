/*
 * Ties each web view to a script engine of its own and carries what the page's scripts ask for
 * back to that view. A registry of plain pointer pairs leads from a view to its engine: the maker
 * set by AttachToNewWebViews adds the pair, the engine's destructor takes it out. Evaluating and
 * loading set the current view and frame before PageScript runs, and the host callbacks read those
 * two to resolve addresses and to name a navigation's source.
 */
#include "Platform/WebPage/Script/WebViewScripts.h"

#include <algorithm>
#include <vector>

#include "Platform/WebPage/Script/ShownOnScreen.h"
#include "Platform/WebPage/URLText.h"

namespace webpage
{
namespace
{
struct ScriptedWebView
{
    webview::WebView* view;
    WebViewScripts* scripts;
};

std::vector<ScriptedWebView>& LivingScripts()
{
    static std::vector<ScriptedWebView> living;
    return living;
}
}  // namespace

WebViewScripts::WebViewScripts() : m_Script(*this) {}

WebViewScripts::~WebViewScripts()
{
    auto& living = LivingScripts();
    living.erase(std::remove_if(living.begin(), living.end(), [this](const ScriptedWebView& l) { return l.scripts == this; }),
                 living.end());
}

void WebViewScripts::AttachToNewWebViews()
{
    webview::WebView::SetScriptEngineMaker([](webview::WebView& view) {
        auto scripts = std::make_shared<WebViewScripts>();
        scripts->m_View = &view;
        scripts->m_Frame = view.GetMainFrame();
        // The registry holds a plain pointer, so being listed does not keep the engine alive; the
        // shared pointer returned below does.
        LivingScripts().push_back(ScriptedWebView{&view, scripts.get()});
        return scripts;
    });
}

void WebViewScripts::Detach() { webview::WebView::SetScriptEngineMaker(nullptr); }

WebViewScripts* WebViewScripts::Of(webview::WebView& webView)
{
    for (const ScriptedWebView& l : LivingScripts())
        if (l.view == &webView)
            return l.scripts;
    return nullptr;
}

// Compares the stored pointer with the listed views and never follows it, so it can be asked after
// the view is gone.
bool WebViewScripts::ViewAlive() const
{
    const std::vector<webview::WebView*>& views = webview::WebView::GetAllWebViews();
    return m_View != nullptr && std::find(views.begin(), views.end(), m_View) != views.end();
}

std::string WebViewScripts::Evaluate(webview::WebView& webView, const std::string& script)
{
    return EvaluateInFrame(webView, script, webView.GetMainFrame());
}

std::string WebViewScripts::EvaluateInFrame(webview::WebView& webView, const std::string& script,
                                            const webview::Frame& frame)
{
    m_View = &webView;
    // Put back after the run, so an evaluation nested in another, or a later callback, goes on
    // with the frame it had.
    const webview::Frame outer = m_Frame;
    m_Frame = frame;
    const std::string result = m_Script.Evaluate(script);
    m_Frame = outer;
    return result;
}

void WebViewScripts::DocumentLoaded(webview::WebView& webView, const std::string& html)
{
    m_View = &webView;
    // Set before LoadDocument, whose inline scripts may already ask for the document's address or
    // navigate.
    m_Frame = webView.GetMainFrame();
    m_Script.LoadDocument(html, webView.GetBridgeScript());
}

void WebViewScripts::FrameNavigation(const std::string& url)
{
    if (!ViewAlive())
        return;
    webview::Navigation navigation;
    navigation.url = ResolveURL(m_Frame.documentURL, url);
    navigation.type = webview::kNavigationTypeOther;
    navigation.sourceFrame = m_Frame;
    navigation.targetsMainFrame = false;
    m_View->EmitNavigation(navigation);
}

void WebViewScripts::DocumentChanged(const std::string& markup)
{
    if (ViewAlive())
        m_View->SetPageMarkup(markup);
}

void WebViewScripts::Navigate(const std::string& url)
{
    if (!ViewAlive())
        return;
    webview::Navigation navigation;
    navigation.url = ResolveURL(m_Frame.documentURL, url);
    navigation.sourceFrame = m_Frame;
    m_View->EmitNavigation(navigation);
}

std::string WebViewScripts::DocumentURL() const { return m_Frame.documentURL; }
std::string WebViewScripts::UserAgent() const { return webview::WebView::GetUserAgent(); }
bool WebViewScripts::IsShown() const { return ViewAlive() && ShownOnScreen(*m_View); }

}  // namespace webpage
