/*
 * Stands between the game and the client's ads bridge. Open stores the bridge's service and
 * registers handlers that forward its reports to the game's listeners, turning bridge enums into
 * plain integers. Calls the other way pass through Usable or test the service themselves, so they
 * have no effect before Open and after Close. Close ends both directions.
 */
#include "Game/Services/ClientAdsService.h"

#include "Bindings/generated/script/ByteList.h"
#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::ClientAdsService, Game::kGameImage, "", "ClientAdsService")
{
    builder.Sealed();
    MANAGED_FIELD(m_StateListener);
    MANAGED_FIELD(m_ResultListener);
    MANAGED_FIELD(m_PlacementListener);
    MANAGED_FIELD(m_Service);
    MANAGED_METHOD(SetStateListener);
    MANAGED_METHOD(SetResultListener);
    MANAGED_METHOD(GetState);
    MANAGED_METHOD(Close);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
constexpr int32_t kNoAdState = 4;
}  // namespace

void ClientAdsService::Open(Ref<Svc::ServiceAds> service)
{
    m_Service = std::move(service);
    if (!m_Service)
        return;
    // The bridge's handlers call back this proxy's listeners as they are at the time of the report.
    Ref<ClientAdsService> self(this);
    // The captured reference keeps this proxy reachable for as long as the bridge holds the
    // handler. Close breaks that circle for the state and reward handlers by setting them to null.
    m_Service->setStateChangedHandler(Svc::ServiceAds::StateChangedHandler::FromCallable(this, [self](Ref<String> placement, Svc::Ads_State state) {
        // The listener is copied to a local first, so one that replaces or clears itself while
        // being called does not affect the call in progress.
        if (Ref<StateListener> to = self->m_StateListener)
            to->Invoke(placement, static_cast<int32_t>(state));
    }));
    m_Service->setRewardResultHandler(Svc::ServiceAds::RewardResultHandler::FromCallable(
        this, [self](Ref<String> placement, Svc::Ads_RewardResult result, Ref<String> voucher) {
            if (Ref<ResultListener> to = self->m_ResultListener)
                to->Invoke(placement, static_cast<int32_t>(result), voucher);
        }));
    // A link handler cannot be taken back: after Close it answers as not handled.
    m_Service->addLinkActionHandler(Svc::ServiceAds::LinkActionHandler::FromCallable(this, [self](Ref<String> placement, Ref<String> action) {
        // Testing m_Service matters even though Close clears the listener: setListener may be
        // called again after Close, and the action must still be answered with false.
        Ref<PlacementActionHandler> to = self->m_Service ? self->m_PlacementListener : nullptr;
        return to && to->Invoke(placement, action);
    }));
}

// Needs no new registration with the bridge, because the link handler reads this field on each
// action. It may therefore be set before or after Open.
void ClientAdsService::setListener(Ref<PlacementActionHandler> listener) { m_PlacementListener = std::move(listener); }

void ClientAdsService::SetStateListener(Ref<StateListener> listener) { m_StateListener = std::move(listener); }
void ClientAdsService::SetResultListener(Ref<ResultListener> listener) { m_ResultListener = std::move(listener); }

void ClientAdsService::Close()
{
    // Listeners go first, so a report made while the service is being shut down finds nobody to
    // call.
    m_StateListener = nullptr;
    m_ResultListener = nullptr;
    m_PlacementListener = nullptr;
    if (m_Service)
    {
        m_Service->setStateChangedHandler(nullptr);
        m_Service->setRewardResultHandler(nullptr);
        // The bridge's hold on the service was the only one: while the manager lives, the release
        // ends the client's ads and their work.
        SvcNative::ServiceAds_release(Svc::ServiceAds::getNativePtr(m_Service));
        // Must follow the release above, which takes its native pointer from this same wrapper.
        m_Service->Dispose();
    }
    // With the field null, a second Close skips the whole block and Usable answers null for every
    // placement.
    m_Service = nullptr;
}

// The common gate for calls that name a placement: a missing service and a null placement both
// come out as null, so callers need one test. startSession has no placement and tests the service
// directly.
Ref<Svc::ServiceAds> ClientAdsService::Usable(const Ref<String>& placement) const { return placement ? m_Service : nullptr; }

int32_t ClientAdsService::GetState(Ref<String> placement)
{
    Ref<Svc::ServiceAds> service = Usable(placement);
    // Without a usable service the answer is the same number the listeners know as no ad, so
    // callers need no separate case.
    return service ? service->getState(placement) : kNoAdState;
}

void ClientAdsService::startSession()
{
    if (m_Service)
        m_Service->startSession();
}

void ClientAdsService::createAd(Ref<String> placement)
{
    if (Ref<Svc::ServiceAds> service = Usable(placement))
        service->createAd(placement);
}

void ClientAdsService::createAdWithRenderer(Ref<String> placement, Ref<RenderContentHandler> renderer)
{
    Ref<Svc::ServiceAds> service = Usable(placement);
    if (!service)
        return;
    // The bytes come as a borrowed list of the client's: the game's renderer gets its own copy.
    service->createAd(placement, Svc::ServiceAds::RenderContentHandler::FromCallable(
                                     renderer.Get(), [renderer](Ref<String> shown, Ref<String> mimeType, Ref<Svc::ByteList> data) {
                                         // A null renderer does not stop the ad from being
                                         // created; its content is just answered as not rendered.
                                         if (!renderer)
                                             return false;
                                         // Missing data counts as size 0, so the renderer gets an
                                         // empty array and not null. With 300 bytes, an array of
                                         // 300 is made and filled; with none, the copy is skipped.
                                         const int32_t size = data ? data->get_Count() : 0;
                                         Ref<managed::Array<uint8_t>> bytes = managed::Array<uint8_t>::New(size);
                                         if (size > 0)
                                             data->CopyTo(bytes);
                                         return renderer->Invoke(shown, mimeType, bytes);
                                     }));
}

void ClientAdsService::createAdInArea(Ref<String> placement, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (Ref<Svc::ServiceAds> service = Usable(placement))
        service->createAd(placement, x, y, width, height);
}

bool ClientAdsService::show(Ref<String> placement)
{
    Ref<Svc::ServiceAds> service = Usable(placement);
    // The service test comes first, so show on a closed proxy or with a null placement is false
    // without reaching the bridge.
    return service && service->show(placement);
}

void ClientAdsService::hide(Ref<String> placement)
{
    if (Ref<Svc::ServiceAds> service = Usable(placement))
        service->hide(placement);
}

void ClientAdsService::refresh(Ref<String> placement)
{
    if (Ref<Svc::ServiceAds> service = Usable(placement))
        service->refresh(placement);
}

void ClientAdsService::handleClick(Ref<String> placement)
{
    if (Ref<Svc::ServiceAds> service = Usable(placement))
        service->handleClick(placement);
}

void ClientAdsService::trackEvent(Ref<String> placement, int32_t event)
{
    // The event number is passed on unchanged; its meaning is left to the bridge.
    if (Ref<Svc::ServiceAds> service = Usable(placement))
        service->trackEvent(placement, event);
}
}  // namespace Game
