#include "Game/Utility/ClientScreensMenu.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/UpdateAgent.h"
#include "Game/MenusTwo/MainMenuScreen.h"
#include "Game/Services/ClientAdsService.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Services/SvcGlobals.h"
#include "Game/Utility/TextLabel.h"
#include "Platform/UIKit/StoreProductViewController.h"
// Below the proxies: the store's product page (docs/game-and-cloud-client.md).
#include "Quillon/source/pf/StoreDelegate.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Rendering/TextMesh.h"

MANAGED_REGISTER(Game::ClientScreensMenu, Game::kGameImage, "", "ClientScreensMenu")
{
    builder.Sealed();
    MANAGED_FIELD(note);
    MANAGED_FIELD(ageQuery);
    MANAGED_FIELD(adsProbe);
    MANAGED_FIELD(waitLimit);
    MANAGED_FIELD(noteSeconds);
    MANAGED_NATIVE_FIELD(m_AdsWait);
    MANAGED_NATIVE_FIELD(m_NoteShown);
    MANAGED_NATIVE_FIELD(m_AdsStep);
    MANAGED_NATIVE_FIELD(m_Listening);
    MANAGED_NATIVE_FIELD(m_AgeQueryShown);
    MANAGED_NATIVE_FIELD(m_WaitingNoteShown);
    MANAGED_NATIVE_FIELD(m_Store);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OpenAccount);
    MANAGED_METHOD(OpenStore);
    MANAGED_METHOD(ShowAds);
    MANAGED_METHOD(OpenAgeQuery);
    MANAGED_METHOD(OnLoggedIn);
    MANAGED_METHOD(OnLoginFailed);
    MANAGED_METHOD(OnAdState);
    MANAGED_METHOD(OnAgeAnswered);
    MANAGED_METHOD(OnAgeCancelled);
    MANAGED_METHOD(OnAdsServiceAnswered);
}

namespace Game
{
using managed::Ref;
using managed::String;

// The page is kept for the next showing: its own Done button is what closes it. The local store
// knows the product first: the maker's other game, free.
struct StoreScreen
{
    static bool Catalogue()
    {
        uikit::StoreProductViewController::SetCatalogProduct(ClientScreensMenu::kStoreProduct, {"Zelvo Rovers", 0, ""});
        return true;
    }
    // Before the page, which reads the catalogue.
    bool catalogued = Catalogue();
    pf::StoreDelegate delegate;
    uikit::StoreProductViewController page{ClientScreensMenu::kStoreProduct};
};

namespace
{
constexpr int32_t kCancelledCode = 1;
constexpr int32_t kSignInView = 1;
constexpr int32_t kRegisteredAccount = 1;
constexpr int32_t kHidden = 0, kReady = 3;

Ref<String> Text(const char* text) { return String::FromUtf8(text); }

bool Is(const Ref<String>& placement, const char* name) { return placement && placement->ToUtf8() == name; }
}  // namespace

void ClientScreensMenu::WakeCloudClient()
{
    if (!OnlineServices::IsReady() && SvcGlobals::HasProgramServerAddress())
        ZelvoEngine::GameObject::Create(Text("OnlineServices"))->AddComponent<OnlineServices>();
}

void ClientScreensMenu::Update()
{
    const float frameTime = ZelvoEngine::Time::get_unscaledDeltaTime();
    if (m_NoteShown.TimedOut(frameTime) && note)
        note->get_gameObject()->SetActive(false);
    if (m_AdsWait.TimedOut(frameTime))
        GiveUpOnAds();
    KeepBannerUncovered();
}

void ClientScreensMenu::KeepBannerUncovered()
{
    if (m_AdsStep != kBannerUp && m_AdsStep != kBannerCovered)
        return;
    Ref<MainMenuScreen> menu = ZelvoEngine::Object::FindObjectOfType<MainMenuScreen>();
    const bool covered = menu && !menu->IsMenuIdle();
    if (covered && m_AdsStep == kBannerUp)
    {
        if (Ref<AdsService> ads = OnlineServices::get_Ads())
            ads->hide(Text(kBannerPlacement));
        m_AdsStep = kBannerCovered;
    }
    else if (!covered && m_AdsStep == kBannerCovered && ShowWhenReady(kBannerPlacement))
        m_AdsStep = kBannerUp;
}

void ClientScreensMenu::GiveUpOnAds()
{
    m_AdsWait.End();
    DropAdsProbe();
    m_AdsStep = kNoAds;
    ListenToAdStates(false);
    ShowNote(kNoAdKey);
}

void ClientScreensMenu::DropAdsProbe()
{
    if (adsProbe)
        adsProbe->Drop();
    adsProbe = nullptr;
}

// A service that cannot be reached sends no ad: the wait ends at once. One that answers has the
// rest of the wait to send it.
void ClientScreensMenu::OnAdsServiceAnswered(bool answered)
{
    adsProbe = nullptr;
    if (!answered && m_AdsStep == kWaitingForInterstitial)
        GiveUpOnAds();
}

// The banner belongs to the menu: it goes with it.
void ClientScreensMenu::OnDisable()
{
    ListenToAdStates(false);
    DropAdsProbe();
    m_AdsWait.End();
    EndWaitingNote();
    if (m_AdsStep == kBannerUp || m_AdsStep == kBannerCovered)
        if (Ref<AdsService> ads = OnlineServices::get_Ads())
            ads->hide(Text(kBannerPlacement));
    m_AdsStep = kNoAds;
}

void ClientScreensMenu::OnDestroy()
{
    ListenToAdStates(false);
    DropAdsProbe();
}

void ClientScreensMenu::OpenAccount()
{
    WakeCloudClient();
    Ref<CloudIdentity> identity = OnlineServices::get_Identity();
    if (!identity)
        return ShowNote(kLoginFailedKey);
    Ref<ClientScreensMenu> self(this);
    identity->LoginWithUI(kSignInView, CloudIdentity::Success::FromMethod(self, &ClientScreensMenu::OnLoggedIn),
                          CloudIdentity::Failure::FromMethod(self, &ClientScreensMenu::OnLoginFailed));
}

void ClientScreensMenu::OnLoggedIn() { ShowNote(kSignedInKey); }

// Closed without a new login: a player signed in to an account before stays signed in to it.
void ClientScreensMenu::OnLoginFailed(int32_t code, Ref<String>)
{
    if (code != kCancelledCode)
        return ShowNote(kLoginFailedKey);
    const std::string account = SignedInAccount();
    if (account.empty())
        return ShowNote(kGuestKey);
    ShowNote(kStillSignedInKey, String::FromUtf8(account.c_str()));
}

// The e-mail of the account the player is signed in to; empty for a guest or no one.
std::string ClientScreensMenu::SignedInAccount()
{
    Ref<CloudIdentity> identity = OnlineServices::get_Identity();
    if (!identity || !identity->service || identity->service->getAccountType() != kRegisteredAccount)
        return std::string();
    Ref<Svc::UserProfile> user = identity->service->getUserProfile();
    Ref<String> email = user ? user->getEmail() : nullptr;
    return email ? email->ToUtf8() : std::string();
}

void ClientScreensMenu::OpenStore()
{
    if (!m_Store)
        m_Store = std::make_shared<StoreScreen>();
    m_Store->delegate.presentStoreViewController(&m_Store->page);
}

void ClientScreensMenu::ShowAds()
{
    WakeCloudClient();
    Ref<AdsService> ads = OnlineServices::get_Ads();
    if (!ads)
        return ShowNote(kNoAdKey);
    // A banner on screen would keep the interstitial, of the same rank, from showing.
    if (m_AdsStep == kBannerUp || m_AdsStep == kBannerCovered)
        ads->hide(Text(kBannerPlacement));
    ads->createAd(Text(kInterstitialPlacement));
    ads->createAdInArea(Text(kBannerPlacement), kBannerX, kBannerY, kBannerWidth, kBannerHeight);
    ListenToAdStates(true);
    m_AdsStep = kWaitingForInterstitial;
    m_AdsWait.limit = waitLimit;
    m_AdsWait.Begin();
    if (ShowWhenReady(kInterstitialPlacement))
    {
        m_AdsStep = kInterstitialUp;
        return;
    }
    ShowWaitingNote();
    DropAdsProbe();
    if (Ref<CloudIdentity> identity = OnlineServices::get_Identity())
        adsProbe = ServiceProbe::Start(identity->service,
                                       ServiceProbe::AnswerHandler::FromMethod(Ref<ClientScreensMenu>(this), &ClientScreensMenu::OnAdsServiceAnswered));
}

// A placement that is ready, or whose ad was shown and closed, shows at once.
bool ClientScreensMenu::ShowWhenReady(const char* placement)
{
    Ref<ClientAdsService> ads = managed::As<ClientAdsService>(OnlineServices::get_Ads());
    if (!ads)
        return false;
    const int32_t state = ads->GetState(Text(placement));
    if ((state != kReady && state != kHidden) || !ads->show(Text(placement)))
        return false;
    m_AdsWait.End();
    EndWaitingNote();
    return true;
}

void ClientScreensMenu::OnAdState(Ref<String> placement, int32_t state)
{
    // Ready, or the banner's hiding done (until then it holds the screen against it).
    if (m_AdsStep == kWaitingForInterstitial && ((Is(placement, kInterstitialPlacement) && state == kReady) ||
                                                 (Is(placement, kBannerPlacement) && state == kHidden)))
    {
        if (ShowWhenReady(kInterstitialPlacement))
            m_AdsStep = kInterstitialUp;
    }
    else if (m_AdsStep == kInterstitialUp && Is(placement, kInterstitialPlacement) && state == kHidden)
    {
        // The interstitial came: a banner that does not is not worth a note.
        m_AdsStep = kWaitingForBanner;
        if (ShowWhenReady(kBannerPlacement))
            m_AdsStep = kBannerUp;
    }
    else if (m_AdsStep == kWaitingForBanner && Is(placement, kBannerPlacement) && state == kReady)
    {
        if (ShowWhenReady(kBannerPlacement))
            m_AdsStep = kBannerUp;
    }
}

// As the game's start-up offers it, cancellable, in white with a green highlight; the client's own
// title.
void ClientScreensMenu::OpenAgeQuery()
{
    if (m_AgeQueryShown)
        return;
    // One query, shown again at each press: it keeps its answer's controls as they were.
    if (!ageQuery)
    {
        if (!UpdateAgent::HasAgeQueryDialog())
            return;
        ageQuery = managed::New<Svc::AgeGenderQuery>(true, String::Empty());
        UpdateAgent::ColourAgeQuery(ageQuery);
    }
    m_AgeQueryShown = true;
    Ref<ClientScreensMenu> self(this);
    ageQuery->show(Svc::AgeGenderQuery::CompletedHandler::FromMethod(self, &ClientScreensMenu::OnAgeAnswered),
                   Svc::AgeGenderQuery::CancelledHandler::FromMethod(self, &ClientScreensMenu::OnAgeCancelled));
}

void ClientScreensMenu::OnAgeAnswered(int32_t, Ref<String>, Ref<String>)
{
    m_AgeQueryShown = false;
    ShowNote(kAgeAnsweredKey);
}

void ClientScreensMenu::OnAgeCancelled() { m_AgeQueryShown = false; }

void ClientScreensMenu::ListenToAdStates(bool listening)
{
    if (listening == m_Listening)
        return;
    m_Listening = listening;
    Ref<OnlineServices::AdStateHandler> handler =
        OnlineServices::AdStateHandler::FromMethod(Ref<ClientScreensMenu>(this), &ClientScreensMenu::OnAdState);
    if (listening)
        OnlineServices::add_AdStateChanged(handler);
    else
        OnlineServices::remove_AdStateChanged(handler);
}

void ClientScreensMenu::ShowWaitingNote()
{
    ShowNote(kAdsWaitingKey);
    m_NoteShown.End();
    m_WaitingNoteShown = true;
}

void ClientScreensMenu::EndWaitingNote()
{
    if (!m_WaitingNoteShown)
        return;
    m_WaitingNoteShown = false;
    if (note)
        note->get_gameObject()->SetActive(false);
}

void ClientScreensMenu::ShowNote(const char* key, Ref<String> argument)
{
    m_WaitingNoteShown = false;
    if (!note)
        return;
    Ref<managed::Array<Ref<String>>> arguments;
    if (argument)
    {
        arguments = managed::Array<Ref<String>>::New(1);
        (*arguments)[0] = argument;
    }
    note->SetArguments(arguments);
    note->get_gameObject()->SetActive(true);
    if (Ref<ZelvoEngine::TextMesh> mesh = note->get_gameObject()->GetComponent<ZelvoEngine::TextMesh>())
        mesh->set_text(Text(key));
    note->LocalizeCurrentText(nullptr);
    m_NoteShown.limit = noteSeconds;
    m_NoteShown.Begin();
}
}  // namespace Game
