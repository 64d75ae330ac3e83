#pragma once
// The view of ads that an outside ad network serves ("type" "otherSDK"): the
// ad's "sdkConfig" names the network, whose adapter is found by class name
// and loaded with the ad's settings; its reports become the view's states,
// impressions, clicks, size changes and video completions. An adapter that
// says nothing within 60 seconds of a load is poked for its readiness, and
// one that still says nothing is Unavailable. Adapters may have files
// downloaded into the ads' content cache. Main thread.

#include <cstdint>
#include <string>

#include "Client/ads/View.h"
#include "Client/ads/ios/AdsSdk.h"
#include "Client/core/Timer.h"
#include "Quillon/source/lang/EventLink.h"
#include "Quillon/source/lang/Ptr.h"

namespace svc {

class ContentCache;

namespace ads {

class AdsSdkView : public View, private AdsSdk::Listener
{
public:
    static const int LoadTimeoutSeconds = 60;

    // The placement is not used; the cache is the ads service's, shared.
    AdsSdkView(ViewListener* listener, const std::string& placement, ContentCache* cache);
    ~AdsSdkView() override;

    void load(const Parameters& params) override;
    bool show() override;
    // Banners only: false for an interstitial.
    bool hide() override;
    bool isVisible() override { return m_visible; }
    void unload() override;
    bool isLoading() override { return m_loading; }

    // What a test reads.
    AdsSdk* getSdk() const { return m_sdk.get(); }
    bool isTimerActive() const { return m_timer.isActive(); }

private:
    void onAdReady(AdsSdk& sdk, bool ready) override;
    void onAdShown(AdsSdk& sdk) override;
    void onAdHidden(AdsSdk& sdk, bool completed) override;
    void onClick(AdsSdk& sdk) override;
    void onAdSizeChanged(AdsSdk& sdk, int width, int height) override;
    void onCachingRequest(AdsSdk& sdk, const std::string& url, const std::string& extension) override;
    void onUrlOpenRequest(AdsSdk& sdk, const std::string& url) override;

    // Reads the "sdkConfig" text into the held values; false (logged, values
    // cleared) when it cannot be used. An empty list is reported Unavailable.
    bool readSdkConfig(const std::string& text, const std::string& uiProperties, bool& emptyList);
    void loadAdapter();
    void requestDownload(std::string url, std::string extension);
    void onDownloadFinished(const std::string& url, bool success);
    void onTimeout();
    void dropSdk();

    bool m_ready = false;
    bool m_shown = false;
    bool m_loading = false;
    bool m_visible = false;
    std::string m_sdkName;
    std::string m_sdkConfig;
    std::string m_adId;
    std::string m_linkId;
    std::string m_cacheUrl;
    std::string m_cacheExtension;
    lang::Ptr<ContentCache> m_cache;
    lang::Ptr<lang::event::Link> m_cacheLink;
    lang::Ptr<AdsSdk> m_sdk;
    AdsSdk::AdType m_adType = AdsSdk::Interstitial;
    bool m_rewardable = false;
    Timer m_timer;
    // Readiness reports so far: the time-out's poke looks for an answer.
    int64_t m_readyReports = 0;
};

}
}
