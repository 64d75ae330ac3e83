#include "Platform/WebView/WebView.h"

#include <algorithm>

#include "Platform/WebView/ScrollView.h"

namespace webview
{
const char* const kURLErrorDomain = "URLErrorDomain";
const char* const kFrameLoadErrorDomain = "FrameLoadErrorDomain";

namespace
{
std::vector<WebView*>& AllWebViews()
{
    static auto* all = new std::vector<WebView*>();
    return *all;
}

WebView::ScriptEngineMaker& EngineMaker()
{
    static auto* maker = new WebView::ScriptEngineMaker();
    return *maker;
}

const char* const kBlankDocument = "about:blank";
}  // namespace

void WebView::SetScriptEngineMaker(ScriptEngineMaker maker) { EngineMaker() = std::move(maker); }

WebView::WebView(uikit::Rect frame) : uikit::View(frame), m_ScrollView(std::make_unique<ScrollView>(GetBounds()))
{
    m_ScrollView->SetAutoresizingMask(uikit::kAutoresizingFlexibleWidth | uikit::kAutoresizingFlexibleHeight);
    AddSubview(m_ScrollView.get());
    AllWebViews().push_back(this);
    if (EngineMaker())
        m_Engine = EngineMaker()(*this);
}

WebView::~WebView()
{
    std::vector<WebView*>& all = AllWebViews();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    m_Engine.reset();
    m_ScrollView->RemoveFromSuperview();
}

std::string WebView::GetUserAgent() { return "ZelvoWebView/1.0 (Linux; headless)"; }

const std::vector<WebView*>& WebView::GetAllWebViews() { return AllWebViews(); }

bool WebView::Navigate(const Load& load)
{
    const std::string url = load.isHTML ? (load.url.empty() ? std::string(kBlankDocument) : load.url) : load.url;
    Navigation navigation;
    navigation.url = url;
    navigation.type = load.type;
    navigation.sourceFrame = GetMainFrame();
    if (m_Delegate != nullptr && !m_Delegate->ShouldStartLoad(*this, navigation))
        return false;
    m_Loads.push_back(load);
    m_MainDocument = url;
    m_Pending.push_back(Pending{true, url, load.type});
    if (m_Delegate != nullptr)
        m_Delegate->DidStartLoad(*this);
    return true;
}

void WebView::LoadRequest(const URL& url)
{
    Load load;
    load.url = url.GetAbsoluteString();
    Navigate(load);
}

void WebView::LoadHTMLString(const std::string& html, const std::optional<URL>& baseURL)
{
    Load load;
    load.url = baseURL ? baseURL->GetAbsoluteString() : std::string();
    load.html = html;
    load.isHTML = true;
    Navigate(load);
}

void WebView::Reload()
{
    if (m_MainDocument.empty())
        return;
    Load load = m_Loads.empty() ? Load() : m_Loads.back();
    load.type = kNavigationTypeReload;
    if (!load.isHTML)
        load.url = m_MainDocument;
    Navigate(load);
}

void WebView::StopLoading()
{
    const std::vector<Pending> stopped = std::move(m_Pending);
    m_Pending.clear();
    for (size_t i = 0; i < stopped.size(); ++i)
    {
        if (m_Delegate != nullptr)
            m_Delegate->DidFailLoad(*this, LoadError{kURLErrorDomain, kErrorCancelled, "cancelled"});
    }
}

void WebView::GoTo(int historyIndex)
{
    if (historyIndex < 0 || historyIndex >= static_cast<int>(m_History.size()))
        return;
    Load load;
    load.url = m_History[historyIndex];
    load.type = kNavigationTypeBackForward;
    if (Navigate(load))
        m_HistoryIndex = historyIndex;
}

void WebView::GoBack() { GoTo(m_HistoryIndex - 1); }

void WebView::GoForward() { GoTo(m_HistoryIndex + 1); }

std::string WebView::EvaluateScript(const std::string& script)
{
    m_Scripts.push_back(script);
    if (m_Engine != nullptr)
    {
        // The engine may be replaced while it runs.
        const std::shared_ptr<ScriptEngine> engine = m_Engine;
        return engine->Evaluate(*this, script);
    }
    return script == "navigator.userAgent" ? GetUserAgent() : std::string();
}

bool WebView::EmitNavigation(const Navigation& navigation)
{
    if (m_Delegate != nullptr && !m_Delegate->ShouldStartLoad(*this, navigation))
        return false;
    if (navigation.targetsMainFrame)
    {
        Load load;
        load.url = navigation.url;
        load.type = navigation.type;
        m_Loads.push_back(load);
        m_MainDocument = navigation.url;
    }
    m_Pending.push_back(Pending{navigation.targetsMainFrame, navigation.url, navigation.type});
    if (m_Delegate != nullptr)
        m_Delegate->DidStartLoad(*this);
    return true;
}

void WebView::FinishLoad()
{
    if (!m_Pending.empty())
    {
        const Pending finished = m_Pending.front();
        m_Pending.erase(m_Pending.begin());
        if (finished.mainFrame && finished.type != kNavigationTypeBackForward && finished.type != kNavigationTypeReload)
        {
            m_History.resize(static_cast<size_t>(m_HistoryIndex + 1));
            m_History.push_back(finished.url);
            m_HistoryIndex = static_cast<int>(m_History.size()) - 1;
        }
    }
    if (m_Delegate != nullptr)
        m_Delegate->DidFinishLoad(*this);
}

void WebView::FailLoad(const LoadError& error)
{
    if (!m_Pending.empty())
        m_Pending.erase(m_Pending.begin());
    if (m_Delegate != nullptr)
        m_Delegate->DidFailLoad(*this, error);
}
}  // namespace webview
