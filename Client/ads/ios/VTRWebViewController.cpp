/*
 * Shows an ad page in a web view, either as a full-screen controller or inline in another
 * controller's view, and serves the script bridge the page talks to. The page sends commands as
 * navigations to js-call: addresses, which ShouldStartLoad catches and hands to the MRAID or the
 * track handler; answers go back as scripts run in the page. Presenting and dismissing raise
 * m_visibilityChangeExpected, and the appear and disappear callbacks lower it again, which is how
 * one change is told once to the page and the owner. The MRAID state decides which commands count
 * at a given moment.
 */
#include "Client/ads/ios/VTRWebViewController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "Client/ads/ios/AdsUtils.h"
#include "Client/ads/ios/LayoutView.h"
#include "Client/ads/ios/MraidPageScript.h"
#include "Client/ads/ios/TamberBridgeScript.h"
#include "Client/ads/ios/VTRVideoPlayerController.h"
#include "Client/ads/ios/VTRWebViewControllerDelegate.h"
#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/TapGestureRecognizer.h"
#include "Platform/WebPage/PageFetcher.h"
#include "Platform/WebView/ScrollView.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/util/JSON.h"

namespace svc {
namespace ads {

namespace {

const char* const WebViewTag = "Ads/WebView";
const char* const CommandPrefix = "js-call:";
const char* const ActionPrefix = "tamber://";
const int WebViewTransition = 2;
const char* const PageVideoProperties = "{\"userClosable\": true, \"linkDisabled\": true, \"rewardable\": true}";
// fireStateChange indexes this table with the state's value, so the order here must follow the
// state constants.
const char* const StateNames[] = {"loading", "default", "expanded", "resized", "hidden"};

// compare() clamps the length to what the text has, so a text shorter than the prefix just
// compares unequal.
bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Whole base-10 text, else 0.
int intArgument(const std::map<std::string, std::string>& args, const std::string& key)
{
    const auto found = args.find(key);
    if (found == args.end())
        return 0;
    const std::string& text = found->second;
    int value = 0;
    // "12" gives 12. "12px" gives 0 because parsing stops before the end, and a number too large
    // for int gives 0 through the error code.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// A missing key and an empty value look the same to the caller.
std::string textArgument(const std::map<std::string, std::string>& args, const std::string& key)
{
    const auto found = args.find(key);
    return found != args.end() ? found->second : std::string();
}

// Rounds outward to whole points: left and top go down, right and bottom go up, so the result
// covers the rectangle asked for.
uikit::Rect integral(double x, double y, double w, double h)
{
    const double left = std::floor(x);
    const double top = std::floor(y);
    return uikit::Rect{left, top, std::ceil(x + w) - left, std::ceil(y + h) - top};
}

// A controller the page's own call stack still runs in goes on the run loop's next turn.
void releaseLater(std::unique_ptr<VTRWebViewController> controller)
{
    uikit::RunLoop* loop = uikit::GetMainRunLoop();
    if (loop == nullptr || controller == nullptr)
        return;
    // The lambda must be copyable, which a captured unique_ptr would forbid. The controller is
    // destroyed when the last copy of the posted lambda goes.
    std::shared_ptr<VTRWebViewController> going(controller.release());
    loop->Post([going]() {});
}

}

// The views belong to this object's unique_ptrs; the view tree and the base controller get plain
// pointers. The destructor therefore detaches the view and clears the pointer in the base before
// the members go.
VTRWebViewController::VTRWebViewController(VTRWebViewControllerDelegate* delegate, bool endCard)
    : m_delegate(delegate),
      m_view(std::make_unique<LayoutView>([this]() { doLayout(); })),
      m_webView(std::make_unique<webview::WebView>()),
      m_isEndCard(endCard)
{
    m_webView->SetOpaque(false);
    m_webView->SetBackgroundColor(uikit::Color::Clear());
    m_webView->SetDelegate(this);
    m_view->AddSubview(m_webView.get());
    m_view->SetBackgroundColor(uikit::Color::Black());
    SetModalTransitionStyle(WebViewTransition);
    setScrollable(false);
    SetView(m_view.get());
}

// Clearing the flag behind m_alive comes first: inline animations that end later look at it before
// they call into this object. The timers' callbacks hold a plain this as well, so they are
// cancelled here.
VTRWebViewController::~VTRWebViewController()
{
    *m_alive = false;
    m_closeButtonTimer.cancel();
    m_hideTimer.cancel();
    if (m_mraid.secondPart != nullptr)
    {
        // The second part is a controller presented on its own, so it is told to leave the screen
        // before its owner destroys it.
        m_mraid.secondPart->dismissAnimated(false);
        m_mraid.secondPart.reset();
    }
    m_pageVideoPlayer.reset();
    if (m_pageTap != nullptr)
        m_webView->RemoveGestureRecognizer(m_pageTap.get());
    // Without this the web view could still call its delegate while the members are being torn
    // down.
    m_webView->SetDelegate(nullptr);
    m_view->RemoveFromSuperview();
    SetView(nullptr);
}

// Makes the page an inline one. The numbers are screen pixels and are divided by the scale to get
// points: at scale 2, x 21 and w 101 become 10.5 and 50.5, which integral() turns into left 10 and
// width 51.
void VTRWebViewController::setX(int x, int y, int w, int h)
{
    m_fullScreen = false;
    m_closable = false;
    const double scale = uikit::Screen::Main().GetScale();
    m_view->SetFrame(integral(x / scale, y / scale, w / scale, h / scale));
    m_view->SetBackgroundColor(uikit::Color::Clear());
    doLayout();
}

// The page's scale is also given in pixels, so 2 on a screen of scale 2 leaves the web view at a
// transform of 1.
void VTRWebViewController::setScale(float scale)
{
    m_webView->SetTransformScale(scale / uikit::Screen::Main().GetScale());
}

void VTRWebViewController::setUIProperties(const std::string& json)
{
    // The defaults are set before parsing, so an empty text means slide, no delay for the close
    // button, no automatic hiding and closable. Scrolling is not reset here and keeps its earlier
    // setting.
    m_animation = Slide;
    m_closeButtonTimeoutSeconds = 0;
    m_hideTimeoutSeconds = 0;
    m_closable = true;
    if (json.empty())
        return;
    try
    {
        util::JSON properties;
        properties.parse(json);
        if (properties.hasKey("animation"))
        {
            const std::string& animation = properties.getString("animation");
            // An unknown name means slide. Fade and FadeIn come in alike for an inline page, but
            // dismissInline fades out for Fade alone; with FadeIn the view goes at once.
            m_animation = animation == "fade" ? Fade : animation == "fade-in" ? FadeIn : animation == "none" ? NoAnimation : Slide;
        }
        if (properties.hasKey("minViewTimeSeconds"))
            m_closeButtonTimeoutSeconds = properties.getInt("minViewTimeSeconds");
        if (properties.hasKey("userClosable"))
            m_closable = properties.getBool("userClosable");
        if (properties.hasKey("scrollable"))
            setScrollable(properties.getBool("scrollable"));
        if (properties.hasKey("autoHideSeconds"))
            m_hideTimeoutSeconds = properties.getInt("autoHideSeconds");
    }
    catch (const std::exception& e)
    {
        // What was read before the fault stays.
        lang::log::write(WebViewTag, lang::log::Warning, "Bad uiProperties: %s", e.what());
    }
}

// Call this before load() or loadHTML(), which pick the bridge script by the standard in force at
// that moment. A name other than these two means no bridge, and then js-call: addresses are not
// treated as commands. MRAID pages may play media inline and without a tap.
void VTRWebViewController::setRichMediaStandard(const std::string& standard)
{
    m_rms = standard == "mraid" ? Mraid : standard == "tamber" ? TamberBridge : NoBridge;
    m_webView->SetAllowsInlineMediaPlayback(m_rms == Mraid);
    m_webView->SetMediaPlaybackRequiresUserAction(m_rms != Mraid);
}

void VTRWebViewController::load(const std::string& url)
{
    // Lowered for the new document, so that its end of loading is reported to the delegate once.
    m_loaded = false;
    injectBindings();
    const std::optional<webview::URL> address = AdsUtils::stringToURL(url);
    if (!address)
    {
        // Nothing can load: the page's owner hears so instead of waiting.
        lang::log::write(WebViewTag, lang::log::Error, "Cannot load %s", url.c_str());
        if (m_delegate != nullptr)
            m_delegate->onWebViewPageLoaded(false);
        return;
    }
    // isOwnPage compares this text with the address of the frame a command comes from, so it is
    // taken in the absolute form.
    m_document = address->GetAbsoluteString();
    m_webView->LoadRequest(*address);
}

void VTRWebViewController::loadHTML(const std::string& html, const std::string& baseURL)
{
    m_loaded = false;
    injectBindings();
    const std::optional<webview::URL> base = baseURL.empty() ? std::nullopt : AdsUtils::stringToURL(baseURL);
    // A page without a usable base has about:blank as its address, and its commands are matched
    // against that.
    m_document = base ? base->GetAbsoluteString() : std::string("about:blank");
    m_webView->LoadHTMLString(html, base);
}

void VTRWebViewController::reload()
{
    // m_loaded is left alone, so after a first successful load neither the end nor a failure of
    // the reload is reported to the delegate.
    m_webView->Reload();
}

// For an inline page it is enough that its view hangs in a window.
bool VTRWebViewController::visible() const
{
    if (m_view->GetWindow() == nullptr)
        return false;
    // A full-screen page covered by a controller it presented is off the screen.
    return !m_fullScreen || GetPresentedViewController() == nullptr;
}

std::string VTRWebViewController::executeJavaScript(const std::string& script, bool async)
{
    // The script is put off until the page's running script is done. The text returned is then
    // that of the scheduling call, not the script's own result.
    if (async)
        return m_webView->EvaluateScript("function VantorAsyncExec() {" + script + "}; setTimeout(VantorAsyncExec, 0);");
    return m_webView->EvaluateScript(script);
}

void VTRWebViewController::setScrollable(bool scrollable)
{
    // The web view's scroll view is found by type among its direct subviews; if there is none,
    // nothing changes.
    for (uikit::View* subview : m_webView->GetSubviews())
    {
        if (auto* scroll = dynamic_cast<webview::ScrollView*>(subview))
        {
            scroll->SetScrollEnabled(scrollable);
            return;
        }
    }
}

int VTRWebViewController::gravityOf(const std::string& position)
{
    if (position == "top-left")
        return Top | Left;
    if (position == "top-center")
        return Top | CenterHorizontally;
    if (position == "center")
        return CenterHorizontally | CenterVertically;
    if (position == "bottom-right")
        return Bottom | Right;
    if (position == "bottom-left")
        return Bottom | Left;
    if (position == "bottom-center")
        return Bottom | CenterHorizontally;
    // "top-right", an empty text and an unknown name all end here.
    return Top | Right;
}

// Page bridges.

bool VTRWebViewController::isOwnPage(const webview::Navigation& navigation) const
{
    // A command counts when it comes from the main frame and that frame still shows the document
    // this controller loaded; an embedded frame fails the first test, another main document the
    // second.
    return navigation.sourceFrame.isMainFrame && navigation.sourceFrame.documentURL == m_document;
}

bool VTRWebViewController::ShouldStartLoad(webview::WebView&, const webview::Navigation& navigation)
{
    const std::string& url = navigation.url;
    // Commands travel as navigations but never become one: this branch returns false throughout.
    // For example "js-call:close" is cut to "close" and, under MRAID, ends in mraidClose.
    if (m_rms != NoBridge && startsWith(url, CommandPrefix))
    {
        if (!isOwnPage(navigation))
        {
            lang::log::write(WebViewTag, lang::log::Warning, "Dropped a page command from another frame");
            return false;
        }
        const std::string command = url.substr(std::string(CommandPrefix).size());
        if (m_rms == Mraid)
            handleMraidCommand(command);
        else
            handleTamberCommand(command);
        return false;
    }
    // The page's own first load, and other navigations that are not link clicks, go ahead in the
    // web view.
    if (navigation.type != webview::kNavigationTypeLinkClicked)
        return true;
    // Action links are taken from the page itself alone, while ordinary links clicked in an
    // embedded frame still reach the delegate below.
    if (startsWith(url, ActionPrefix) && !isOwnPage(navigation))
    {
        lang::log::write(WebViewTag, lang::log::Warning, "Dropped an action link from another frame");
        return false;
    }
    if (m_delegate != nullptr)
        m_delegate->onWebViewLinkClicked(url);
    // A clicked link does not replace the ad in this web view; what happens with it is up to the
    // delegate.
    return false;
}

void VTRWebViewController::handleTamberCommand(const std::string& command)
{
    if (!startsWith(command, "track"))
        return;
    const std::optional<std::map<std::string, std::string>> args = AdsUtils::parseArgsFromURL(command);
    if (!args)
        return;
    // The id is percent-decoded while the type is passed on as it came. An argument that is
    // missing arrives as an empty string.
    if (m_delegate != nullptr)
        m_delegate->onTamberTrackEvent(textArgument(*args, "type"), webview::PercentDecode(textArgument(*args, "id")));
}

void VTRWebViewController::handleMraidCommand(const std::string& command)
{
    // A command whose arguments cannot be parsed still runs, with an empty map: texts then read as
    // empty, numbers as 0 and flags as false. "close" needs none of them.
    const std::map<std::string, std::string> args =
        AdsUtils::parseArgsFromURL(command).value_or(std::map<std::string, std::string>());
    if (startsWith(command, "close"))
    {
        mraidClose();
    }
    else if (startsWith(command, "expand"))
    {
        // Expanding is for inline pages that have finished loading and are neither expanded nor
        // hidden; in other states the command is ignored. The same test guards resize.
        if (!m_fullScreen && (m_mraid.state == Default || m_mraid.state == Resized))
            mraidExpand(webview::PercentDecode(textArgument(args, "url")), textArgument(args, "useCustomClose") == "true");
    }
    else if (startsWith(command, "resize"))
    {
        if (!m_fullScreen && (m_mraid.state == Default || m_mraid.state == Resized))
            mraidResize(intArgument(args, "width"), intArgument(args, "height"), intArgument(args, "offsetX"),
                        intArgument(args, "offsetY"), textArgument(args, "customClosePosition"),
                        textArgument(args, "allowOffscreen") == "true");
    }
    else if (startsWith(command, "open"))
    {
        const std::string url = webview::PercentDecode(textArgument(args, "url"));
        // The delegate is checked here because openOnTap uses it without a test of its own.
        if (!url.empty() && m_delegate != nullptr)
            openOnTap(url);
    }
    else if (startsWith(command, "playVideo"))
    {
        const std::string url = webview::PercentDecode(textArgument(args, "url"));
        if (!url.empty())
            playVideo(url);
    }
    else if (startsWith(command, "useCustomClose"))
    {
        m_mraid.customClose = textArgument(args, "useCustomClose") == "true";
        // In the expanded state the button is already up, so its images are set anew at once. In
        // other states the flag waits for the next showCloseButton.
        if (m_mraid.state == Expanded)
            showCloseButton(false);
    }
}

void VTRWebViewController::openOnTap(const std::string& url)
{
    // As a browser opens a window: only on the viewer's word, a tap on the page just before.
    if (m_webView->TakeUserGesture())
    {
        m_delegate->onWebViewLinkClicked(url);
        return;
    }
    if (m_openRefusalLogged)
        return;
    // One line in the log is enough for a page that keeps asking.
    m_openRefusalLogged = true;
    lang::log::write(WebViewTag, lang::log::Warning, "An ad page asked to open %s without a tap; it stays closed",
                     webpage::RemoveURLCredentials(url).c_str());
}

void VTRWebViewController::injectBindings()
{
    // Each document starts in a heap of its own: the bridge goes into the one that loads next.
    const std::string bridge = m_rms == TamberBridge ? tamberBridgeScript() : m_rms == Mraid ? mraidPageScript() : std::string();
    m_webView->SetBridgeScript(bridge);
    if (!bridge.empty())
        executeJavaScript(bridge, false);
}

void VTRWebViewController::DidFinishLoad(webview::WebView&)
{
    if (m_rms == Mraid && m_mraid.state == Loading)
    {
        // The order matters to the page: when its ready handler runs, state and sizes are already
        // set. The first call also moves the state out of Loading, so a later finished load does
        // not repeat the sequence.
        fireStateChange(m_mraid.isSecondPart ? Expanded : Default);
        fireReadyProperties();
        executeJavaScript("window.mraidbridge.fireReadyEvent();", false);
    }
    if (!m_loaded)
    {
        m_loaded = true;
        if (m_delegate != nullptr)
            m_delegate->onWebViewPageLoaded(true);
    }
}

void VTRWebViewController::DidFailLoad(webview::WebView&, const webview::LoadError& error)
{
    // A cancelled load is no failure of the page, so the delegate is not told about it.
    if (error.domain == webview::kURLErrorDomain && error.code == webview::kErrorCancelled)
        return;
    lang::log::write(WebViewTag, lang::log::Warning, "webView didFailLoadWithError: %s (%s %d)",
                     error.description.c_str(), error.domain.c_str(), error.code);
    // Once the page has been reported as loaded, a later failure is just logged.
    if (!m_loaded && m_delegate != nullptr)
        m_delegate->onWebViewPageLoaded(false);
}

void VTRWebViewController::fireViewableChange(bool viewable)
{
    const char* value = viewable ? "true" : "false";
    // The page need not define the handler, hence the typeof test in the script. A page without a
    // bridge is told nothing.
    if (m_rms == TamberBridge)
        executeJavaScript(std::string("if (typeof Tamber.Platform.WebView.onVisibilityChanged === 'function')"
                                      "{Tamber.Platform.WebView.onVisibilityChanged(") +
                              value + ");}",
                          false);
    else if (m_rms == Mraid)
        fireChangeEvent(std::string("{\"viewable\":") + value + "}");
}

void VTRWebViewController::fireChangeEvent(const std::string& json)
{
    executeJavaScript("window.mraidbridge.fireChangeEvent(" + json + ");", false);
}

void VTRWebViewController::fireStateChange(int state)
{
    // The new state is stored before the page hears of it, so a command sent from the page's own
    // handler is judged by the new state.
    m_mraid.state = state;
    fireChangeEvent(std::string("{\"state\":\"") + StateNames[state] + "\"}");
}

uikit::Size VTRWebViewController::screenSize() const
{
    const uikit::Rect bounds = uikit::Screen::Main().GetBounds();
    // The longer side is taken as the width whichever way the device is held: bounds of 390 by 844
    // give 844 by 390.
    return uikit::Size{std::max(bounds.width, bounds.height), std::min(bounds.width, bounds.height)};
}

void VTRWebViewController::fireReadyProperties()
{
    const uikit::Size screen = screenSize();
    // The page gets whole points, with the fractions cut off, and its maximum size is the full
    // screen.
    const int width = static_cast<int>(screen.width);
    const int height = static_cast<int>(screen.height);
    char json[320];
    std::snprintf(json, sizeof json,
                  "{\"screenSize\":{\"width\":%d,\"height\":%d},\"maxSize\":{\"width\":%d,\"height\":%d},"
                  "\"support\":{\"inlineVideo\":true},\"placementType\":\"%s\"}",
                  width, height, width, height, m_fullScreen ? "interstitial" : "inline");
    fireChangeEvent(json);
}

void VTRWebViewController::firePositionChange()
{
    // This is the frame, so the position is in the coordinates of the parent view, with fractions
    // cut toward zero.
    const uikit::Rect frame = m_view->GetFrame();
    char json[160];
    std::snprintf(json, sizeof json, "{\"currentPosition\":{\"x\":%d,\"y\":%d,\"width\":%d,\"height\":%d}}",
                  static_cast<int>(frame.x), static_cast<int>(frame.y), static_cast<int>(frame.width),
                  static_cast<int>(frame.height));
    fireChangeEvent(json);
}

// MRAID commands.

void VTRWebViewController::mraidClose()
{
    // Nothing has been shown yet in Loading, and in Hidden the close is already done or under way.
    if (m_mraid.state == Loading || m_mraid.state == Hidden)
        return;
    // Closing an expanded ad brings it back to its default form; closing it from there takes it
    // off the screen.
    if (m_mraid.state == Expanded)
    {
        closeExpanded();
        return;
    }
    // A presentation or dismissal is still running, and a second change would mix with it.
    if (m_visibilityChangeExpected)
        return;
    fireStateChange(Hidden);
    dismissAnimated(true);
}

void VTRWebViewController::closeExpanded()
{
    if (m_mraid.isSecondPart)
    {
        // The dismissal comes before the call to the first part, which gives up its ownership of
        // this controller in secondPartClosed.
        dismissAnimated(false);
        if (m_mraid.firstPart != nullptr)
            m_mraid.firstPart->secondPartClosed();
        return;
    }
    m_view->SetBackgroundColor(uikit::Color::Clear());
    // The frame kept by mraidExpand, or by an earlier mraidResize, is where the ad stood in its
    // default state.
    m_view->SetFrame(m_mraid.frame);
    if (m_closeButton != nullptr)
    {
        m_closeButton->RemoveFromSuperview();
        m_closeButton.reset();
    }
    fireStateChange(Default);
    if (m_delegate != nullptr)
        m_delegate->onWebViewCollapsed();
}

void VTRWebViewController::secondPartClosed()
{
    // The pointer is moved out below and is null from then on, so a second call ends here.
    if (m_mraid.secondPart == nullptr)
        return;
    fireStateChange(Default);
    // The second part's page is still inside this call.
    releaseLater(std::move(m_mraid.secondPart));
    if (m_delegate != nullptr)
        m_delegate->onWebViewCollapsed();
}

void VTRWebViewController::setUpAsSecondPart(VTRWebViewController* firstPart, bool useCustomClose)
{
    // This has to come before load(), which injects the bridge for the standard set here. The
    // pointer to the first part is a plain one, since the first part is the owner.
    setRichMediaStandard("mraid");
    m_mraid.isSecondPart = true;
    m_mraid.firstPart = firstPart;
    m_mraid.customClose = useCustomClose;
}

void VTRWebViewController::mraidExpand(const std::string& url, bool useCustomClose)
{
    m_mraid.customClose = useCustomClose;
    m_mraid.closeGravity = Top | Right;
    // A resized ad has its default frame saved already. Saving again would make the collapse
    // return to the resized place instead.
    if (m_mraid.state != Resized)
        m_mraid.frame = m_view->GetFrame();
    fireStateChange(Expanded);
    if (!url.empty())
    {
        // The second part has no delegate; the owner hears of expanding and collapsing through the
        // first part.
        m_mraid.secondPart = std::make_unique<VTRWebViewController>(nullptr);
        VTRWebViewController& second = *m_mraid.secondPart;
        second.setUpAsSecondPart(this, useCustomClose);
        second.showCloseButton(false);
        second.load(url);
        // present() would raise this flag, but the second part is presented directly. Without it
        // ViewDidAppear would not tell the second page that it is viewable.
        second.m_visibilityChangeExpected = true;
        AdsUtils::presentViewController(&second, true);
    }
    else
    {
        m_view->SetBackgroundColor(uikit::Color::Black().WithAlpha(0.5));
        // An ad with its own page stays where it is; a one-part ad grows over its whole parent
        // view.
        if (m_view->GetSuperview() != nullptr)
            m_view->SetFrame(m_view->GetSuperview()->GetBounds());
        firePositionChange();
        showCloseButton(false);
    }
    if (m_delegate != nullptr)
        m_delegate->onWebViewExpanded();
}

void VTRWebViewController::mraidResize(int width, int height, int offsetX, int offsetY, const std::string& position,
                                       bool offscreen)
{
    if (m_mraid.state != Resized)
        m_mraid.frame = m_view->GetFrame();
    const uikit::Rect bounds = m_view->GetBounds();
    double x = bounds.x + offsetX;
    double y = bounds.y + offsetY;
    double w = width;
    double h = height;
    if (!offscreen)
    {
        const uikit::Size screen = screenSize();
        // The size is limited first because the range for the position depends on it. On a screen
        // of 844 by 390, a width of 320 at x 700 is moved to x 524, and a width of 900 becomes 844
        // at x 0. A size of zero or less becomes 1.
        w = w <= 0.0 ? 1.0 : std::min(w, screen.width);
        h = h <= 0.0 ? 1.0 : std::min(h, screen.height);
        x = std::min(std::max(x, 0.0), screen.width - w);
        y = std::min(std::max(y, 0.0), screen.height - h);
    }
    m_view->SetFrame(uikit::Rect{x, y, w, h});
    // A resized page draws its own close mark, so the button is set up without an image, at the
    // corner the page named.
    m_mraid.customClose = true;
    m_mraid.closeGravity = gravityOf(position);
    showCloseButton(false);
    firePositionChange();
    fireStateChange(Resized);
}

void VTRWebViewController::playVideo(const std::string& url)
{
    // The assignment destroys the player of an earlier playVideo, if there is one. The new one has
    // no delegate, so this controller does not hear how the video ends.
    m_pageVideoPlayer = std::make_unique<VTRVideoPlayerController>(nullptr);
    m_pageVideoPlayer->setMode(2, PageVideoProperties);
    m_pageVideoPlayer->load(url);
    m_pageVideoPlayer->present();
}

// The close button.

void VTRWebViewController::showCloseButton(bool animated)
{
    // May be called again at will: the button is made once, its images and place are refreshed,
    // and it is added and faded in just when it is not in the view yet.
    if (m_closeButton == nullptr)
    {
        m_closeButton = std::make_unique<uikit::Button>();
        m_closeButton->AddTarget(uikit::kControlEventTouchUpInside, [this]() { closeTapped(); });
    }
    // With a custom close mark the button has no image but stays in place and still takes the tap.
    const bool transparent = m_rms == Mraid && m_mraid.customClose;
    m_closeButton->SetImage(transparent ? nullptr : AdsUtils::imageNamed("ads_close"), uikit::kControlStateNormal);
    m_closeButton->SetImage(transparent ? nullptr : AdsUtils::imageNamed("ads_close_down"),
                            uikit::kControlStateHighlighted);
    layoutCloseButton();
    if (m_closeButton->GetSuperview() != m_view.get())
    {
        m_view->AddSubview(m_closeButton.get());
        if (animated)
        {
            uikit::Button* button = m_closeButton.get();
            button->SetAlpha(0.0);
            uikit::Animate("closeButton", 0.1, [button]() { button->SetAlpha(1.0); });
        }
    }
}

void VTRWebViewController::layoutCloseButton()
{
    if (m_closeButton == nullptr)
        return;
    const bool pad = AdsUtils::interfaceIdiomIsIpad();
    const double side = pad ? 60.0 : 50.0;
    // The insets leave an image area of 36 points in the 60-point button and 24 in the 50-point
    // one; the rest of the square widens the area for the finger.
    m_closeButton->SetImageEdgeInsets(pad ? uikit::EdgeInsets{23, 7, 1, 17} : uikit::EdgeInsets{15, 15, 11, 11});
    const uikit::Rect bounds = m_view->GetBounds();
    // Left and Top need no test, as they are the zero that x and y start from. In a view 375 wide,
    // a 50-point button stands at 325 for Right and at 162 when centred, cut from 162.5.
    const int gravity = m_mraid.closeGravity;
    double x = 0.0;
    if (gravity & CenterHorizontally)
        x = (bounds.width - side) / 2.0;
    else if (gravity & Right)
        x = bounds.width - side;
    double y = 0.0;
    if (gravity & CenterVertically)
        y = (bounds.height - side) / 2.0;
    else if (gravity & Bottom)
        y = bounds.height - side;
    m_closeButton->SetFrame(uikit::Rect{std::trunc(x), std::trunc(y), side, side});
}

void VTRWebViewController::closeTapped()
{
    // An expanded ad is collapsed; other pages leave the screen altogether.
    if (m_rms == Mraid && m_mraid.state == Expanded)
        closeExpanded();
    else
        dismissAnimated(true);
}

void VTRWebViewController::backKeyPressed()
{
    // An ad that cannot be closed yet takes the key and stays.
    if (m_closeButton != nullptr && m_closeButton->GetSuperview() == m_view.get() && !m_closeButton->IsHidden())
        closeTapped();
}

void VTRWebViewController::doLayout()
{
    m_webView->SetFrame(m_view->GetBounds());
    layoutCloseButton();
    // A layout can follow a change of size or place, so an MRAID page is told its current position
    // again.
    if (m_rms == Mraid)
        firePositionChange();
}

// Coming and going.

void VTRWebViewController::present()
{
    // A full-screen page goes over the controller now in front, an inline one into the root
    // controller's view.
    present(m_fullScreen ? AdsUtils::getCurrentViewController() : AdsUtils::getRootViewController(), nullptr);
}

void VTRWebViewController::present(uikit::ViewController* presenting, std::function<void()> completion)
{
    // A fresh request to show the page overrides a dismissal still waiting for it to appear.
    m_dismissWhenVisible = false;
    if (visible() || presenting == nullptr)
        return;
    m_visibilityChangeExpected = true;
    // The completion goes along with a full-screen presentation; the inline path does not take it.
    if (m_fullScreen)
        presenting->PresentViewController(this, true, std::move(completion));
    else
        presentInline(presenting);
}

void VTRWebViewController::presentInline(uikit::ViewController* presenting)
{
    uikit::View* parent = presenting->GetView();
    if (parent == nullptr)
    {
        // Nothing will appear, so the expected change is taken back; otherwise mraidClose would go
        // on ignoring the page.
        m_visibilityChangeExpected = false;
        return;
    }
    uikit::View* view = m_view.get();
    const std::weak_ptr<bool> alive = m_alive;
    // Numbers the inline transitions. If showing takes number 1 and a dismissal during the slide
    // takes 2, the slide's end still holds 1, finds 2 and does not report an appearance.
    const int transition = ++m_inlineTransition;
    // A dismissal that began meanwhile has the last word.
    auto appeared = [this, alive, transition](bool) {
        const std::shared_ptr<bool> living = alive.lock();
        if (living != nullptr && *living && m_inlineTransition == transition)
            ViewDidAppear(true);
    };
    // UIKit sends no appearance calls for a view that is merely added to a parent, so the inline
    // paths make them by hand.
    ViewWillAppear(true);
    const uikit::Rect frame = view->GetFrame();
    if (m_animation == Slide)
    {
        // Starts just above the parent's top edge and slides down to the frame set for the ad.
        view->SetFrame(uikit::Rect{frame.x, -frame.height, frame.width, frame.height});
        parent->AddSubview(view);
        uikit::Animate("slide", 0.7, [view, frame]() { view->SetFrame(frame); }, appeared);
    }
    else if (m_animation == Fade || m_animation == FadeIn)
    {
        view->SetAlpha(0.0);
        parent->AddSubview(view);
        uikit::Animate("fade", 0.3, [view]() { view->SetAlpha(1.0); }, appeared);
    }
    else
    {
        parent->AddSubview(view);
        appeared(true);
    }
}

void VTRWebViewController::dismissAnimated(bool animated)
{
    if (m_fullScreen && IsInTransition())
    {
        // A dismissal while it comes waits until it is there.
        m_dismissWhenVisible = true;
        return;
    }
    if (visible())
    {
        m_visibilityChangeExpected = true;
        // An end card leaves without animation even if the caller asks for one.
        if (m_fullScreen)
            AdsUtils::dismissViewController(this, animated && !m_isEndCard);
        else
            dismissInline(animated);
        return;
    }
    if (m_fullScreen && GetPresentedViewController() != nullptr)
    {
        // Another controller covers this page. ViewDidAppear carries out the dismissal when the
        // page is back in front.
        m_dismissWhenVisible = true;
        return;
    }
    // The page is not on the screen and no change is under way, so no disappearance will follow;
    // the owner gets its answer here.
    if (!m_visibilityChangeExpected && m_delegate != nullptr)
        m_delegate->onWebViewHidden();
}

void VTRWebViewController::dismissInline(bool animated)
{
    uikit::View* view = m_view.get();
    const std::weak_ptr<bool> alive = m_alive;
    // Outdates the end of a showing animation that is still running.
    ++m_inlineTransition;
    ViewWillDisappear(animated);
    // Once off the screen the view gets back the place it slid from.
    auto gone = [this, alive, view](std::optional<double> y) {
        const std::shared_ptr<bool> living = alive.lock();
        if (living == nullptr || !*living)
            return;
        view->RemoveFromSuperview();
        if (y)
        {
            uikit::Rect frame = view->GetFrame();
            frame.y = *y;
            view->SetFrame(frame);
        }
        // A fade leaves the view at alpha 0, and a later showing without a fade would then be
        // invisible.
        view->SetAlpha(1.0);
        ViewDidDisappear(true);
    };
    const uikit::Rect frame = view->GetFrame();
    if (animated && m_animation == Fade)
    {
        uikit::Animate("fade", 0.3, [view]() { view->SetAlpha(0.0); }, [gone](bool) { gone(std::nullopt); });
    }
    else if (animated && m_animation == Slide)
    {
        uikit::Animate("slide", 0.7,
                       [view, frame]() { view->SetFrame(uikit::Rect{frame.x, -frame.height, frame.width, frame.height}); },
                       [gone, frame](bool) { gone(frame.y); });
    }
    else
    {
        // Without animation this runs at once, so the owner can get onWebViewHidden before
        // dismissAnimated has returned.
        gone(std::nullopt);
    }
}

void VTRWebViewController::startHideTimer()
{
    m_hideTimer.start(m_hideTimeoutSeconds, [this]() { dismissAnimated(true); });
    // The recognizer is made once and stays on the web view. A tap on the page calls off the
    // automatic hiding.
    if (m_pageTap == nullptr)
    {
        m_pageTap = std::make_unique<uikit::TapGestureRecognizer>([this](uikit::TapGestureRecognizer&) {
            m_hideTimer.cancel();
            // The page does not see the tap this takes; it is the viewer's gesture all the same.
            m_webView->NoteUserGesture();
        });
        m_pageTap->SetReceiveCheck([](uikit::TapGestureRecognizer&, uikit::View& touched) {
            // Touches on controls are left to them, so a button tap is not taken by this
            // recognizer.
            return dynamic_cast<uikit::Control*>(&touched) == nullptr;
        });
        m_webView->AddGestureRecognizer(m_pageTap.get());
    }
}

void VTRWebViewController::ViewWillAppear(bool)
{
    doLayout();
    if (m_fullScreen)
        m_backKey.SetActive(true);
    // The close button and the hide timer belong to a full-screen presentation that was announced
    // by the flag; other appearances stop here.
    if (!m_visibilityChangeExpected || !m_fullScreen)
        return;
    if (m_closable && m_closeButton == nullptr && !m_closeButtonTimer.isPending())
    {
        // A minViewTimeSeconds of 0 shows the button at once; 5 starts a timer that fades it in
        // after five seconds.
        if (m_closeButtonTimeoutSeconds < 1)
            showCloseButton(false);
        else
            m_closeButtonTimer.start(m_closeButtonTimeoutSeconds, [this]() { showCloseButton(true); });
    }
    if (m_hideTimeoutSeconds >= 1)
        startHideTimer();
}

void VTRWebViewController::ViewDidAppear(bool)
{
    if (m_dismissWhenVisible)
    {
        m_dismissWhenVisible = false;
        // Cleared before dismissAnimated, which raises it again for the disappearance. The page is
        // not told that it became viewable in between.
        m_visibilityChangeExpected = false;
        dismissAnimated(true);
        return;
    }
    if (m_visibilityChangeExpected)
    {
        m_visibilityChangeExpected = false;
        fireViewableChange(true);
    }
}

void VTRWebViewController::ViewWillDisappear(bool)
{
    m_backKey.SetActive(false);
    m_closeButtonTimer.cancel();
}

void VTRWebViewController::ViewDidDisappear(bool)
{
    // When another controller merely covers the page, no change was announced, and neither the
    // page nor the owner is told that it is hidden.
    if (!m_visibilityChangeExpected)
        return;
    m_visibilityChangeExpected = false;
    fireViewableChange(false);
    if (m_delegate != nullptr)
        m_delegate->onWebViewHidden();
}

int VTRWebViewController::SupportedInterfaceOrientations() const
{
    // The page follows the root controller's orientations. The comparison with this matters: if
    // this controller were the root, the call would come back here without end.
    uikit::ViewController* root = AdsUtils::getRootViewController();
    return root != nullptr && root != this ? root->SupportedInterfaceOrientations()
                                           : uikit::kInterfaceOrientationMaskAll;
}

bool VTRWebViewController::ShouldAutorotate() const
{
    uikit::ViewController* root = AdsUtils::getRootViewController();
    // With no other root controller to ask, rotation is allowed.
    return root != nullptr && root != this ? root->ShouldAutorotate() : true;
}

}
}
