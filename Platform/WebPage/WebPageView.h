#pragma once
// A view that shows a web page. A load asks the delegate first (with the kind of navigation),
// fetches the page (PageFetcher.h), asks again before following each redirect (a redirect is an
// "other" navigation) and reports the start, the end or the failure. Only one load runs at a time:
// a new one cancels the one before, which fails as "cancelled". The page is not drawn and no
// script runs; "document.title" is the one script answered. A viewer's taps on links and form
// submissions are made by tests (TapLink, SubmitForm) and navigate as the delegate allows.
// Loads run on a worker thread and report on the main run loop (on the caller's thread, before the
// call returns, without a running application). Main thread.

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/UIKit/View.h"
#include "Platform/WebPage/PageFetcher.h"

namespace webpage
{
enum NavigationType
{
    kNavigationTypeLinkClicked = 0,
    kNavigationTypeFormSubmitted = 1,
    kNavigationTypeBackForward = 2,
    kNavigationTypeReload = 3,
    kNavigationTypeFormResubmitted = 4,
    kNavigationTypeOther = 5,
};

class WebPageView;

class WebPageViewDelegate
{
public:
    // False: the navigation does not happen (a refused redirect ends its load quietly).
    virtual bool ShouldStartLoad(WebPageView&, const PageRequest&, NavigationType) { return true; }
    virtual void DidStartLoad(WebPageView&) {}
    virtual void DidFinishLoad(WebPageView&) {}
    virtual void DidFailLoad(WebPageView&, const std::string&) {}

protected:
    ~WebPageViewDelegate() = default;
};

class WebPageView : public uikit::View
{
public:
    // A load follows at most this many redirects.
    static constexpr int kMaxRedirects = 20;

    explicit WebPageView(uikit::Rect frame = uikit::Rect());
    // A running load is cancelled and waited for; its delegate is not told.
    ~WebPageView() override;

    // Not owned; null for none.
    void SetDelegate(WebPageViewDelegate* delegate) { m_Delegate = delegate; }
    WebPageViewDelegate* GetDelegate() const { return m_Delegate; }
    bool IsOpaque() const { return m_Opaque; }
    void SetOpaque(bool opaque) { m_Opaque = opaque; }
    bool GetScalesPageToFit() const { return m_ScalesPageToFit; }
    void SetScalesPageToFit(bool scales) { m_ScalesPageToFit = scales; }

    // An "other" navigation. A URL that cannot be parsed, or of a scheme other than http, https
    // or file, fails the load.
    void LoadRequest(const PageRequest& request);
    // The text becomes the page (at the base URL, "about:blank" without one); it finishes on a
    // later turn.
    void LoadHTMLString(const std::string& html, const std::string& baseURL);
    void StopLoading();
    bool IsLoading() const { return m_Load != nullptr; }
    // "document.title" answers the page's title; any other script "" (no script runs here).
    std::string EvaluateScript(const std::string& script);

    // The page shown ("" before the first).
    const std::string& GetPageURL() const { return m_PageURL; }
    const std::string& GetPageBody() const { return m_PageBody; }
    const std::string& GetPageTitle() const { return m_PageTitle; }

    // What a viewer does (tests). The reference is resolved against the page; false when it cannot
    // be or the delegate refused, so that nothing loads.
    bool TapLink(const std::string& href);
    // "GET" puts the fields in the query, "POST" in an urlencoded body.
    bool SubmitForm(const std::string& action, const std::string& method,
                    const std::vector<std::pair<std::string, std::string>>& fields);

private:
    struct Load;

    bool Navigate(const PageRequest& request, NavigationType type);
    void BeginLoad(PageRequest request);
    void StartHop(const std::shared_ptr<Load>& load, PageRequest request, bool firstHop);
    void HopDone(const std::shared_ptr<Load>& load);
    void EndLoad();
    void Fail(const std::string& description);
    void ShowPage(const std::string& url, std::string body);
    void CancelLoad();

    WebPageViewDelegate* m_Delegate = nullptr;
    bool m_Opaque = true;
    bool m_ScalesPageToFit = false;
    std::string m_PageURL;
    std::string m_PageBody;
    std::string m_PageTitle;
    std::shared_ptr<Load> m_Load;
    std::thread m_Worker;
    // Reports posted to the run loop find the view through it, or find it gone.
    std::shared_ptr<WebPageView*> m_Self;
};
}  // namespace webpage
