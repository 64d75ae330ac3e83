#pragma once
// A view that shows a web page. It loads a request or an HTML text with a
// base URL, evaluates scripts in the page and asks its delegate before every
// navigation (a link click or any other kind, with the frame it came from);
// it reports started, finished and failed loads. Stopping a load fails it as
// cancelled. Main thread.
//
// The page it has is drawn into its layer (Platform/WebPage/PageSurface.h):
// a drag or the mouse wheel scrolls it while its scroll view lets it, a tap
// on a link is a link-click navigation and a tap on a form's button sends
// the form. A tap on the page is the viewer's gesture, which a call that
// hands an address to another program needs shortly before it (its owner
// asks TakeUserGesture). A navigation of the page to a local file it may not read
// (Platform/WebPage/FetchOrigin.h) is refused and logged before the delegate
// sees it. Once the program lets web views load pages (SetLoadsPages, the
// shell does), a load of the main frame fetches its page (http, https or a
// file, redirects offered to the delegate hop by hop) and finishes or fails
// a frame later, its scripts run first; frames are asked about, never
// loaded. Otherwise the page is what a test makes of it: it emits the page's
// navigations, finishes and failures, and may attach a script engine that
// runs the evaluated scripts (without one, scripts are recorded and give an
// empty text, except the user agent's question). Every web view records what
// it was asked to load and evaluate.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/View.h"
#include "Platform/WebNavigation/LoadError.h"
#include "Platform/WebNavigation/NavigationType.h"
#include "Platform/WebPage/FetchOrigin.h"
#include "Platform/WebPage/PageSurface.h"
#include "Platform/WebView/URL.h"

namespace webview
{
class ScrollView;
class WebView;

using webnavigation::LoadError;
using webnavigation::NavigationType;
using enum webnavigation::NavigationType;

// The frame whose document asked for a navigation.
struct Frame
{
    bool isMainFrame = true;
    std::string documentURL;
};

struct Navigation
{
    std::string url;
    NavigationType type = kNavigationTypeOther;
    Frame sourceFrame;
    // The navigation replaces the main frame's document (a subframe's otherwise).
    bool targetsMainFrame = true;
};

// The domain of transport errors; kErrorCancelled is a load stopped before it ended.
extern const char* const kURLErrorDomain;
constexpr int kErrorCancelled = -999;
// The domain of the page's own errors; kErrorFrameLoadInterrupted is a frame
// load that a navigation of the frame replaced.
extern const char* const kFrameLoadErrorDomain;
constexpr int kErrorFrameLoadInterrupted = 102;

class WebViewDelegate
{
public:
    // False refuses the navigation.
    virtual bool ShouldStartLoad(WebView&, const Navigation&) { return true; }
    virtual void DidStartLoad(WebView&) {}
    virtual void DidFinishLoad(WebView&) {}
    virtual void DidFailLoad(WebView&, const LoadError&) {}

protected:
    ~WebViewDelegate() = default;
};

// Runs the page's scripts for a test.
class ScriptEngine
{
public:
    virtual ~ScriptEngine() = default;
    // The result's text; empty for none or an error.
    virtual std::string Evaluate(WebView& webView, const std::string& script) = 0;
    // The main frame has a new document: its own scripts run now, before its load is reported.
    virtual void DocumentLoaded(WebView&, const std::string& /*html*/) {}
};

class WebView : public uikit::View, public webpage::PageSurfaceOwner
{
public:
    // Whether main-frame loads fetch their pages and end by themselves; off, tests play them.
    static void SetLoadsPages(bool loads);
    static bool LoadsPages();

    // Called for every new web view (tests attach their script engine with it).
    typedef std::function<std::shared_ptr<ScriptEngine>(WebView&)> ScriptEngineMaker;
    static void SetScriptEngineMaker(ScriptEngineMaker maker);

    explicit WebView(uikit::Rect frame = uikit::Rect());
    ~WebView() override;

    // Not owned; null for none.
    void SetDelegate(WebViewDelegate* delegate) { m_Delegate = delegate; }
    WebViewDelegate* GetDelegate() const { return m_Delegate; }
    bool IsOpaque() const { return m_Opaque; }
    void SetOpaque(bool opaque) { m_Opaque = opaque; }
    // The scrolling area: the first subview.
    ScrollView& GetScrollView() { return *m_ScrollView; }

    bool GetAllowsInlineMediaPlayback() const { return m_InlineMedia; }
    void SetAllowsInlineMediaPlayback(bool allows) { m_InlineMedia = allows; }
    bool GetMediaPlaybackRequiresUserAction() const { return m_MediaNeedsAction; }
    void SetMediaPlaybackRequiresUserAction(bool needsAction) { m_MediaNeedsAction = needsAction; }
    bool GetScalesPageToFit() const { return m_ScalesToFit; }
    void SetScalesPageToFit(bool scales) { m_ScalesToFit = scales; }
    // Bits of what becomes a link in the page's text (1: phone numbers).
    int GetDataDetectorTypes() const { return m_DataDetectors; }
    void SetDataDetectorTypes(int types) { m_DataDetectors = types; }
    // A uniform scale of the page's view.
    double GetTransformScale() const { return m_TransformScale; }
    void SetTransformScale(double scale) { m_TransformScale = scale; }

    void LoadRequest(const URL& url);
    // Without a base URL the page's document is "about:blank".
    void LoadHTMLString(const std::string& html, const std::optional<URL>& baseURL);
    void Reload();
    // Every pending load fails as cancelled.
    void StopLoading();
    bool CanGoBack() const { return m_HistoryIndex > 0; }
    bool CanGoForward() const { return m_HistoryIndex + 1 < static_cast<int>(m_History.size()); }
    void GoBack();
    void GoForward();
    bool IsLoading() const { return !m_Pending.empty(); }
    std::string EvaluateScript(const std::string& script);

    // The viewer's gesture on the page: a tap on it, or one a recognizer of the view took, which
    // notes it here. It counts for kUserGestureSeconds of the player's clock (PageTasks.h), and the
    // call it lets through takes it: one tap, one such call.
    static constexpr double kUserGestureSeconds = 1.0;
    void NoteUserGesture();
    bool TakeUserGesture();

    // What the page answers as "navigator.userAgent".
    static std::string GetUserAgent();

    // The page, as a test scripts it.
    struct Load
    {
        std::string url;  // of a request, or the base URL of HTML ("" for none)
        std::string html;
        bool isHTML = false;
        NavigationType type = kNavigationTypeOther;
        // Who asked: the program (its own loads, the history) or the page of a document.
        webpage::FetchOrigin origin = webpage::FetchOrigin::Program();
    };
    const std::vector<Load>& GetLoads() const { return m_Loads; }
    const std::vector<std::string>& GetEvaluatedScripts() const { return m_Scripts; }
    // The main frame's document: the last main-frame load that started.
    const std::string& GetMainDocumentURL() const { return m_MainDocument; }
    Frame GetMainFrame() const { return Frame{true, m_MainDocument}; }
    void SetScriptEngine(std::shared_ptr<ScriptEngine> engine) { m_Engine = std::move(engine); }
    // The script the native side puts into every document the view loads from now on, before the
    // document's own scripts run (its bridge); each document starts in a heap of its own.
    void SetBridgeScript(const std::string& script) { m_BridgeScript = script; }
    const std::string& GetBridgeScript() const { return m_BridgeScript; }
    // The delegate's answer; an allowed navigation starts a load (of the main
    // frame's document when it targets it).
    bool EmitNavigation(const Navigation& navigation);
    // The oldest pending load ends; a main-frame load enters the history.
    void FinishLoad();
    void FailLoad(const LoadError& error);

    // The web views that exist, in creation order.
    static const std::vector<WebView*>& GetAllWebViews();

    // The page's scripts changed its document: it is laid out and drawn again.
    void SetPageMarkup(const std::string& html);
    webpage::PageSurface& GetPageSurface() override { return m_Surface; }
    uikit::Color GetPageBackground() const override;
    uikit::LayerFactory GetLayerFactory() const override { return &webpage::MakePageLayer; }
    void TouchesBegan(const uikit::TouchList& touches, const uikit::TouchEvent& event) override;
    void TouchesMoved(const uikit::TouchList& touches, const uikit::TouchEvent& event) override;
    void TouchesEnded(const uikit::TouchList& touches, const uikit::TouchEvent& event) override;
    void TouchesCancelled(const uikit::TouchList& touches, const uikit::TouchEvent& event) override;
    void ScrollWheel(double dx, double dy) override;

private:
    bool Navigate(const Load& load);
    void GoTo(int historyIndex);
    void BeginMainLoad(const Load& load);
    void FetchAndReport(const Load& load);
    void ShowDocument(const std::string& html, const std::string& url);
    void FollowTap(const webpage::PageTap& tap);

    WebViewDelegate* m_Delegate = nullptr;
    std::unique_ptr<ScrollView> m_ScrollView;
    std::shared_ptr<ScriptEngine> m_Engine;
    bool m_Opaque = true;
    bool m_InlineMedia = false;
    bool m_MediaNeedsAction = true;
    bool m_ScalesToFit = false;
    int m_DataDetectors = 0;
    double m_TransformScale = 1.0;
    std::vector<Load> m_Loads;
    std::vector<std::string> m_Scripts;
    std::string m_BridgeScript;
    std::string m_MainDocument;
    // Pending loads, oldest first: whether each is the main frame's, and its URL.
    struct Pending
    {
        bool mainFrame;
        std::string url;
        NavigationType type;
        // The document it becomes, when known (an HTML load, a fetched page).
        bool hasHTML = false;
        std::string html;
    };
    std::vector<Pending> m_Pending;
    std::vector<std::string> m_History;
    int m_HistoryIndex = -1;
    // Counts live loads, so that the report of one that was stopped or replaced is dropped.
    uint64_t m_LoadSerial = 0;
    bool m_HasGesture = false;
    double m_GestureTime = 0.0;
    webpage::PageSurface m_Surface;
    std::shared_ptr<WebView*> m_Self;
};
}  // namespace webview
