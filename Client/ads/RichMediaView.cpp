/*
 * Takes one ad web view through loading, showing and hiding, and keeps the flags that decide which
 * calls and reports count. load picks a page by content type and starts it; onWebViewPageLoaded
 * settles m_loaded, without which show refuses. Hiding has two steps: hide only asks the web view,
 * and m_visible turns false when onWebViewHidden arrives. That is also where an ad that has used
 * up its shows is unloaded.
 */
#include "Client/ads/RichMediaView.h"

#include "Client/ads/AdParameters.h"
#include "Client/ads/DeferredCall.h"
#include "Client/ads/RichMediaPage.h"
#include "Client/ads/ViewAcceptance.h"
#include "Client/ads/ios/ReleaseOnNextTurn.h"
#include "Quillon/source/lang/Log.h"

namespace svc {
namespace ads {

RichMediaView::RichMediaView(ViewListener* listener, int x, int y, int width, int height, float scale)
    : View(listener), m_x(x), m_y(y), m_width(width), m_height(height), m_scale(scale)
{
    canLoad = &isRichMediaAd;
}

RichMediaView::~RichMediaView()
{
    // The web view may be reporting to this view right now.
    releaseOnNextTurn(m_webView.get());
}

void RichMediaView::load(const Parameters& params)
{
    const std::string contentType = textParameter(params, "contentType");
    const std::string creative = textParameter(params, "content");
    if (contentType.empty() || creative.empty())
    {
        // Nothing to load: say so, or the placement would wait for an answer that never comes.
        lang::log::write("Ads/RichMediaView", lang::log::Error, "No creative to load");
        postWhileAlive(*this, [this]() { listener->onViewStateChanged(this, Ads::Unavailable); });
        return;
    }
    m_interstitial = textParameter(params, "adType") == "interstitial";
    // The web view is made on the first load and kept until unload, so later loads reuse it.
    // Position and scale are set only when it is made, and not for an interstitial.
    if (m_webView == nullptr)
    {
        m_webView = new WebView();
        m_webView->setListener(this);
        if (!m_interstitial)
        {
            m_webView->setPosition(m_x, m_y, m_width, m_height);
            if (m_scale != 1.0f)
                m_webView->setScale(m_scale);
        }
    }
    if (hasParameter(params, "uiProperties"))
        m_webView->setUIProperties(textParameter(params, "uiProperties"));
    // These flags must be set before the page starts to load, because onWebViewPageLoaded ignores
    // a report while m_loading is false.
    m_loaded = false;
    m_loading = true;
    m_track = textParameter(params, "track") == "true";
    m_linkEmbeddable = textParameter(params, "linkEmbeddable") == "true";
    m_displayCount = 0;
    m_adDisplayTimes = intParameter(params, "adDisplayTimes");
    const std::string standard = hasParameter(params, "richMediaStandard") ? textParameter(params, "richMediaStandard")
                                                                           : std::string("html");
    m_webView->setRichMediaStandard(standard);
    m_contentType = contentType;
    if (contentType == "inline-rich-media")
    {
        // An html creative fills the view when it is an interstitial. An mraid one does so only if
        // it also lacks a script tag of its own, and any other standard never does.
        bool fullSize = standard == "html" ? m_interstitial : false;
        if (standard == "mraid")
            fullSize = m_interstitial && !loadsMraidScript(creative);
        m_content = wrapInPage(creative, fullSize);
        m_webView->loadHtml(m_content);
    }
    else if (contentType == "image")
    {
        // For an image, m_content keeps the creative's address and not the page built around it;
        // for inline content it keeps the whole page.
        m_content = creative;
        m_webView->loadHtml(wrapInPage(imageBody(textParameter(params, "link"), creative), m_interstitial));
    }
    else
    {
        m_content = creative;
        m_webView->loadUrl(creative);
    }
}

bool RichMediaView::show()
{
    // Zero display times means no limit. With a limit of 2, shows pass at counts 0 and 1 and are
    // refused at 2.
    if (m_webView == nullptr || !m_loaded || m_visible || (m_adDisplayTimes != 0 && m_displayCount >= m_adDisplayTimes))
        return false;
    m_visible = true;
    if (!m_interstitial)
        listener->onViewSizeChanged(this, m_width, m_height);
    m_webView->show();
    listener->onViewStateChanged(this, Ads::Shown);
    ++m_displayCount;
    // The view's own impression has an empty id. Those the page sends through onWebViewTrackEvent
    // carry an id and do not depend on m_track.
    if (m_track)
        listener->onViewImpression(this, std::string());
    return true;
}

bool RichMediaView::hide()
{
    // Such an ad is closed only by the player.
    if (m_interstitial && m_contentType != "image")
        return false;
    if (m_webView != nullptr && m_visible)
        m_webView->hide(true);
    // True also when nothing was on screen; only an interstitial that is not an image answers
    // false.
    return true;
}

void RichMediaView::unload()
{
    m_content.clear();
    m_contentType.clear();
    // unload can run inside the web view's own report, from onWebViewHidden, so the object must
    // outlive this call.
    releaseOnNextTurn(m_webView.get());
    m_webView = nullptr;
    m_loaded = false;
    m_loading = false;
    m_displayCount = 0;
}

void RichMediaView::onWebViewPageLoaded(WebView*, bool success)
{
    // Drops page loads that no load call is waiting for, such as a later navigation inside the
    // creative. When a new creative finishes while the view is visible, m_loaded is set but no
    // Ready is sent.
    if (!m_loading)
        return;
    m_loaded = success;
    m_loading = false;
    if (!success)
        listener->onViewStateChanged(this, Ads::Unavailable);
    else if (!m_visible)
        listener->onViewStateChanged(this, Ads::Ready);
}

void RichMediaView::onWebViewLinkClicked(WebView* webView, const std::string& url)
{
    if (url.empty())
        return;
    if (m_track)
        listener->onViewClicked(this, std::string());
    // Goes straight to the web view because hide() refuses interstitials that are not images.
    if (m_interstitial)
        webView->hide(false);
    listener->onOpenUrl(this, url, m_linkEmbeddable);
}

void RichMediaView::onWebViewTrackEvent(WebView*, const std::string& type, const std::string& id)
{
    if (type == "impression")
        listener->onViewImpression(this, id);
    else if (type == "click")
        listener->onViewClicked(this, id);
}

void RichMediaView::onWebViewExpanded(WebView*)
{
    if (m_visible)
        listener->onViewStateChanged(this, Ads::Expanded);
}

void RichMediaView::onWebViewCollapsed(WebView*)
{
    hide();
}

void RichMediaView::onWebViewHidden(WebView*)
{
    // The count is checked before unload sets it to zero. With a limit of 1 the first hiding
    // unloads the ad, so another show needs a new load.
    if (m_adDisplayTimes >= 1 && m_displayCount == m_adDisplayTimes)
        unload();
    m_visible = false;
    listener->onViewStateChanged(this, Ads::Hidden);
    if (!m_interstitial)
        listener->onViewSizeChanged(this, 0, 0);
}

}
}
