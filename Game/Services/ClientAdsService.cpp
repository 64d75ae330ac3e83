#include "Game/Services/ClientAdsService.h"

#include "Client/ads/Ads.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Services/CloudServiceManager.h"

MANAGED_REGISTER(Game::ClientAdsService, Game::kGameImage, "", "ClientAdsService")
{
    builder.Sealed();
    MANAGED_FIELD(manager);
    MANAGED_FIELD(m_StateListener);
    MANAGED_FIELD(m_ResultListener);
    MANAGED_NATIVE_FIELD(m_Ads);
    MANAGED_NATIVE_FIELD(m_Self);
    MANAGED_METHOD(SetStateListener);
    MANAGED_METHOD(SetResultListener);
    MANAGED_METHOD(GetState);
    MANAGED_METHOD(Close);
}

namespace Game
{
using managed::Ref;
using managed::String;

void ClientAdsService::Open(CloudServiceManager& owner, svc::Ads& ads)
{
    manager = Ref<CloudServiceManager>(&owner);
    m_Ads = &ads;
    m_Self = std::make_shared<ClientAdsService*>(this);
    std::weak_ptr<ClientAdsService*> self = m_Self;
    ads.setStateChangedCallback([self](const std::string& placement, svc::Ads::State state) {
        std::shared_ptr<ClientAdsService*> proxy = self.lock();
        if (!proxy)
            return;
        if (Ref<StateListener> to = (*proxy)->m_StateListener)
            to->Invoke(String::FromUtf8(placement), static_cast<int32_t>(state));
    });
    ads.setRewardCallback([self](const std::string& placement, svc::Ads::RewardResult result, const std::string& voucher) {
        std::shared_ptr<ClientAdsService*> proxy = self.lock();
        if (!proxy)
            return;
        if (Ref<ResultListener> to = (*proxy)->m_ResultListener)
            to->Invoke(String::FromUtf8(placement), static_cast<int32_t>(result), String::FromUtf8(voucher));
    });
}

void ClientAdsService::SetStateListener(Ref<StateListener> listener) { m_StateListener = std::move(listener); }
void ClientAdsService::SetResultListener(Ref<ResultListener> listener) { m_ResultListener = std::move(listener); }

void ClientAdsService::Close()
{
    m_Ads = nullptr;
    m_Self.reset();
}

int32_t ClientAdsService::GetState(Ref<String> placement)
{
    if (!m_Ads || !placement)
        return svc::Ads::Unavailable;
    return static_cast<int32_t>(m_Ads->getState(placement->ToUtf8()));
}
}  // namespace Game
