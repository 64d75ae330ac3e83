#pragma once
// A script engine for the pages of headless web views in tests: each page
// runs its scripts in a duktape context of its own, with a small page shim:
// `window` (the global object), `document.createElement`, attributes,
// `document.documentElement.appendChild` and `removeChild`, `setTimeout`,
// `console.log` and `navigator.userAgent`. An IFRAME appended with a "src"
// becomes a navigation of the web view (of a subframe, from the frame whose
// script made it); navigations and timeouts run once the outermost script has
// returned, in order, as a page's event loop would run them after the call.

#include <memory>
#include <string>
#include <vector>

#include "Platform/WebView/WebView.h"

struct duk_hthread;

namespace testsupport {

class PageScript : public webview::ScriptEngine
{
public:
    PageScript();
    ~PageScript() override;
    PageScript(const PageScript&) = delete;
    PageScript& operator=(const PageScript&) = delete;

    // The script's result as text; empty for undefined or an error (recorded).
    std::string Evaluate(webview::WebView& webView, const std::string& script) override;
    // As a script of another frame (a third party's, say): its navigations come from that frame.
    std::string EvaluateInFrame(webview::WebView& webView, const std::string& script, const webview::Frame& frame);

    const std::vector<std::string>& errors() const { return m_errors; }
    const std::vector<std::string>& logs() const { return m_logs; }

    // Every web view made from now on gets a page of its own, until detach.
    static void attachToNewWebViews();
    static void detach();
    // The page of a web view that has one.
    static PageScript* of(webview::WebView& webView);

private:
    struct Frame
    {
        std::string src;
        webview::Frame from;
    };
    static int emitFrame(duk_hthread* context);
    static int log(duk_hthread* context);
    std::string run(const std::string& script);
    void runPendingWork(webview::WebView& webView);

    duk_hthread* m_context;
    int m_depth = 0;
    webview::Frame m_frame;
    std::vector<Frame> m_frames;
    std::vector<std::string> m_errors;
    std::vector<std::string> m_logs;
};

}
