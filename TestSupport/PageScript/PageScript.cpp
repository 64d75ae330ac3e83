/*
 * Runs page scripts in a Duktape heap and turns what they do into web view events. The constructor
 * stores the page's own pointer in the heap, installs the native callbacks and runs the shim that
 * calls them. Evaluate goes through run, during which appended iframes and timeouts only queue up;
 * runPendingWork then drains both queues once the call depth is back to zero. A separate list
 * links web views to their pages for of().
 */
#include "TestSupport/PageScript/PageScript.h"

#include <algorithm>

#include <duktape.h>

namespace testsupport {

namespace {

const char* const SelfKey = "pageScript";

// An iframe's src is read once, at appendChild, the attribute before the property, so one set
// afterwards queues nothing. setTimeout ignores its delay, and callbacks run in the order they
// were registered.
const char* const Shim = R"JS(
var window = this;
var __timeouts = [];
(function () {
    function Element(tag) { this.tagName = String(tag).toUpperCase(); this.attributes = {}; this.childNodes = []; this.parentNode = null; }
    Element.prototype.setAttribute = function (name, value) { this.attributes[name] = String(value); };
    Element.prototype.getAttribute = function (name) { return this.attributes.hasOwnProperty(name) ? this.attributes[name] : null; };
    Element.prototype.appendChild = function (child) {
        this.childNodes.push(child);
        child.parentNode = this;
        if (child.tagName === 'IFRAME') {
            var src = child.getAttribute('src');
            if (src === null && typeof child.src === 'string') src = child.src;
            if (src !== null) __emitFrame(src);
        }
        return child;
    };
    Element.prototype.removeChild = function (child) {
        var at = this.childNodes.indexOf(child);
        if (at >= 0) this.childNodes.splice(at, 1);
        child.parentNode = null;
        return child;
    };
    window.document = { documentElement: new Element('html'), createElement: function (tag) { return new Element(tag); } };
    window.setTimeout = function (callback) { __timeouts.push(callback); return __timeouts.length; };
    window.console = { log: function () { __log(Array.prototype.join.call(arguments, ' ')); } };
})();
)JS";

// Native callbacks get only the context, so the page is found through the stash, which scripts
// cannot reach. The two pops leave the caller's value stack as it was.
PageScript* self(duk_hthread* context)
{
    duk_push_global_stash(context);
    duk_get_prop_string(context, -1, SelfKey);
    auto* page = static_cast<PageScript*>(duk_get_pointer(context, -1));
    duk_pop_2(context);
    return page;
}

struct Living
{
    webview::WebView* view;
    PageScript* page;
};

std::vector<Living>& living()
{
    // Allocated once and never deleted, so a page destroyed during program exit still finds the
    // list.
    static auto* pages = new std::vector<Living>();
    return *pages;
}

}

PageScript::PageScript() : m_context(duk_create_heap_default())
{
    duk_push_global_stash(m_context);
    duk_push_pointer(m_context, this);
    duk_put_prop_string(m_context, -2, SelfKey);
    duk_pop(m_context);
    duk_push_c_function(m_context, &PageScript::emitFrame, 1);
    duk_put_global_string(m_context, "__emitFrame");
    duk_push_c_function(m_context, &PageScript::log, 1);
    duk_put_global_string(m_context, "__log");
    run(Shim);
    // Must follow the shim, which defines window. The user agent is pasted between single quotes
    // and so must not contain one.
    run("window.navigator = { userAgent: " + std::string("'") + webview::WebView::GetUserAgent() + "' };");
}

PageScript::~PageScript()
{
    std::vector<Living>& pages = living();
    // Removes the entry before the page goes, so of() cannot return a dangling pointer.
    pages.erase(std::remove_if(pages.begin(), pages.end(), [this](const Living& l) { return l.page == this; }),
                pages.end());
    duk_destroy_heap(m_context);
}

int PageScript::emitFrame(duk_hthread* context)
{
    PageScript* page = self(context);
    // The source frame is recorded now, because m_frame is restored before the navigation is sent.
    page->m_frames.push_back(Frame{duk_safe_to_string(context, 0), page->m_frame});
    return 0;
}

int PageScript::log(duk_hthread* context)
{
    self(context)->m_logs.push_back(duk_safe_to_string(context, 0));
    return 0;
}

std::string PageScript::run(const std::string& script)
{
    // Success and failure both leave one value on the stack, the result or the error, so each path
    // pops once.
    if (duk_peval_lstring(m_context, script.data(), script.size()) != 0)
    {
        m_errors.push_back(duk_safe_to_string(m_context, -1));
        duk_pop(m_context);
        return std::string();
    }
    std::string result = duk_is_undefined(m_context, -1) || duk_is_null(m_context, -1)
                             ? std::string()
                             : std::string(duk_safe_to_string(m_context, -1));
    duk_pop(m_context);
    return result;
}

std::string PageScript::Evaluate(webview::WebView& webView, const std::string& script)
{
    return EvaluateInFrame(webView, script, webView.GetMainFrame());
}

std::string PageScript::EvaluateInFrame(webview::WebView& webView, const std::string& script,
                                        const webview::Frame& frame)
{
    const webview::Frame outer = m_frame;
    m_frame = frame;
    ++m_depth;
    const std::string result = run(script);
    --m_depth;
    m_frame = outer;
    // A nested call, made by a navigation handler while the queues drain, sees a depth above zero
    // and leaves its work to the loop already running.
    if (m_depth == 0)
        runPendingWork(webView);
    return result;
}

void PageScript::runPendingWork(webview::WebView& webView)
{
    for (;;)
    {
        // Ends the loop once the view is no longer listed; only its address is compared.
        const std::vector<webview::WebView*>& views = webview::WebView::GetAllWebViews();
        if (std::find(views.begin(), views.end(), &webView) == views.end())
            return;
        if (!m_frames.empty())
        {
            // Copied and erased before the navigation is sent, since a handler may run scripts
            // that append to m_frames.
            const Frame frame = m_frames.front();
            m_frames.erase(m_frames.begin());
            webview::Navigation navigation;
            navigation.url = frame.src;
            navigation.type = webview::kNavigationTypeOther;
            navigation.sourceFrame = frame.from;
            navigation.targetsMainFrame = false;
            ++m_depth;
            webView.EmitNavigation(navigation);
            --m_depth;
            continue;
        }
        ++m_depth;
        // The list is swapped for an empty one first, so a timeout set by a callback waits for the
        // next pass, after any frames queued meanwhile. Two callbacks give "2" and another pass;
        // "0" ends the loop.
        const std::string due = run("(function () { var due = __timeouts; __timeouts = []; "
                                    "for (var i = 0; i < due.length; i++) { if (typeof due[i] === 'function') due[i](); } "
                                    "return due.length; })()");
        --m_depth;
        if (due == "0" && m_frames.empty())
            return;
    }
}

void PageScript::attachToNewWebViews()
{
    webview::WebView::SetScriptEngineMaker([](webview::WebView& view) {
        auto page = std::make_shared<PageScript>();
        // The list holds plain pointers; the shared pointer returned below is what keeps the page
        // alive.
        living().push_back(Living{&view, page.get()});
        return page;
    });
}

void PageScript::detach()
{
    webview::WebView::SetScriptEngineMaker(nullptr);
}

PageScript* PageScript::of(webview::WebView& webView)
{
    for (const Living& l : living())
        if (l.view == &webView)
            return l.page;
    return nullptr;
}

}
