#pragma once
// CloudServiceManager: the game's service manager of the cloud client. It is made from five texts
// (server address, client id, client version, client secret, distribution channel), holds the
// client's account identity and hands out the services over it: the identity's login, the network
// time, the downloadable assets, the key/value storage, the ads and
// the app tracking. Each service keeps the manager
// alive; their answers reach the game on the main thread from the client's tick (SvcGlobals::Tick).
#include <memory>

#include "Platform/Managed/String.h"

namespace svc
{
class Ads;
class AppTrack;
class Identity;
}

namespace Game
{
class ClientAdsService;
class ClientAppTrack;
class ClientAssetsService;
class ClientIdentity;
class ClientStorageService;
class ClientTimeService;

class CloudServiceManager final : public managed::Object
{
    MANAGED_CLASS(CloudServiceManager, managed::Object)
public:
    // The client secret signs the client's requests; it is never logged or kept as a field.
    static managed::Ref<CloudServiceManager> Create(managed::Ref<managed::String> serverAddress,
                                                    managed::Ref<managed::String> clientId,
                                                    managed::Ref<managed::String> clientVersion,
                                                    managed::Ref<managed::String> clientSecret,
                                                    managed::Ref<managed::String> distributionChannel);
    ~CloudServiceManager() override;

    // One of each for the manager's life.
    managed::Ref<ClientIdentity> get_Identity();
    managed::Ref<ClientTimeService> get_NetworkTime();
    managed::Ref<ClientAssetsService> get_Assets();
    managed::Ref<ClientAdsService> get_Ads();
    // Ends the ads service (a later get_Ads makes a new one).
    void CloseAds();
    // The app tracking for the package of that name (the first call's package holds), and its end.
    managed::Ref<ClientAppTrack> get_AppTrack(managed::Ref<managed::String> sdkName, managed::Ref<managed::String> publisherId,
                                              managed::Ref<managed::String> appId);
    void CloseAppTrack();
    // A new storage service on every call; flag 1 keeps the keys under the game's own client.
    managed::Ref<ClientStorageService> get_Storage(int32_t flag);

    svc::Identity* GetNativeIdentity() const { return m_Identity.get(); }

private:
    std::unique_ptr<svc::Identity> m_Identity;
    // After the identity, so it goes first: the ads service uses the identity to its end.
    std::unique_ptr<svc::Ads> m_NativeAds;
    std::unique_ptr<svc::AppTrack> m_NativeAppTrack;
    managed::Ref<ClientIdentity> m_IdentityProxy;
    managed::Ref<ClientTimeService> m_Time;
    managed::Ref<ClientAssetsService> m_Assets;
    managed::Ref<ClientAdsService> m_Ads;
    managed::Ref<ClientAppTrack> m_AppTrack;
};
}  // namespace Game
