/*
 * Brings up the cloud client when its persistent object wakes, hands the client's parts to the
 * game through statics and passes their news on as static events. Awake builds everything through
 * StartClient, Update and the pause callback drive SvcGlobals, and OnDestroy suspends it, drops
 * the listeners and then closes ads and channel. Configuration texts are chosen from the game's
 * settings, and the channel's sound requests are served from a cache of clips by name. The statics
 * can be called before startup is complete, which IsReady tells.
 */
#include "Game/Services/OnlineServices.h"

#include <memory>

// Below the proxies: the channel's event numbers, passed on as they are (docs/game-and-cloud-client.md).
#include "Client/channel/Channel.h"
#include "Bindings/script/TestDevice.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/AdsState.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Services/AdPlacements.h"
#include "Game/Services/CloudTestDeviceLink.h"
#include "Game/Services/GameAds.h"
#include "Bindings/generated/script/ServiceManager.h"
#include "Bindings/generated/script/ServiceStorage.h"
#include "Bindings/generated/script/ServiceTime.h"
#include "Game/Services/SvcGlobals.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/AudioClip.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/Resources.h"

MANAGED_REGISTER(Game::OnlineServices, Game::kGameImage, "", "OnlineServices")
{
    builder.Sealed();
    MANAGED_STATIC_FIELD(initialised);
    MANAGED_STATIC_FIELD(serviceManager);
    MANAGED_STATIC_FIELD(ads);
    MANAGED_STATIC_FIELD(appTrack);
    MANAGED_STATIC_FIELD(assets);
    MANAGED_STATIC_FIELD(testDeviceText);
    MANAGED_STATIC_FIELD(identity);
    MANAGED_STATIC_FIELD(storage);
    MANAGED_STATIC_FIELD(channel);
    MANAGED_STATIC_FIELD(soundSource);
    MANAGED_STATIC_FIELD(soundClips);
    MANAGED_STATIC_FIELD(configTableA);
    MANAGED_STATIC_FIELD(configTableB);
    MANAGED_STATIC_FIELD(Initialised);
    MANAGED_STATIC_FIELD(LoginSucceeded);
    MANAGED_STATIC_FIELD(LoginFailed);
    MANAGED_STATIC_FIELD(AdStateChanged);
    MANAGED_STATIC_FIELD(AdEvent);
    MANAGED_STATIC_FIELD(ChannelEvent);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnApplicationPause);
    MANAGED_METHOD(OnApplicationQuit);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(get_ServiceManager);
    MANAGED_METHOD(get_Assets);
    MANAGED_METHOD(get_TestDeviceText);
    MANAGED_METHOD(add_AdStateChanged);
    MANAGED_METHOD(remove_AdStateChanged);
    MANAGED_METHOD(add_AdEvent);
    MANAGED_METHOD(remove_AdEvent);
    MANAGED_METHOD(add_ChannelEvent);
    MANAGED_METHOD(remove_ChannelEvent);
    MANAGED_METHOD(RaiseAdStateChanged);
    MANAGED_METHOD(RaiseAdEvent);
    MANAGED_METHOD(RaiseChannelEvent);
    MANAGED_METHOD(GetClientDefaultText);
    MANAGED_METHOD(IsReady);
    MANAGED_METHOD(get_Identity);
    MANAGED_METHOD(get_Storage);
    MANAGED_METHOD(get_Ads);
    MANAGED_METHOD(get_AppTrack);
    MANAGED_METHOD(SelectAppTrackPublisherId);
    MANAGED_METHOD(get_Channel);
    MANAGED_METHOD(OpenChannel);
    MANAGED_METHOD(get_NetworkTime);
    MANAGED_METHOD(Login);
    MANAGED_METHOD(RaiseLoginSucceeded);
    MANAGED_METHOD(RaiseLoginFailed);
    MANAGED_METHOD(ResetCallbacks);
    MANAGED_METHOD(SelectConfigTextA);
    MANAGED_METHOD(SelectConfigTextB);
    MANAGED_METHOD(HandleSoundRequest);
}

namespace Game
{
namespace
{
using managed::Ref;
using managed::String;

Ref<String> ServiceText(const char* text) { return String::FromUtf8(text); }

// The test-device overlay's link while the client runs with the debug flag.
std::unique_ptr<CloudTestDeviceLink> g_TestDeviceLink;

// The cast gives null for an asset that is not an audio clip, which HandleSoundRequest treats like
// a failed load.
Ref<ZelvoEngine::AudioClip> LoadClipFromResources(Ref<String> path)
{
    return managed::As<ZelvoEngine::AudioClip>(ZelvoEngine::Resources::Load(std::move(path)));
}

// The first group, then the second: the variant text, the flag A text, the default text.
constexpr const char* kConfigTextsA[6] = {"https://variant.config-a.invalid", "https://a.config-a.invalid",
                                          "https://config-a.invalid", "https://variant.config-a.test",
                                          "https://a.config-a.test", "https://config-a.test"};
constexpr const char* kConfigTextsB[6] = {"variant-b-live", "a-b-live", "b-live", "variant-b-test", "a-b-test", "b-test"};
// Each key pairs with the value at the same index: "live" and "release" give 0, the first group of
// texts, and "test" gives 1, the second.
constexpr const char* kTableKeys[3] = {"live", "release", "test"};
constexpr int32_t kTableValues[3] = {0, 0, 1};
}  // namespace

bool OnlineServices::initialised = false;
Ref<Svc::ServiceManager> OnlineServices::serviceManager;
Ref<AdsService> OnlineServices::ads;
Ref<Svc::ServiceAppTrack> OnlineServices::appTrack;
Ref<ClientAssetsService> OnlineServices::assets;
Ref<String> OnlineServices::testDeviceText = String::Empty();
Ref<CloudIdentity> OnlineServices::identity;
Ref<CloudStorageService> OnlineServices::storage;
Ref<ClientChannel> OnlineServices::channel;
Ref<ZelvoEngine::AudioSource> OnlineServices::soundSource;
Ref<OnlineServices::Clips> OnlineServices::soundClips;
Ref<OnlineServices::Table> OnlineServices::configTableA;
Ref<OnlineServices::Table> OnlineServices::configTableB;
Ref<OnlineServices::InitialisedHandler> OnlineServices::Initialised;
Ref<OnlineServices::LoginSucceededHandler> OnlineServices::LoginSucceeded;
Ref<OnlineServices::LoginFailedHandler> OnlineServices::LoginFailed;
Ref<OnlineServices::AdStateHandler> OnlineServices::AdStateChanged;
Ref<OnlineServices::AdResultHandler> OnlineServices::AdEvent;
Ref<OnlineServices::ChannelHandler> OnlineServices::ChannelEvent;
// The loader is reached through a pointer, so another can be put in its place without changing
// HandleSoundRequest.
Ref<ZelvoEngine::AudioClip> (*OnlineServices::loadClip)(Ref<String>) = &LoadClipFromResources;

void OnlineServices::Awake()
{
    // A duplicate removes its object before touching the shared statics, so the running client is
    // not started twice.
    if (get_IsInstantiated() || initialised)
    {
        ZelvoEngine::Object::Destroy(get_gameObject().Get());
        return;
    }
    SetPersistentInstance();
    StartClient();
    soundSource = get_gameObject()->AddComponent<ZelvoEngine::AudioSource>();
    // StartClient has made the channel by now. A request that came before the next line would find
    // no clip table and be dropped by HandleSoundRequest.
    channel->SetSoundHandler(ClientChannel::SoundHandler::FromFunction(&HandleSoundRequest));
    soundClips = managed::New<Clips>();
    GameAds::Setup();
    // Set before the ready flag and the event below, so a listener that asks IsReady from its
    // handler gets true.
    initialised = true;
    SvcGlobals::Resume();
    AdsState::SetReady(true);
    if (Ref<InitialisedHandler> to = Initialised)
        to->Invoke(true);
}

// The order matters: global settings first, then the manager, then the services taken from it, and
// last the channel, which needs the identity made here.
void OnlineServices::StartClient()
{
    SvcGlobals::InitDefaultPaths(ServiceText(kPublisher), ServiceText(kProduct));
    SvcGlobals::DisableStdoutLog();
    SvcGlobals::SetTimeout(kRequestTimeout);
    // All five arguments are strings, so a swap would still compile. In order they are server
    // address, client id, client version, client secret and distribution channel.
    serviceManager = CreateServiceManager(GetClientDefaultText(), SelectConfigTextA(), GameConfig::get_StringB(), SelectConfigTextB(),
                                          GameConfig::get_StringA());
    Ref<CloudIdentity> account = managed::New<CloudIdentity>();
    account->service = serviceManager->getIdentity();
    identity = account;
    Ref<ClientAdsService> clientAds = managed::New<ClientAdsService>();
    clientAds->Open(serviceManager->getAds());
    ads = clientAds;
    assets = managed::New<ClientAssetsService>();
    assets->Open(serviceManager->getAssets());
    Ref<NetworkTimeService> time = managed::New<NetworkTimeService>();
    time->service = serviceManager->getTime();
    NetworkTimeService::installed = time;
    // The storage getter makes a new service on every call: the game asks once.
    Ref<CloudStorageService> cloudStorage = managed::New<CloudStorageService>();
    cloudStorage->service = serviceManager->getStorage(1);
    storage = cloudStorage;
    // Without this flag testDeviceText stays the empty string it starts as, and no link is
    // installed.
    if (GameConfig::get_FlagD())
    {
        testDeviceText = Svc::TestDevice::getDeviceCode();
        InstallTestDeviceLink(account);
    }
    // Client ads reports end in the same static events that OfflineAds raises, so listeners need
    // not know which ads service is running.
    clientAds->SetStateListener(ClientAdsService::StateListener::FromFunction(&RaiseAdStateChanged));
    clientAds->SetResultListener(ClientAdsService::ResultListener::FromFunction(&RaiseAdEvent));
    // The app tracking getter makes a new service on every call: the game asks once.
    Ref<Svc::AppTrack_Params> tracking = managed::New<Svc::AppTrack_Params>();
    tracking->set_sdkName(ServiceText(kAppTrackSdk));
    tracking->set_publisherId(SelectAppTrackPublisherId());
    tracking->set_appId(ServiceText(kAppTrackAppId));
    appTrack = serviceManager->getAppTrack(tracking);
    // The parameters are disposed only after getAppTrack has taken them; the same order holds in
    // CreateServiceManager.
    tracking->Dispose();
    channel = ClientChannel::Create(account, SelectConfigTextA());
}

// Null texts become empty ones, so the parameter setters never receive a null from an unset
// configuration value.
Ref<Svc::ServiceManager> OnlineServices::CreateServiceManager(Ref<String> serverAddress, Ref<String> clientId, Ref<String> clientVersion,
                                                             Ref<String> clientSecret, Ref<String> distributionChannel)
{
    Ref<Svc::ServiceManager_Params> params = managed::New<Svc::ServiceManager_Params>();
    params->set_serverUrl(serverAddress ? serverAddress : String::Empty());
    params->set_clientId(clientId ? clientId : String::Empty());
    params->set_clientVersion(clientVersion ? clientVersion : String::Empty());
    params->set_clientSecret(clientSecret ? clientSecret : String::Empty());
    params->set_distributionChannel(distributionChannel ? distributionChannel : String::Empty());
    Ref<Svc::ServiceManager> manager = managed::New<Svc::ServiceManager>(params);
    params->Dispose();
    return manager;
}

// Nothing is ticked until Awake has finished starting the client.
void OnlineServices::Update()
{
    if (initialised)
        SvcGlobals::Tick();
}

void OnlineServices::OnApplicationPause(bool paused)
{
    if (paused)
        SvcGlobals::Suspend();
    else
        SvcGlobals::Resume();
}

// Only the active instance may end the requests; a duplicate still waiting for its removal must
// leave them alone.
void OnlineServices::OnApplicationQuit()
{
    if (instance.Get() == this)
        SvcGlobals::EndRequests();
}

void OnlineServices::OnDestroy()
{
    // A duplicate destroyed by Awake also comes through here, and without this test it would shut
    // down the client the real instance is using.
    if (instance.Get() != this)
        return;
    SvcGlobals::Suspend();
    // Listeners go before ads and channel are closed, so anything raised while those end finds an
    // empty event and reaches nobody.
    ResetCallbacks();
    CloseAdsAndChannel();
}

// Their sound source goes with this object, and the channel saves its state into the client's
// folders as it ends: it must end before the program's own statics do.
void OnlineServices::CloseAdsAndChannel()
{
    UninstallTestDeviceLink();
    // The cast gives null when another service, such as OfflineAds, is in place; that one needs no
    // closing here.
    if (Ref<ClientAdsService> clientAds = managed::As<ClientAdsService>(ads))
        clientAds->Close();
    if (appTrack)
    {
        // The bridge's hold was the only one: while the manager lives the tracking service ends.
        SvcNative::ServiceAppTrack_release(Svc::ServiceAppTrack::getNativePtr(appTrack));
        // Comes after the release above, which still needs the bridge object to read the native
        // pointer from.
        appTrack->Dispose();
    }
    // The channel is ended explicitly before its reference is dropped, since clearing the static
    // alone would not end it if someone else still held it.
    if (channel)
        channel->End();
    channel = nullptr;
    ads = nullptr;
    appTrack = nullptr;
    AdsState::service = nullptr;
    AdsState::ready = false;
    // Its listener went with the callbacks: a later instance sets the placements up again.
    AdPlacements::Reset();
}

// Needs an identity with its service set, so StartClient calls it only after filling the account;
// otherwise it does nothing.
void OnlineServices::InstallTestDeviceLink(const Ref<CloudIdentity>& account)
{
    if (!account || !account->service)
        return;
    // An earlier link is withdrawn first. Assigning over the owner directly would destroy that
    // link while TestDeviceLink still pointed to it.
    UninstallTestDeviceLink();
    g_TestDeviceLink = std::make_unique<CloudTestDeviceLink>(managed::New<Svc::TestDevice>(Ref<Svc::Identity>(account->service)));
    TestDeviceLink::Install(g_TestDeviceLink.get());
}

void OnlineServices::UninstallTestDeviceLink()
{
    if (!g_TestDeviceLink)
        return;
    // Install was given a plain pointer while g_TestDeviceLink owns the object, so the pointer is
    // withdrawn before the object is destroyed. A link that someone else installed meanwhile is
    // left in place.
    if (TestDeviceLink::Get() == g_TestDeviceLink.get())
        TestDeviceLink::Install(nullptr);
    g_TestDeviceLink.reset();
}

Ref<String> OnlineServices::GetClientDefaultText() { return SvcGlobals::GetDefaultServerAddress(); }

// Both halves are needed: during StartClient the instance is already set, but initialised is still
// false.
bool OnlineServices::IsReady() { return get_IsInstantiated() && initialised; }

// Weaker than IsReady: a program server address is enough, even before Awake has run. A true
// answer therefore does not promise that identity, ads or channel exist.
bool OnlineServices::IsAvailable() { return IsReady() || SvcGlobals::HasProgramServerAddress(); }

void OnlineServices::Login()
{
    if (!identity)
    {
        // The failure is raised before Login returns, so callers must subscribe to LoginFailed
        // first. The same event carries the client's own failures.
        RaiseLoginFailed(-1, ServiceText(kNoIdentityText));
        return;
    }
    identity->Login(0, LoginSucceededHandler::FromFunction(&RaiseLoginSucceeded),
                    LoginFailedHandler::FromFunction(&RaiseLoginFailed));
}

void OnlineServices::OpenChannel(Ref<String> opening)
{
    // A missing channel is reported as a Failed event, raised before this call returns, so a
    // waiting listener still hears an outcome.
    if (!channel)
        return RaiseChannelEvent(svc::Channel::Failed);
    channel->Open(std::move(opening), ChannelHandler::FromFunction(&RaiseChannelEvent));
}

void OnlineServices::RaiseLoginSucceeded()
{
    // The local reference keeps the delegate alive through the call even if a listener
    // unsubscribes or ResetCallbacks clears the event meanwhile. The other raisers do the same,
    // and with no listener the news is dropped, not queued.
    if (Ref<LoginSucceededHandler> to = LoginSucceeded)
        to->Invoke();
}

void OnlineServices::RaiseLoginFailed(int32_t code, Ref<String> text)
{
    if (Ref<LoginFailedHandler> to = LoginFailed)
        to->Invoke(code, std::move(text));
}

// Clears every listener, whoever added it. Code that wants events from a later instance has to
// subscribe again.
void OnlineServices::ResetCallbacks()
{
    Initialised = nullptr;
    LoginSucceeded = nullptr;
    LoginFailed = nullptr;
    AdStateChanged = nullptr;
    AdEvent = nullptr;
    ChannelEvent = nullptr;
}

// Combine and Remove return the resulting delegate instead of changing the event in place, so the
// result must be assigned back, here and in the pairs below.
void OnlineServices::add_AdStateChanged(Ref<AdStateHandler> handler) { AdStateChanged = AdStateHandler::Combine(AdStateChanged, handler); }
void OnlineServices::remove_AdStateChanged(Ref<AdStateHandler> handler) { AdStateChanged = AdStateHandler::Remove(AdStateChanged, handler); }
void OnlineServices::add_AdEvent(Ref<AdResultHandler> handler) { AdEvent = AdResultHandler::Combine(AdEvent, handler); }
void OnlineServices::remove_AdEvent(Ref<AdResultHandler> handler) { AdEvent = AdResultHandler::Remove(AdEvent, handler); }
void OnlineServices::add_ChannelEvent(Ref<ChannelHandler> handler) { ChannelEvent = ChannelHandler::Combine(ChannelEvent, handler); }
void OnlineServices::remove_ChannelEvent(Ref<ChannelHandler> handler) { ChannelEvent = ChannelHandler::Remove(ChannelEvent, handler); }

void OnlineServices::RaiseAdStateChanged(Ref<String> placement, int32_t state)
{
    if (Ref<AdStateHandler> to = AdStateChanged)
        to->Invoke(std::move(placement), state);
}

void OnlineServices::RaiseAdEvent(Ref<String> placement, int32_t result, Ref<String> text)
{
    if (Ref<AdResultHandler> to = AdEvent)
        to->Invoke(std::move(placement), result, std::move(text));
}

void OnlineServices::RaiseChannelEvent(int32_t value)
{
    if (Ref<ChannelHandler> to = ChannelEvent)
        to->Invoke(value);
}

// Picks one of six texts: the key from the settings chooses the group, starting at 0 or 3, and the
// game's flags choose the place within it. With key "release" and only flag A set the index is 0 +
// 1 = 1; with key "test" and neither condition met it is 3 + 2 = 5.
Ref<String> OnlineServices::SelectConfigText(Ref<Table>& table, const char* const (&texts)[6])
{
    Ref<String> key = GameConfig::get_StringE();
    // The table is built on first use and kept in the caller's static, so texts A and B each have
    // their own, with equal contents.
    if (!table)
    {
        table = managed::New<Table>();
        for (int i = 0; i < 3; ++i)
            table->Add(ServiceText(kTableKeys[i]), kTableValues[i]);
    }
    int32_t value = 1;
    // Only a key that is found with value 0 selects the first group. A null or unknown key falls
    // to the second, and the lookup's result is tested before value, so a miss can't pass for 0.
    const int group = key && table->TryGetValue(key, value) && value == 0 ? 0 : 3;
    // This match outranks flag A: when both hold, the variant text at the start of the group is
    // taken.
    if (GameConfig::IsStringAEqualToLiteral())
        return ServiceText(texts[group]);
    return ServiceText(texts[group + (GameConfig::get_FlagA() ? 1 : 2)]);
}

// A non-empty setting wins over the built-in identifier; an empty one counts as unset. A current
// GameConfig must exist, as it is dereferenced directly.
Ref<String> OnlineServices::SelectAppTrackPublisherId()
{
    Ref<String> setting = GameConfig::Current()->AppTrackPublisherId;
    if (setting && setting->get_Length() > 0)
        return setting;
    return ServiceText(kAppTrackPublisherId);
}

Ref<String> OnlineServices::SelectConfigTextA() { return SelectConfigText(configTableA, kConfigTextsA); }
Ref<String> OnlineServices::SelectConfigTextB()
{
    // The setting replaces the table's choice altogether, so neither the key nor flag A matters
    // while it is non-empty.
    Ref<String> setting = GameConfig::Current()->ClientSecret;
    if (setting && setting->get_Length() > 0)
        return setting;
    return SelectConfigText(configTableB, kConfigTextsB);
}

// Accepts a bare name only, because the name is appended to kSoundPrefix to form a resource path.
// "click" and "click.wav" pass; "ui/click", "a..b" and "c:click" are refused, as are null and
// empty names.
bool OnlineServices::IsPlainSoundName(const Ref<String>& name)
{
    if (!name || name->get_Length() == 0)
        return false;
    const std::string text = name->ToUtf8();
    return text.find('/') == std::string::npos && text.find('\\') == std::string::npos &&
           text.find("..") == std::string::npos && text.find(':') == std::string::npos;
}

// Kind 0 loads a clip, 1 plays it and 2 forgets it; other kinds are ignored. A sound must be
// loaded before it can play, since playing an unknown name does nothing.
void OnlineServices::HandleSoundRequest(int32_t kind, Ref<String> name)
{
    if (!soundClips || !name)
        return;
    Ref<ZelvoEngine::AudioClip> clip;
    switch (kind)
    {
    case 0:
        if (!IsPlainSoundName(name))
        {
            ZelvoEngine::Debug::LogWarning(ServiceText("A channel sound with a path in its name was refused."));
            return;
        }
        // The prefix is used for loading only. The clip is stored under the bare name, which is
        // what later play and forget requests look up.
        clip = loadClip(ServiceText(kSoundPrefix) + name);
        // Loading a name again replaces its clip, while a failed load leaves an earlier one in
        // place.
        if (!clip.IsNull())
            soundClips->set_Item(name, clip);
        return;
    case 1:
        // The source is tested too, because it belongs to the game object and can be gone while
        // the static clip table remains.
        if (soundClips->TryGetValue(name, clip) && soundSource)
            soundSource->PlayOneShot(clip);
        return;
    case 2:
        // Drops only the table's reference to the clip; the name can be loaded again later.
        soundClips->Remove(name);
        return;
    default:
        return;
    }
}
}  // namespace Game
