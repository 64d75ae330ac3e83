#pragma once
// AdsService: the ads as the game's script code reaches them, one ad slot per placement name. The
// game holds one (OnlineServices::get_Ads): the client's through its ads bridge (ClientAdsService)
// when the cloud client runs, OfflineAds otherwise, a test's scripted one in tests. A placement's state changes
// and its ad events reach the game through OnlineServices' ad events, on the main thread.
// This base is the service that is not there: nothing loads, nothing shows.
#include "Platform/Managed/Array.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/String.h"

namespace Game
{
class AdsService : public managed::Object
{
    MANAGED_CLASS(AdsService, managed::Object)
public:
    // (placement, content type, bytes) -> whether the game took the creative to draw it itself.
    using RenderContentHandler = managed::Delegate<bool(managed::Ref<managed::String>, managed::Ref<managed::String>,
                                                        managed::Ref<managed::Array<uint8_t>>)>;
    // (placement, action of an ad's link) -> whether the game took the action.
    using PlacementActionHandler = managed::Delegate<bool(managed::Ref<managed::String>, managed::Ref<managed::String>)>;

    virtual void startSession() {}
    // A placement is made and fetched by its first creation; later ones change nothing.
    virtual void createAd(managed::Ref<managed::String> placement) {}
    virtual void createAdWithRenderer(managed::Ref<managed::String> placement, managed::Ref<RenderContentHandler> renderer) {}
    // The screen rectangle, in pixels, in which the placement's ads may draw.
    virtual void createAdInArea(managed::Ref<managed::String> placement, int32_t x, int32_t y, int32_t width, int32_t height) {}
    // True when the placement's ad was put on screen now.
    virtual bool show(managed::Ref<managed::String> placement) { return false; }
    virtual void hide(managed::Ref<managed::String> placement) {}
    // Asks for a new ad of the placement.
    virtual void refresh(managed::Ref<managed::String> placement) {}
    virtual void handleClick(managed::Ref<managed::String> placement) {}
    // Impression (0) or click (1) of an ad the game draws itself.
    virtual void trackEvent(managed::Ref<managed::String> placement, int32_t event) {}
    // The one listener of the placements' link actions; null clears it.
    virtual void setListener(managed::Ref<PlacementActionHandler> listener) {}
};
}  // namespace Game
