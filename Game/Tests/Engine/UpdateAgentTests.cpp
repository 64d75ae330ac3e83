// The update agent: the configuration fetch through the cloud client's assets service (served by
// the cloud fake), its time limit of real time, and the age and gender query over a dialog of the
// tests' own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Client/identity/AgeQueryDialog.h"
#include "Client/identity/SAgeQueryControllerDelegate.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Levels/ProgressKeys.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/UpdateAgent.h"
#include "Game/Levels/UpdateCheck.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Tests/Engine/FakeAccount.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "Game/Tests/Engine/CloudGameTest.h"
#include "TestSupport/CloudFake/FakeAssetService.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/TempDirectory.h"

namespace updateagenttests
{
using Game::ProgressStore;
using Game::UpdateAgent;
using Game::UpdateCheck;
using managed::Ref;
using managed::String;

Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// The value sits at namespace scope because TestRealtime takes no arguments. The fixture sets it
// back to 0 for each test, and a test moves time by assigning to it.
float g_Realtime = 0.0f;
float TestRealtime() { return g_Realtime; }

// The platform's dialog: remembers how it was set up and answers when the test says so.
struct DialogRecord
{
    // A count and not a flag, so that a test can tell a dialog shown a second time from one shown
    // once.
    int presented = 0;
    bool cancellable = false;
    bool requiresGender = false;
    std::string title;
    // Borrowed from the code that set up the dialog. Tests answer through it after ShowAgeQuery
    // has returned, so the agent has to be alive at that moment.
    svc::SAgeQueryControllerDelegate* delegate = nullptr;
};
// Kept outside the dialog because the factory gives each RecordingDialog away in a unique_ptr,
// which leaves the test no object of its own to read.
DialogRecord g_Dialog;

class RecordingDialog final : public svc::AgeQueryDialog
{
public:
    void setDelegate(svc::SAgeQueryControllerDelegate* delegate) override { g_Dialog.delegate = delegate; }
    void setCancellable(bool cancellable) override { g_Dialog.cancellable = cancellable; }
    // A null title becomes an empty text, since a std::string must not be assigned from a null
    // pointer.
    void setTitleText(const char* utf8) override { g_Dialog.title = utf8 ? utf8 : ""; }
    void setTextColor(const svc::AgeQueryColor&) override {}
    void setButtonTextColor(const svc::AgeQueryColor&) override {}
    void setHighlightColor(const svc::AgeQueryColor&) override {}
    void setRequiresGender(bool required) override { g_Dialog.requiresGender = required; }
    // Counts and returns without answering. The query therefore stays open until the test calls
    // onCancelled or onCompletedWithAge on the recorded delegate.
    void present(bool) override { ++g_Dialog.presented; }
};

// Replaces what the agent reads from outside (progress file, installed version, clock, dialog
// factory) with values the test controls. These are process-wide statics, so whatever the
// constructor sets the destructor has to put back, or the next test inherits it.
class UpdateAgentTest : public gametest::CloudGameTest
{
protected:
    UpdateAgentTest()
    {
        gametest::StartGameScripts();
        // m_Folder is a member and so exists before this body runs; the store starts from a new
        // folder in each test.
        ProgressStore::OpenStore(S(m_Folder.File("progress.dat")));
        UpdateCheck::Reset();
        // The installed version that a configuration's latestVersion and requiredVersion are
        // compared with.
        Game::GameConfig::Current()->StringB = S("1.2.0");
        g_Realtime = 0.0f;
        UpdateAgent::realtime = &TestRealtime;
        g_Dialog = DialogRecord{};
        svc::setAgeQueryDialogFactory([] { return std::make_unique<RecordingDialog>(); });
    }
    ~UpdateAgentTest() override
    {
        // The hosts go first, while the store and the configuration their components may use are
        // still in place.
        for (const Ref<ZelvoEngine::GameObject>& host : m_Hosts)
            ZelvoEngine::Object::DestroyImmediate(host.Get());
        svc::setAgeQueryDialogFactory(nullptr);
        UpdateAgent::realtime = &ZelvoEngine::Time::get_realtimeSinceStartup;
        Game::OnlineServices::assets = nullptr;
        Game::GameConfig::Current()->StringB = nullptr;
        UpdateCheck::Reset();
        ProgressStore::Store = nullptr;
    }
    Ref<UpdateAgent> MakeAgent()
    {
        Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(S("Agent"));
        m_Hosts.push_back(host);
        return host->AddComponent<UpdateAgent>();
    }
    // The client's assets service against the fake.
    void UseFakeAssets()
    {
        Game::OnlineServices::assets =
            gametest::FakeAccountAssets(fake.serverUrl());
    }
    // The callback holds a reference to the vector, so the vector must outlive any fetch that can
    // still report. Appending, not overwriting, is what lets the tests detect a second report.
    Ref<UpdateAgent::FetchCallback> Recording(std::vector<int32_t>& heard)
    {
        return UpdateAgent::FetchCallback::FromCallable(&heard, [&heard](int32_t status) { heard.push_back(status); });
    }
    Ref<UpdateAgent::QueryCallback> Recording(std::vector<bool>& heard)
    {
        return UpdateAgent::QueryCallback::FromCallable(&heard, [&heard](bool shown) { heard.push_back(shown); });
    }
    static int32_t QueryState()
    {
        // The default -9 is none of the states the tests expect (0, 1 and 2), so a state that was
        // not written cannot pass for one that was.
        return ProgressStore::GetInt(S(UpdateAgent::kAgeQueryStateKey), -9, ProgressStore::LocalStore, nullptr);
    }

    testsupport::TempDirectory m_Folder;
    LogMessageCapture m_Log;
    std::vector<Ref<ZelvoEngine::GameObject>> m_Hosts;
};

TEST_F(UpdateAgentTest, TheFetchedConfigurationIsEvaluatedAndReportedOnce)
{
    testsupport::FakeAssetService hosted(fake);
    // Installed 1.2.0 lies below the latest 1.3.0 and above the required 1.0.0, which makes the
    // update optional: status 1.
    hosted.addAsset(UpdateAgent::kConfigAssetName, "{updateCheck: true, latestVersion: 1.3.0, requiredVersion: 1.0.0}");
    UseFakeAssets();
    Ref<UpdateAgent> agent = MakeAgent();
    std::vector<int32_t> heard;
    agent->FetchConfig(Recording(heard));
    EXPECT_TRUE(agent->fetching);
    // FetchConfig returns with the fetch still open; the answer arrives while the pump runs.
    ASSERT_TRUE(pumpUntil([&]() { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<int32_t>{1});
    EXPECT_EQ(agent->lastStatus, 1);
    EXPECT_FALSE(agent->fetching);
    EXPECT_EQ(UpdateCheck::GetStatus(), 1);
}

TEST_F(UpdateAgentTest, AConfigurationThatCannotBeFetchedReportsMinusOne)
{
    // The service is there but holds no asset, so the failure comes from the answer and not from a
    // missing service.
    testsupport::FakeAssetService hosted(fake);
    UseFakeAssets();
    Ref<UpdateAgent> agent = MakeAgent();
    std::vector<int32_t> heard;
    agent->FetchConfig(Recording(heard));
    ASSERT_TRUE(pumpUntil([&]() { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<int32_t>{-1});

    // With no service the callback runs inside FetchConfig, hence no pump before the check. The
    // vector still holds the first -1, so two entries are expected.
    Game::OnlineServices::assets = nullptr;
    agent->FetchConfig(Recording(heard));
    EXPECT_EQ(heard, (std::vector<int32_t>{-1, -1})) << "without the cloud services at once";
}

TEST_F(UpdateAgentTest, AnAnswerAfterTheTimeLimitIsIgnoredAndTheCallbackRunsOnce)
{
    Ref<UpdateAgent> agent = MakeAgent();
    std::vector<int32_t> heard;
    // A fetch under way, its answer not yet in.
    agent->fetchCallback = Recording(heard);
    // The fields are set by hand in place of a FetchConfig call, so no server answer can interfere
    // with the steps below.
    agent->fetching = true;
    // The test advances the enumerator itself, which makes each MoveNext one look at g_Realtime.
    managed::IEnumerator limit = UpdateAgent::StartTimeout(
        UpdateAgent::Action::FromMethod(agent, &UpdateAgent::OnConfigTimeout));
    ASSERT_TRUE(limit->MoveNext()) << "started at real time 0";
    g_Realtime = 29.9f;
    ASSERT_TRUE(limit->MoveNext());
    EXPECT_TRUE(heard.empty());
    g_Realtime = 30.0f;
    // The limit is inclusive: 29.9 seconds after the start it still waits, at 30.0 it runs the
    // action and ends.
    EXPECT_FALSE(limit->MoveNext());
    EXPECT_EQ(heard, std::vector<int32_t>{-1});
    EXPECT_TRUE(agent->timedOut);
    EXPECT_FALSE(agent->fetching);

    auto paths = managed::New<Game::ClientAssetsService::Paths>();
    paths->set_Item(S(UpdateAgent::kConfigAssetName), S(m_Folder.File("none.txt")));
    // Both late answers are delivered by hand. Either of them reporting would add a second entry
    // to heard.
    agent->OnConfigLoaded(paths);
    agent->OnConfigFailed(nullptr, -1, nullptr);
    EXPECT_EQ(heard, std::vector<int32_t>{-1}) << "nothing more";

    EXPECT_FALSE(UpdateAgent::StartTimeout(nullptr)->MoveNext()) << "no action: nothing to wait for";
}

TEST_F(UpdateAgentTest, TheAgeQueryIsSkippedOnTheFirstLaunchOfferedOnTheSecondAndNeverAfterACancel)
{
    Ref<UpdateAgent> agent = MakeAgent();
    std::vector<bool> heard;
    // No state is stored yet, which counts as the first launch: the agent writes 0 and answers
    // false without a dialog.
    agent->ShowAgeQuery(Recording(heard));
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_EQ(QueryState(), 0);
    EXPECT_EQ(g_Dialog.presented, 0);

    // genderOptional is the inverse of what the dialog is told, so false here has to arrive as
    // requiresGender true.
    UpdateCheck::Parse(S("{ageQueryCancellable: false, genderOptional: false}"));
    // The same agent serves as the second launch, because the stored state 0 decides and not the
    // object.
    agent->ShowAgeQuery(Recording(heard));
    EXPECT_EQ(g_Dialog.presented, 1);
    EXPECT_TRUE(agent->ageQueryShowing);
    EXPECT_FALSE(g_Dialog.cancellable);
    EXPECT_TRUE(g_Dialog.requiresGender);
    EXPECT_EQ(g_Dialog.title, UpdateAgent::kAgeQueryTitleKey) << "no localisation: the key";
    ASSERT_NE(g_Dialog.delegate, nullptr);
    // Cancelling stores 1 and answers false, and state 1 keeps the next call from presenting
    // anything.
    g_Dialog.delegate->onCancelled();
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));
    EXPECT_EQ(QueryState(), 1);
    EXPECT_FALSE(agent->ageQueryShowing);

    agent->ShowAgeQuery(Recording(heard));
    EXPECT_EQ(g_Dialog.presented, 1) << "never shown again";
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(UpdateAgentTest, WithoutThePlatformsDialogTheQueryEndsAtOnceAndStaysPending)
{
    svc::setAgeQueryDialogFactory(nullptr);
    // Starting from 0 gets the call past the first-launch skip, so that the lack of a dialog is
    // what ends it.
    ProgressStore::SetInt(S(UpdateAgent::kAgeQueryStateKey), 0, ProgressStore::LocalStore);
    Ref<UpdateAgent> agent = MakeAgent();
    std::vector<bool> heard;
    agent->ShowAgeQuery(Recording(heard));
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_FALSE(agent->ageQueryShowing);
    EXPECT_EQ(QueryState(), 0) << "offered again where a dialog exists";
}

TEST_F(UpdateAgentTest, AnAnswerStoresAReadableBirthDateOnly)
{
    const Ref<String> birthKey = Game::ProgressKeys::KeyText(Game::ProgressKeys::kBirthDateKey);
    // A null second entry means nothing may be stored: a day or month that does not exist, a
    // missing part, a part that is no number, and year 0.
    const std::pair<const char*, const char*> cases[] = {
        {"1990-05-17", "1990-05-17"}, {"2001-02-30", nullptr}, {"2001-13-01", nullptr},
        {"1990-5", nullptr},          {"x-1-1", nullptr},      {"0-01-01", nullptr},
    };
    for (const auto& [answer, stored] : cases)
    {
        // Removes the date an earlier pass may have stored, which would otherwise make the HasKey
        // check fail for a rejected answer.
        ProgressStore::DeleteKey(birthKey, ProgressStore::LocalStore);
        // Each answer leaves state 2 behind; going back to 0 gets the dialog offered again.
        ProgressStore::SetInt(S(UpdateAgent::kAgeQueryStateKey), 0, ProgressStore::LocalStore);
        Ref<UpdateAgent> agent = MakeAgent();
        std::vector<bool> heard;
        agent->ShowAgeQuery(Recording(heard));
        ASSERT_NE(g_Dialog.delegate, nullptr);
        g_Dialog.delegate->onCompletedWithAge(30, answer, 1);
        // An unreadable date still completes the query: the callback hears true and the state
        // becomes 2, and just the date is left out.
        EXPECT_EQ(heard, std::vector<bool>{true}) << answer;
        EXPECT_EQ(QueryState(), 2) << answer;
        if (stored)
            EXPECT_EQ(ProgressStore::GetString(birthKey, S(""), ProgressStore::LocalStore, nullptr)->ToUtf8(), stored);
        else
            EXPECT_FALSE(ProgressStore::HasKey(birthKey, ProgressStore::LocalStore, nullptr)) << answer;
    }
}

}  // namespace updateagenttests
