/*
 * Drives the ad placements through the ads service and remembers the last state reported for each.
 * Init creates the ads, subscribes to state changes and fills a table with the start state; from
 * then on OnAdStateChanged writes the table and IsPlacementReady reads it. RefreshPlacement,
 * ShowPlacement and HidePlacement refuse a name outside the table, so they do nothing before Init,
 * while the Always variants need only the service. The state is static and shared, and Reset
 * clears it except for the cached placement names.
 */
#include "Game/Services/AdPlacements.h"

#include <string>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Services/AnalyticsReporter.h"
#include "Game/Services/OnlineServices.h"

MANAGED_REGISTER(Game::AdPlacements, Game::kGameImage, "", "AdPlacements")
{
    builder.Abstract().Sealed();
    MANAGED_STATIC_FIELD(Image);
    MANAGED_STATIC_FIELD(ButtonPlacement);
    MANAGED_STATIC_FIELD(OfferPlacement);
    MANAGED_STATIC_FIELD(TimeOfferPlacement);
    MANAGED_STATIC_FIELD(ImagePlacement);
    MANAGED_STATIC_FIELD(ExtraPlacement);
    MANAGED_STATIC_FIELD(CooldownPlacement);
    MANAGED_STATIC_FIELD(Initialized);
    MANAGED_STATIC_FIELD(LastShowResult);
    MANAGED_STATIC_FIELD(States);
    MANAGED_METHOD(Init);
    MANAGED_METHOD(OnAdStateChanged);
    MANAGED_METHOD(GetImageTexture);
    MANAGED_METHOD(get_LastShowResult);
    MANAGED_METHOD(IsPlacementReady);
    MANAGED_METHOD(IsButtonVideoReady);
    MANAGED_METHOD(IsOfferVideoReady);
    MANAGED_METHOD(IsRewardedVideoReady);
    MANAGED_METHOD(IsImageAdReady);
    MANAGED_METHOD(RefreshPlacement);
    MANAGED_METHOD(ShowPlacement);
    MANAGED_METHOD(HidePlacement);
    MANAGED_METHOD(RefreshButtonVideo);
    MANAGED_METHOD(RefreshOfferVideo);
    MANAGED_METHOD(RefreshRewardedVideo);
    MANAGED_METHOD(ShowButtonVideo);
    MANAGED_METHOD(ShowOfferVideo);
    MANAGED_METHOD(ShowRewardedVideo);
    MANAGED_METHOD(HideButtonVideo);
    MANAGED_METHOD(HideOfferVideo);
    MANAGED_METHOD(HideRewardedVideo);
    MANAGED_METHOD(TrackImageAdImpression);
    MANAGED_METHOD(HideAndRefreshImageAd);
    MANAGED_METHOD(ClickImageAd);
    MANAGED_METHOD(get_ButtonPlacement);
    MANAGED_METHOD(get_OfferPlacement);
    MANAGED_METHOD(get_TimeOfferPlacement);
    MANAGED_METHOD(get_ImagePlacement);
    MANAGED_METHOD(get_ExtraPlacement);
    MANAGED_METHOD(get_CooldownPlacement);
    MANAGED_METHOD(GetRewardedPlacementName);
    MANAGED_METHOD(Reset);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
Ref<String> PlacementName(const char* text) { return String::FromUtf8(text); }
}  // namespace

Ref<AdImage> AdPlacements::Image;
Ref<String> AdPlacements::ButtonPlacement;
Ref<String> AdPlacements::OfferPlacement;
Ref<String> AdPlacements::TimeOfferPlacement;
Ref<String> AdPlacements::ImagePlacement;
Ref<String> AdPlacements::ExtraPlacement;
Ref<String> AdPlacements::CooldownPlacement;
bool AdPlacements::Initialized = false;
bool AdPlacements::LastShowResult = false;
Ref<AdPlacements::StateTable> AdPlacements::States;

// Fills the field on first use and returns the same string afterwards, so the names can be asked
// for before Init.
Ref<String> AdPlacements::NameOf(Ref<String>& field, const char* text)
{
    if (!field)
        field = PlacementName(text);
    return field;
}

Ref<String> AdPlacements::get_ButtonPlacement() { return NameOf(ButtonPlacement, "button_video"); }
Ref<String> AdPlacements::get_OfferPlacement() { return NameOf(OfferPlacement, "offer_video"); }
Ref<String> AdPlacements::get_TimeOfferPlacement() { return NameOf(TimeOfferPlacement, "time_offer_video"); }
Ref<String> AdPlacements::get_ImagePlacement() { return NameOf(ImagePlacement, "image_banner"); }
Ref<String> AdPlacements::get_ExtraPlacement() { return NameOf(ExtraPlacement, "extra_interstitial"); }
Ref<String> AdPlacements::get_CooldownPlacement() { return NameOf(CooldownPlacement, "cooldown_video"); }

void AdPlacements::Init()
{
    // A second run would start another session, create the ads again and add the state listener
    // twice, which would count each view twice.
    if (Initialized)
        return;
    // Without the service there is nothing to load: the placements stay unknown, so nothing is
    // ready, and a later Init with a service still sets them up.
    Ref<AdsService> ads = OnlineServices::get_Ads();
    if (!ads)
        return;
    ads->startSession();
    Image = managed::New<AdImage>();
    // The name has to be set before content can arrive: OnContent refuses everything while Name is
    // null or differs from the name it is called with.
    Image->Name = get_ImagePlacement();
    if (!GameConfig::IsStringAEqualToLiteral())
        ads->createAd(get_TimeOfferPlacement());
    ads->createAdWithRenderer(get_ImagePlacement(), AdsService::RenderContentHandler::FromMethod(Image, &AdImage::OnContent));
    ads->createAd(get_CooldownPlacement());
    if (GameConfig::get_FlagE())
        ads->createAd(get_ExtraPlacement());
    if (GameConfig::get_FlagA())
        ads->createAd(get_ButtonPlacement());
    OnlineServices::add_AdStateChanged(OnlineServices::AdStateHandler::FromFunction(&OnAdStateChanged));
    States = managed::New<StateTable>();
    // Every name goes in, also those for which no ad was created above. Such a placement is known,
    // but it does not count as ready while its state is still the start state.
    for (const Ref<String>& placement : {get_ButtonPlacement(), get_OfferPlacement(), get_TimeOfferPlacement(), get_ImagePlacement(), get_ExtraPlacement(), get_CooldownPlacement()})
        States->set_Item(placement, kStartState);
    Initialized = true;
}

void AdPlacements::OnAdStateChanged(Ref<String> placement, int32_t state)
{
    if (!placement)
        return;
    // A placement missing from the table is not added to it, yet its views are still counted and
    // its events still sent below.
    if (Knows(placement))
        States->set_Item(placement, state);
    if (state == kStartState)
        return;
    // Any other state leaves the name null: it is kept in the table but sends no event.
    const char* eventName = state == kViewState ? kViewEvent : state == 2 ? kExpandedEvent : state == kReadyState ? kReadyEvent : nullptr;
    int32_t count = 0;
    if (ProgressStore::Store)
    {
        Ref<String> key = String::FromUtf8(std::string(kViewCountPrefix) + placement->ToUtf8());
        // The count is read for every state that gets here but raised only by a view. With 4
        // stored, a view stores and reports 5, and a ready event after it reports 5 as well.
        // Without a store, a view reports 1 and the other events 0.
        count = ProgressStore::GetInt(key, 0, ProgressStore::LocalStore, nullptr);
        if (state == kViewState)
            ProgressStore::SetIntCounter(key, ++count, ProgressStore::LocalStore);
    }
    else if (state == kViewState)
        count = 1;
    // Checked after the counting, so the stored view count keeps growing while analytics is off.
    if (!GameConfig::get_AnalyticsEnabled() || !eventName)
        return;
    Ref<AnalyticsReporter::Parameters> parameters = managed::New<AnalyticsReporter::Parameters>();
    parameters->set_Item(PlacementName(kPlacementParameter), placement);
    parameters->set_Item(PlacementName(kCountParameter), String::FromUtf8(std::to_string(count)));
    AnalyticsReporter::LogEvent(PlacementName(eventName), parameters);
}

Ref<ZelvoEngine::Texture2D> AdPlacements::GetImageTexture() { return Image ? Image->Texture : nullptr; }

// Also false while the table is null, which makes it the check for a finished Init.
bool AdPlacements::Knows(const Ref<String>& placement) { return States && placement && States->ContainsKey(placement); }

bool AdPlacements::IsPlacementReady(Ref<String> placement)
{
    int32_t state = kStartState;
    return Knows(placement) && States->TryGetValue(placement, state) && state == kReadyState;
}

bool AdPlacements::RefreshPlacement(Ref<String> placement) { return Knows(placement) && RefreshAlways(placement); }
bool AdPlacements::ShowPlacement(Ref<String> placement) { return Knows(placement) && ShowAlways(placement); }
bool AdPlacements::HidePlacement(Ref<String> placement) { return Knows(placement) && HideAlways(placement); }

// The result tells whether there was a service to ask, not whether a new ad was loaded.
bool AdPlacements::RefreshAlways(Ref<String> placement)
{
    Ref<AdsService> ads = OnlineServices::get_Ads();
    if (!ads)
        return false;
    ads->refresh(placement);
    return true;
}

bool AdPlacements::ShowAlways(Ref<String> placement)
{
    Ref<AdsService> ads = OnlineServices::get_Ads();
    if (!ads)
        return false;
    // Written only when the service is really asked. For an unknown placement or a missing service
    // the caller gets false, but LastShowResult keeps the value of the show before.
    LastShowResult = ads->show(placement);
    return LastShowResult;
}

bool AdPlacements::HideAlways(Ref<String> placement)
{
    Ref<AdsService> ads = OnlineServices::get_Ads();
    if (!ads)
        return false;
    ads->hide(placement);
    return true;
}

bool AdPlacements::TrackImageAdImpression()
{
    Ref<AdsService> ads = OnlineServices::get_Ads();
    // The event is sent only for an image ad that is ready; otherwise the caller gets false and
    // nothing is tracked.
    if (!ads || !IsImageAdReady())
        return false;
    ads->trackEvent(get_ImagePlacement(), 0);
    return true;
}

void AdPlacements::HideAndRefreshImageAd()
{
    if (Ref<AdsService> ads = OnlineServices::get_Ads())
    {
        // Neither call goes through Knows, so both reach the service even when Init has not run.
        // The old ad is hidden before a new one is asked for.
        ads->hide(get_ImagePlacement());
        ads->refresh(get_ImagePlacement());
    }
}

void AdPlacements::ClickImageAd()
{
    if (Ref<AdsService> ads = OnlineServices::get_Ads())
        ads->handleClick(get_ImagePlacement());
}

void AdPlacements::Reset()
{
    // The listener is there only if Init got to its end. It has to go before the flag is cleared,
    // or the next Init would add a second one and views would count double.
    if (Initialized)
        OnlineServices::remove_AdStateChanged(OnlineServices::AdStateHandler::FromFunction(&OnAdStateChanged));
    Initialized = false;
    LastShowResult = false;
    // Without the table every placement is unknown again, so readiness queries give false until
    // the next Init.
    States = nullptr;
    Image = nullptr;
}
}  // namespace Game
