/*
 * Loads from the program, the page's links and its forms all pass through StartLoad, which asks
 * for consent, cancels the load before, fetches to the end and then posts a task that calls
 * Report. Between the two, the outcome waits in a Pending held by both m_Pending and the task. The
 * document's URL and HTML change only in Report, so until then the view answers with the page it
 * already shows. Touches go to the surface, and a tap it recognises comes back as a navigation of
 * the page.
 */
#include "Platform/WebPage/PageView.h"

#include <algorithm>

#include "Platform/UIKit/Touch.h"
#include "Platform/WebPage/PageFetcher.h"
#include "Platform/WebPage/PageLog.h"
#include "Platform/WebPage/PageTasks.h"
#include "Platform/WebPage/TitleReader.h"
#include "Platform/WebPage/URLText.h"

namespace webpage
{
const char* const kURLErrorDomain = "NSURLErrorDomain";
const char* const kFrameLoadErrorDomain = "WebKitErrorDomain";

namespace
{
// StartLoad compares this with the hop number after a fetch: ten redirects are followed, and one
// answered by the eleventh fetch fails the load.
const int kMaxRedirects = 10;

PageView::ScriptEvaluatorMaker& EvaluatorMaker()
{
    // Made on the first call, so it is ready even when another file's static initialisation
    // installs a maker.
    static PageView::ScriptEvaluatorMaker maker;
    return maker;
}

std::vector<PageView*>& AllViews()
{
    static std::vector<PageView*> views;
    return views;
}

}  // namespace

// The outcome of one load. The error counts only while ok is false, and superseded makes the task
// already posted for it do nothing.
struct PageView::Pending
{
    bool ok = false;
    bool superseded = false;
    bool fromHTML = false;
    LoadError error;
    std::string url;
    std::string html;
};

void PageView::SetPoster(Poster poster) { SetPageTaskPoster(std::move(poster)); }

void PageView::RunPendingReports() { RunPendingPageTasks(); }

void PageView::SetScriptEvaluatorMaker(ScriptEvaluatorMaker maker) { EvaluatorMaker() = std::move(maker); }

PageView::PageView(uikit::Rect frame) : uikit::View(frame), m_Self(std::make_shared<PageView*>(this))
{
    AllViews().push_back(this);
    // The maker gets a view whose own members are built, but a class derived from it is not yet:
    // virtual calls made here end in PageView.
    if (EvaluatorMaker())
        m_Evaluator = EvaluatorMaker()(*this);
}

// Tasks still queued hold m_Self weakly and look through it for the view; with the cell emptied
// and released they pass this view by.
PageView::~PageView()
{
    *m_Self = nullptr;
    m_Self.reset();
    // Released while the other members still exist and the view is still listed, so an evaluator's
    // destructor can reach both.
    m_Evaluator.reset();
    std::vector<PageView*>& views = AllViews();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

const std::vector<PageView*>& PageView::GetAllPageViews() { return AllViews(); }

void PageView::LoadRequest(const std::string& url) { StartLoad(url, kNavigationTypeOther, nullptr, FetchOrigin::Program()); }

void PageView::LoadHTMLString(const std::string& html, const std::string& baseURL)
{
    StartLoad(baseURL, kNavigationTypeOther, &html, FetchOrigin::Program());
}

void PageView::Reload()
{
    if (m_DocumentURL.empty())
        return;
    if (m_DocumentFromHTML)
    {
        // A copy, because StartLoad takes a pointer and the member is what Report assigns.
        const std::string html = m_DocumentHTML;
        // "about:blank" goes back to the empty base it stands for, so the reload is recorded as ""
        // like the first load; StartLoad puts the name in again.
        StartLoad(m_DocumentURL == "about:blank" ? std::string() : m_DocumentURL, kNavigationTypeReload, &html,
                  FetchOrigin::Program());
    }
    else
    {
        StartLoad(m_DocumentURL, kNavigationTypeReload, nullptr, FetchOrigin::Program());
    }
}

void PageView::StopLoading() { Cancel(); }

bool PageView::Navigate(const std::string& url, NavigationType type)
{
    // StartLoad returns nothing, but it adds to m_Requested once neither the origin check nor the
    // delegate has refused. True therefore means the load was started; its fetch may still have
    // failed.
    const size_t before = m_Requested.size();
    StartLoad(url, type, nullptr, FetchOrigin::Page(m_DocumentURL));
    return m_Requested.size() != before;
}

bool PageView::TapLink(const std::string& href)
{
    return Navigate(ResolveURL(m_DocumentURL, href), kNavigationTypeLinkClicked);
}

bool PageView::NavigateFrame(const std::string& url)
{
    // The same two questions as in StartLoad, in the same order, but nothing is recorded,
    // cancelled or fetched after them.
    if (RefusesNavigation(url, FetchOrigin::Page(m_DocumentURL)))
        return false;
    return m_Delegate == nullptr ||
           m_Delegate->ShouldStartLoad(*this, Navigation{url, kNavigationTypeOther, m_DocumentURL});
}

void PageView::SetPageMarkup(const std::string& html) { m_Surface.SetMarkup(html); }

uikit::Color PageView::GetPageBackground() const { return m_Opaque ? uikit::Color::White() : uikit::Color::Clear(); }

void PageView::TouchesBegan(const uikit::TouchList& touches, const uikit::TouchEvent&)
{
    m_Surface.TouchesBegan(touches, *this);
}

void PageView::TouchesMoved(const uikit::TouchList& touches, const uikit::TouchEvent&) { m_Surface.TouchesMoved(touches, *this); }

void PageView::TouchesEnded(const uikit::TouchList& touches, const uikit::TouchEvent&)
{
    PageTap tap;
    if (m_Surface.TouchesEnded(touches, *this, tap))
        FollowTap(tap);
}

void PageView::TouchesCancelled(const uikit::TouchList& touches, const uikit::TouchEvent&) { m_Surface.TouchesCancelled(touches); }

void PageView::ScrollWheel(double dx, double dy) { m_Surface.ScrollWheel(dx, dy, GetBounds().GetSize()); }

void PageView::FollowTap(const PageTap& tap)
{
    // A link wins over a form when the tap carries both.
    if (!tap.href.empty())
        TapLink(tap.href);
    else if (tap.submitsForm && tap.form.method == "get")
        SubmitForm(tap.form.action, tap.form.fields);
    else if (tap.submitsForm)
        PageLog("Page " + m_DocumentURL + ": a form sent by " + tap.form.method + " is not sent from here");
}

bool PageView::SubmitForm(const std::string& action,
                          const std::vector<std::pair<std::string, std::string>>& fields)
{
    return Navigate(FormURL(m_DocumentURL, action, fields), kNavigationTypeFormSubmitted);
}

std::string PageView::EvaluateScript(const std::string& script)
{
    // Recorded before it runs, so scripts evaluated from inside this one follow it in the list.
    m_Scripts.push_back(script);
    if (m_Evaluator)
        return m_Evaluator->Evaluate(*this, script);
    return script == "document.title" ? GetDocumentTitle() : std::string();
}

std::string PageView::GetDocumentTitle() const { return ReadPageTitle(m_DocumentHTML).text; }

void PageView::StartLoad(const std::string& url, NavigationType type, const std::string* html,
                         const FetchOrigin& origin)
{
    const std::string documentURL = html != nullptr && url.empty() ? std::string("about:blank") : url;
    // A page never goes where it may not read; the program's own loads pass.
    if (html == nullptr && RefusesNavigation(documentURL, origin))
        return;
    // Asked before Cancel, so a refused navigation leaves a waiting load and its report untouched.
    if (m_Delegate != nullptr && !m_Delegate->ShouldStartLoad(*this, Navigation{documentURL, type, m_DocumentURL}))
        return;
    Cancel();
    m_Requested.push_back(url);
    std::shared_ptr<Pending> pending = std::make_shared<Pending>();
    pending->url = documentURL;
    if (html != nullptr)
    {
        pending->ok = true;
        pending->html = *html;
        pending->fromHTML = true;
    }
    else
    {
        for (int hop = 0;; ++hop)
        {
            // The caller's origin covers only the first address. After a redirect the fetch is
            // made as the new address's own page, so the program's rights do not carry over.
            FetchResult fetched = FetchPage(pending->url, hop == 0 ? origin : FetchOrigin::Page(pending->url));
            if (!fetched.ok)
            {
                pending->error = LoadError{kURLErrorDomain, fetched.errorCode, fetched.errorText};
                break;
            }
            if (fetched.redirect.empty())
            {
                pending->ok = true;
                pending->html.swap(fetched.body);
                break;
            }
            if (hop == kMaxRedirects)
            {
                pending->error = LoadError{kURLErrorDomain, kErrorTooManyRedirects, "too many redirects"};
                break;
            }
            // Resolved against the hop that sent it, not against the URL first asked for.
            const std::string next = ResolveURL(pending->url, fetched.redirect);
            // A server may send the view on to another web page, never into local files.
            const std::string refusal = RedirectRefusal(next, pending->url);
            if (!refusal.empty())
            {
                pending->error = LoadError{kURLErrorDomain, kErrorUnsupportedURL, "redirect refused: " + refusal};
                break;
            }
            if (m_Delegate != nullptr &&
                !m_Delegate->ShouldStartLoad(*this, Navigation{next, kNavigationTypeOther, m_DocumentURL}))
            {
                // By now the earlier load is cancelled and this one recorded, so a refusal must
                // end in a reported failure; the first question could simply return.
                pending->error = LoadError{kFrameLoadErrorDomain, kErrorFrameLoadInterrupted, "frame load interrupted"};
                break;
            }
            pending->url = next;
        }
    }
    m_Pending = pending;
    std::weak_ptr<PageView*> self = m_Self;
    // The task owns the outcome but only watches the view, so it does not keep the view's cell
    // alive while it waits.
    PostPageTask([self, pending]() {
        if (std::shared_ptr<PageView*> view = self.lock(); view && *view != nullptr)
            (*view)->Report(pending);
    });
}

void PageView::Cancel()
{
    if (!m_Pending)
        return;
    // The waiting outcome may well be a success. Its own task is silenced through superseded, and
    // this new Pending, with ok left false, brings the cancellation instead. It never becomes
    // m_Pending, so IsLoading is false at once.
    std::shared_ptr<Pending> cancelled = std::make_shared<Pending>();
    cancelled->error = LoadError{kURLErrorDomain, kErrorCancelled, "cancelled"};
    m_Pending->superseded = true;
    m_Pending.reset();
    std::weak_ptr<PageView*> self = m_Self;
    PostPageTask([self, cancelled]() {
        if (std::shared_ptr<PageView*> view = self.lock(); view && *view != nullptr)
            (*view)->Report(cancelled);
    });
}

void PageView::Report(const std::shared_ptr<Pending>& pending)
{
    if (pending->superseded)
        return;
    // A cancellation's report can arrive while a newer load waits, and must not clear that one.
    if (m_Pending == pending)
        m_Pending.reset();
    if (pending->ok)
    {
        m_DocumentURL = pending->url;
        m_DocumentHTML = pending->html;
        m_DocumentFromHTML = pending->fromHTML;
        m_Surface.SetDocument(m_DocumentHTML, m_DocumentURL);
        // The evaluator may go with the view while the page's scripts run.
        const std::weak_ptr<PageView*> self = m_Self;
        if (const std::shared_ptr<ScriptEvaluator> evaluator = m_Evaluator)
            evaluator->DocumentLoaded(*this);
        if (self.expired())
            return;
        if (m_Delegate != nullptr)
            m_Delegate->DidFinishLoad(*this);
    }
    else if (m_Delegate != nullptr)
    {
        // The document fields and the surface are left alone: after a failure the previous page
        // stays.
        m_Delegate->DidFailLoad(*this, pending->error);
    }
}
}  // namespace webpage
