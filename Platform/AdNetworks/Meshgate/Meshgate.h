#pragma once
// The Meshgate mediation network as its callers see it: a manager started
// with a delegate, the mediation server, a DCN and feature flags, which
// asks its delegate for the settings of its two mediation partners (Brindle
// and Tallow) and reports banner ads by position; banner ad views that fetch
// a new ad on request; interstitials by position with their own delegate.
// Callbacks arrive on the main run loop. The control functions and
// Simulate calls are for tests.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/View.h"

namespace uikit
{
class ViewController;
}

namespace meshgate
{
extern const char* const kMediationServerURL;

extern const char* const kFeatureSmsActionsOff;
extern const char* const kFeaturePhoneDiallingOff;
extern const char* const kFeatureCalendarActionsOff;
extern const char* const kFeatureAutomaticBannerRedirectsOn;
extern const char* const kFeatureCoppa;

// The twelve names of the Brindle partner's dictionary, each its own value.
extern const char* const kBrindleAdWillTerminateApplication;
extern const char* const kBrindleAdWasTapped;
extern const char* const kBrindleModalWillAppear;
extern const char* const kBrindleModalDidAppear;
extern const char* const kBrindleModalWillDismiss;
extern const char* const kBrindleModalDidDismiss;
extern const char* const kBrindleKeyboardWillObscureAd;
extern const char* const kBrindleKeyboardWillHide;
extern const char* const kBrindleAdObjectKey;
extern const char* const kBrindleAdTypeKey;
extern const char* const kBrindleAdTypeBanner;
extern const char* const kBrindleAdTypeInterstitial;

using Dictionary = std::map<std::string, std::string>;

class AdView;
class Interstitial;

class ManagerDelegate
{
public:
    virtual void FillBrindleDictionary(Dictionary& dictionary) = 0;
    virtual void FillTallowLocationDictionary(Dictionary& dictionary) = 0;
    virtual void AdReceived(AdView& view, const std::string& position) = 0;
    virtual void FailedToReceiveAd(const std::string& position) = 0;

protected:
    ~ManagerDelegate() = default;
};

class Manager
{
public:
    // Asks the delegate for the partners' dictionaries. The delegate stays until Reset.
    static void Start(ManagerDelegate* delegate, const std::string& mediationURL, const std::string& dcn,
                      const Dictionary* attributes, const std::vector<std::string>& features);
    // Where interstitials show. Not owned.
    static void SetCurrentViewController(uikit::ViewController* controller);
    static uikit::ViewController* GetCurrentViewController();
};

// Made through std::make_shared.
class AdView : public uikit::View, public std::enable_shared_from_this<AdView>
{
public:
    explicit AdView(const std::string& position);
    ~AdView() override;

    const std::string& GetPosition() const { return m_Position; }
    void SetRefreshInterval(int seconds) { m_RefreshInterval = seconds; }
    int GetRefreshInterval() const { return m_RefreshInterval; }
    // Fetches a new ad, reported to the manager's delegate.
    void RollOver();

private:
    std::string m_Position;
    int m_RefreshInterval = 0;
};

class InterstitialDelegate
{
public:
    virtual void InterstitialReady(Interstitial& ad) = 0;
    virtual void InterstitialFailedToReceive(Interstitial& ad) = 0;
    virtual void InterstitialWillBegin(Interstitial& ad) = 0;
    virtual void InterstitialDidClose(Interstitial& ad) = 0;
    virtual void InterstitialDisplayError(Interstitial& ad) = 0;

protected:
    ~InterstitialDelegate() = default;
};

// Made through std::make_shared. One loaded ad at a time; showing uses it.
class Interstitial : public std::enable_shared_from_this<Interstitial>
{
public:
    Interstitial(const std::string& position, InterstitialDelegate* delegate);
    ~Interstitial();
    Interstitial(const Interstitial&) = delete;
    Interstitial& operator=(const Interstitial&) = delete;

    const std::string& GetPosition() const { return m_Position; }
    void SetDelegate(InterstitialDelegate* delegate) { m_Delegate = delegate; }
    InterstitialDelegate* GetDelegate() const { return m_Delegate; }
    bool IsAdLoaded() const { return m_Loaded; }
    void GetAd();
    // Over the manager's current controller; a display error without a
    // loaded ad or with the control's display errors on.
    void Show();

    bool IsOnScreen() const { return m_Screen != nullptr; }
    void SimulateClose();

private:
    std::string m_Position;
    InterstitialDelegate* m_Delegate;
    bool m_Loaded = false;
    struct Screen;
    std::shared_ptr<Screen> m_Screen;
};

namespace control
{
struct StartCall
{
    int count = 0;
    std::string mediationURL;
    std::string dcn;
    bool attributesGiven = false;
    std::vector<std::string> features;
    Dictionary brindle;
    Dictionary tallowLocation;
};

void Reset();
const StartCall& GetStart();
void SetLatency(double seconds);
void SetFill(bool filled);
void SetDisplayError(bool failing);
}  // namespace control
}  // namespace meshgate
