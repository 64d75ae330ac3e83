/*
 * Drives one adapter object through load, show and hide, and turns its reports into listener
 * calls. load reads the settings, then loadAdapter starts the timer and the adapter, which answers
 * through onAdReady or first asks for a file whose path goes back to it by setCachingResult.
 * m_visible is set as soon as show asks for the ad, while m_shown changes only with the adapter's
 * own reports. show does nothing until a ready report has come, and unload gives up the adapter
 * and the cached file.
 */
#include "Client/ads/AdsSdkView.h"

#include "Client/ads/AdParameters.h"
#include "Client/ads/ViewAcceptance.h"
#include "Client/core/ContentCache.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/util/JSON.h"

namespace svc {
namespace ads {

// A report to the listener is the last thing a method does: the ads service
// may drop the view from inside it.

namespace {

const char* const ViewTag = "Ads/AdsSdkView";

}

AdsSdkView::AdsSdkView(ViewListener* listener, const std::string& /*placement*/, ContentCache* cache)
    : View(listener), m_cache(cache)
{
    canLoad = &isAdsSdkAd;
    m_timer.setCallback([this]() { onTimeout(); });
}

AdsSdkView::~AdsSdkView()
{
    // The download listener captures this view, so its link is dropped before anything the
    // listener would use.
    m_cacheLink = nullptr;
    dropSdk();
}

void AdsSdkView::dropSdk()
{
    if (m_sdk == nullptr)
        return;
    // Whoever still holds the sdk must not reach this view any more.
    m_sdk->setListener(nullptr);
    m_sdk = nullptr;
}

void AdsSdkView::load(const Parameters& params)
{
    const std::string adType = textParameter(params, "adType");
    // Any other type ends the load here, before an sdk is made or a held value changes.
    if (adType == "interstitial")
        m_adType = AdsSdk::Interstitial;
    else if (adType == "banner")
        m_adType = AdsSdk::Banner;
    else
        return;
    // A repeated load keeps the sdk it has; a new one is made only after unload has dropped the
    // old.
    if (m_sdk == nullptr)
    {
        m_sdk = new AdsSdk(m_adType);
        m_sdk->setListener(this);
    }
    // Must be set before readSdkConfig, which writes it into the adapter's settings.
    m_rewardable = textParameter(params, "rewardable") == "true";
    const auto sdkConfig = params.find("sdkConfig");
    if (sdkConfig == params.end())
        return;
    bool emptyList = false;
    // The two failures part here. An empty list is reported at once, while text that cannot be
    // read leaves emptyList false and still goes to loadAdapter, with an empty network name.
    if (!readSdkConfig(sdkConfig->second, textParameter(params, "uiProperties"), emptyList) && emptyList)
    {
        listener->onViewStateChanged(this, Ads::Unavailable);
        return;
    }
    loadAdapter();
}

bool AdsSdkView::readSdkConfig(const std::string& text, const std::string& uiProperties, bool& emptyList)
{
    try
    {
        util::JSON parsed;
        parsed.parse(text);
        const util::JSON::Array& list = parsed.getArray();
        m_ready = false;
        if (list.empty())
        {
            emptyList = true;
            return false;
        }
        m_sdkName.clear();
        m_sdkConfig.clear();
        m_adId.clear();
        m_linkId.clear();
        // Only the first entry of the list is used; later ones are ignored.
        const util::JSON& first = list.front();
        first.checkType(util::JSON::Type::Object);
        if (first.hasKey("sdk"))
            m_sdkName = first.getString("sdk");
        if (first.hasKey("config"))
        {
            // The view adds its own members to the network's settings. A rewardable ad with
            // uiProperties "x" gains "rewardable": true and "uiProperties": "x", the latter as a
            // string and not as parsed JSON.
            util::JSON config = first.at("config");
            if (m_rewardable)
                config["rewardable"] = true;
            if (!uiProperties.empty())
                config["uiProperties"] = uiProperties;
            m_sdkConfig = config.toString(false);
        }
        // This id goes out with impressions and video completions, the link id below with clicks.
        if (first.hasKey("adId"))
            m_adId = first.getString("adId");
        if (first.hasKey("linkId"))
            m_linkId = first.getString("linkId");
        return true;
    }
    catch (const std::exception& error)
    {
        lang::log::write(ViewTag, lang::log::Error, "Error parsing sdkConfig: %s", error.what());
        // Nothing of an earlier ad may stand in for this one: no network is named, so the load ends Unavailable.
        m_ready = false;
        m_sdkName.clear();
        m_sdkConfig.clear();
        m_adId.clear();
        m_linkId.clear();
        return false;
    }
}

void AdsSdkView::loadAdapter()
{
    // The flag and the timer are set before the adapter is called, because it may answer from
    // inside load. Set afterwards, they would undo what onAdReady had just cleared and stopped.
    m_loading = true;
    m_timer.start(LoadTimeoutSeconds);
    // The local pointer keeps the sdk alive through the call, even if a report made inside it
    // leads to unload and so clears m_sdk. The other calls into the sdk hold it the same way.
    const lang::Ptr<AdsSdk> sdk = m_sdk;
    sdk->load(m_sdkName, m_sdkConfig);
}

bool AdsSdkView::show()
{
    if (m_sdk == nullptr || !m_ready || m_visible)
        return false;
    // An empty m_cacheUrl means no file was asked for, so there is nothing to check. Otherwise
    // this call fails, the finished download is handed to the adapter, and show keeps returning
    // false until the adapter reports ready again.
    if (!m_cacheUrl.empty() && m_cache != nullptr && m_cache->getFilePath(m_cacheUrl).empty())
    {
        // The downloaded file is gone: fetch it again before the ad can show.
        m_ready = false;
        m_loading = true;
        requestDownload(m_cacheUrl, m_cacheExtension);
        return false;
    }
    // Set before present, so that an onAdHidden arriving inside the call has the last word.
    m_visible = true;
    const lang::Ptr<AdsSdk> sdk = m_sdk;
    sdk->present();
    return true;
}

// For a banner the answer is true even when nothing was visible; dismiss is called only for a
// visible one.
bool AdsSdkView::hide()
{
    if (m_sdk == nullptr || m_adType != AdsSdk::Banner)
        return false;
    if (m_visible)
    {
        m_visible = false;
        const lang::Ptr<AdsSdk> sdk = m_sdk;
        sdk->dismiss();
    }
    return true;
}

void AdsSdkView::unload()
{
    m_timer.stop();
    m_ready = false;
    dropSdk();
    m_cacheLink = nullptr;
    // The url is still needed for the release. Clearing it afterwards keeps a second unload from
    // releasing the same file again.
    if (!m_cacheUrl.empty() && m_cache != nullptr)
        m_cache->release(m_cacheUrl);
    m_cacheUrl.clear();
    m_cacheExtension.clear();
}

void AdsSdkView::onAdReady(AdsSdk&, bool ready)
{
    m_timer.stop();
    // Counted before the check below, so a report that is otherwise ignored still counts as an
    // answer in onTimeout.
    ++m_readyReports;
    if (m_shown)
    {
        lang::log::write(ViewTag, lang::log::Error, "onAdReady while ad is visible");
        return;
    }
    m_ready = ready;
    m_loading = false;
    m_visible = false;
    listener->onViewStateChanged(this, ready ? Ads::Ready : Ads::Unavailable);
}

void AdsSdkView::onAdShown(AdsSdk&)
{
    m_shown = true;
    // A rewardable ad sends no impression; it reports its completion from onAdHidden instead.
    if (!m_rewardable)
        listener->onViewImpression(this, m_adId);
    listener->onViewStateChanged(this, Ads::Shown);
}

void AdsSdkView::onAdHidden(AdsSdk&, bool completed)
{
    // Kept in a local because m_shown is cleared before the last report needs it. An ad that is
    // hidden without ever being shown sends no completion and ends as Unavailable rather than
    // Hidden.
    const bool wasShown = m_shown;
    if (m_rewardable && wasShown)
        listener->onVideoCompleted(this, completed ? 100 : 0, m_adId);
    m_ready = false;
    m_visible = false;
    m_shown = false;
    listener->onViewStateChanged(this, wasShown ? Ads::Hidden : Ads::Unavailable);
}

void AdsSdkView::onClick(AdsSdk&)
{
    listener->onViewClicked(this, m_linkId);
}

void AdsSdkView::onAdSizeChanged(AdsSdk&, int width, int height)
{
    listener->onViewSizeChanged(this, width, height);
}

void AdsSdkView::onUrlOpenRequest(AdsSdk&, const std::string& url)
{
    listener->onOpenUrl(this, url, false);
}

void AdsSdkView::onCachingRequest(AdsSdk&, const std::string& url, const std::string& extension)
{
    requestDownload(url, extension);
}

// The strings are taken by value because show passes m_cacheUrl and m_cacheExtension themselves,
// and moving a member into itself could lose its text.
void AdsSdkView::requestDownload(std::string url, std::string extension)
{
    // Without a cache the adapter is told of the failure at once, so it does not wait for a file.
    if (m_cache == nullptr)
    {
        const lang::Ptr<AdsSdk> sdk = m_sdk;
        if (sdk != nullptr)
            sdk->setCachingResult(std::string(), false);
        return;
    }
    // The listener and the url are both in place before fetchFile: a completion raised inside that
    // call would otherwise be missed, or dropped by the url comparison in onDownloadFinished.
    m_cacheLink = lang::event::listen(m_cache->fetchCompleted(), [this](const std::string& finished, bool success) {
        onDownloadFinished(finished, success);
    });
    m_cacheUrl = std::move(url);
    m_cacheExtension = std::move(extension);
    m_cache->fetchFile(m_cacheUrl, m_cacheExtension);
}

void AdsSdkView::onDownloadFinished(const std::string& url, bool success)
{
    // The cache is shared, so completions of other downloads arrive here too. With "a" awaited, a
    // finished "b" is ignored, and so is a second completion of "a", as m_loading is false by
    // then.
    if (m_sdk == nullptr || !m_loading || url != m_cacheUrl)
        return;
    m_loading = false;
    const std::string path = success ? m_cache->getFilePath(url) : std::string();
    const lang::Ptr<AdsSdk> sdk = m_sdk;
    sdk->setCachingResult(path, success);
}

void AdsSdkView::onTimeout()
{
    if (m_sdk == nullptr)
        return;
    // The count tells whether the poke was answered: if it is 3 here and onAdReady runs inside
    // poke, it is 4 afterwards, and the report already made stands.
    const int64_t before = m_readyReports;
    // An answer to the poke may destroy this view. The weak block outlives it and then has a null
    // object, so alive is tested before any member is read again.
    lang::WeakBlock* weak = acquireWeakBlock();
    const lang::Ptr<AdsSdk> sdk = m_sdk;
    sdk->poke();
    const bool alive = weak->object != nullptr;
    weak->release();
    if (!alive || m_readyReports != before)
        return;
    // The poke was the adapter's last chance: a view that never answers would hold its placement forever.
    m_ready = false;
    m_loading = false;
    listener->onViewStateChanged(this, Ads::Unavailable);
}

}
}
