#pragma once
// The Corvel display ad network as its callers see it: ad requests, banner
// views and interstitials, each with a delegate that hears of loads,
// failures, full screens and the user leaving the application. Loads are
// answered on the main run loop. The control functions are for tests: the
// requests sent, the fill, the error code, the latency, clicks and closes.

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/View.h"

namespace uikit
{
class ViewController;
}

namespace corvel
{
// The test-device identifier of a simulator.
extern const char* const kSimulatorID;

struct AdSize
{
    double width = 0.0;
    double height = 0.0;
    int flags = 0;
};
// An ad size of these points and no flags.
AdSize AdSizeFromSize(double width, double height);

struct RequestError
{
    int code = 0;
};

class Request
{
public:
    void SetTagForChildDirectedTreatment(bool childDirected);
    void SetTestDevices(const std::vector<std::string>& devices);

    bool IsChildDirectedTagged() const { return m_Tagged; }
    bool IsChildDirected() const { return m_ChildDirected; }
    const std::vector<std::string>& GetTestDevices() const { return m_TestDevices; }

private:
    bool m_Tagged = false;
    bool m_ChildDirected = false;
    std::vector<std::string> m_TestDevices;
};

class BannerView;
class Interstitial;

class BannerViewDelegate
{
public:
    virtual void AdViewDidReceiveAd(BannerView& view) = 0;
    virtual void AdViewDidFailToReceiveAd(BannerView& view, const RequestError& error) = 0;
    virtual void AdViewWillPresentScreen(BannerView& view) = 0;
    virtual void AdViewWillDismissScreen(BannerView& view) = 0;
    virtual void AdViewDidDismissScreen(BannerView& view) = 0;
    virtual void AdViewWillLeaveApplication(BannerView& view) = 0;

protected:
    ~BannerViewDelegate() = default;
};

// Made through std::make_shared: answers look for the banner still there.
class BannerView : public uikit::View, public std::enable_shared_from_this<BannerView>
{
public:
    explicit BannerView(const AdSize& size);
    ~BannerView() override;

    const AdSize& GetAdSize() const { return m_Size; }
    void SetAdUnitID(const std::string& adUnitID) { m_AdUnitID = adUnitID; }
    const std::string& GetAdUnitID() const { return m_AdUnitID; }
    // Not owned; null stops the reports.
    void SetDelegate(BannerViewDelegate* delegate) { m_Delegate = delegate; }
    BannerViewDelegate* GetDelegate() const { return m_Delegate; }
    void SetRootViewController(uikit::ViewController* controller) { m_Root = controller; }
    uikit::ViewController* GetRootViewController() const { return m_Root; }
    void LoadRequest(const Request& request);

    // Tests: the user taps the banner, which leaves the application.
    void SimulateClick();

private:
    AdSize m_Size;
    std::string m_AdUnitID;
    BannerViewDelegate* m_Delegate = nullptr;
    uikit::ViewController* m_Root = nullptr;
};

class InterstitialDelegate
{
public:
    virtual void InterstitialDidReceiveAd(Interstitial& ad) = 0;
    virtual void InterstitialDidFailToReceiveAd(Interstitial& ad, const RequestError& error) = 0;
    virtual void InterstitialWillPresentScreen(Interstitial& ad) = 0;
    virtual void InterstitialWillDismissScreen(Interstitial& ad) = 0;
    virtual void InterstitialDidDismissScreen(Interstitial& ad) = 0;
    virtual void InterstitialWillLeaveApplication(Interstitial& ad) = 0;

protected:
    ~InterstitialDelegate() = default;
};

// Made through std::make_shared. One ad per interstitial: once shown it is
// no longer ready.
class Interstitial : public std::enable_shared_from_this<Interstitial>
{
public:
    explicit Interstitial(const std::string& adUnitID);
    ~Interstitial();
    Interstitial(const Interstitial&) = delete;
    Interstitial& operator=(const Interstitial&) = delete;

    const std::string& GetAdUnitID() const { return m_AdUnitID; }
    void SetDelegate(InterstitialDelegate* delegate) { m_Delegate = delegate; }
    InterstitialDelegate* GetDelegate() const { return m_Delegate; }
    void LoadRequest(const Request& request);
    bool IsReady() const { return m_Ready; }
    // Covers the controller's view until closed; nothing when not ready.
    void PresentFromRootViewController(uikit::ViewController* controller);

    bool IsOnScreen() const { return m_Screen != nullptr; }
    // Tests: the user taps the ad (leaving the application) or closes it.
    void SimulateClick();
    void SimulateClose();

private:
    std::string m_AdUnitID;
    InterstitialDelegate* m_Delegate = nullptr;
    bool m_Ready = false;
    struct Screen;
    std::shared_ptr<Screen> m_Screen;
};

namespace control
{
struct SentRequest
{
    // "banner" or "interstitial".
    std::string kind;
    std::string adUnitID;
    AdSize size;
    Request request;
};

void Reset();
const std::vector<SentRequest>& GetRequests();
void SetLatency(double seconds);
// Unfilled loads fail with the error code.
void SetFill(bool filled);
void SetErrorCode(int code);
}  // namespace control
}  // namespace corvel
