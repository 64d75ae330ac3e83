#pragma once
// ClientScreensMenu: the demo's own buttons for the cloud client's screens that no screen of the
// demo's game opens. Account opens the client's login views at sign-in (sign in, register, or close
// them and play on as a guest); Store the store's page of a product; Ads the ad network's
// interstitial and, once it is closed, the network's banner at the foot of the screen until the
// menu goes (away while a screen of the game covers the menu, which dims all under it); Age the client's date-of-birth query. A note (editor-set, may be none) tells for
// noteSeconds how the login ended (signed in, still signed in to the account the player had, a
// guest, failed), that the query was answered, or that no ad came: at once when the service cannot
// be reached (its connection refused), else within waitLimit seconds; while the ads are asked for it
// says so. The buttons wake the cloud client when the run names a cloud server.
#include <memory>
#include <string>

#include "Bindings/script/AgeGenderQuery.h"
#include "Game/Services/ServiceProbe.h"
#include "Game/Utility/ServiceWait.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class TextLabel;
struct StoreScreen;

class ClientScreensMenu final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ClientScreensMenu, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kBannerPlacement = "menu_banner";
    static constexpr const char* kInterstitialPlacement = "menu_interstitial";
    static constexpr const char* kStoreProduct = "1000001";
    // The banner's place in window pixels: the foot of the screen, left of the menu's button row.
    static constexpr int32_t kBannerX = 0, kBannerY = 590, kBannerWidth = 320, kBannerHeight = 50;
    static constexpr const char* kSignedInKey = "account.signedin";
    static constexpr const char* kGuestKey = "account.guest";
    static constexpr const char* kStillSignedInKey = "account.still";
    static constexpr const char* kLoginFailedKey = "account.failed";
    static constexpr const char* kNoAdKey = "ads.none";
    static constexpr const char* kAdsWaitingKey = "ads.waiting";
    static constexpr const char* kAgeAnsweredKey = "age.answered";

    managed::Ref<TextLabel> note;
    // The query while it is used.
    managed::Ref<Svc::AgeGenderQuery> ageQuery;
    // Asks whether the service answers while the ads are waited for.
    managed::Ref<ServiceProbe> adsProbe;
    float waitLimit = 10.0f;
    float noteSeconds = 4.0f;

    void Update();
    void OnDisable();
    void OnDestroy();

    // The buttons.
    void OpenAccount();
    void OpenStore();
    void ShowAds();
    void OpenAgeQuery();

    void OnLoggedIn();
    void OnLoginFailed(int32_t code, managed::Ref<managed::String> text);
    void OnAdState(managed::Ref<managed::String> placement, int32_t state);
    void OnAgeAnswered(int32_t age, managed::Ref<managed::String> dateOfBirth, managed::Ref<managed::String> gender);
    void OnAgeCancelled();
    void OnAdsServiceAnswered(bool answered);

private:
    enum AdsStep
    {
        kNoAds = 0,
        kWaitingForInterstitial,
        kInterstitialUp,
        kWaitingForBanner,
        kBannerUp,
        kBannerCovered,
    };

    static void WakeCloudClient();
    void GiveUpOnAds();
    void DropAdsProbe();
    static std::string SignedInAccount();
    void ShowNote(const char* key, managed::Ref<managed::String> argument = nullptr);
    // The waiting words stay up until the ad shows or the wait ends.
    void ShowWaitingNote();
    void EndWaitingNote();
    void ListenToAdStates(bool listening);
    bool ShowWhenReady(const char* placement);
    // The banner goes while the menu is covered, and comes back after.
    void KeepBannerUncovered();

    ServiceWait m_AdsWait;
    ServiceWait m_NoteShown;
    int32_t m_AdsStep = kNoAds;
    bool m_Listening = false;
    bool m_AgeQueryShown = false;
    bool m_WaitingNoteShown = false;
    std::shared_ptr<StoreScreen> m_Store;
};
}  // namespace Game
