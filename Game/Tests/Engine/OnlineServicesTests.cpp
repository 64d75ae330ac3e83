// The online services' configuration texts, login and channel sounds, the cloud save bridge over
// a storage of the tests' own, and the client's services over the cloud fake.
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <iterator>
#include <algorithm>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Client/ads/Ads.h"
#include "Game/Services/AdPlacements.h"
#include "Client/ads/Config.h"
#include "Client/ads/ConversionTracker.h"
#include "Client/channel/Channel.h"
#include "Client/core/Cloud.h"
#include "Client/core/Exception.h"
#include "Client/identity/Identity.h"
#include "Client/identity/IdentityLevel1.h"
#include "Game/Framework/CloudSaveBridge.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/TestDeviceLink.h"
#include "Bindings/generated/script/ServiceStorage.h"
#include "Bindings/generated/script/ServiceTime.h"
#include "Game/Services/ClientAdsService.h"
#include "Game/Services/ClientAssetsService.h"
#include "Game/Services/CloudIdentity.h"
#include "Game/Services/NetworkTimeService.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Services/ServerTimeRequest.h"
#include "Game/Services/SvcGlobals.h"
#include "Game/Tests/Engine/FakeAccount.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "Platform/Managed/GCHandle.h"
#include "Platform/Managed/Collector.h"
#include "Platform/Reachability/Reachability.h"
#include "Runtime/ScriptingCalls/ScriptCallServices.h"
#include "ScriptApi/Core/AudioClip.h"
#include "ScriptApi/Core/GameObject.h"
#include "Game/Tests/Engine/CloudGameTest.h"
#include "TestSupport/CloudFake/FakeAdsService.h"
#include "TestSupport/CloudFake/FakeLoginService.h"
#include "tools/Writers/Images/ImageFileWriters.h"
#include "TestSupport/CloudFake/FakeAssetService.h"
#include "TestSupport/CloudFake/FakeStorageService.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/TempDirectory.h"

namespace onlineservicestests
{
using Game::CloudSaveBridge;
using Game::CloudStorageService;
using Game::OnlineServices;
using managed::Ref;
using managed::String;

Ref<String> T(const std::string& text) { return String::FromUtf8(text); }
// Null becomes a visible marker, so a failed comparison can print it and it stays distinct from an
// empty string.
std::string U(const Ref<String>& text) { return text ? text->ToUtf8() : "<null>"; }

// Keeps values; a write meets the value already there through the merge handler.
class MemoryStorage final : public CloudStorageService
{
    MANAGED_CLASS(MemoryStorage, CloudStorageService)
public:
    std::map<std::string, std::string> values;
    bool answerFailures = false;

    // Answers before it returns, so tests over this storage need no tick. The handlers are invoked
    // without a null check, so the caller must pass real ones even when nobody listens.
    void Set(Ref<String> key, Ref<String> value, Ref<SetSuccess> onSuccess, Ref<SetFailure> onFailure, Ref<Merge> merge) override
    {
        if (answerFailures)
            return onFailure->Invoke(5, T("refused"));
        Ref<String> kept = value;
        // The merge is asked only when the key already has a value, and what it returns is stored.
        // Writing "two" over "one" calls it with the key, "two" and "one", in that order.
        if (auto it = values.find(U(key)); it != values.end())
            kept = merge->Invoke(key, value, T(it->second));
        values[U(key)] = U(kept);
        onSuccess->Invoke(key);
    }
    // A missing key answers 404. The failure handler takes the key first and then the code, while
    // the one for writes takes the code first and then a text.
    void Get(Ref<String> key, Ref<GetSuccess> onSuccess, Ref<GetFailure> onFailure) override
    {
        auto it = values.find(U(key));
        if (it == values.end())
            return onFailure->Invoke(key, 404);
        onSuccess->Invoke(key, T(it->second));
    }
};

// A global because loadClip is a plain function pointer and can capture nothing. The fixture's
// constructor empties it for each test.
std::vector<std::string> g_Loaded;
// Returns a new clip on each call, so two loads of the same name can be told apart by their
// pointers.
Ref<ZelvoEngine::AudioClip> RecordingLoader(Ref<String> path)
{
    g_Loaded.push_back(U(path));
    return managed::New<ZelvoEngine::AudioClip>();
}

// The client's folders, clocks and server are the cloud fake's.
class OnlineServicesTest : public gametest::CloudGameTest
{
protected:
    // Redirects the services before anything wakes: clips come from the recording loader, progress
    // goes to the temporary folder, and the server address is the fake's.
    OnlineServicesTest()
    {
        gametest::StartGameScripts();
        ProgressStore::OpenStore(T(m_Folder.File("progress.dat")));
        g_Loaded.clear();
        OnlineServices::loadClip = &RecordingLoader;
        OnlineServices::soundClips = managed::New<OnlineServices::Clips>();
        Game::SvcGlobals::SetServerAddress(T(fake.serverUrl()));
    }
    // The order matters. The woken services end first, while their hosts and statics still exist,
    // then the hosts go, then the statics are reset. Tests that already called OnDestroy have it
    // called again here, so it must bear a second call.
    ~OnlineServicesTest() override
    {
        // The engine ends only what it woke: these were woken by hand, so their end is the test's.
        for (const Ref<OnlineServices>& services : m_Woken)
            services->OnDestroy();
        for (const Ref<ZelvoEngine::GameObject>& host : m_Hosts)
            ZelvoEngine::Object::DestroyImmediate(host.Get());
        OnlineServices::instance = nullptr;
        OnlineServices::initialised = false;
        OnlineServices::channel = nullptr;
        OnlineServices::ads = nullptr;
        OnlineServices::serviceManager = nullptr;
        OnlineServices::assets = nullptr;
        OnlineServices::testDeviceText = String::Empty();
        Game::GameConfig::Current()->FlagD = false;
        Game::NetworkTimeService::installed = nullptr;
        Game::SvcGlobals::SetServerAddress(nullptr);
        SetInternetReachabilityHook(nullptr);
        OnlineServices::storage = nullptr;
        OnlineServices::identity = nullptr;
        OnlineServices::soundClips = nullptr;
        OnlineServices::soundSource = nullptr;
        OnlineServices::ResetCallbacks();
        Game::AdPlacements::Reset();
        CloudSaveBridge::storage = nullptr;
        CloudSaveBridge::service = nullptr;
        CloudSaveBridge::notReadyLogged = false;
        auto config = Game::GameConfig::Current();
        config->StringE = nullptr;
        config->StringA = nullptr;
        config->FlagA = false;
        config->ClientSecret = nullptr;
        ProgressStore::Store = nullptr;
        // Runs once the statics are null, so that what they alone held can be collected. Events
        // still waiting are drained afterwards, before the next test begins.
        managed::Collector::Collect();
        drainEvents();
        // The ads service reports the installation once per process, on a thread of its own.
        svc::ads::ConversionTracker::forget();
        // This state belongs to the process and not to an instance, so without the reset the next
        // test's ads would start from what this one left.
        svc::ads::Config::resetProcessState();
    }
    // The host is inactive, so adding the component does not wake it and Awake runs exactly once,
    // by the call here. The instance is noted for the destructor, which has to end it by hand for
    // the same reason.
    Ref<OnlineServices> Wake()
    {
        Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(T("Online"));
        host->SetActive(false);
        m_Hosts.push_back(host);
        Ref<OnlineServices> services = host->AddComponent<OnlineServices>();
        services->Awake();
        m_Woken.push_back(services);
        return services;
    }
    // A manager the fake accepts (the game's own texts name the real service).
    Ref<Svc::ServiceManager> FakeManager() { return gametest::FakeServiceManager(fake.serverUrl()); }
    Ref<Game::CloudIdentity> FakeAccount() { return gametest::FakeAccount(fake.serverUrl()); }
    // Null when the current ads service is absent or of another kind, which is how a test tells
    // the client's ads from the offline ones.
    static Ref<Game::ClientAdsService> ClientAds() { return managed::As<Game::ClientAdsService>(OnlineServices::get_Ads()); }
    // Ticks the services' host until the condition holds (the client's workers answer in real time).
    template <class Condition>
    bool TickUntil(const Ref<OnlineServices>& services, Condition condition, double timeoutSeconds = 20.0)
    {
        // Update runs before the condition on each pass, so an answer delivered by a tick is seen
        // in that same pass. A time-out returns false, which is why callers wrap this in
        // ASSERT_TRUE.
        return pumpUntil([&]() {
            services->Update();
            return condition();
        }, timeoutSeconds);
    }
    // An 8 x 4 picture at the fake's path.
    void ServeImage(const char* path)
    {
        // Colour type 2 is RGB with three bytes a pixel, so a row 8 pixels wide takes 8 x 3 = 24
        // bytes, and there are 4 such rows. Changing the width means changing the row length too.
        imagefiles::PNGFileDescription png;
        png.width = 8;
        png.height = 4;
        png.colorType = 2;
        png.rows.assign(4, std::vector<uint8_t>(24, 90));
        const std::vector<uint8_t> bytes = imagefiles::WritePNGFile(png);
        // The body is built from an iterator range, which keeps the zero bytes of the picture.
        // Passing it as a C string would end it at the first one.
        fake.server().route("GET", path,
                            std::vector<testsupport::LoopbackReply>{testsupport::LoopbackReply::text(200, std::string(bytes.begin(), bytes.end()))});
    }
    using ProgressStore = Game::ProgressStore;

    // Declared before the other members here and so destroyed after them, when the progress store
    // in it has already been let go.
    testsupport::TempDirectory m_Folder;
    LogMessageCapture m_Log;
    std::vector<Ref<ZelvoEngine::GameObject>> m_Hosts;
    std::vector<Ref<OnlineServices>> m_Woken;
};

MANAGED_REGISTER(onlineservicestests::MemoryStorage, "GameTests", "", "MemoryStorage")
{
    builder.HiddenReferences();
    // These are C++ values and not managed references, so they are registered as native fields.
    MANAGED_NATIVE_FIELD(values);
    MANAGED_NATIVE_FIELD(answerFailures);
}

// A null or unknown key selects the same group as "test", while "live" and "release" share the
// other one. Within a group the variant text is looked at before FlagA, which the row with both
// set proves.
TEST_F(OnlineServicesTest, TheSelectionKeyChoosesTheGroupAndTheVariantTextWinsOverFlagA)
{
    struct Case
    {
        const char* key;
        bool variant;
        bool flagA;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, false, false, "https://config-a.test"},  {"unknown", false, false, "https://config-a.test"},
        {"test", false, false, "https://config-a.test"},    {"live", false, false, "https://config-a.invalid"},
        {"release", false, true, "https://a.config-a.invalid"}, {"live", true, true, "https://variant.config-a.invalid"},
        {nullptr, true, false, "https://variant.config-a.test"}, {nullptr, false, true, "https://a.config-a.test"},
    };
    auto config = Game::GameConfig::Current();
    for (const Case& c : cases)
    {
        // Null is passed on as null and not as an empty string, since an unset key is a case of
        // its own in the table.
        config->StringE = c.key ? T(c.key) : nullptr;
        config->StringA = c.variant ? String::New(Game::GameConfig::kStringALiteral) : nullptr;
        config->FlagA = c.flagA;
        EXPECT_EQ(U(OnlineServices::SelectConfigTextA()), c.expected) << (c.key ? c.key : "null") << c.variant << c.flagA;
    }
    // The second text follows the same selection key. The variant and the flag are put back first,
    // so that the key alone decides.
    config->StringE = T("live");
    config->StringA = nullptr;
    config->FlagA = false;
    EXPECT_EQ(U(OnlineServices::SelectConfigTextB()), "b-live");
}

// The fake takes device logins only from its client signed with its secret: the services sign
// with the setting's secret when there is one, else with the built-in one.
TEST_F(OnlineServicesTest, TheClientSecretSettingOverridesTheBuiltInOne)
{
    auto config = Game::GameConfig::Current();
    EXPECT_EQ(U(OnlineServices::SelectConfigTextB()), "b-test");
    // Empty counts as not set, so a blank setting cannot replace the built-in text with nothing.
    config->ClientSecret = String::Empty();
    EXPECT_EQ(U(OnlineServices::SelectConfigTextB()), "b-test") << "an empty setting keeps the default";
    config->ClientSecret = T(testsupport::FakeIdentityService::ClientSecret);
    EXPECT_EQ(U(OnlineServices::SelectConfigTextB()), testsupport::FakeIdentityService::ClientSecret);

    // Builds a new manager and identity on each call, so the second login cannot reuse the first
    // one's token and has to ask the server with whatever SelectConfigTextB returns then.
    auto deviceLogin = [&]() {
        Ref<Game::CloudIdentity> account = managed::New<Game::CloudIdentity>();
        account->service = OnlineServices::CreateServiceManager(T(fake.serverUrl()), T(testsupport::FakeIdentityService::ClientId), T("1.0"),
                                                                OnlineServices::SelectConfigTextB(), nullptr)
                               ->getIdentity();
        return account->GetNative()->getIdentityLevel1()->obtainAccessToken(svc::IdentityBase::OwnTokenOnly);
    };
    EXPECT_EQ(deviceLogin(), "device-access-1");
    config->ClientSecret = nullptr;
    EXPECT_THROW(deviceLogin(), svc::Exception) << "the built-in secret is not the fake's";
    // Both attempts reached the fake, so the second failed because the server refused it and not
    // because the client stopped it earlier.
    EXPECT_EQ(fake.requestCount(testsupport::FakeIdentityService::AccessPath), 2u);
}

// The first instance sets everything up within its Awake, so readiness is checked without a tick.
// The second leaves both the services and the instance pointer as they were.
TEST_F(OnlineServicesTest, ASecondInstanceNeverSetsUpAndALoginWithoutIdentityFails)
{
    int initialisedCalls = 0;
    OnlineServices::Initialised =
        OnlineServices::InitialisedHandler::FromCallable(&initialisedCalls, [&initialisedCalls](bool) { ++initialisedCalls; });
    Ref<OnlineServices> first = Wake();
    EXPECT_TRUE(OnlineServices::IsReady());
    Ref<OnlineServices> second = Wake();
    EXPECT_EQ(initialisedCalls, 1);
    EXPECT_EQ(OnlineServices::instance, first);

    ASSERT_TRUE(OnlineServices::serviceManager);
    EXPECT_TRUE(OnlineServices::get_Identity());
    EXPECT_TRUE(OnlineServices::get_Storage());
    EXPECT_TRUE(OnlineServices::get_NetworkTime());
    EXPECT_EQ(Game::SvcGlobals::GetTimeout(), OnlineServices::kRequestTimeout);

    // Removed after the wake, which had made one. The login then fails before Login returns, with
    // code -1, and no tick is needed.
    OnlineServices::identity = nullptr;
    std::vector<std::pair<int32_t, std::string>> failures;
    OnlineServices::LoginFailed = OnlineServices::LoginFailedHandler::FromCallable(
        &failures, [&failures](int32_t code, Ref<String> text) { failures.emplace_back(code, U(text)); });
    OnlineServices::Login();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], std::make_pair(-1, std::string(OnlineServices::kNoIdentityText)));
}

// Request kind 0 loads a clip, and after kind 2 the clip is gone from the table. Kind 1 for a name
// without a clip and the unknown kind 7 must pass without an error.
TEST_F(OnlineServicesTest, ChannelSoundsLoadPlainNamesOnlyAndTheNewerClipWins)
{
    OnlineServices::HandleSoundRequest(0, T("chime"));
    Ref<ZelvoEngine::AudioClip> first;
    ASSERT_TRUE(OnlineServices::soundClips->TryGetValue(T("chime"), first));
    // The same name is loaded again and not taken from the table, so a repeated request replaces
    // the stored clip.
    OnlineServices::HandleSoundRequest(0, T("chime"));
    Ref<ZelvoEngine::AudioClip> second;
    OnlineServices::soundClips->TryGetValue(T("chime"), second);
    EXPECT_NE(first.Get(), second.Get()) << "the newer clip is kept";
    EXPECT_EQ(g_Loaded, (std::vector<std::string>{"ChannelSounds/chime", "ChannelSounds/chime"}));

    // Covers a step to the parent folder, both kinds of separator, bare dots, the empty name and a
    // colon. The loader's record stays at 2 entries, so these names are refused before any load is
    // tried.
    for (const char* name : {"../secret", "a/b", "a\\b", "..", "", "c:x"})
        OnlineServices::HandleSoundRequest(0, T(name));
    EXPECT_EQ(g_Loaded.size(), 2u) << "names with a path are refused";
    OnlineServices::HandleSoundRequest(1, T("never-loaded"));
    OnlineServices::HandleSoundRequest(7, T("chime"));
    OnlineServices::HandleSoundRequest(2, T("chime"));
    EXPECT_FALSE(OnlineServices::soundClips->ContainsKey(T("chime")));
}

// The storage asks for a merge on every write to an existing key. With no merge from the caller,
// the bridge has to supply one that keeps the newly written value, so "two" replaces "one".
TEST_F(OnlineServicesTest, AWriteWithoutCallbacksIsStoredAndAMergeKeepsTheValueWritten)
{
    auto storage = managed::New<MemoryStorage>();
    OnlineServices::storage = storage;
    CloudSaveBridge::Set(T("k"), T("one"), nullptr, nullptr, nullptr);
    CloudSaveBridge::Set(T("k"), T("two"), nullptr, nullptr, nullptr);
    EXPECT_EQ(storage->values["k"], "two");

    // This merge returns its third argument, the value already stored, so "three" is discarded and
    // "two" stays. The plus sign turns the lambda into the plain function pointer that
    // FromFunction takes.
    CloudSaveBridge::Set(T("k"), T("three"), nullptr, nullptr,
                         CloudStorageService::Merge::FromFunction(+[](Ref<String>, Ref<String>, Ref<String> theirs) { return theirs; }));
    EXPECT_EQ(storage->values["k"], "two") << "the caller's merge decides";

    std::vector<std::string> got;
    // Each read passes only the handler for the outcome it expects and leaves the other null, so
    // the bridge must accept either one missing.
    CloudSaveBridge::Get(T("k"), CloudStorageService::GetSuccess::FromCallable(&got, [&got](Ref<String> key, Ref<String> value) {
                             got.push_back(U(key) + "=" + U(value));
                         }),
                         nullptr);
    CloudSaveBridge::Get(T("missing"), nullptr, CloudStorageService::GetFailure::FromCallable(&got, [&got](Ref<String> key, int32_t code) {
                             got.push_back(U(key) + "!" + std::to_string(code));
                         }));
    EXPECT_EQ(got, (std::vector<std::string>{"k=two", "missing!404"}));
}

// Nothing is woken here, so there is no storage at all. Both calls answer -1 before they return,
// so a caller is not left waiting for a service that may never come.
TEST_F(OnlineServicesTest, CallsBeforeTheStorageExistsFailAtOnceAndAreLoggedOnce)
{
    std::vector<int32_t> codes;
    auto onSetFailure = CloudStorageService::SetFailure::FromCallable(&codes, [&codes](int32_t code, Ref<String>) { codes.push_back(code); });
    auto onGetFailure = CloudStorageService::GetFailure::FromCallable(&codes, [&codes](Ref<String>, int32_t code) { codes.push_back(code); });
    CloudSaveBridge::Set(T("k"), T("v"), nullptr, onSetFailure, nullptr);
    CloudSaveBridge::Get(T("k"), nullptr, onGetFailure);
    EXPECT_EQ(codes, (std::vector<int32_t>{-1, -1}));
    // Two calls failed but one line was written. The bridge remembers this in the static
    // notReadyLogged, which the fixture resets so that the result does not depend on which test
    // ran before.
    EXPECT_EQ(m_Log.CountContaining("cloud save is not ready"), 1u);
}

TEST_F(OnlineServicesTest, ProgressValuesForTheCloudReachTheStorageAndComeBack)
{
    auto storage = managed::New<MemoryStorage>();
    OnlineServices::storage = storage;
    // The flags send one value to both the local store and the cloud. It crosses to the cloud as
    // decimal text, so 42 is stored as "42".
    ProgressStore::SetInt(T("coins"), 42, ProgressStore::LocalStore | ProgressStore::CloudSave);
    EXPECT_EQ(storage->values["coins"], "42");
    std::vector<int32_t> read;
    // Only the cloud is asked, so the 42 cannot come from the local copy, and the default of 0
    // would show a failed read.
    ProgressStore::GetInt(T("coins"), 0, ProgressStore::CloudSave,
                          ProgressStore::IntResult::FromCallable(&read, [&read](int32_t value) { read.push_back(value); }));
    EXPECT_EQ(read, std::vector<int32_t>{42});
}

TEST_F(OnlineServicesTest, TheServerTimeComesFromTheClientOnlyWhenTheServicesTick)
{
    Ref<OnlineServices> services = Wake();
    // Cut to a signed 32-bit number this time would come out as 4102444800 - 4294967296 =
    // -192522496, so the listener's exact value proves the full width is kept.
    fake.identity().setTime(4102444800);  // past 2038: no 32-bit cut
    // Scripted so that the result does not depend on the network of the machine running the test.
    // The fixture's destructor removes the hook.
    SetInternetReachabilityHook(+[]() { return 2; });
    // Put in place after the wake, which installs a time service of its own. This one asks through
    // a manager the fake accepts.
    Ref<Game::NetworkTimeService> time = managed::New<Game::NetworkTimeService>();
    time->service = FakeManager()->getTime();
    Game::NetworkTimeService::installed = time;
    // Taken before the request, as the count to come back to. A handler that stayed held after the
    // answer would keep the number higher and let the wait below run out.
    const int32_t handles = managed::GCHandles::GetCount();
    auto request = managed::New<Game::ServerTimeRequest>();
    std::vector<int64_t> heard;
    request->AddListener(Game::ServerTimeRequest::Listener::FromCallable(&heard, [&heard](int64_t t) { heard.push_back(t); }));
    request->Request();
    EXPECT_TRUE(heard.empty()) << "answers wait for the tick";
    ASSERT_TRUE(TickUntil(services, [&]() { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<int64_t>{4102444800});
    EXPECT_EQ(request->get_Status(), Game::ServerTimeStatus::Received);
    ASSERT_TRUE(TickUntil(services, [&]() { return managed::GCHandles::GetCount() == handles; })) << "the query's handlers are let go";

    // A failing query ends the request without a time.
    fake.queueAnswer("GET", testsupport::FakeIdentityService::TimePath, testsupport::FakeAnswer::withStatus(500, "down"));
    request->Request();
    ASSERT_TRUE(TickUntil(services, [&]() { return !request->IsBusy(); }));
    // Still the one time from the first query: a failure changes the status but does not call the
    // listener with a made-up value.
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(request->get_Status(), Game::ServerTimeStatus::Unavailable);
}

TEST_F(OnlineServicesTest, CloudProgressValuesReachTheFakesStorageAndComeBack)
{
    testsupport::FakeStorageService cloud(fake);
    Ref<OnlineServices> services = Wake();
    Ref<CloudStorageService> storage = managed::New<CloudStorageService>();
    // The storage made at the wake is replaced by one whose manager the fake accepts, so the
    // values travel through the real client code to the fake's storage.
    storage->service = FakeManager()->getStorage(1);
    OnlineServices::storage = storage;

    std::vector<std::string> events;
    const int32_t handles = managed::GCHandles::GetCount();
    ProgressStore::SetInt(T("coins"), 42, ProgressStore::CloudSave);
    // SetInt takes no completion handler here, so the return of the handle count is the sign that
    // the write was answered. Waiting for it keeps the later read from overtaking the write.
    ASSERT_TRUE(TickUntil(services, [&]() { return managed::GCHandles::GetCount() == handles; })) << "the write answered";
    auto written = CloudStorageService::SetSuccess::FromCallable(&events, [&events](Ref<String> key) { events.push_back("set " + U(key)); });
    CloudSaveBridge::Set(T("gems"), T("7"), written, nullptr, nullptr);
    ASSERT_TRUE(TickUntil(services, [&]() { return events.size() == 1; }));
    EXPECT_EQ(events[0], "set gems");

    std::vector<int32_t> read;
    ProgressStore::GetInt(T("coins"), 0, ProgressStore::CloudSave,
                          ProgressStore::IntResult::FromCallable(&read, [&read](int32_t value) { read.push_back(value); }));
    ASSERT_TRUE(TickUntil(services, [&]() { return !read.empty(); }));
    EXPECT_EQ(read, std::vector<int32_t>{42});

    auto missing = CloudStorageService::GetFailure::FromCallable(&events, [&events](Ref<String> key, int32_t code) {
        events.push_back(U(key) + " " + std::to_string(code));
    });
    CloudSaveBridge::Get(T("absent"), nullptr, missing);
    ASSERT_TRUE(TickUntil(services, [&]() { return events.size() == 2; }));
    // The client's code for a missing key is 2, and it is passed through unchanged. The 404 seen
    // in the other tests is MemoryStorage's own.
    EXPECT_EQ(events[1], "absent 2") << "not found";
}

// The handlers are called from the ticks of the woken services, so the end of a load is seen by
// PendingCount reaching 0 and not by Load returning.
TEST_F(OnlineServicesTest, AssetsLoadToLocalFilesAndAnUnknownNameFails)
{
    testsupport::FakeAssetService hosted(fake);
    hosted.addAsset("levels.json", "{\"levels\": 3}");
    Ref<OnlineServices> services = Wake();
    Ref<Game::ClientAssetsService> assets = gametest::FakeAccountAssets(fake.serverUrl());
    auto names = managed::New<Game::ClientAssetsService::Names>();
    names->Add(T("levels.json"));
    std::vector<std::string> heard;
    assets->Load(names, Game::ClientAssetsService::LoadSuccess::FromCallable(&heard, [&heard](Ref<Game::ClientAssetsService::Paths> paths) {
                     for (auto pair : *paths)
                         heard.push_back(U(pair.Key) + " -> " + U(pair.Value));
                 }),
                 nullptr);
    ASSERT_TRUE(TickUntil(services, [&]() { return assets->PendingCount() == 0; }));
    ASSERT_EQ(heard.size(), 1u);
    // Asked again from the assets service, so the path handed to the handler and the one a later
    // lookup gives are shown to be the same.
    const std::string path = U(assets->GetLocalPath(T("levels.json")));
    EXPECT_EQ(heard[0], "levels.json -> " + path);
    std::ifstream stored(path);
    std::string bytes((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "{\"levels\": 3}");

    // The list now holds a name the fake has and one it lacks. The failure names only the missing
    // one, with code -1, and is reported once.
    names->Add(T("missing.json"));
    assets->Load(names, nullptr,
                 Game::ClientAssetsService::LoadFailure::FromCallable(&heard, [&heard](Ref<Game::ClientAssetsService::Names> failed, int32_t code, Ref<String>) {
                     for (const Ref<String>& name : *failed)
                         heard.push_back("failed " + U(name) + " " + std::to_string(code));
                 }));
    ASSERT_TRUE(TickUntil(services, [&]() { return assets->PendingCount() == 0; }));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], "failed missing.json -1");
}

TEST_F(OnlineServicesTest, ALoginThroughTheClientsIdentityAnswersOnTheTick)
{
    Ref<OnlineServices> services = Wake();
    // Replaces the identity made at the wake with an account on the fake. It has to come after
    // Wake, which sets up an identity itself.
    OnlineServices::identity = FakeAccount();
    std::vector<std::string> heard;
    OnlineServices::LoginSucceeded = OnlineServices::LoginSucceededHandler::FromCallable(&heard, [&heard]() { heard.push_back("in"); });
    OnlineServices::LoginFailed = OnlineServices::LoginFailedHandler::FromCallable(
        &heard, [&heard](int32_t code, Ref<String> text) { heard.push_back("failed " + std::to_string(code) + " " + U(text)); });
    OnlineServices::Login();
    // Login only starts the exchange. Hearing nothing yet shows that the handler is not called
    // from inside Login, so callers may finish their own setup after it.
    EXPECT_TRUE(heard.empty());
    ASSERT_TRUE(TickUntil(services, [&]() { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<std::string>{"in"});
}

// A login's exchange holds the identity's token lock from start to end, here while its answer's
// body is held back: the login state answers at once all the same (not logged in yet), a second
// login of the same method joins the first instead of sending its own, and both hear its end.
TEST_F(OnlineServicesTest, WhileALoginRunsTheStateAnswersAtOnceAndASecondLoginJoinsIt)
{
    // The held answer, not the client's time-out, ends the exchange.
    svc::Cloud::setNetworkTimeout(60000);
    Ref<Game::CloudIdentity> account = FakeAccount();
    const char* const login = testsupport::FakeLoginService::SessionPath;
    // The answer is a 500, so both logins end as failures. That is enough here, because the test
    // asks who hears the end and not whether the login succeeds.
    fake.server().route("POST", login, {testsupport::LoopbackReply::json(500, "{\"error\":\"held\"}").heldAfter(0)});
    // A failed ASSERT leaves the test early. This releases the held answer on that way out too, so
    // the teardown does not wait for a reply that would never come.
    struct Release
    {
        testsupport::LoopbackServer& server;
        ~Release() { server.releaseHeldReplies(); }
    } release{fake.server()};
    // Shared with the handlers: a failed check leaves them to run after the test.
    auto heard = std::make_shared<std::vector<std::string>>();
    // Both logins use method 0, since joining applies to logins of the same method. The handlers
    // hold the shared vector by value, which keeps it alive as long as they are.
    const auto login0 = [&account, heard](const std::string& name) {
        account->Login(0, Game::CloudIdentity::Success::FromCallable(heard.get(), [heard, name]() { heard->push_back(name + " in"); }),
                       Game::CloudIdentity::Failure::FromCallable(heard.get(), [heard, name](int32_t, Ref<String>) {
                           heard->push_back(name + " failed");
                       }));
    };
    login0("first");
    // Waits until the first login's request is at the server, so its exchange is truly under way
    // when the state is asked for.
    ASSERT_TRUE(fake.waitForRequests(login, 1, 20000));
    // Asked on another thread, so that a state blocked behind the login shows up as a passed
    // two-second limit instead of stopping the main thread here.
    std::future<bool> state = std::async(std::launch::async, [&account]() { return account->IsLoggedIn(); });
    ASSERT_EQ(state.wait_for(std::chrono::seconds(2)), std::future_status::ready) << "the state waited for the login";
    EXPECT_FALSE(state.get());
    // Sent while the first answer is still held, since only then is there a login to join. After
    // the release it could start an exchange of its own.
    login0("second");
    fake.server().releaseHeldReplies();
    // No services were woken in this test, so the main loop is pumped directly and not through
    // TickUntil.
    ASSERT_TRUE(pumpUntil([heard]() { return heard->size() >= 2; }));
    drainEvents();
    EXPECT_EQ(*heard, (std::vector<std::string>{"first failed", "second failed"}));
    EXPECT_EQ(fake.requestCount(login), 1u) << "one login went out";
}

TEST_F(OnlineServicesTest, AdAndChannelListenersCombineAndGoWithTheInstance)
{
    // The flag is read during the wake, so it is set just before and cleared right after, which
    // keeps it from affecting later steps.
    Game::GameConfig::Current()->FlagD = true;
    Ref<OnlineServices> services = Wake();
    Game::GameConfig::Current()->FlagD = false;
    EXPECT_FALSE(U(OnlineServices::get_TestDeviceText()).empty()) << "the debug flag makes the test device's text";
    ASSERT_TRUE(OnlineServices::get_Ads());
    ASSERT_TRUE(ClientAds()) << "the client's ads, not the offline ones";
    // State 4 is also the answer for a placement nobody has created, so asking about an unknown
    // name is allowed.
    EXPECT_EQ(ClientAds()->GetState(T("never-loaded")), 4);
    ASSERT_TRUE(OnlineServices::get_Channel());
    EXPECT_FALSE(OnlineServices::get_Channel()->IsOpen()) << "the channel opens only on request";

    std::vector<std::string> heard;
    auto first = OnlineServices::AdStateHandler::FromCallable(&heard, [&heard](Ref<String> placement, int32_t state) {
        heard.push_back("first " + U(placement) + " " + std::to_string(state));
    });
    // Given another owner than the first handler, so that removing the first takes away that one
    // alone.
    auto second = OnlineServices::AdStateHandler::FromCallable(&services, [&heard](Ref<String> placement, int32_t state) {
        heard.push_back("second " + U(placement) + " " + std::to_string(state));
    });
    OnlineServices::RaiseAdStateChanged(T("menu"), 4);  // no listener: nothing
    OnlineServices::add_AdStateChanged(first);
    OnlineServices::add_AdStateChanged(second);
    OnlineServices::RaiseAdStateChanged(T("menu"), 4);
    OnlineServices::remove_AdStateChanged(first);
    OnlineServices::RaiseAdStateChanged(T("level"), 1);
    // The first raise reaches both listeners in the order they were added. After the removal, the
    // second raise reaches only the one that is left.
    EXPECT_EQ(heard, (std::vector<std::string>{"first menu 4", "second menu 4", "second level 1"}));

    OnlineServices::add_ChannelEvent(OnlineServices::ChannelHandler::FromCallable(&heard, [&heard](int32_t v) { heard.push_back(std::to_string(v)); }));
    // Keeps the ads service alive past OnDestroy, which clears the static, so that its closed
    // state can still be examined below.
    Ref<Game::ClientAdsService> ads = ClientAds();
    services->OnDestroy();
    // Both events are raised after the end. The record stays at its three earlier entries, so
    // neither the channel's listener nor the remaining ad listener was called.
    OnlineServices::RaiseChannelEvent(3);
    OnlineServices::RaiseAdStateChanged(T("menu"), 4);
    EXPECT_EQ(heard.size(), 3u) << "the instance's end clears every listener";
    EXPECT_FALSE(OnlineServices::get_Channel()) << "the channel ends with the instance";
    EXPECT_FALSE(OnlineServices::get_Ads());
    EXPECT_FALSE(Game::AdPlacements::Initialized) << "the next instance sets the placements up again";
    EXPECT_EQ(ads->GetState(T("menu")), 4);
    EXPECT_FALSE(ads->GetService()) << "the game is done with the client's ads";
}

// With the debug flag the overlay's test-device link is the client's test device: its name is the
// device code, a registration after the login reaches the fake and answers on the main thread, and
// the link goes with the instance.
TEST_F(OnlineServicesTest, TheDebugFlagInstallsATestDeviceLinkThatRegistersThroughTheClient)
{
    // The fake is told to accept exactly the texts the services will choose, because this test
    // signs in through the manager they make for themselves.
    fake.acceptClient(U(OnlineServices::SelectConfigTextA()), U(OnlineServices::SelectConfigTextB()));
    Game::GameConfig::Current()->FlagD = true;
    Ref<OnlineServices> services = Wake();
    Game::GameConfig::Current()->FlagD = false;
    // A plain pointer that the test does not own. It is used only up to OnDestroy, after which Get
    // returns null.
    Game::TestDeviceLink* link = Game::TestDeviceLink::Get();
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->IsReady());
    EXPECT_TRUE(link->HasTestDevice());
    EXPECT_EQ(link->GetTestDeviceName(), U(OnlineServices::get_TestDeviceText()));
    EXPECT_EQ(link->GetTestDeviceName().size(), 6u);

    std::vector<std::string> heard;
    OnlineServices::LoginSucceeded = OnlineServices::LoginSucceededHandler::FromCallable(&heard, [&heard]() { heard.push_back("in"); });
    OnlineServices::LoginFailed = OnlineServices::LoginFailedHandler::FromCallable(
        &heard, [&heard](int32_t code, Ref<String> text) { heard.push_back("failed " + std::to_string(code) + " " + U(text)); });
    // The login is finished before the device is registered, because the registration is made on
    // behalf of the signed-in account.
    OnlineServices::Login();
    ASSERT_TRUE(TickUntil(services, [&]() { return !heard.empty(); }));
    ASSERT_EQ(heard, std::vector<std::string>{"in"});

    // Noted here because the client's workers answer on threads of their own. The handler compares
    // its thread with this one to show that the answer was carried over by the tick.
    const std::thread::id mainThread = std::this_thread::get_id();
    bool onMainThread = false;
    link->RegisterDevice(link->GetTestDeviceName(), [&](bool success) {
        heard.push_back(success ? "registered" : "refused");
        onMainThread = std::this_thread::get_id() == mainThread;
    });
    ASSERT_TRUE(TickUntil(services, [&]() { return heard.size() == 2; }));
    EXPECT_EQ(heard[1], "registered");
    EXPECT_TRUE(onMainThread);
    EXPECT_TRUE(fake.logins().hasTestDevice(link->GetTestDeviceName()));

    services->OnDestroy();
    EXPECT_EQ(Game::TestDeviceLink::Get(), nullptr) << "the link goes with the instance";
}

TEST_F(OnlineServicesTest, AChannelOpeningReportsItsResultThroughTheChannelEvent)
{
    Ref<OnlineServices> services = Wake();
    std::vector<int32_t> results;
    OnlineServices::add_ChannelEvent(OnlineServices::ChannelHandler::FromCallable(&results, [&results](int32_t v) { results.push_back(v); }));
    OnlineServices::OpenChannel(T("menu"));
    ASSERT_TRUE(TickUntil(services, [&]() { return !results.empty(); }));
    // Keeps pumping for a while after the first result, so that a second report of the same
    // opening would have time to arrive and break the comparison below.
    pumpFor(0.4);
    EXPECT_EQ(results, std::vector<int32_t>{Game::ClientChannel::kUnreachable})
        << "the fake accepts no client, so no configuration comes: one report that the service was not reached";

    // With the channel gone there is nothing to wait for: the event is raised inside OpenChannel,
    // and with Failed instead of kUnreachable, so listeners can tell the two apart.
    OnlineServices::channel = nullptr;
    OnlineServices::OpenChannel(T("menu"));
    EXPECT_EQ(results, (std::vector<int32_t>{Game::ClientChannel::kUnreachable, svc::Channel::Failed})) << "without a channel the opening fails at once";
}

// A channel made while the service answered, opened once it has gone, says the service cannot be
// reached, as an opening at start does, not that its page failed.
TEST_F(OnlineServicesTest, AChannelOpenedAfterTheServiceWentSaysItCannotBeReached)
{
    fake.acceptClient(U(OnlineServices::SelectConfigTextA()), U(OnlineServices::SelectConfigTextB()));
    Ref<OnlineServices> services = Wake();
    std::vector<int32_t> results;
    OnlineServices::add_ChannelEvent(OnlineServices::ChannelHandler::FromCallable(&results, [&results](int32_t v) { results.push_back(v); }));
    ASSERT_TRUE(OnlineServices::channel);
    // The channel must be made before the fake stops. Otherwise this would repeat the case of a
    // service that could not be reached from the beginning.
    ASSERT_TRUE(TickUntil(services, [&]() { return OnlineServices::channel->IsMade(); })) << "the service answered at first";

    // From here on the opening meets a server that no longer answers, although the channel it
    // starts from was made properly.
    fake.stop();
    OnlineServices::OpenChannel(T("menu"));
    ASSERT_TRUE(TickUntil(services, [&]() { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<int32_t>{Game::ClientChannel::kUnreachable});
    services->OnDestroy();
}

// The services' own manager signs in to the fake as the game's client; a placement whose ad no
// view can show reports "no ad" through the state listeners.
TEST_F(OnlineServicesTest, TheAdsServiceReportsAPlacementsStateToTheListeners)
{
    // A local that ends before the fixture does, which is why the test waits for the open requests
    // and calls OnDestroy itself instead of leaving that to the destructor.
    testsupport::FakeAdsService hosted(fake);
    hosted.setAd("menu", "{\"type\":\"ad\",\"adType\":\"interstitial\",\"contentType\":\"none\"}");
    fake.acceptClient(U(OnlineServices::SelectConfigTextA()), U(OnlineServices::SelectConfigTextB()));
    // Set before the wake, since the wake already starts loading ads. It is process-wide and the
    // fixture does not reset it, so the test ends by clearing it.
    reachability::SetScriptedNetworkType(reachability::NetworkType::WiFi);
    Ref<OnlineServices> services = Wake();
    std::vector<std::string> heard;
    // The placements loaded at the wake report through the same event, so anything but "menu" is
    // left out to keep the expected list exact.
    OnlineServices::add_AdStateChanged(OnlineServices::AdStateHandler::FromCallable(&heard, [&heard](Ref<String> placement, int32_t state) {
        if (U(placement) == "menu")
            heard.push_back(U(placement) + " " + std::to_string(state));
    }));
    ClientAds()->createAd(T("menu"));
    ASSERT_TRUE(TickUntil(services, [&]() { return !heard.empty(); }, 3.0)) << log.allText();
    EXPECT_EQ(heard, std::vector<std::string>{"menu 4"});
    EXPECT_EQ(hosted.adRequestsOf("menu").size(), 1u);
    // The game's own placements were loaded at the wake; none is left under way when the fake goes.
    ASSERT_TRUE(TickUntil(services, [&]() { return hosted.formsTo(testsupport::FakeAdsService::AdPath).size() >= 4; }, 10.0));
    services->OnDestroy();
    reachability::SetScriptedNetworkType(std::nullopt);
}

TEST_F(OnlineServicesTest, TheImagePlacementsCreativeFromTheFakeBecomesTheBannerPicture)
{
    // Served before the ad that names it, because the wake begins loading straight away and the
    // picture is fetched as soon as the ad has arrived.
    ServeImage("/banner.png");
    testsupport::FakeAdsService hosted(fake);
    hosted.setAd("image_banner", "{\"type\":\"ad\",\"adType\":\"banner\",\"contentType\":\"image\",\"width\":\"8\",\"height\":\"4\","
                                 "\"content\":\"" + fake.url("/banner.png") + "\"}");
    fake.acceptClient(U(OnlineServices::SelectConfigTextA()), U(OnlineServices::SelectConfigTextB()));
    reachability::SetScriptedNetworkType(reachability::NetworkType::WiFi);
    Ref<OnlineServices> services = Wake();
    // Initialized is true directly after the wake, but the picture is not there yet. It arrives
    // with later ticks, so readiness is waited for separately.
    ASSERT_TRUE(Game::AdPlacements::Initialized) << "the wake sets the ads up";
    ASSERT_TRUE(TickUntil(services, [&]() { return Game::AdPlacements::IsImageAdReady(); }, 10.0)) << log.allText();
    Ref<ZelvoEngine::Texture2D> picture = Game::AdPlacements::GetImageTexture();
    ASSERT_TRUE(picture);
    // Width and height differ on purpose of the check: an 8 x 4 picture read with its sides
    // swapped would fail here.
    EXPECT_EQ(picture->get_width(), 8);
    EXPECT_EQ(picture->get_height(), 4);
    EXPECT_TRUE(Game::AdPlacements::TrackImageAdImpression());
    EXPECT_FALSE(Game::AdPlacements::IsRewardedVideoReady()) << "the fake has no video";
    // Lets the other placements' requests reach the fake before the services end, so none of them
    // arrives once the fake ads service is gone.
    ASSERT_TRUE(TickUntil(services, [&]() { return hosted.formsTo(testsupport::FakeAdsService::AdPath).size() >= 3; }, 10.0));
    services->OnDestroy();
    reachability::SetScriptedNetworkType(std::nullopt);
}

// A tap on the image ad's link is offered to the game's placement listener: the latest one set
// hears it and answers for it, none after it was cleared or the ads were closed.
TEST_F(OnlineServicesTest, TheAdsServiceHandsALinkActionToTheLatestPlacementListener)
{
    ServeImage("/linked.png");
    testsupport::FakeAdsService hosted(fake);
    hosted.setAd("linked", "{\"type\":\"ad\",\"adType\":\"banner\",\"contentType\":\"image\",\"width\":\"8\",\"height\":\"4\","
                           "\"content\":\"" + fake.url("/linked.png") + "\",\"link\":\"tamber://openStore;http://fallback.test/\"}");
    fake.acceptClient(U(OnlineServices::SelectConfigTextA()), U(OnlineServices::SelectConfigTextB()));
    reachability::SetScriptedNetworkType(reachability::NetworkType::WiFi);
    Ref<OnlineServices> services = Wake();
    Ref<Game::ClientAdsService> ads = ClientAds();
    ASSERT_TRUE(ads);
    bool rendered = false;
    // The handler notes that it was called and returns true, which tells the ads service that the
    // game has taken over showing the content.
    ads->createAdWithRenderer(T("linked"), Game::AdsService::RenderContentHandler::FromCallable(
                                               &rendered, [&rendered](Ref<String>, Ref<String>, Ref<managed::Array<uint8_t>>) { return rendered = true; }));
    // Waits for both the rendering and a state other than 4, because a click is only meaningful
    // once the placement holds an ad.
    ASSERT_TRUE(TickUntil(services, [&]() { return rendered && ads->GetState(T("linked")) != 4; }, 10.0)) << log.allText();

    std::vector<std::string> heard;
    auto listener = [&heard](const char* who) {
        return Game::AdsService::PlacementActionHandler::FromCallable(&heard, [&heard, who](Ref<String> placement, Ref<String> action) {
            heard.push_back(std::string(who) + " " + U(placement) + " " + U(action));
            return true;
        });
    };
    // Setting a listener replaces the one before it, unlike add_AdStateChanged, which adds to
    // those already there. A single answer can therefore decide whether the action was handled.
    ads->setListener(listener("first"));
    ads->setListener(listener("second"));
    ads->handleClick(T("linked"));
    // The ad's link has two parts divided by a semicolon. Only openStore, the action in the first
    // part, is handed over, and since the listener returns true the second part is not offered to
    // it.
    EXPECT_EQ(heard, std::vector<std::string>{"second linked openStore"}) << "the latest listener replaces the earlier";
    ads->setListener(nullptr);
    ads->handleClick(T("linked"));
    // A listener is set again before Close, so the silence that follows comes from closing the ads
    // and not from a listener that was missing.
    ads->setListener(listener("closed"));
    ads->Close();
    ads->handleClick(T("linked"));
    EXPECT_EQ(heard.size(), 1u) << "nothing after the listener was cleared or the ads closed";
    services->OnDestroy();
    reachability::SetScriptedNetworkType(std::nullopt);
}

}  // namespace onlineservicestests
