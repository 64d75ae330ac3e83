#include "Game/Services/ClientAdsService.h"

#include <cstring>

#include "Client/ads/Ads.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Services/CloudServiceManager.h"

MANAGED_REGISTER(Game::ClientAdsService, Game::kGameImage, "", "ClientAdsService")
{
    builder.Sealed();
    MANAGED_FIELD(manager);
    MANAGED_FIELD(m_StateListener);
    MANAGED_FIELD(m_ResultListener);
    MANAGED_FIELD(m_PlacementListener);
    MANAGED_NATIVE_FIELD(m_Ads);
    MANAGED_NATIVE_FIELD(m_Self);
    MANAGED_FIELD(m_Renderers);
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
    ads.addLinkHandler([self](const std::string& placement, const std::string& action) {
        std::shared_ptr<ClientAdsService*> proxy = self.lock();
        if (!proxy)
            return false;
        Ref<PlacementActionHandler> to = (*proxy)->m_PlacementListener;
        return to && to->Invoke(String::FromUtf8(placement), String::FromUtf8(action));
    });
}

void ClientAdsService::setListener(Ref<PlacementActionHandler> listener) { m_PlacementListener = std::move(listener); }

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
namespace
{
// The client's ads take text; a null placement is no placement.
bool ClientAdsPlacementText(const Ref<String>& placement, std::string& text)
{
    if (!placement)
        return false;
    text = placement->ToUtf8();
    return true;
}
}  // namespace

void ClientAdsService::startSession()
{
    if (m_Ads)
        m_Ads->startSession();
}

void ClientAdsService::createAd(Ref<String> placement)
{
    std::string name;
    if (m_Ads && ClientAdsPlacementText(placement, name))
        m_Ads->load(name);
}

void ClientAdsService::createAdWithRenderer(Ref<String> placement, Ref<RenderContentHandler> renderer)
{
    std::string name;
    if (!m_Ads || !ClientAdsPlacementText(placement, name))
        return;
    if (!m_Renderers)
        m_Renderers = managed::New<managed::List<Ref<RenderContentHandler>>>();
    m_Renderers->Add(renderer);
    std::weak_ptr<ClientAdsService*> self = m_Self;
    m_Ads->load(name, [self, renderer](const std::string& shown, const std::string& mimeType, const std::vector<unsigned char>& data) {
        if (!self.lock() || !renderer)
            return false;
        Ref<managed::Array<uint8_t>> bytes = managed::Array<uint8_t>::New(static_cast<int32_t>(data.size()));
        if (!data.empty())
            std::memcpy(bytes->Data(), data.data(), data.size());
        return renderer->Invoke(String::FromUtf8(shown), String::FromUtf8(mimeType), bytes);
    });
}

void ClientAdsService::createAdInArea(Ref<String> placement, int32_t x, int32_t y, int32_t width, int32_t height)
{
    std::string name;
    if (m_Ads && ClientAdsPlacementText(placement, name))
        m_Ads->load(name, static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height));
}

bool ClientAdsService::show(Ref<String> placement)
{
    std::string name;
    return m_Ads && ClientAdsPlacementText(placement, name) && m_Ads->show(name);
}

void ClientAdsService::hide(Ref<String> placement)
{
    std::string name;
    if (m_Ads && ClientAdsPlacementText(placement, name))
        m_Ads->hide(name);
}

void ClientAdsService::refresh(Ref<String> placement)
{
    std::string name;
    if (m_Ads && ClientAdsPlacementText(placement, name))
        m_Ads->refresh(name);
}

void ClientAdsService::handleClick(Ref<String> placement)
{
    std::string name;
    if (m_Ads && ClientAdsPlacementText(placement, name))
        m_Ads->handleClick(name);
}

void ClientAdsService::trackEvent(Ref<String> placement, int32_t event)
{
    std::string name;
    if (m_Ads && ClientAdsPlacementText(placement, name))
        m_Ads->trackEvent(name, static_cast<int>(event));
}
}  // namespace Game
