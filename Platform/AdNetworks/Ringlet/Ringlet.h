#pragma once
// The Ringlet video interstitial network as its callers see it: one shared
// interstitial per app key (until taken out of the registry), its load, its
// full screen over a controller with the appearance callbacks, and the
// setting that keeps videos off cellular networks. Callbacks arrive on the
// main run loop. The control functions and Simulate calls are for tests.

#include <memory>
#include <string>
#include <vector>

namespace uikit
{
class ViewController;
}

namespace ringlet
{
// The app key of the network's test interstitials.
extern const char* const kTestAppKeyInterstitial;

// On by default.
void SetDoNotLoadVideoWithoutWiFi(bool restricted);
bool GetDoNotLoadVideoWithoutWiFi();

class Interstitial;

class InterstitialDelegate
{
public:
    virtual void DidLoadAd(Interstitial& ad) = 0;
    virtual void DidFailToLoadAd(Interstitial& ad, const std::string& description) = 0;
    virtual void DidExpire(Interstitial& ad) = 0;
    virtual void VideoDidReachEnd(Interstitial& ad) = 0;
    virtual void WillAppear(Interstitial& ad) = 0;
    virtual void DidAppear(Interstitial& ad) = 0;
    virtual void WillDisappear(Interstitial& ad) = 0;
    virtual void DidDisappear(Interstitial& ad) = 0;
    virtual void DidReceiveTap(Interstitial& ad) = 0;
    virtual void WillLeaveApplication(Interstitial& ad) = 0;

protected:
    ~InterstitialDelegate() = default;
};

class Interstitial : public std::enable_shared_from_this<Interstitial>
{
public:
    // The registry's interstitial of the key (made on first use), now
    // reporting to the delegate, or null when the network refuses to make one.
    static std::shared_ptr<Interstitial> InterstitialWithAppKey(const std::string& appKey,
                                                                InterstitialDelegate* delegate);
    static void RemoveSharedInstance(const Interstitial* interstitial);

    explicit Interstitial(const std::string& appKey);
    ~Interstitial();
    Interstitial(const Interstitial&) = delete;
    Interstitial& operator=(const Interstitial&) = delete;

    const std::string& GetAppKey() const { return m_AppKey; }
    void SetDelegate(InterstitialDelegate* delegate) { m_Delegate = delegate; }
    InterstitialDelegate* GetDelegate() const { return m_Delegate; }
    bool IsReady() const { return m_Ready; }
    void LoadAd();
    // Nothing unless ready.
    void ShowFromViewController(uikit::ViewController* controller, bool animated);
    void DismissAnimated(bool animated);

    bool IsOnScreen() const { return m_Screen != nullptr; }
    void SimulateExpire();
    void SimulateVideoEnd();
    void SimulateTap();
    // The user closes the ad.
    void SimulateClose() { DismissAnimated(true); }

private:
    std::string m_AppKey;
    InterstitialDelegate* m_Delegate = nullptr;
    bool m_Ready = false;
    struct Screen;
    std::shared_ptr<Screen> m_Screen;
};

namespace control
{
void Reset();
void SetLatency(double seconds);
// An unfilled load fails with the description.
void SetFill(bool filled);
void SetFailureDescription(const std::string& description);
// The network makes no interstitials.
void SetRefuseInstances(bool refuse);
// The app keys asked for, in order.
const std::vector<std::string>& GetRequestedAppKeys();
size_t GetSharedInstanceCount();
}  // namespace control
}  // namespace ringlet
