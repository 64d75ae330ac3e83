/*
 * Keeps the loads of a view, asks the delegate about navigations and records the history. Calls
 * from the program go through Navigate, and taps through EmitNavigation; both reach BeginMainLoad,
 * which queues a Pending entry. With page loading off, the entry waits until FinishLoad, FailLoad
 * or StopLoading is called from outside. With it on, FetchAndReport gets the page at once and
 * posts a task that fills the entry and calls FinishLoad or FailLoad. Entries leave the queue
 * oldest first, and m_LoadSerial tells a posted task whether its load is still the current one.
 */
#include "Platform/WebView/WebView.h"

#include <algorithm>

#include "Platform/UIKit/Touch.h"
#include "Platform/WebPage/PageFetcher.h"
#include "Platform/WebPage/PageLog.h"
#include "Platform/WebPage/PageTasks.h"
#include "Platform/WebPage/URLText.h"
#include "Platform/WebView/ScrollView.h"

namespace webview
{
const char* const kURLErrorDomain = "URLErrorDomain";
const char* const kFrameLoadErrorDomain = "FrameLoadErrorDomain";

namespace
{
std::vector<WebView*>& AllWebViews()
{
    // Never deleted, so a view destroyed while the program exits can still take itself off the
    // list.
    static auto* all = new std::vector<WebView*>();
    return *all;
}

WebView::ScriptEngineMaker& EngineMaker()
{
    static auto* maker = new WebView::ScriptEngineMaker();
    return *maker;
}

const char* const kBlankDocument = "about:blank";
const int kMaxRedirects = 10;
bool g_LoadsPages = false;

// A page fetched for a main-frame load, its redirects followed while the delegate allows them.
struct Fetched
{
    bool ok = false;
    std::string url;
    std::string body;
    LoadError error;
};
}  // namespace

void WebView::SetScriptEngineMaker(ScriptEngineMaker maker) { EngineMaker() = std::move(maker); }
void WebView::SetLoadsPages(bool loads) { g_LoadsPages = loads; }
bool WebView::LoadsPages() { return g_LoadsPages; }

WebView::WebView(uikit::Rect frame)
    : uikit::View(frame), m_ScrollView(std::make_unique<ScrollView>(GetBounds())),
      m_Self(std::make_shared<WebView*>(this))
{
    m_ScrollView->SetAutoresizingMask(uikit::kAutoresizingFlexibleWidth | uikit::kAutoresizingFlexibleHeight);
    AddSubview(m_ScrollView.get());
    // Listed before the engine is made, so the maker already finds the view in GetAllWebViews. The
    // view is still under construction when the maker gets it.
    AllWebViews().push_back(this);
    if (EngineMaker())
        m_Engine = EngineMaker()(*this);
}

WebView::~WebView()
{
    std::vector<WebView*>& all = AllWebViews();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    *m_Self = nullptr;
    m_Engine.reset();
    m_ScrollView->RemoveFromSuperview();
}

std::string WebView::GetUserAgent() { return "ZelvoWebView/1.0 (Linux; headless)"; }

const std::vector<WebView*>& WebView::GetAllWebViews() { return AllWebViews(); }

// Returns false when the delegate refused, and then nothing has changed. The delegate sees the
// final address: "about:blank" for HTML without a base URL.
bool WebView::Navigate(const Load& load)
{
    const std::string url = load.isHTML ? (load.url.empty() ? std::string(kBlankDocument) : load.url) : load.url;
    Navigation navigation;
    navigation.url = url;
    navigation.type = load.type;
    navigation.sourceFrame = GetMainFrame();
    if (m_Delegate != nullptr && !m_Delegate->ShouldStartLoad(*this, navigation))
        return false;
    Load started = load;
    started.url = url;
    BeginMainLoad(started);
    return true;
}

void WebView::BeginMainLoad(const Load& load)
{
    // FetchAndReport's task fills the front entry, so older entries have to be gone first. With
    // loading off they pile up and are finished one by one.
    if (g_LoadsPages && !m_Pending.empty())
        StopLoading();
    m_Loads.push_back(load);
    m_MainDocument = load.url;
    Pending pending{true, load.url, load.type};
    pending.hasHTML = load.isHTML;
    pending.html = load.html;
    m_Pending.push_back(pending);
    if (m_Delegate != nullptr)
        m_Delegate->DidStartLoad(*this);
    if (g_LoadsPages)
        FetchAndReport(load);
}

// The fetch and its redirects are done before this returns, but the outcome is always posted, so
// the caller never sees a finish or failure from inside its own load call. HTML given as text
// skips the loop and is posted the same way.
void WebView::FetchAndReport(const Load& load)
{
    Fetched fetched;
    fetched.url = load.url;
    if (load.isHTML)
    {
        fetched.ok = true;
        fetched.body = load.html;
    }
    for (int hop = 0; !load.isHTML; ++hop)
    {
        // The first hop is made in the name of whoever asked for the load, later ones in the name
        // of the page that redirected.
        webpage::FetchResult result =
            webpage::FetchPage(fetched.url, hop == 0 ? load.origin : webpage::FetchOrigin::Page(fetched.url));
        if (!result.ok)
        {
            fetched.error = LoadError{kURLErrorDomain, result.errorCode, result.errorText};
            break;
        }
        if (result.redirect.empty())
        {
            fetched.ok = true;
            fetched.body.swap(result.body);
            break;
        }
        const std::string next = webpage::ResolveURL(fetched.url, result.redirect);
        Navigation hopNavigation;
        hopNavigation.url = next;
        hopNavigation.sourceFrame = GetMainFrame();
        // Only to other web pages, never into local files, and no further than a few hops.
        const std::string refusal = webpage::RedirectRefusal(next, fetched.url);
        // Ten redirects are followed; the eleventh arrives with hop at 10 and is refused. The
        // delegate comes last in the condition, so it is not asked about a redirect that is
        // refused anyway.
        if (hop == kMaxRedirects || !refusal.empty() ||
            (m_Delegate != nullptr && !m_Delegate->ShouldStartLoad(*this, hopNavigation)))
        {
            fetched.error = LoadError{kFrameLoadErrorDomain, kErrorFrameLoadInterrupted, "redirect refused"};
            break;
        }
        fetched.url = next;
    }
    // A later load or StopLoading raises the serial again, and the task posted here then does
    // nothing.
    const uint64_t serial = ++m_LoadSerial;
    const std::weak_ptr<WebView*> self = m_Self;
    webpage::PostPageTask([self, serial, fetched]() {
        const std::shared_ptr<WebView*> view = self.lock();
        if (!view || *view == nullptr || (*view)->m_LoadSerial != serial || (*view)->m_Pending.empty())
            return;
        if (!fetched.ok)
        {
            (*view)->FailLoad(fetched.error);
            return;
        }
        // The entry takes the address after redirects and the fetched text, from which FinishLoad
        // shows the page and writes the history.
        Pending& pending = (*view)->m_Pending.front();
        pending.url = fetched.url;
        pending.hasHTML = true;
        pending.html = fetched.body;
        (*view)->FinishLoad();
    });
}

void WebView::ShowDocument(const std::string& html, const std::string& url)
{
    m_Surface.SetDocument(html, url);
    if (m_Engine != nullptr)
    {
        const std::shared_ptr<ScriptEngine> engine = m_Engine;
        engine->DocumentLoaded(*this, html);
    }
}

void WebView::SetPageMarkup(const std::string& html) { m_Surface.SetMarkup(html); }

uikit::Color WebView::GetPageBackground() const { return m_Opaque ? uikit::Color::White() : uikit::Color::Clear(); }

void WebView::TouchesBegan(const uikit::TouchList& touches, const uikit::TouchEvent&)
{
    // The scroll view's switch is read as a touch begins, so a change during a drag counts from
    // the next touch.
    m_Surface.SetScrollEnabled(m_ScrollView->IsScrollEnabled());
    m_Surface.TouchesBegan(touches, *this);
}

void WebView::TouchesMoved(const uikit::TouchList& touches, const uikit::TouchEvent&) { m_Surface.TouchesMoved(touches, *this); }

void WebView::TouchesEnded(const uikit::TouchList& touches, const uikit::TouchEvent&)
{
    webpage::PageTap tap;
    if (!m_Surface.TouchesEnded(touches, *this, tap))
        return;
    // Noted before the tap is followed, so the gesture already counts while the navigation is
    // decided.
    NoteUserGesture();
    FollowTap(tap);
}

void WebView::NoteUserGesture()
{
    m_HasGesture = true;
    m_GestureTime = webpage::PageClockNow();
}

// A gesture serves once: the call clears it even when it is too old, so a second call without a
// new tap returns false.
bool WebView::TakeUserGesture()
{
    const bool recent = m_HasGesture && webpage::PageClockNow() - m_GestureTime <= kUserGestureSeconds;
    m_HasGesture = false;
    return recent;
}

void WebView::TouchesCancelled(const uikit::TouchList& touches, const uikit::TouchEvent&) { m_Surface.TouchesCancelled(touches); }

void WebView::ScrollWheel(double dx, double dy)
{
    if (m_ScrollView->IsScrollEnabled())
        m_Surface.ScrollWheel(dx, dy, GetBounds().GetSize());
}

// A link wins over a form. Of the forms only "get" ones navigate, with their fields in the URL;
// others are logged and dropped. A tap on neither does nothing.
void WebView::FollowTap(const webpage::PageTap& tap)
{
    Navigation navigation;
    navigation.sourceFrame = GetMainFrame();
    if (!tap.href.empty())
    {
        navigation.url = webpage::ResolveURL(m_MainDocument, tap.href);
        navigation.type = kNavigationTypeLinkClicked;
    }
    else if (tap.submitsForm && tap.form.method == "get")
    {
        navigation.url = webpage::FormURL(m_MainDocument, tap.form.action, tap.form.fields);
        navigation.type = kNavigationTypeFormSubmitted;
    }
    else
    {
        if (tap.submitsForm)
            webpage::PageLog("Page " + m_MainDocument + ": a form sent by " + tap.form.method + " is not sent from here");
        return;
    }
    EmitNavigation(navigation);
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

// Repeats the last load with the reload type. HTML loads keep their text and base URL; others use
// the current main document, so a page reached by a redirect from /a to /b reloads /b.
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
    // Outdates the task of a fetch that is already done but not yet reported.
    ++m_LoadSerial;
    // The queue is emptied before the delegate is called, so a load it starts in the callback
    // joins a fresh queue and is not reported as cancelled here.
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
    // GoBack on the first page and GoForward on the last one end here without asking the delegate.
    if (historyIndex < 0 || historyIndex >= static_cast<int>(m_History.size()))
        return;
    Load load;
    load.url = m_History[historyIndex];
    load.type = kNavigationTypeBackForward;
    // A refused navigation leaves the index where it was.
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

// For navigations that start in the page, main frame or subframe. Unlike Navigate, it checks the
// target against the document of the source frame and hands that origin on to the fetch. Returns
// false when the check or the delegate refused.
bool WebView::EmitNavigation(const Navigation& navigation)
{
    // Before the delegate: a view that lets every navigation through still never reaches a local file.
    const webpage::FetchOrigin origin = webpage::FetchOrigin::Page(navigation.sourceFrame.documentURL);
    if (webpage::RefusesNavigation(navigation.url, origin))
        return false;
    if (m_Delegate != nullptr && !m_Delegate->ShouldStartLoad(*this, navigation))
        return false;
    if (navigation.targetsMainFrame)
    {
        Load load;
        load.url = navigation.url;
        load.type = navigation.type;
        load.origin = origin;
        BeginMainLoad(load);
        return true;
    }
    // Frames are not loaded where pages load for real: the delegate was asked, and that is all.
    if (g_LoadsPages)
        return true;
    m_Pending.push_back(Pending{false, navigation.url, navigation.type});
    if (m_Delegate != nullptr)
        m_Delegate->DidStartLoad(*this);
    return true;
}

// Finishes the oldest pending load. With an empty queue the delegate is still told of a finish,
// but nothing is shown or recorded.
void WebView::FinishLoad()
{
    if (!m_Pending.empty())
    {
        // Copied and removed first, because ShowDocument runs the engine, which may start or stop
        // loads and so change the queue.
        const Pending finished = m_Pending.front();
        m_Pending.erase(m_Pending.begin());
        if (finished.mainFrame && finished.hasHTML)
        {
            m_MainDocument = finished.url;
            ShowDocument(finished.html, finished.url);
        }
        if (finished.mainFrame && finished.type != kNavigationTypeBackForward && finished.type != kNavigationTypeReload)
        {
            // Drops the pages ahead of the current one: with 1, 2, 3 and the index at 1, finishing
            // 4 leaves 1, 2, 4 and the index at 2.
            m_History.resize(static_cast<size_t>(m_HistoryIndex + 1));
            m_History.push_back(finished.url);
            m_HistoryIndex = static_cast<int>(m_History.size()) - 1;
        }
    }
    if (m_Delegate != nullptr)
        m_Delegate->DidFinishLoad(*this);
}

// Drops the oldest pending load without touching the history or the document on show.
void WebView::FailLoad(const LoadError& error)
{
    if (!m_Pending.empty())
        m_Pending.erase(m_Pending.begin());
    if (m_Delegate != nullptr)
        m_Delegate->DidFailLoad(*this, error);
}
}  // namespace webview
