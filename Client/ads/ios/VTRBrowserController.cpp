/*
 * Shows a web page full screen beneath a toolbar with buttons to close, reload, go back and
 * forward, and share. An address goes from load() to the web view, whose delegate callbacks keep a
 * count of running loads and refresh the toolbar from it. Links that belong to other programs are
 * caught before they load. The appearance callbacks track whether a transition is running, and a
 * dismissal asked for during one is held back until the browser has fully appeared. When the view
 * is gone the owner's callback runs last, since it may destroy the browser.
 */
#include "Client/ads/ios/VTRBrowserController.h"

#include "Client/ads/ios/AdsUtils.h"
#include "Client/ads/ios/LayoutView.h"
#include "Platform/UIKit/ActionSheet.h"
#include "Platform/UIKit/ActivityIndicatorView.h"
#include "Platform/UIKit/AlertView.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/Pasteboard.h"
#include "Platform/UIKit/URLOpener.h"
#include "Platform/WebView/ScrollView.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/pf/Launcher.h"

namespace svc {
namespace ads {

namespace {

const char* const BrowserTag = "Ads/Browser";
const double ToolbarHeight = 44.0;
const double ButtonSide = 30.0;
// 7 above and 7 below a button of 30 fill the toolbar's 44, which centres the buttons.
const double ButtonTop = 7.0;
const double ButtonSpacing = 45.0;
const int BrowserTransition = 2;
const int PhoneNumberDetection = 1;

}

VTRBrowserController::VTRBrowserController(std::function<void()> onHidden)
    : m_view(std::make_unique<LayoutView>([this]() { doLayout(); })),
      m_toolbar(std::make_unique<uikit::View>()),
      m_webView(std::make_unique<webview::WebView>()),
      m_spinner(std::make_unique<uikit::ActivityIndicatorView>(uikit::kActivityIndicatorStyleWhite)),
      m_onHidden(std::move(onHidden))
{
    m_webView->SetAutoresizingMask(uikit::kAutoresizingFlexibleWidth | uikit::kAutoresizingFlexibleHeight);
    m_webView->SetScalesPageToFit(true);
    m_webView->SetDataDetectorTypes(PhoneNumberDetection);
    m_webView->SetDelegate(this);
    SetModalTransitionStyle(BrowserTransition);

    m_toolbar->SetBackgroundColor(uikit::Color::Black());
    m_toolbar->SetAutoresizingMask(uikit::kAutoresizingFlexibleWidth);
    m_closeButton = makeButton("ads_browser_back", [this]() { dismiss(); });
    m_refreshButton = makeButton("ads_browser_refresh", [this]() { m_webView->Reload(); });
    m_backButton = makeButton("ads_browser_backward", [this]() { m_webView->GoBack(); });
    m_fwdButton = makeButton("ads_browser_forward", [this]() { m_webView->GoForward(); });
    m_actionButton = makeButton("ads_browser_open_in_browser", [this]() { showShareMenu(); });
    // The toolbar gets plain pointers; the views stay owned by this controller's members.
    for (uikit::View* view : std::initializer_list<uikit::View*>{m_closeButton.get(), m_spinner.get(),
                                                                m_refreshButton.get(), m_backButton.get(),
                                                                m_fwdButton.get(), m_actionButton.get()})
        m_toolbar->AddSubview(view);
    m_view->AddSubview(m_toolbar.get());
    m_view->AddSubview(m_webView.get());
    m_view->SetClipsToBounds(true);
    m_view->SetAutoresizingMask(uikit::kAutoresizingFlexibleWidth | uikit::kAutoresizingFlexibleHeight);
    // doLayout() uses every button without a null check, so all of them must exist before the view
    // is handed over and can be laid out.
    SetView(m_view.get());
    updateToolbar();
}

VTRBrowserController::~VTRBrowserController()
{
    // The presentation ends without the views, which go with the members.
    SetView(nullptr);
    // The dismiss handlers capture this and reset members. Clearing them, and the web view's
    // delegate below, keeps late calls from reaching a controller that is being destroyed.
    if (m_errorView != nullptr)
        m_errorView->SetDismissHandler(nullptr);
    if (m_actionSheet != nullptr)
        m_actionSheet->SetDismissHandler(nullptr);
    m_webView->SetDelegate(nullptr);
}

// Each image name needs a partner ending in "_down" for the pressed state. The actions capture the
// controller, which owns the buttons and so outlives them.
std::unique_ptr<uikit::Button> VTRBrowserController::makeButton(const std::string& image, std::function<void()> action)
{
    auto button = std::make_unique<uikit::Button>();
    button->SetBackgroundImage(AdsUtils::imageNamed(image), uikit::kControlStateNormal);
    button->SetBackgroundImage(AdsUtils::imageNamed(image + "_down"), uikit::kControlStateHighlighted);
    button->AddTarget(uikit::kControlEventTouchUpInside, std::move(action));
    return button;
}

void VTRBrowserController::load(const std::string& url)
{
    std::optional<webview::URL> address = AdsUtils::stringToURL(url);
    if (!address || address->GetScheme().empty())
        address = AdsUtils::stringToURL("http://" + url);
    if (address)
        m_webView->LoadRequest(*address);
    // Kept as it was passed in, without an added prefix. The share menu works with this address,
    // not with a page reached later through links.
    m_url = url;
}

void VTRBrowserController::present()
{
    // A dismissal asked for while the browser was already closing leaves this flag set. Without
    // the reset, the next presentation would close as soon as it had appeared.
    m_dismissWhenVisible = false;
    AdsUtils::presentViewController(this, true);
}

void VTRBrowserController::dismiss()
{
    m_webView->StopLoading();
    m_spinner->StopAnimating();
    m_pendingLoads = 0;
    // While a transition runs the wish is only noted, and ViewDidAppear() carries it out.
    if (m_isBeingPresentedOrDismissed)
        m_dismissWhenVisible = true;
    else
        AdsUtils::dismissViewController(this, true);
}

int VTRBrowserController::SupportedInterfaceOrientations() const
{
    return uikit::kInterfaceOrientationMaskLandscapeLeft | uikit::kInterfaceOrientationMaskLandscapeRight;
}

void VTRBrowserController::doLayout()
{
    const uikit::Rect bounds = m_view->GetBounds();
    m_toolbar->SetFrame(uikit::Rect{0.0, 0.0, bounds.width, ToolbarHeight});
    m_webView->SetFrame(uikit::Rect{0.0, ToolbarHeight, bounds.width, bounds.height - ToolbarHeight});
    const double width = m_toolbar->GetFrame().width;
    auto place = [](uikit::View& view, double x) { view.SetFrame(uikit::Rect{x, ButtonTop, ButtonSide, ButtonSide}); };
    place(*m_closeButton, 15.0);
    // With a width of 480 the share button lies at 435, forward at 390, back at 345, reload at 300
    // and the spinner at 260. The last button ends 15 short of the right edge, the same margin as
    // the close button has on the left.
    const double share = width - ButtonSpacing;
    place(*m_actionButton, share);
    place(*m_fwdButton, share - ButtonSpacing);
    place(*m_backButton, share - 2.0 * ButtonSpacing);
    place(*m_refreshButton, share - 3.0 * ButtonSpacing);
    place(*m_spinner, share - 3.0 * ButtonSpacing - 40.0);
}

// Nothing here updates by itself: each change to the history or to the load count has to be
// followed by a call.
void VTRBrowserController::updateToolbar()
{
    m_backButton->SetEnabled(m_webView->CanGoBack());
    m_fwdButton->SetEnabled(m_webView->CanGoForward());
    if (m_pendingLoads > 0)
        m_spinner->StartAnimating();
    else
        m_spinner->StopAnimating();
}

bool VTRBrowserController::ShouldStartLoad(webview::WebView&, const webview::Navigation& navigation)
{
    updateToolbar();
    const std::string scheme = webview::SchemeOf(navigation.url);
    const bool hasWindowSystem = pf::Launcher::hasWindowSystem();
    // Web addresses stay in the web view, and so does any other scheme that no program can open.
    // Only what is left, an address another program would take, goes on to the check of the
    // navigation type.
    if (scheme == "http" || scheme == "https" || !uikit::URLOpener::CanOpen(navigation.url, hasWindowSystem))
        return true;
    // The landing page is the ad's: it may start another program only through a link the user
    // tapped, never by a script of its own.
    if (navigation.type != webview::kNavigationTypeLinkClicked)
    {
        lang::log::write(BrowserTag, lang::log::Warning, "A page's script asked to open a %s URL; it stays closed",
                         scheme.c_str());
        return false;
    }
    // The other program takes the address over, so the browser closes and the web view is told not
    // to load it.
    uikit::URLOpener::Open(navigation.url, hasWindowSystem);
    dismiss();
    return false;
}

void VTRBrowserController::DidStartLoad(webview::WebView&)
{
    // Loads are counted, not flagged: with two under way the first to end leaves 1 and the spinner
    // goes on turning until the second ends.
    ++m_pendingLoads;
    updateToolbar();
}

void VTRBrowserController::loadFinished()
{
    // dismiss() sets the count to zero while callbacks may still be due. Without this check one of
    // them would make it -1, and the next load would raise it only to 0, with the spinner standing
    // still.
    if (m_pendingLoads > 0)
        --m_pendingLoads;
    updateToolbar();
}

void VTRBrowserController::DidFinishLoad(webview::WebView&)
{
    loadFinished();
}

void VTRBrowserController::DidFailLoad(webview::WebView&, const webview::LoadError& error)
{
    // Comes before the early return, because a load that was cancelled or interrupted has ended
    // too and must leave the count.
    loadFinished();
    const bool interrupted = error.domain == webview::kFrameLoadErrorDomain &&
                             error.code == webview::kErrorFrameLoadInterrupted;
    const bool cancelled = error.domain == webview::kURLErrorDomain && error.code == webview::kErrorCancelled;
    // Interrupted and cancelled loads are no news to the user. An alert that is still open also
    // suppresses further ones, so a page with several failures shows one at a time.
    if (interrupted || cancelled || m_errorView != nullptr)
        return;
    m_errorView = std::make_unique<uikit::AlertView>("Error", error.description, "OK", std::vector<std::string>());
    m_errorView->SetDismissHandler([this](uikit::AlertView&, int) { m_errorView.reset(); });
    m_errorView->Show();
}

void VTRBrowserController::showShareMenu()
{
    if (m_actionSheet == nullptr)
    {
        // On a tablet the sheet appears as a popover, which a tap outside closes, so it gets no
        // cancel button.
        const std::string cancel = AdsUtils::interfaceIdiomIsIpad() ? std::string() : std::string("Cancel");
        m_actionSheet = std::make_unique<uikit::ActionSheet>("", std::vector<std::string>{"Open in Safari", "Copy link"},
                                                            cancel);
        m_actionSheet->SetStyle(uikit::kActionSheetStyleBlackTranslucent);
        m_actionSheet->SetDismissHandler([this](uikit::ActionSheet&, int index) { shareMenuPressed(index); });
    }
    // The button's frame is in the toolbar's coordinates, so the toolbar has to be the view passed
    // along with it.
    m_actionSheet->ShowFromRect(m_actionButton->GetFrame(), m_toolbar.get(), true);
}

// The indices follow the order of the titles given in showShareMenu(); change both together. Any
// other index, such as that of a cancel, does nothing but release the sheet.
void VTRBrowserController::shareMenuPressed(int index)
{
    if (index == 0)
    {
        const std::optional<webview::URL> address = AdsUtils::stringToURL(m_url);
        if (address)
            pf::Launcher().openURL(address->GetAbsoluteString());
    }
    else if (index == 1)
    {
        uikit::Pasteboard::General().SetString(m_url);
    }
    m_actionSheet.reset();
}

void VTRBrowserController::ViewWillAppear(bool)
{
    doLayout();
    // From here until ViewDidAppear() a call to dismiss() is held back. The back key is active
    // only between the start of appearing and the start of disappearing.
    m_isBeingPresentedOrDismissed = true;
    m_backKey.SetActive(true);
}

void VTRBrowserController::ViewDidAppear(bool)
{
    m_isBeingPresentedOrDismissed = false;
    if (m_dismissWhenVisible)
    {
        // Cleared before dismissing, so that one request closes the browser only once.
        m_dismissWhenVisible = false;
        AdsUtils::dismissViewController(this, true);
    }
}

void VTRBrowserController::ViewWillDisappear(bool)
{
    m_isBeingPresentedOrDismissed = true;
    m_backKey.SetActive(false);
}

void VTRBrowserController::ViewDidDisappear(bool)
{
    // Has to be set before the callback, after which this object may no longer exist.
    m_isBeingPresentedOrDismissed = false;
    if (m_onHidden)
    {
        // The callback may release this browser.
        const std::function<void()> onHidden = m_onHidden;
        // The local copy keeps the function alive even if the member is destroyed during the call.
        // No member may be used after this line.
        onHidden();
    }
}

}
}
