#pragma once
// A view that shows a web page: it loads a URL (http, https or file, through
// libcurl) or an HTML text with a base URL; a navigation of its page to a
// local file the page may not read (FetchOrigin.h) is refused and logged
// before anyone sees it; it offers every other navigation to its
// delegate first with its kind and the page it comes from, follows redirects
// hop by hop (each one offered as a navigation of kind "other", and only to
// http and https), and reports the load's end or failure on the main thread a
// frame later (the poster decides what a frame is). A load still waiting for
// its report fails as cancelled when another load starts or the view stops
// loading. The page is drawn into the view's layer (PageSurface.h): a drag
// or the mouse wheel scrolls it, a tap on a link follows it as a link click
// and a tap on a form's button sends the form. Scripts run through the
// view's evaluator, which the page-script layer makes for every view once it
// is installed; without one they are recorded and answered with the page's
// title for "document.title" and an empty text otherwise. A test plays the
// page's own navigations with Navigate, as its links and scripts would.
// Main thread.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/UIKit/View.h"
#include "Platform/WebNavigation/LoadError.h"
#include "Platform/WebNavigation/NavigationType.h"
#include "Platform/WebPage/FetchOrigin.h"
#include "Platform/WebPage/PageSurface.h"
#include "Platform/WebPage/URLErrors.h"

namespace webpage
{
class PageView;

using webnavigation::LoadError;
using webnavigation::NavigationType;
using enum webnavigation::NavigationType;

struct Navigation
{
    std::string url;
    NavigationType type = kNavigationTypeOther;
    // The document of the page that asked for it; empty before the first load.
    std::string documentURL;
};

class PageViewDelegate
{
public:
    // False refuses the navigation.
    virtual bool ShouldStartLoad(PageView&, const Navigation&) { return true; }
    virtual void DidFinishLoad(PageView&) {}
    virtual void DidFailLoad(PageView&, const LoadError&) {}

protected:
    ~PageViewDelegate() = default;
};

class ScriptEvaluator
{
public:
    virtual ~ScriptEvaluator() = default;
    virtual std::string Evaluate(PageView& view, const std::string& script) = 0;
    // The view shows a new document: its own scripts run now, before its load is reported.
    virtual void DocumentLoaded(PageView&) {}
};

class PageView : public uikit::View, public PageSurfaceOwner
{
public:
    typedef std::function<void(std::function<void()>)> Poster;
    typedef std::function<std::shared_ptr<ScriptEvaluator>(PageView&)> ScriptEvaluatorMaker;
    // Gives every page view made from now on its evaluator; null for none.
    static void SetScriptEvaluatorMaker(ScriptEvaluatorMaker maker);
    // Runs load reports on the main thread a frame later; by default the
    // application's run loop, or RunPendingReports without an application.
    static void SetPoster(Poster poster);
    // Runs the reports queued while no poster and no application exist.
    static void RunPendingReports();

    explicit PageView(uikit::Rect frame = uikit::Rect());
    ~PageView() override;

    // Not owned; null for none.
    void SetDelegate(PageViewDelegate* delegate) { m_Delegate = delegate; }
    PageViewDelegate* GetDelegate() const { return m_Delegate; }
    bool IsOpaque() const { return m_Opaque; }
    void SetOpaque(bool opaque) { m_Opaque = opaque; }
    bool GetScalesPageToFit() const { return m_ScalesPageToFit; }
    void SetScalesPageToFit(bool scales) { m_ScalesPageToFit = scales; }

    void LoadRequest(const std::string& url);
    // Without a base URL the document is "about:blank".
    void LoadHTMLString(const std::string& html, const std::string& baseURL);
    void Reload();
    void StopLoading();
    bool IsLoading() const { return m_Pending != nullptr; }
    std::string EvaluateScript(const std::string& script);

    // The page's side: a navigation its link or script makes. False when the
    // delegate refused it.
    bool Navigate(const std::string& url, NavigationType type);
    // A viewer's tap on a link of the page: the reference resolved against the document.
    bool TapLink(const std::string& href);
    // A frame of the page navigates (a script set an IFRAME's source): offered to the delegate
    // as a navigation of kind "other" from the document; frames are not loaded.
    bool NavigateFrame(const std::string& url);
    // The page's scripts changed its document: it is laid out and drawn again.
    void SetPageMarkup(const std::string& html);
    // A viewer sends a GET form of the page: the fields, encoded, become the action's query.
    bool SubmitForm(const std::string& action, const std::vector<std::pair<std::string, std::string>>& fields);
    const std::string& GetDocumentURL() const { return m_DocumentURL; }
    const std::string& GetDocumentHTML() const { return m_DocumentHTML; }
    // The text of the document's first title element as TitleReader.h reads it; empty without one.
    std::string GetDocumentTitle() const;
    // Null answers with the default.
    void SetScriptEvaluator(std::shared_ptr<ScriptEvaluator> evaluator) { m_Evaluator = std::move(evaluator); }
    // The page's own scripts run only through an evaluator, or where a test plays them (its
    // navigations and messages): otherwise a page that works by its scripts never does anything.
    bool RunsScripts() const { return m_Evaluator != nullptr || s_ScriptsPlayed; }
    static void SetScriptsPlayed(bool played) { s_ScriptsPlayed = played; }
    const std::vector<std::string>& GetEvaluatedScripts() const { return m_Scripts; }
    // Every load asked for, by URL ("" for HTML without a base), oldest first.
    const std::vector<std::string>& GetRequestedLoads() const { return m_Requested; }

    PageSurface& GetPageSurface() override { return m_Surface; }
    uikit::Color GetPageBackground() const override;
    uikit::LayerFactory GetLayerFactory() const override { return &MakePageLayer; }
    void TouchesBegan(const uikit::TouchList& touches, const uikit::TouchEvent& event) override;
    void TouchesMoved(const uikit::TouchList& touches, const uikit::TouchEvent& event) override;
    void TouchesEnded(const uikit::TouchList& touches, const uikit::TouchEvent& event) override;
    void TouchesCancelled(const uikit::TouchList& touches, const uikit::TouchEvent& event) override;
    void ScrollWheel(double dx, double dy) override;

    // The page views that exist, in creation order.
    static const std::vector<PageView*>& GetAllPageViews();

private:
    struct Pending;

    void StartLoad(const std::string& url, NavigationType type, const std::string* html, const FetchOrigin& origin);
    void Cancel();
    void Report(const std::shared_ptr<Pending>& pending);
    void FollowTap(const PageTap& tap);

    PageViewDelegate* m_Delegate = nullptr;
    bool m_Opaque = true;
    bool m_ScalesPageToFit = false;
    std::shared_ptr<ScriptEvaluator> m_Evaluator;
    static inline bool s_ScriptsPlayed = false;
    std::string m_DocumentURL;
    std::string m_DocumentHTML;
    bool m_DocumentFromHTML = false;
    std::vector<std::string> m_Scripts;
    std::vector<std::string> m_Requested;
    std::shared_ptr<Pending> m_Pending;
    PageSurface m_Surface;
    // Cleared when the view goes, so a report posted for it is dropped.
    std::shared_ptr<PageView*> m_Self;
};
}  // namespace webpage
