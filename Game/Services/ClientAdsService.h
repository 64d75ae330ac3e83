#pragma once
// ClientAdsService: the cloud client's ads as the game reaches them, through the client's ads
// bridge (Svc.ServiceAds): the placements' ads and what the game hears of them, a placement's new
// ad state and the result of an ad action (a reward with its voucher text). The client reports
// both from its tick on the main thread; the listeners set here receive them until Close.
#include "Bindings/generated/script/ServiceAds.h"
#include "Game/Services/AdsService.h"

namespace Game
{
class ClientAdsService final : public AdsService
{
    MANAGED_CLASS(ClientAdsService, AdsService)
public:
    // (placement, ad state: 4 when the placement has no ad); (placement, ad result, text).
    using StateListener = managed::Delegate<void(managed::Ref<managed::String>, int32_t)>;
    using ResultListener = managed::Delegate<void(managed::Ref<managed::String>, int32_t, managed::Ref<managed::String>)>;

    void Open(managed::Ref<Svc::ServiceAds> service);
    // Each replaces the earlier listener; null stops the reports.
    void SetStateListener(managed::Ref<StateListener> listener);
    void SetResultListener(managed::Ref<ResultListener> listener);
    // The game is done with the ads: the client's ads end (while their manager lives), later calls
    // answer as for no ads, and nothing more is heard.
    void Close();
    // The placement's state now (4 for one never loaded, and after Close).
    int32_t GetState(managed::Ref<managed::String> placement);

    managed::Ref<Svc::ServiceAds> GetService() const { return m_Service; }

    // The client's operations; without a service (and for a null placement) they do nothing and
    // show answers false.
    void startSession() override;
    void createAd(managed::Ref<managed::String> placement) override;
    // The renderer hears the creative's bytes on the main thread, from the client's tick.
    void createAdWithRenderer(managed::Ref<managed::String> placement, managed::Ref<RenderContentHandler> renderer) override;
    void createAdInArea(managed::Ref<managed::String> placement, int32_t x, int32_t y, int32_t width, int32_t height) override;
    bool show(managed::Ref<managed::String> placement) override;
    void hide(managed::Ref<managed::String> placement) override;
    void refresh(managed::Ref<managed::String> placement) override;
    void handleClick(managed::Ref<managed::String> placement) override;
    void trackEvent(managed::Ref<managed::String> placement, int32_t event) override;
    void setListener(managed::Ref<PlacementActionHandler> listener) override;

private:
    managed::Ref<Svc::ServiceAds> Usable(const managed::Ref<managed::String>& placement) const;

    managed::Ref<StateListener> m_StateListener;
    managed::Ref<ResultListener> m_ResultListener;
    managed::Ref<PlacementActionHandler> m_PlacementListener;
    managed::Ref<Svc::ServiceAds> m_Service;
};
}  // namespace Game
