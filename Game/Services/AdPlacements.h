#pragma once
// AdPlacements: the game's six ad placements over the ads service (OnlineServices::get_Ads). Init
// starts the service once, loads the placements the build configuration enables and from then on
// keeps every placement's last state from the service's state events, reporting the changes to
// analytics. Before Init, and without an ads service, nothing is ready and every command answers
// false. The image placement's picture is kept for the game's own banner.
#include "Game/Services/AdImage.h"
#include "Platform/Managed/Collections/Dictionary.h"

namespace Game
{
class AdPlacements final : public managed::Object
{
    MANAGED_CLASS(AdPlacements, managed::Object)
public:
    using StateTable = managed::Dictionary<managed::Ref<managed::String>, int32_t>;

    // The ads service's states: a placement's ad can be shown; the state every placement starts in.
    static constexpr int32_t kReadyState = 3;
    static constexpr int32_t kStartState = 4;
    static constexpr int32_t kViewState = 1;
    static constexpr const char* kViewCountPrefix = "ad_views_";
    static constexpr const char* kViewEvent = "ad_view";
    static constexpr const char* kExpandedEvent = "ad_expanded";
    static constexpr const char* kReadyEvent = "ad_ready";
    static constexpr const char* kPlacementParameter = "placement";
    static constexpr const char* kCountParameter = "count";

    static managed::Ref<AdImage> Image;
    static managed::Ref<managed::String> ButtonPlacement;
    static managed::Ref<managed::String> OfferPlacement;
    static managed::Ref<managed::String> TimeOfferPlacement;
    static managed::Ref<managed::String> ImagePlacement;
    static managed::Ref<managed::String> ExtraPlacement;
    static managed::Ref<managed::String> CooldownPlacement;
    static bool Initialized;
    static bool LastShowResult;
    static managed::Ref<StateTable> States;

    static void Init();
    static void OnAdStateChanged(managed::Ref<managed::String> placement, int32_t state);
    static managed::Ref<ZelvoEngine::Texture2D> GetImageTexture();
    static bool get_LastShowResult() { return LastShowResult; }

    static bool IsPlacementReady(managed::Ref<managed::String> placement);
    static bool IsButtonVideoReady() { return IsPlacementReady(get_ButtonPlacement()); }
    static bool IsOfferVideoReady() { return IsPlacementReady(get_OfferPlacement()); }
    static bool IsRewardedVideoReady() { return IsPlacementReady(get_TimeOfferPlacement()); }
    static bool IsImageAdReady() { return IsPlacementReady(get_ImagePlacement()); }

    // Each asks the service only for a placement it knows; false otherwise.
    static bool RefreshPlacement(managed::Ref<managed::String> placement);
    static bool ShowPlacement(managed::Ref<managed::String> placement);
    static bool HidePlacement(managed::Ref<managed::String> placement);
    // These ask the service whatever the placement's state.
    static bool RefreshButtonVideo() { return RefreshAlways(get_ButtonPlacement()); }
    static bool RefreshOfferVideo() { return RefreshAlways(get_OfferPlacement()); }
    static bool RefreshRewardedVideo() { return RefreshAlways(get_TimeOfferPlacement()); }
    static bool ShowButtonVideo() { return ShowAlways(get_ButtonPlacement()); }
    static bool ShowOfferVideo() { return ShowAlways(get_OfferPlacement()); }
    static bool ShowRewardedVideo() { return ShowAlways(get_TimeOfferPlacement()); }
    static bool HideButtonVideo() { return HideAlways(get_ButtonPlacement()); }
    static bool HideOfferVideo() { return HideAlways(get_OfferPlacement()); }
    static bool HideRewardedVideo() { return HideAlways(get_TimeOfferPlacement()); }

    static bool TrackImageAdImpression();
    static void HideAndRefreshImageAd();
    static void ClickImageAd();

    // The names are made on first use.
    static managed::Ref<managed::String> get_ButtonPlacement();
    static managed::Ref<managed::String> get_OfferPlacement();
    static managed::Ref<managed::String> get_TimeOfferPlacement();
    static managed::Ref<managed::String> get_ImagePlacement();
    static managed::Ref<managed::String> get_ExtraPlacement();
    static managed::Ref<managed::String> get_CooldownPlacement();
    static managed::Ref<managed::String> GetRewardedPlacementName() { return get_CooldownPlacement(); }

    // Back to the state before Init (tests and a restarted client).
    static void Reset();

private:
    static bool Knows(const managed::Ref<managed::String>& placement);
    static managed::Ref<managed::String> NameOf(managed::Ref<managed::String>& field, const char* text);
    static bool RefreshAlways(managed::Ref<managed::String> placement);
    static bool ShowAlways(managed::Ref<managed::String> placement);
    static bool HideAlways(managed::Ref<managed::String> placement);
};
}  // namespace Game
