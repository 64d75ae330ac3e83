#pragma once
// ClientAdsService: the cloud client's ads service as the game reaches it: the placements' ads and
// what the game hears of them, a placement's new ad state and the result of an ad action (a reward
// with its voucher text). The client reports both
// from its tick on the main thread; the listeners set here receive them. The client's service is
// the manager's (it goes before the identity it uses); its reports reach this proxy only while
// the proxy lives.
#include <memory>

#include "Game/Services/SvcAds.h"
#include "Platform/Managed/List.h"

namespace svc
{
class Ads;
}

namespace Game
{
class CloudServiceManager;

class ClientAdsService final : public SvcAds
{
    MANAGED_CLASS(ClientAdsService, SvcAds)
public:
    // (placement, ad state: 4 when the placement has no ad); (placement, ad result, text).
    using StateListener = managed::Delegate<void(managed::Ref<managed::String>, int32_t)>;
    using ResultListener = managed::Delegate<void(managed::Ref<managed::String>, int32_t, managed::Ref<managed::String>)>;

    managed::Ref<CloudServiceManager> manager;

    void Open(CloudServiceManager& owner, svc::Ads& ads);
    // Each replaces the earlier listener; null stops the reports.
    void SetStateListener(managed::Ref<StateListener> listener);
    void SetResultListener(managed::Ref<ResultListener> listener);
    // The client's service is ending: later calls answer as for no ads.
    void Close();
    // The placement's state now (4 for one never loaded, and after Close).
    int32_t GetState(managed::Ref<managed::String> placement);

    svc::Ads* GetNative() const { return m_Ads; }

    // The client's operations; after Close they do nothing and show answers false.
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
    managed::Ref<StateListener> m_StateListener;
    managed::Ref<ResultListener> m_ResultListener;
    managed::Ref<PlacementActionHandler> m_PlacementListener;
    svc::Ads* m_Ads = nullptr;
    // The client's callbacks hold it weakly: a report after the proxy is gone finds nothing.
    std::shared_ptr<ClientAdsService*> m_Self;
    // The renderers handed to the client, kept while the proxy lives.
    managed::Ref<managed::List<managed::Ref<RenderContentHandler>>> m_Renderers;
};
}  // namespace Game
