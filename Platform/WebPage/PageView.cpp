#include "Platform/WebPage/PageView.h"

#include <algorithm>

#include "Platform/UIKit/Application.h"
#include "Platform/WebPage/PageFetcher.h"
#include "Platform/WebPage/TitleReader.h"
#include "Platform/WebPage/URLText.h"

namespace webpage
{
const char* const kURLErrorDomain = "NSURLErrorDomain";
const char* const kFrameLoadErrorDomain = "WebKitErrorDomain";

namespace
{
const int kMaxRedirects = 10;

PageView::Poster& CurrentPoster()
{
    static PageView::Poster poster;
    return poster;
}

std::vector<std::function<void()>>& QueuedReports()
{
    static std::vector<std::function<void()>> reports;
    return reports;
}

// Application/x-www-form-urlencoded escaping of one name or value.
std::string FormEncode(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            byte == '-' || byte == '_' || byte == '.' || byte == '*')
            encoded += c;
        else if (byte == ' ')
            encoded += '+';
        else
            encoded.append(1, '%').append(1, kHex[byte >> 4]).append(1, kHex[byte & 15]);
    }
    return encoded;
}

std::vector<PageView*>& AllViews()
{
    static std::vector<PageView*> views;
    return views;
}

}  // namespace

struct PageView::Pending
{
    bool ok = false;
    bool superseded = false;
    bool fromHTML = false;
    LoadError error;
    std::string url;
    std::string html;
};

void PageView::SetPoster(Poster poster) { CurrentPoster() = std::move(poster); }

void PageView::RunPendingReports()
{
    std::vector<std::function<void()>> reports;
    reports.swap(QueuedReports());
    for (const std::function<void()>& report : reports)
        report();
}

void PageView::Post(std::function<void()> report)
{
    if (CurrentPoster())
        CurrentPoster()(std::move(report));
    else if (uikit::Application::Shared() != nullptr)
        uikit::Application::Shared()->GetRunLoop().Post(std::move(report));
    else
        QueuedReports().push_back(std::move(report));
}

PageView::PageView(uikit::Rect frame) : uikit::View(frame), m_Self(std::make_shared<PageView*>(this))
{
    AllViews().push_back(this);
}

PageView::~PageView()
{
    std::vector<PageView*>& views = AllViews();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

const std::vector<PageView*>& PageView::GetAllPageViews() { return AllViews(); }

void PageView::LoadRequest(const std::string& url) { StartLoad(url, kNavigationTypeOther, nullptr); }

void PageView::LoadHTMLString(const std::string& html, const std::string& baseURL)
{
    StartLoad(baseURL, kNavigationTypeOther, &html);
}

void PageView::Reload()
{
    if (m_DocumentURL.empty())
        return;
    if (m_DocumentFromHTML)
    {
        const std::string html = m_DocumentHTML;
        StartLoad(m_DocumentURL == "about:blank" ? std::string() : m_DocumentURL, kNavigationTypeReload, &html);
    }
    else
    {
        StartLoad(m_DocumentURL, kNavigationTypeReload, nullptr);
    }
}

void PageView::StopLoading() { Cancel(); }

bool PageView::Navigate(const std::string& url, NavigationType type)
{
    const size_t before = m_Requested.size();
    StartLoad(url, type, nullptr);
    return m_Requested.size() != before;
}

bool PageView::TapLink(const std::string& href)
{
    return Navigate(ResolveURL(m_DocumentURL, href), kNavigationTypeLinkClicked);
}

bool PageView::SubmitForm(const std::string& action,
                          const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string url = ResolveURL(m_DocumentURL, action);
    url.resize(std::min(url.find('#'), url.size()));
    for (size_t i = 0; i < fields.size(); ++i)
    {
        url += i == 0 ? (url.find('?') == std::string::npos ? '?' : '&') : '&';
        url.append(FormEncode(fields[i].first)).append(1, '=').append(FormEncode(fields[i].second));
    }
    return Navigate(url, kNavigationTypeFormSubmitted);
}

std::string PageView::EvaluateScript(const std::string& script)
{
    m_Scripts.push_back(script);
    if (m_Evaluator)
        return m_Evaluator->Evaluate(*this, script);
    return script == "document.title" ? GetDocumentTitle() : std::string();
}

std::string PageView::GetDocumentTitle() const { return ReadPageTitle(m_DocumentHTML).text; }

void PageView::StartLoad(const std::string& url, NavigationType type, const std::string* html)
{
    const std::string documentURL = html != nullptr && url.empty() ? std::string("about:blank") : url;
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
            FetchResult fetched = FetchPage(pending->url);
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
            const std::string next = ResolveURL(pending->url, fetched.redirect);
            // A server may send the view on to another web page, never into local files.
            const std::string nextScheme = SchemeOf(next);
            if (nextScheme != "http" && nextScheme != "https")
            {
                pending->error = LoadError{kURLErrorDomain, kErrorUnsupportedURL, "redirect to an unsupported URL"};
                break;
            }
            if (m_Delegate != nullptr &&
                !m_Delegate->ShouldStartLoad(*this, Navigation{next, kNavigationTypeOther, m_DocumentURL}))
            {
                pending->error = LoadError{kFrameLoadErrorDomain, kErrorFrameLoadInterrupted, "frame load interrupted"};
                break;
            }
            pending->url = next;
        }
    }
    m_Pending = pending;
    std::weak_ptr<PageView*> self = m_Self;
    Post([self, pending]() {
        if (std::shared_ptr<PageView*> view = self.lock())
            (*view)->Report(pending);
    });
}

void PageView::Cancel()
{
    if (!m_Pending)
        return;
    std::shared_ptr<Pending> cancelled = std::make_shared<Pending>();
    cancelled->error = LoadError{kURLErrorDomain, kErrorCancelled, "cancelled"};
    m_Pending->superseded = true;
    m_Pending.reset();
    std::weak_ptr<PageView*> self = m_Self;
    Post([self, cancelled]() {
        if (std::shared_ptr<PageView*> view = self.lock())
            (*view)->Report(cancelled);
    });
}

void PageView::Report(const std::shared_ptr<Pending>& pending)
{
    if (pending->superseded)
        return;
    if (m_Pending == pending)
        m_Pending.reset();
    if (pending->ok)
    {
        m_DocumentURL = pending->url;
        m_DocumentHTML = pending->html;
        m_DocumentFromHTML = pending->fromHTML;
        if (m_Delegate != nullptr)
            m_Delegate->DidFinishLoad(*this);
    }
    else if (m_Delegate != nullptr)
    {
        m_Delegate->DidFailLoad(*this, pending->error);
    }
}
}  // namespace webpage
