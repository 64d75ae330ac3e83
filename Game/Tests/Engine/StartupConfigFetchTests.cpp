// The start-up sequence's configuration fetch against the cloud fake on the loopback server: with
// the network reachable and the online services awake, the sequence's main routine fetches the
// update configuration through the assets service at once (no splashes here) and the fetched text
// takes effect: its update status is stored and is the update check's. The services' own assets
// account names the real service, so the assets go through an account the fake accepts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Client/ads/Config.h"
#include "Client/ads/ConversionTracker.h"
#include "Client/identity/AgeQueryDialog.h"
#include "Client/identity/SAgeQueryControllerDelegate.h"
#include "Game/Framework/CloudSaveBridge.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/StartupSequence.h"
#include "Game/Levels/UpdateAgent.h"
#include "Game/Levels/UpdateCheck.h"
#include "Game/Services/AdPlacements.h"
#include "Game/Services/NetworkTimeService.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Services/SvcGlobals.h"
#include "Game/Tests/Engine/FakeAccount.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "Platform/Managed/Collector.h"
#include "Runtime/ScriptingCalls/ScriptCallServices.h"
#include "ScriptApi/Core/GameObject.h"
#include "Game/Tests/Engine/CloudGameTest.h"
#include "TestSupport/CloudFake/FakeAssetService.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/TempDirectory.h"

namespace startupconfigfetchtests
{
using Game::OnlineServices;
using Game::ProgressStore;
using Game::StartupSequence;
using Game::UpdateAgent;
using managed::Ref;
using managed::String;

Ref<String> StartupText(const std::string& text) { return String::FromUtf8(text); }

int StartupReachable() { return 1; }

int g_StartupQueriesShown = 0;
class StartupQueryDialog final : public svc::AgeQueryDialog
{
public:
    void setDelegate(svc::SAgeQueryControllerDelegate*) override {}
    void setCancellable(bool) override {}
    void setTitleText(const char*) override {}
    void setTextColor(const svc::AgeQueryColor&) override {}
    void setButtonTextColor(const svc::AgeQueryColor&) override {}
    void setHighlightColor(const svc::AgeQueryColor&) override {}
    void setRequiresGender(bool) override {}
    void present(bool) override { ++g_StartupQueriesShown; }
};

class StartupConfigFetchTest : public gametest::CloudGameTest
{
protected:
    StartupConfigFetchTest()
    {
        gametest::StartGameScripts();
        ProgressStore::OpenStore(StartupText(m_Folder.File("progress.dat")));
        Game::UpdateCheck::Reset();
        Game::GameConfig::Current()->StringB = StartupText("1.2.0");
        g_StartupQueriesShown = 0;
        svc::setAgeQueryDialogFactory([] { return std::make_unique<StartupQueryDialog>(); });
        SetInternetReachabilityHook(&StartupReachable);
        Game::SvcGlobals::SetServerAddress(StartupText(fake.serverUrl()));
    }
    ~StartupConfigFetchTest() override
    {
        // The engine ends only what it woke: these were woken by hand, so their end is the test's.
        for (const Ref<OnlineServices>& services : m_Woken)
            services->OnDestroy();
        for (const Ref<ZelvoEngine::GameObject>& host : m_Hosts)
            ZelvoEngine::Object::DestroyImmediate(host.Get());
        svc::setAgeQueryDialogFactory(nullptr);
        SetInternetReachabilityHook(nullptr);
        OnlineServices::instance = nullptr;
        OnlineServices::initialised = false;
        OnlineServices::channel = nullptr;
        OnlineServices::ads = nullptr;
        OnlineServices::serviceManager = nullptr;
        OnlineServices::assets = nullptr;
        OnlineServices::storage = nullptr;
        OnlineServices::identity = nullptr;
        OnlineServices::ResetCallbacks();
        Game::NetworkTimeService::installed = nullptr;
        Game::SvcGlobals::SetServerAddress(nullptr);
        Game::AdPlacements::Reset();
        Game::CloudSaveBridge::storage = nullptr;
        Game::CloudSaveBridge::service = nullptr;
        Game::CloudSaveBridge::notReadyLogged = false;
        Game::GameConfig::Current()->StringB = nullptr;
        Game::UpdateCheck::Reset();
        ProgressStore::Store = nullptr;
        managed::Collector::Collect();
        drainEvents();
        svc::ads::ConversionTracker::forget();
        svc::ads::Config::resetProcessState();
    }
    // The online services woken against the fake, their assets through an account it accepts.
    void WakeServices()
    {
        Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(StartupText("Online"));
        host->SetActive(false);
        m_Hosts.push_back(host);
        Ref<OnlineServices> services = host->AddComponent<OnlineServices>();
        services->Awake();
        m_Woken.push_back(services);
        ASSERT_TRUE(OnlineServices::IsReady());
        OnlineServices::assets = gametest::FakeAccountAssets(fake.serverUrl());
    }
    // A first scene's sequence without splashes, started.
    Ref<StartupSequence> StartSequence()
    {
        Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(StartupText("Boot"));
        m_Hosts.push_back(host);
        Ref<StartupSequence> sequence = host->AddComponent<StartupSequence>();
        sequence->Start();
        if (sequence->updateAgent)
            m_Hosts.push_back(sequence->updateAgent->get_gameObject());
        return sequence;
    }
    static int32_t StoredStatus()
    {
        return ProgressStore::GetInt(StartupText(UpdateAgent::kConfigStatusKey), -9, ProgressStore::LocalStore, nullptr);
    }

    testsupport::TempDirectory m_Folder;
    LogMessageCapture m_Log;
    std::vector<Ref<ZelvoEngine::GameObject>> m_Hosts;
    std::vector<Ref<OnlineServices>> m_Woken;
};

// Each served configuration against installed 1.2.0, and the status it must give: an update
// offered, a required update within its grace period, and no status (-1) for updates switched off
// and for a text without braces. The check starts each case at 0 and the stored key is removed.
TEST_F(StartupConfigFetchTest, TheConfigurationServedByTheFakeDecidesTheStoredUpdateStatus)
{
    const struct
    {
        const char* text;
        int32_t status;
    } cases[] = {
        {"{updateCheck: true, latestVersion: 1.3.0, requiredVersion: 1.0.0}", 1},
        {"{updateCheck: true, latestVersion: 1.3.0, requiredVersion: 1.3.0, graceInterval: 24}", 2},
        {"{updateCheck: false, latestVersion: 1.3.0, requiredVersion: 1.3.0}", -1},
        {"updateCheck: true", -1},
    };
    testsupport::FakeAssetService hosted(fake);
    ASSERT_NO_FATAL_FAILURE(WakeServices());
    int version = 0;
    for (const auto& served : cases)
    {
        SCOPED_TRACE(served.text);
        Game::UpdateCheck::Reset();
        ProgressStore::DeleteKey(StartupText(UpdateAgent::kConfigStatusKey), ProgressStore::LocalStore);
        // A new version each time, so the client does not keep the text it fetched before.
        hosted.addAsset(UpdateAgent::kConfigAssetName, served.text, ++version);
        Ref<StartupSequence> sequence = StartSequence();
        ASSERT_TRUE(sequence->mainStarted) << "the services are ready: no wait";
        ASSERT_TRUE(sequence->updateAgent);
        EXPECT_TRUE(sequence->updateAgent->fetching) << "fetching at once";
        ASSERT_TRUE(pumpUntil([&]() { return !sequence->updateAgent->fetching; }));
        EXPECT_EQ(StoredStatus(), served.status);
        EXPECT_EQ(sequence->updateAgent->lastStatus, served.status);
        EXPECT_EQ(Game::UpdateCheck::GetStatus(), served.status);
    }
    EXPECT_GE(fake.requestCount(hosted.infoPath()), 4u) << "each fetch went to the fake";
}

// The fake answering that the configuration failed: the stored status is -1, not an earlier one.
TEST_F(StartupConfigFetchTest, AFailedFetchStoresMinusOne)
{
    testsupport::FakeAssetService hosted(fake);
    hosted.addAsset(UpdateAgent::kConfigAssetName, "{updateCheck: true, latestVersion: 1.3.0}");
    hosted.markFailed(UpdateAgent::kConfigAssetName);
    ProgressStore::SetInt(StartupText(UpdateAgent::kConfigStatusKey), 1, ProgressStore::LocalStore);
    ASSERT_NO_FATAL_FAILURE(WakeServices());
    Ref<StartupSequence> sequence = StartSequence();
    ASSERT_TRUE(sequence->updateAgent);
    ASSERT_TRUE(pumpUntil([&]() { return !sequence->updateAgent->fetching; }));
    EXPECT_EQ(StoredStatus(), -1);
}

}  // namespace startupconfigfetchtests
