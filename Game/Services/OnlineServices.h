#pragma once
// OnlineServices: the game's handle on the cloud-services client. It lives once, persistent;
// its statics let any code reach a service without a reference to the object. Its wake starts the
// client once, makes the service manager and takes from it the identity, the ads, the network time,
// the storage and the app tracking, makes the video channel and sets the game's ads up; the ads' state and result reports, the channel's
// opening results and its sound requests reach the listeners and handlers below. Every frame it
// ticks the client, which delivers the client's answers on the main thread, and it suspends the
// client with the application. The channel is opened only on request; the ads and the channel end
// with the instance. Until the wake, IsReady is false, a login fails at once and the cloud save
// reports every call as failed.
// The remote video channel may ask for sounds by name: only plain names (no path separators,
// no "..") are loaded, from the sound prefix of the resources.
#include "Bindings/generated/script/ServiceAppTrack.h"
#include "Bindings/generated/script/ServiceManager.h"
#include "Game/Framework/SingletonBehaviour.h"
#include "Game/Services/ClientAdsService.h"
#include "Game/Services/ClientAssetsService.h"
#include "Game/Services/ClientChannel.h"
#include "Game/Services/CloudIdentity.h"
#include "Game/Services/CloudStorageService.h"
#include "Game/Services/NetworkTimeService.h"
#include "Platform/Managed/Collections/Dictionary.h"

namespace ZelvoEngine
{
class AudioClip;
class AudioSource;
}  // namespace ZelvoEngine

namespace Game
{
class OnlineServices final : public SingletonBehaviour<OnlineServices>
{
    MANAGED_CLASS(OnlineServices, SingletonBehaviour<OnlineServices>)
public:
    using Clips = managed::Dictionary<managed::Ref<managed::String>, managed::Ref<ZelvoEngine::AudioClip>>;
    using Table = managed::Dictionary<managed::Ref<managed::String>, int32_t>;
    using InitialisedHandler = managed::Delegate<void(bool)>;
    using LoginSucceededHandler = CloudIdentity::Success;
    using LoginFailedHandler = CloudIdentity::Failure;
    // (placement, ad state); (placement, ad result, text); (channel value).
    using AdStateHandler = managed::Delegate<void(managed::Ref<managed::String>, int32_t)>;
    using AdResultHandler = managed::Delegate<void(managed::Ref<managed::String>, int32_t, managed::Ref<managed::String>)>;
    using ChannelHandler = managed::Delegate<void(int32_t)>;

    static constexpr const char* kSoundPrefix = "ChannelSounds/";
    static constexpr const char* kNoIdentityText = "Online services are not set up.";
    static constexpr const char* kPublisher = "Zelvo";
    static constexpr const char* kProduct = "Contraption";
    static constexpr int32_t kRequestTimeout = 120000;
    // The app tracking's package and the game's id at it; the publisher id is the configuration's
    // AppTrackPublisherId, this text its default.
    static constexpr const char* kAppTrackSdk = "Tracelet";
    static constexpr const char* kAppTrackAppId = "contraption";
    static constexpr const char* kAppTrackPublisherId = "zelvo-games";

    static bool initialised;
    // The client's service manager (the generated proxy); its services are the game's below.
    static managed::Ref<Svc::ServiceManager> serviceManager;
    static managed::Ref<AdsService> ads;
    static managed::Ref<ClientAssetsService> assets;
    // The client's app tracking bridge for the game's package.
    static managed::Ref<Svc::ServiceAppTrack> appTrack;
    static managed::Ref<managed::String> testDeviceText;
    static managed::Ref<CloudIdentity> identity;
    static managed::Ref<CloudStorageService> storage;
    static managed::Ref<ClientChannel> channel;
    static managed::Ref<ZelvoEngine::AudioSource> soundSource;
    static managed::Ref<Clips> soundClips;
    static managed::Ref<Table> configTableA;
    static managed::Ref<Table> configTableB;
    static managed::Ref<InitialisedHandler> Initialised;
    static managed::Ref<LoginSucceededHandler> LoginSucceeded;
    static managed::Ref<LoginFailedHandler> LoginFailed;
    static managed::Ref<AdStateHandler> AdStateChanged;
    static managed::Ref<AdResultHandler> AdEvent;
    static managed::Ref<ChannelHandler> ChannelEvent;
    // Loads a clip of the resources; a test's loader in tests.
    static managed::Ref<ZelvoEngine::AudioClip> (*loadClip)(managed::Ref<managed::String> path);

    // Engine messages.
    void Awake();
    void Update();
    void OnApplicationPause(bool paused);
    // Before the objects go: the client's requests end, so that the services it closes at the
    // destroy do not wait on a server that never answers.
    void OnApplicationQuit();
    void OnDestroy();

    static bool IsReady();
    // A cloud client runs, or the run names a cloud server, so that one starts when first asked;
    // without either there is no service to sign in to or to load a board from.
    static bool IsAvailable();
    static managed::Ref<Svc::ServiceManager> get_ServiceManager() { return serviceManager; }
    static managed::Ref<AdsService> get_Ads() { return ads; }
    static managed::Ref<CloudIdentity> get_Identity() { return identity; }
    static managed::Ref<ClientAssetsService> get_Assets() { return assets; }
    static managed::Ref<Svc::ServiceAppTrack> get_AppTrack() { return appTrack; }
    // The device's test id, made only with the debug flag; empty otherwise.
    static managed::Ref<managed::String> get_TestDeviceText() { return testDeviceText; }
    static managed::Ref<CloudStorageService> get_Storage() { return storage; }
    static managed::Ref<ClientChannel> get_Channel() { return channel; }
    static managed::Ref<NetworkTimeService> get_NetworkTime() { return NetworkTimeService::installed; }

    // The client's default server address (a test run's, when one is set): the manager's first text.
    static managed::Ref<managed::String> GetClientDefaultText();
    // The client's service manager made from five texts (server address, client id, client version,
    // client secret, distribution channel). The secret signs the client's requests: it is never
    // logged or kept.
    static managed::Ref<Svc::ServiceManager> CreateServiceManager(
        managed::Ref<managed::String> serverAddress, managed::Ref<managed::String> clientId, managed::Ref<managed::String> clientVersion,
        managed::Ref<managed::String> clientSecret, managed::Ref<managed::String> distributionChannel);
    static void Login();
    // The identity's refresh once the services are up: the device login, whose outcome raises
    // LoginSucceeded or LoginFailed (LoginFailed with -1 at once without an identity).
    static void RefreshIdentity() { Login(); }
    // Opens the video channel with the text handed to its page; its result raises ChannelEvent.
    static void OpenChannel(managed::Ref<managed::String> opening);
    static void RaiseLoginSucceeded();
    static void RaiseLoginFailed(int32_t code, managed::Ref<managed::String> text);
    static void ResetCallbacks();
    static void add_AdStateChanged(managed::Ref<AdStateHandler> handler);
    static void remove_AdStateChanged(managed::Ref<AdStateHandler> handler);
    static void add_AdEvent(managed::Ref<AdResultHandler> handler);
    static void remove_AdEvent(managed::Ref<AdResultHandler> handler);
    static void add_ChannelEvent(managed::Ref<ChannelHandler> handler);
    static void remove_ChannelEvent(managed::Ref<ChannelHandler> handler);
    static void RaiseAdStateChanged(managed::Ref<managed::String> placement, int32_t state);
    static void RaiseAdEvent(managed::Ref<managed::String> placement, int32_t result, managed::Ref<managed::String> text);
    static void RaiseChannelEvent(int32_t value);

    // The configuration texts of the service manager, chosen by the configuration's selection key
    // (StringE): the first group for a key the table maps to 0, else the second; within the group
    // the variant text, else the flag A text, else the third. The second text, the client secret, is
    // the configuration's ClientSecret setting when that is given; the built-in texts are its default.
    static managed::Ref<managed::String> SelectConfigTextA();
    static managed::Ref<managed::String> SelectConfigTextB();
    static managed::Ref<managed::String> SelectAppTrackPublisherId();

    // kind 0 loads the named clip, 1 plays it once, 2 forgets it; other kinds do nothing.
    static void HandleSoundRequest(int32_t kind, managed::Ref<managed::String> name);
    static bool IsPlainSoundName(const managed::Ref<managed::String>& name);

private:
    static void StartClient();
    static void CloseAdsAndChannel();
    // The test-device overlay's link over the client's test device (the debug flag's).
    static void InstallTestDeviceLink(const managed::Ref<CloudIdentity>& account);
    static void UninstallTestDeviceLink();
    static managed::Ref<managed::String> SelectConfigText(managed::Ref<Table>& table, const char* const (&texts)[6]);
};
}  // namespace Game
