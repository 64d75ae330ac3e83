/*
 * Runs a load as a chain of hops, each one fetch, and tells the delegate how it went. Navigate
 * asks the delegate, BeginLoad cancels the load before and makes a new Load, StartHop fetches on
 * the worker, and HopDone, back on the main loop, shows the page, fails, or starts the next hop.
 * The Load in m_Load is the token of the current load: a report or callback that holds another one
 * is stale and does nothing. Without a main run loop the same steps run nested in the caller's
 * call.
 */
#include "Platform/WebPage/WebPageView.h"

#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/WebPage/PageURL.h"
#include "Platform/WebPage/TitleReader.h"
#include "Platform/WebPage/WebPageLog.h"

namespace webpage
{
namespace view_detail
{
bool IsLoadableScheme(const std::string& scheme)
{
    return scheme == "http" || scheme == "https" || scheme == "file";
}

// A 3xx answer without a location, such as 304, does not count and is shown as a page.
bool IsRedirect(const PageResponse& response)
{
    return response.status >= 300 && response.status < 400 && !response.location.empty();
}

// Also drops semicolons at the end, so " document.title; " gives "document.title". A text of
// semicolons alone has a first character but no last one and gives "".
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r\n;");
    return last == std::string::npos || last < first ? std::string() : text.substr(first, last - first + 1);
}
}  // namespace view_detail

using namespace view_detail;

// Shared by the view and the worker, so it outlives whichever lets go first. Of its fields only
// cancelled is atomic: the worker writes response before it posts the report, and the main thread
// reads it after that.
struct WebPageView::Load
{
    // The hop being fetched.
    PageRequest request;
    bool firstHop = true;
    int redirects = 0;
    std::atomic<bool> cancelled{false};
    PageResponse response;
};

WebPageView::WebPageView(uikit::Rect frame) : uikit::View(frame), m_Self(std::make_shared<WebPageView*>(this)) {}

WebPageView::~WebPageView()
{
    // Reports still queued in the run loop fail to lock their weak pointer from here on. The join
    // has to come before the members go, since destroying a joinable std::thread ends the program.
    m_Self.reset();
    if (m_Load != nullptr)
        m_Load->cancelled = true;
    if (m_Worker.joinable())
        m_Worker.join();
}

void WebPageView::LoadRequest(const PageRequest& request)
{
    Navigate(request, kNavigationTypeOther);
}

bool WebPageView::Navigate(const PageRequest& request, NavigationType type)
{
    if (m_Delegate != nullptr && !m_Delegate->ShouldStartLoad(*this, request, type))
        return false;
    BeginLoad(request);
    return true;
}

void WebPageView::BeginLoad(PageRequest request)
{
    // Cancelling calls the delegate with "cancelled" before the new load exists, so the delegate
    // hears the old load end before the new one starts.
    CancelLoad();
    auto load = std::make_shared<Load>();
    m_Load = load;
    if (m_Delegate != nullptr)
        m_Delegate->DidStartLoad(*this);
    // The delegate may have started another load meanwhile.
    if (m_Load != load)
        return;
    if (!IsLoadableScheme(URLScheme(request.url)))
    {
        Fail("unsupported URL");
        return;
    }
    StartHop(load, std::move(request), true);
}

// Takes the next request by value and overwrites the Load's own, so the Load describes the hop in
// progress. The worker gets the Load and a weak pointer, not the view itself, and the view is
// looked up again only on the main loop.
void WebPageView::StartHop(const std::shared_ptr<Load>& load, PageRequest request, bool firstHop)
{
    load->request = std::move(request);
    load->firstHop = firstHop;
    uikit::RunLoop* loop = uikit::GetMainRunLoop();
    if (loop == nullptr)
    {
        // HopDone may call StartHop again from here, so redirects nest, as deep as kMaxRedirects
        // allows.
        load->response = GetPageFetcher().Fetch(load->request, load->firstHop, load->cancelled);
        HopDone(load);
        return;
    }
    // The hop before this one has posted its report and is ending.
    if (m_Worker.joinable())
        m_Worker.join();
    std::weak_ptr<WebPageView*> self = m_Self;
    m_Worker = std::thread([load, loop, self] {
        load->response = GetPageFetcher().Fetch(load->request, load->firstHop, load->cancelled);
        loop->Post([load, self] {
            if (std::shared_ptr<WebPageView*> view = self.lock())
                (*view)->HopDone(load);
        });
    });
}

void WebPageView::HopDone(const std::shared_ptr<Load>& load)
{
    // The load was cancelled or replaced after its report was posted.
    if (m_Load != load)
        return;
    if (m_Worker.joinable())
        m_Worker.join();
    const PageResponse& response = load->response;
    if (!response.ok)
    {
        Fail(response.error);
        return;
    }
    if (!IsRedirect(response))
    {
        ShowPage(load->request.url, response.body);
        EndLoad();
        if (m_Delegate != nullptr)
            m_Delegate->DidFinishLoad(*this);
        return;
    }
    PageRequest next;
    // A relative location is resolved against the hop that sent it, not against the first URL of
    // the load.
    if (!ResolveURL(load->request.url, response.location, next.url))
    {
        Fail("The page redirected to a URL that cannot be read.");
        return;
    }
    // Twenty redirects are followed; the twenty-first fails the load.
    if (load->redirects >= kMaxRedirects)
    {
        Fail("The page redirected more than " + std::to_string(kMaxRedirects) + " times.");
        return;
    }
    const std::string scheme = URLScheme(next.url);
    if (scheme != "http" && scheme != "https")
    {
        Fail("A redirect to a URL other than http or https was refused.");
        return;
    }
    // 307 and 308 repeat the request as it was; the others fetch the new place.
    if (response.status == 307 || response.status == 308)
    {
        next.method = load->request.method;
        next.body = load->request.body;
        next.contentType = load->request.contentType;
    }
    if (m_Delegate != nullptr && !m_Delegate->ShouldStartLoad(*this, next, kNavigationTypeOther))
    {
        // The delegate may have started another load while it was asked; that one must not be
        // ended here.
        if (m_Load == load)
            EndLoad();
        return;
    }
    if (m_Load != load)
        return;
    ++load->redirects;
    StartHop(load, std::move(next), false);
}

void WebPageView::EndLoad()
{
    m_Load.reset();
}

void WebPageView::Fail(const std::string& description)
{
    // The load ends before the delegate hears of it, so IsLoading is already false in the callback
    // and a new load started there is not cancelled as a running one.
    EndLoad();
    if (m_Delegate != nullptr)
        m_Delegate->DidFailLoad(*this, description);
}

void WebPageView::CancelLoad()
{
    if (m_Load == nullptr)
        return;
    m_Load->cancelled = true;
    // Cleared before the join and the callback, so a report already posted by the worker no longer
    // matches m_Load.
    m_Load.reset();
    if (m_Worker.joinable())
        m_Worker.join();
    if (m_Delegate != nullptr)
        m_Delegate->DidFailLoad(*this, "cancelled");
}

void WebPageView::StopLoading()
{
    CancelLoad();
}

void WebPageView::ShowPage(const std::string& url, std::string body)
{
    // The old page stays until this point, so a load that fails or is cancelled leaves it in
    // place.
    m_PageURL = url;
    m_PageBody = std::move(body);
    const PageTitle title = ReadPageTitle(m_PageBody);
    if (!title.problem.empty())
        WebPageLog("The title of the page %.200s was read as far as it is sound: %s", url.c_str(), title.problem.c_str());
    m_PageTitle = title.text;
}

void WebPageView::LoadHTMLString(const std::string& html, const std::string& baseURL)
{
    CancelLoad();
    auto load = std::make_shared<Load>();
    m_Load = load;
    if (m_Delegate != nullptr)
        m_Delegate->DidStartLoad(*this);
    const std::string url = baseURL.empty() ? std::string("about:blank") : baseURL;
    auto show = [this, load, url, html] {
        if (m_Load != load)
            return;
        ShowPage(url, html);
        EndLoad();
        if (m_Delegate != nullptr)
            m_Delegate->DidFinishLoad(*this);
    };
    uikit::RunLoop* loop = uikit::GetMainRunLoop();
    if (loop == nullptr)
    {
        show();
        return;
    }
    std::weak_ptr<WebPageView*> self = m_Self;
    // The closure holds a plain pointer to the view, so it runs only while m_Self is alive.
    loop->Post([self, show] {
        if (!self.expired())
            show();
    });
}

std::string WebPageView::EvaluateScript(const std::string& script)
{
    return Trimmed(script) == "document.title" ? m_PageTitle : std::string();
}

bool WebPageView::TapLink(const std::string& href)
{
    PageRequest request;
    if (!ResolveURL(m_PageURL, href, request.url))
        return false;
    return Navigate(request, kNavigationTypeLinkClicked);
}

bool WebPageView::SubmitForm(const std::string& action, const std::string& method,
                             const std::vector<std::pair<std::string, std::string>>& fields)
{
    PageRequest request;
    if (!ResolveURL(m_PageURL, action, request.url))
        return false;
    std::string encoded;
    for (const auto& field : fields)
    {
        if (!encoded.empty())
            encoded += '&';
        encoded.append(FormEncode(field.first)).append(1, '=').append(FormEncode(field.second));
    }
    if (method == "POST" || method == "post")
    {
        request.method = "POST";
        request.body = encoded;
        request.contentType = "application/x-www-form-urlencoded";
    }
    else
    {
        // The fragment goes first, or the query would land behind it. "/s?a=1#top" with q=x
        // becomes "/s?a=1&q=x", and "/s" becomes "/s?q=x".
        const size_t fragment = request.url.find('#');
        if (fragment != std::string::npos)
            request.url.resize(fragment);
        request.url += request.url.find('?') == std::string::npos ? '?' : '&';
        request.url += encoded;
    }
    return Navigate(request, kNavigationTypeFormSubmitted);
}
}  // namespace webpage
