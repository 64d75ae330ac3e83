#pragma once
// ClientAdsService: the cloud client's ads service as the game hears it: a placement's new ad
// state and the result of an ad action (a reward with its voucher text). The client reports both
// from its tick on the main thread; the listeners set here receive them. The client's service is
// the manager's (it goes before the identity it uses); its reports reach this proxy only while
// the proxy lives.
#include <memory>

#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/String.h"

namespace svc
{
class Ads;
}

namespace Game
{
class CloudServiceManager;

class ClientAdsService final : public managed::Object
{
    MANAGED_CLASS(ClientAdsService, managed::Object)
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

private:
    managed::Ref<StateListener> m_StateListener;
    managed::Ref<ResultListener> m_ResultListener;
    svc::Ads* m_Ads = nullptr;
    // The client's callbacks hold it weakly: a report after the proxy is gone finds nothing.
    std::shared_ptr<ClientAdsService*> m_Self;
};
}  // namespace Game
