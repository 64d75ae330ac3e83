/*
 * Owns the native client identity and hands out the game's services built on it. Create makes the
 * identity from the connection texts. The getters for identity, time, assets, ads and app tracking
 * make their object on first use and return that one afterwards, while get_Storage makes a new one
 * on each call. Ads and app tracking also have a native object kept here, and their Close methods
 * end the service first and the native object second.
 */
#include "Game/Services/CloudServiceManager.h"

#include "Client/ads/Ads.h"
#include "Client/apptrack/AppTrack.h"
#include "Client/identity/Identity.h"
#include "Client/identity/Time.h"
#include "Client/storage/Assets.h"
#include "Client/storage/Storage.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Services/ClientAdsService.h"
#include "Game/Services/ClientAppTrack.h"
#include "Game/Services/ClientAssetsService.h"
#include "Game/Services/ClientIdentity.h"
#include "Game/Services/ClientStorageService.h"
#include "Game/Services/ClientTimeService.h"

MANAGED_REGISTER(Game::CloudServiceManager, Game::kGameImage, "", "CloudServiceManager")
{
    builder.Sealed();
    MANAGED_NATIVE_FIELD(m_Identity);
    MANAGED_NATIVE_FIELD(m_NativeAds);
    MANAGED_NATIVE_FIELD(m_NativeAppTrack);
    MANAGED_FIELD(m_IdentityProxy);
    MANAGED_FIELD(m_Time);
    MANAGED_FIELD(m_Assets);
    MANAGED_FIELD(m_Ads);
    MANAGED_FIELD(m_AppTrack);
    MANAGED_METHOD(Create);
    MANAGED_METHOD(get_Identity);
    MANAGED_METHOD(get_NetworkTime);
    MANAGED_METHOD(get_Assets);
    MANAGED_METHOD(get_Ads);
    MANAGED_METHOD(CloseAds);
    MANAGED_METHOD(get_AppTrack);
    MANAGED_METHOD(CloseAppTrack);
    MANAGED_METHOD(get_Storage);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
// A null text becomes an empty one, so the client's parameters can be filled without checks.
std::string ManagerText(const Ref<String>& text) { return text ? text->ToUtf8() : std::string(); }
}  // namespace

Ref<CloudServiceManager> CloudServiceManager::Create(Ref<String> serverAddress, Ref<String> clientId, Ref<String> clientVersion,
                                                     Ref<String> clientSecret, Ref<String> distributionChannel)
{
    svc::Identity::Params params;
    params.serverUrl = ManagerText(serverAddress);
    params.clientId = ManagerText(clientId);
    params.clientVersion = ManagerText(clientVersion);
    params.clientSecret = ManagerText(clientSecret);
    params.distributionChannel = ManagerText(distributionChannel);
    Ref<CloudServiceManager> manager = managed::New<CloudServiceManager>();
    // The identity is set before the manager is returned, because the service getters build on it
    // without checking for null.
    manager->m_Identity = std::make_unique<svc::Identity>(params);
    return manager;
}

// The services hold the manager, so the identity outlives every query over it.
CloudServiceManager::~CloudServiceManager() = default;

Ref<ClientIdentity> CloudServiceManager::get_Identity()
{
    if (!m_IdentityProxy)
    {
        m_IdentityProxy = managed::New<ClientIdentity>();
        // The proxy reaches the native identity through this reference; without it, its Login
        // would go to the base class.
        m_IdentityProxy->manager = Ref<CloudServiceManager>(this);
    }
    return m_IdentityProxy;
}

Ref<ClientTimeService> CloudServiceManager::get_NetworkTime()
{
    if (!m_Time)
    {
        m_Time = managed::New<ClientTimeService>();
        // Opened once, when it is made. Opening again would replace its native query object and
        // drop the queries still running.
        m_Time->Open(*this);
    }
    return m_Time;
}

Ref<ClientAssetsService> CloudServiceManager::get_Assets()
{
    if (!m_Assets)
    {
        m_Assets = managed::New<ClientAssetsService>();
        m_Assets->Open(*this);
    }
    return m_Assets;
}

Ref<ClientAdsService> CloudServiceManager::get_Ads()
{
    if (!m_Ads)
    {
        // The native object comes first, as the service is opened over a reference to it.
        m_NativeAds = std::make_unique<svc::Ads>(m_Identity.get());
        m_Ads = managed::New<ClientAdsService>();
        m_Ads->Open(*this, *m_NativeAds);
    }
    return m_Ads;
}

void CloudServiceManager::CloseAds()
{
    // The service must be closed while the native ads object still exists, since it was opened
    // over it. With no ads open the call does nothing, and the next get_Ads makes both anew.
    if (m_Ads)
        m_Ads->Close();
    m_Ads = nullptr;
    m_NativeAds.reset();
}

// The three texts count only when the tracker is made. Asking with appId "a" and later with "b"
// returns the tracker made for "a", until CloseAppTrack has run.
Ref<ClientAppTrack> CloudServiceManager::get_AppTrack(Ref<String> sdkName, Ref<String> publisherId, Ref<String> appId)
{
    if (!m_AppTrack)
    {
        svc::AppTrack::Params params;
        params.sdkName = ManagerText(sdkName);
        params.publisherId = ManagerText(publisherId);
        params.appId = ManagerText(appId);
        m_NativeAppTrack = std::make_unique<svc::AppTrack>(m_Identity.get(), params);
        m_AppTrack = managed::New<ClientAppTrack>();
        m_AppTrack->Open(*m_NativeAppTrack);
    }
    return m_AppTrack;
}

void CloudServiceManager::CloseAppTrack()
{
    // Same order as for the ads: the service lets go before the native tracker it was opened over
    // is destroyed.
    if (m_AppTrack)
        m_AppTrack->Close();
    m_AppTrack = nullptr;
    m_NativeAppTrack.reset();
}

// The manager keeps no reference to the storage, so the caller must hold it until its answers have
// come. Two calls with the same flag give two objects, each with its own pending calls.
Ref<ClientStorageService> CloudServiceManager::get_Storage(int32_t flag)
{
    Ref<ClientStorageService> storage = managed::New<ClientStorageService>();
    // The flag becomes the client's key scope, and is cast there without a range check.
    storage->Open(*this, flag);
    return storage;
}
}  // namespace Game
