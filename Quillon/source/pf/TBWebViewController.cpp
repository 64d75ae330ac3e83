/*
 * Hosts a page view and carries calls between its page and the application. Loading records the
 * origin of the requested address; when a page of that origin finishes loading, scripts are
 * injected that let it call out. Such a call arrives in ShouldStartLoad as a navigation with a
 * special prefix, is checked against the recorded origin, and goes to the observer or to show and
 * hide. Calls the other way run as scripts in the page.
 */
#include "Quillon/source/pf/TBWebViewController.h"

#include <fstream>
#include <sstream>

#include "Platform/UIKit/Bundle.h"
#include "Platform/WebPage/URLText.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/UTFConverter.h"
#include "Quillon/source/pf/Launcher.h"
#include "Quillon/source/pf/WebView.h"
#include "Quillon/source/util/PercentEscapes.h"

namespace pf {

namespace {

const char* const kWebViewTag = "WebView";
const char* const kJsCall = "js-call:";
const char* const kWvCall = "wv-call:";
// Both prefixes are eight characters long, and startsWith compares exactly that many, so another
// prefix must have the same length.
const size_t kCallPrefixLength = 8;

bool startsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, kCallPrefixLength, prefix) == 0;
}

bool readTextFile(const std::string& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    // An empty file succeeds with an empty text: copying no characters marks the stream contents
    // as failed, not the file.
    std::ostringstream contents;
    contents << file.rdbuf();
    if (file.bad())
        return false;
    text = contents.str();
    return true;
}

}

// The page sends a message by pointing a short-lived frame at it: callNativeFunction('hi') asks
// for "js-call:hi", which ShouldStartLoad picks up and refuses to load.
const char* const TBWebViewController::GenericMessageScript =
    "function callNativeFunction(message) {  var iframe = document.createElement('IFRAME');  "
    "iframe.setAttribute('src', 'js-call:' + message);  document.documentElement.appendChild(iframe);  "
    "iframe.parentNode.removeChild(iframe);  iframe = null;};";

const char* const TBWebViewController::ViewCommandScript =
    "function callWebViewFunction(functionName) {  var iframe = document.createElement('IFRAME');  "
    "iframe.setAttribute('src', 'wv-call:' + functionName);  document.documentElement.appendChild(iframe);  "
    "iframe.parentNode.removeChild(iframe);  iframe = null;};";

TBWebViewController::TBWebViewController(uikit::Rect viewRect, bool transparentBackground, WebView* owner)
    : m_viewRect(viewRect), m_transparent(transparentBackground), m_owner(owner)
{
    // loadView: the page view is the controller's view, invisible until shown.
    m_webView.reset(new webpage::PageView(m_viewRect));
    m_webView->SetAlpha(0.0);
    if (m_transparent)
    {
        m_webView->SetOpaque(false);
        m_webView->SetBackgroundColor(uikit::Color::Clear());
    }
    m_webView->SetDelegate(this);
    SetView(m_webView.get());
}

TBWebViewController::~TBWebViewController()
{
    // The animations work on the page view, so they end before it does. The base class must also
    // drop its pointer to the view, which it outlives.
    m_showAnimation.cancel();
    m_resizeAnimation.cancel();
    m_webView->StopLoading();
    m_webView->SetDelegate(nullptr);
    m_webView->RemoveFromSuperview();
    SetView(nullptr);
}

void TBWebViewController::loadUrl(const std::string& url)
{
    // Taken from the address asked for, not the one reached: after a redirect to another origin
    // the page gets no interface and its calls are dropped.
    m_trustedOrigin = webpage::OriginOf(url);
    m_webView->LoadRequest(url);
}

void TBWebViewController::loadLocalUrl(const std::string& name, const std::string& extension,
                                       const std::string& directory)
{
    std::string path = uikit::Bundle::Main().GetPath();
    if (!directory.empty())
        path += "/" + directory;
    path += "/" + name + (extension.empty() ? "" : "." + extension);
    std::string html;
    // A file that cannot be read or is not UTF-8 leaves the current page and its origin as they
    // were, and the observer is not told.
    if (!readTextFile(path, html) || !lang::isValidUTF8(html))
        return;
    const std::string base = "file://" + path;
    m_trustedOrigin = webpage::OriginOf(base);
    m_webView->LoadHTMLString(html, base);
}

void TBWebViewController::loadLocalUrl(const std::string& path)
{
    // Splits at the first dot: "web/help.en.html" gives directory "web", name "help" and extension
    // "en.html", which the other overload joins to the same path again.
    const size_t dot = path.find('.');
    const std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    const std::string stem = path.substr(0, dot);
    const size_t slash = stem.rfind('/');
    const std::string name = slash == std::string::npos ? stem : stem.substr(slash + 1);
    const std::string directory = slash == std::string::npos ? std::string() : stem.substr(0, slash);
    loadLocalUrl(name, extension, directory);
}

void TBWebViewController::reload()
{
    m_webView->Reload();
}

void TBWebViewController::show()
{
    if (uikit::View* superview = m_webView->GetSuperview())
        superview->BringSubviewToFront(m_webView.get());
    // Fades in over half a second and leaves the frame alone. The page is told at once, not when
    // the fade ends.
    m_showAnimation.animate(m_webView.get(), 0.5f, 1.0, std::nullopt);
    onVisibilityChanged(true);
}

void TBWebViewController::hide()
{
    // A fade still running would raise the opacity again.
    m_showAnimation.cancel();
    m_webView->SetAlpha(0.0);
    onVisibilityChanged(false);
}

void TBWebViewController::relocateWithPoint(uikit::Point point)
{
    const uikit::Rect frame = m_webView->GetFrame();
    m_webView->SetFrame(uikit::Rect{point.x, point.y, frame.width, frame.height});
}

void TBWebViewController::resize(uikit::Size size)
{
    const uikit::Rect frame = m_webView->GetFrame();
    m_webView->SetFrame(uikit::Rect{frame.x, frame.y, size.width, size.height});
}

void TBWebViewController::resizeWithFrame(uikit::Rect frame, float seconds)
{
    if (seconds > 0.0f)
    {
        m_resizeAnimation.animate(m_webView.get(), seconds, std::nullopt, frame);
        return;
    }
    // A resize still running would go on changing the frame set here.
    m_resizeAnimation.cancel();
    m_webView->SetFrame(frame);
}

std::string TBWebViewController::executeJavaScript(const std::string& script)
{
    return m_webView->EvaluateScript(script);
}

void TBWebViewController::asyncExecuteJavaScript(const std::string& script)
{
    // The zero timeout lets this call return before the script runs, so its result is lost. The
    // closing brace follows on the same line, so the script must not end in a line comment.
    executeJavaScript("function webViewAsyncExecute() {" + script + "}; setTimeout(webViewAsyncExecute, 0);");
}

void TBWebViewController::onVisibilityChanged(bool visible)
{
    asyncExecuteJavaScript(std::string("if (typeof Tamber.Platform.WebView.onVisibilityChanged === 'function') "
                                       "{Tamber.Platform.WebView.onVisibilityChanged(") +
                           (visible ? "true" : "false") + ");}");
}

void TBWebViewController::injectJSToLuaInterface()
{
    executeJavaScript(GenericMessageScript);
}

void TBWebViewController::injectJSToNativeInterface()
{
    // The names listed here must agree with those in dispatchCallFromJavaScript, which ignores a
    // name it does not know.
    executeJavaScript(std::string(ViewCommandScript) +
                      generateJSToNativeInterface("Tamber.Platform.WebView", {"show", "hide"}, 1));
}

void TBWebViewController::dispatchCallFromJavaScript(const std::string& name)
{
    if (name == "Tamber.Platform.WebView.show")
        show();
    else if (name == "Tamber.Platform.WebView.hide")
        hide();
}

bool TBWebViewController::isTrustedPage(const std::string& documentURL) const
{
    // An empty origin matches nothing, so calls are refused before the first load, and two
    // addresses without an origin do not count as equal.
    return !m_trustedOrigin.empty() && webpage::OriginOf(documentURL) == m_trustedOrigin;
}

// Returns whether the page view may go on loading. A page call gives false on every path, handled
// or dropped, so it never replaces the page.
bool TBWebViewController::ShouldStartLoad(webpage::PageView&, const webpage::Navigation& navigation)
{
    const std::string& url = navigation.url;
    if (url.empty())
        return true;
    const bool message = startsWith(url, kJsCall);
    if (message || startsWith(url, kWvCall))
    {
        // The test is on the document making the call, since the address itself is just the
        // message.
        if (!isTrustedPage(navigation.documentURL))
        {
            lang::log::write(kWebViewTag, lang::log::Warning, "Dropped a page call from %s: not a page of %s",
                             navigation.documentURL.c_str(), m_trustedOrigin.c_str());
            return false;
        }
        const std::string text = url.substr(kCallPrefixLength);
        if (!message)
        {
            dispatchCallFromJavaScript(text);
            return false;
        }
        if (m_observer == nullptr)
            return false;
        std::string decoded;
        // Messages are decoded, so "js-call:a%20b" reaches the observer as "a b"; view commands
        // above are matched as they come.
        if (!util::removePercentEscapes(text, decoded))
        {
            lang::log::write(kWebViewTag, lang::log::Warning, "Dropped a page message whose escapes are not UTF-8");
            return false;
        }
        m_observer->onJavaScriptCall(decoded, m_owner);
        return false;
    }
    // The observer is asked about clicked links only; other navigations, and all of them when
    // there is no observer, go ahead.
    if (navigation.type != webpage::kNavigationTypeLinkClicked || m_observer == nullptr)
        return true;
    const int decision = m_observer->shouldOpenUrl(url, m_owner);
    if (decision == WebViewListener::DoNotLoad)
        return false;
    if (decision == WebViewListener::OpenOutside)
    {
        openOutside(url);
        return false;
    }
    return true;
}

void TBWebViewController::openOutside(const std::string& url)
{
    const std::string scheme = webpage::SchemeOf(url);
    // An address of another scheme, such as mailto, is logged and goes nowhere: the page does not
    // load it either.
    if (scheme != "http" && scheme != "https")
    {
        lang::log::write(kWebViewTag, lang::log::Warning, "Refused to open a %s address outside the application",
                         scheme.c_str());
        return;
    }
    Launcher().openURL(url);
}

void TBWebViewController::DidFinishLoad(webpage::PageView& view)
{
    // Checked again on arrival, because a link or redirect may have led to another origin. The
    // scripts go in before the observer is told, so it can rely on them in onPageLoaded; a page
    // without them is still reported as loaded.
    if (isTrustedPage(view.GetDocumentURL()))
    {
        injectJSToLuaInterface();
        injectJSToNativeInterface();
    }
    else
    {
        lang::log::write(kWebViewTag, lang::log::Warning, "No native interface for %s: not a page of %s",
                         view.GetDocumentURL().c_str(), m_trustedOrigin.c_str());
    }
    if (m_observer != nullptr)
        m_observer->onPageLoaded(true, executeJavaScript("document.title"), m_owner);
}

void TBWebViewController::DidFailLoad(webpage::PageView&, const webpage::LoadError& error)
{
    if (m_observer == nullptr)
        return;
    // A cancelled load is not treated as a failure: the observer hears success, with the title of
    // the document then in the view.
    if (error.domain == webpage::kURLErrorDomain && error.code == webpage::kErrorCancelled)
        m_observer->onPageLoaded(true, executeJavaScript("document.title"), m_owner);
    else
        m_observer->onPageLoaded(false, std::string(), m_owner);
}

}
