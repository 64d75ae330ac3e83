// The online event hub over the placeholder service client: achievement progress kept locally and
// awarded only at 100 percent, score submission, episode times, notices queued outside menu
// scenes, and cached scores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Levels/OnlineEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Tests/RecordingAchievementPlatform.h"
#include "Game/Services/OnlineContentConfig.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "ScriptApi/Core/GameObject.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/TempDirectory.h"

namespace onlineeventhubtests
{
using Game::OnlineEventHub;
using Game::PlaceholderServiceClient;
using Game::ProgressStore;
using managed::Ref;
using managed::String;

Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// Read through OnlineEventHub::sceneKind, a plain function pointer, so the value has to be a
// global. The fixture's constructor puts it back to 1 because a test may leave another value
// behind.
int32_t g_SceneKind = 1;
int32_t TestSceneKind() { return g_SceneKind; }

class OnlineEventHubTest : public ::testing::Test
{
protected:
    // Prepares the stores, the content table and the service, but does not start the hub: some
    // tests must first choose the sign-in state or store level times, since Start signs in and
    // acts on what it finds.
    OnlineEventHubTest()
    {
        gametest::StartGameScripts();
        ProgressStore::OpenStore(S(m_Folder.File("progress.dat")));
        // Asleep in an inactive object: opened here, on the test's folder, with a key of its own.
        Ref<Game::SecondaryXmlStore> store = Host("Store")->AddComponent<Game::SecondaryXmlStore>();
        store->DigestKey = managed::NewByteArray("test key");
        store->Open(S(m_Folder.File("achievements.dat")));
        Game::SecondaryXmlStore::instance = store;
        g_SceneKind = 1;
        OnlineEventHub::sceneKind = &TestSceneKind;

        auto table = managed::New<Game::OnlineContentTable>();
        table->achievements = managed::New<managed::List<Ref<Game::AchievementMapping>>>();
        table->messages = managed::New<managed::List<Ref<Game::MessageText>>>();
        table->leaderboards = managed::New<managed::List<Ref<Game::LeaderboardMapping>>>();
        auto flight = managed::New<Game::AchievementMapping>();
        flight->serviceId = 7;
        flight->key = S("first_flight");
        table->achievements->Add(flight);
        // Service id 8 has a row in this table, while m_Service below is given only id 7. A report
        // under this key is therefore found in the table and then missed at the service.
        auto unlisted = managed::New<Game::AchievementMapping>();
        unlisted->serviceId = 8;
        unlisted->key = S("unlisted");
        table->achievements->Add(unlisted);
        // Makes ids 31 and 32 with names ending in 1 and 2, which the tests use as episode_time_1
        // and episode_time_2.
        for (int i = 1; i <= 2; ++i)
        {
            auto board = managed::New<Game::LeaderboardMapping>();
            board->serviceId = 30 + i;
            board->name = S(OnlineEventHub::kEpisodeBoardPrefix + std::to_string(i));
            table->leaderboards->Add(board);
        }
        Ref<Game::OnlineContentConfig> config = Host("Config")->AddComponent<Game::OnlineContentConfig>();
        config->table = table;
        Game::OnlineContentConfig::instance = config;

        m_Service = managed::New<PlaceholderServiceClient>();
        m_Achievement = managed::New<Game::ServiceAchievement>();
        m_Achievement->id = 7;
        m_Service->achievements->Add(m_Achievement);
        // Repeats the ids and names of the table's boards, 31 and 32. The two loops must stay in
        // step, or the hub's boards no longer match the service's.
        for (int i = 1; i <= 2; ++i)
        {
            auto board = managed::New<Game::ServiceBoard>();
            board->id = 30 + i;
            board->name = S(OnlineEventHub::kEpisodeBoardPrefix + std::to_string(i));
            m_Service->boards->Add(board);
        }
        m_Hub = Host("Hub")->AddComponent<OnlineEventHub>();
        m_Hub->service = m_Service;
        m_NoticePrefab = Host("Notice");
        m_Hub->noticePrefab = m_NoticePrefab;
        // A null notice is recorded as -1, so it cannot be mistaken for one of the ids the tests
        // send. The handler captures this fixture, so the destructor has to clear it.
        OnlineEventHub::NoticeShown = OnlineEventHub::NoticeHandler::FromCallable(
            this, [this](Ref<OnlineEventHub>, Ref<Game::ServiceNotice> notice) { m_Notices.push_back(notice ? notice->messageId : -1); });
    }
    // The hosts go first, then the statics that outlive the fixture. Those left set would carry
    // this test's hub, stores and captured pointers into the next test.
    ~OnlineEventHubTest() override
    {
        for (const Ref<ZelvoEngine::GameObject>& host : m_Hosts)
            ZelvoEngine::Object::DestroyImmediate(host.Get());
        OnlineEventHub::AchievementsLoaded = nullptr;
        OnlineEventHub::NoticeShown = nullptr;
        OnlineEventHub::sceneKind = nullptr;
        Game::OnlineContentConfig::instance = nullptr;
        Game::AchievementReporter::SetService(nullptr);
        Game::SecondaryXmlStore::instance = nullptr;
        ProgressStore::Store = nullptr;
    }
    // The object is made inactive before a component is added, so the engine does not wake or
    // start the component. The tests call Start and Update themselves, in the order they need.
    // Each host is kept for the destructor to destroy.
    Ref<ZelvoEngine::GameObject> Host(const char* name)
    {
        Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(S(name));
        host->SetActive(false);
        m_Hosts.push_back(host);
        return host;
    }
    // An id that was never stored gives a default entry, with Percent 0 and Completed false, so a
    // check for those values also covers a report that left nothing behind.
    static Game::AchievementProgress Stored(const char* id)
    {
        return gametest::AchievementStore()->DictionaryLookupOrDefault(S(id));
    }
    static Ref<Game::ServiceNotice> Notice(int32_t id)
    {
        auto notice = managed::New<Game::ServiceNotice>();
        notice->messageId = id;
        return notice;
    }
    // The callback holds a reference to the vector, so the vector must live until the hub has
    // answered. Answers are appended, so one vector shows the order of several submissions.
    Ref<OnlineEventHub::Completion> Recording(std::vector<bool>& heard)
    {
        return OnlineEventHub::Completion::FromCallable(&heard, [&heard](bool ok) { heard.push_back(ok); });
    }

    // Declared first and so destroyed last, after the destructor has let go of the stores whose
    // files lie in it.
    testsupport::TempDirectory m_Folder;
    LogMessageCapture m_Log;
    std::vector<Ref<ZelvoEngine::GameObject>> m_Hosts;
    Ref<PlaceholderServiceClient> m_Service;
    Ref<Game::ServiceAchievement> m_Achievement;
    Ref<OnlineEventHub> m_Hub;
    Ref<ZelvoEngine::GameObject> m_NoticePrefab;
    std::vector<int32_t> m_Notices;
};

// Completion needs both 100 percent and a confirmation from the service. The reports run 40, 20,
// 100 while signed out and 100 while signed in, and only the last one completes the entry.
TEST_F(OnlineEventHubTest, ProgressKeepsTheLargerValueAndCompletesOnlyAtAHundredOnceConfirmed)
{
    m_Hub->Start();
    ASSERT_TRUE(m_Hub->IsLoggedIn());
    ASSERT_TRUE(m_Hub->achievements);

    m_Hub->ReportAchievementProgress(S("first_flight"), 40);
    EXPECT_FALSE(m_Achievement->achieved) << "a partial report does not award the achievement";
    EXPECT_DOUBLE_EQ(m_Achievement->percent, 40);
    EXPECT_DOUBLE_EQ(Stored("first_flight").Percent, 40);
    EXPECT_FALSE(Stored("first_flight").Completed);
    EXPECT_TRUE(m_Hub->achievementsStale);

    m_Hub->ReportAchievementProgress(S("first_flight"), 20);
    EXPECT_DOUBLE_EQ(Stored("first_flight").Percent, 40) << "the larger wins";

    // Resent on the next load: still 40, still not awarded.
    m_Hub->LoadAchievements();
    EXPECT_FALSE(m_Achievement->achieved);

    m_Service->signInStatus = 0;
    m_Hub->ReportAchievementProgress(S("first_flight"), 100);
    EXPECT_FALSE(Stored("first_flight").Completed) << "not confirmed";
    m_Service->signInStatus = 1;
    // The same value as the unconfirmed report before it. It must still go through, so a report
    // cannot be dropped merely for being no larger than the last one.
    m_Hub->ReportAchievementProgress(S("first_flight"), 100);
    EXPECT_TRUE(m_Achievement->achieved);
    EXPECT_TRUE(Stored("first_flight").Completed);

    // Two different misses: the first key has a table row but no achievement at the service, the
    // second has no table row at all.
    m_Hub->ReportAchievementProgress(S("unlisted"), 100);
    m_Hub->ReportAchievementProgress(S("not_in_the_table"), 100);
    EXPECT_FALSE(Stored("unlisted").Completed) << "dropped: the service does not list it";
    EXPECT_DOUBLE_EQ(Stored("not_in_the_table").Percent, 0);
}

TEST_F(OnlineEventHubTest, TheReporterHandsReportsToTheHub)
{
    m_Hub->Start();
    Ref<Game::AchievementReporter> reporter = Host("Reporter")->AddComponent<Game::AchievementReporter>();
    Game::AchievementReporter::instance = reporter;
    // The instance is set beforehand so that this reporter is the one that receives the hub. The
    // reporter holds its service as a plain managed object, hence the cast.
    Game::AchievementReporter::SetService(Ref<managed::Object>(m_Hub.Get()));
    reporter->ReportProgress(S("first_flight"), 55);
    EXPECT_DOUBLE_EQ(m_Achievement->percent, 55);
    // The fixture's destructor leaves this static alone, so the test clears it before the
    // reporter's host is destroyed.
    Game::AchievementReporter::instance = nullptr;
}

TEST_F(OnlineEventHubTest, AnOfflineHubLeavesThePlatformServiceInPlaceAndAnOnlineOneTakesTheReports)
{
    Ref<Game::AchievementReporter> reporter = Host("Reporter")->AddComponent<Game::AchievementReporter>();
    Game::AchievementReporter::instance = reporter;
    const Ref<managed::Object> platform = managed::New<PlaceholderServiceClient>();
    Game::AchievementReporter::SetService(platform);

    m_Service->signInAvailable = false;
    m_Hub->Start();
    EXPECT_EQ(reporter->Service.Get(), platform.Get()) << "an offline hub cannot take reports";

    m_Service->signInAvailable = true;
    // Start runs a second time on the same hub. Only a start that ends signed in replaces the
    // service the reporter already had.
    m_Hub->Start();
    EXPECT_EQ(reporter->Service.Get(), static_cast<managed::Object*>(m_Hub.Get()));
    Game::AchievementReporter::instance = nullptr;
}

TEST_F(OnlineEventHubTest, ScoresAreSubmittedOnlyWhenSignedInToAKnownBoard)
{
    std::vector<bool> heard;
    m_Service->signInAvailable = false;
    m_Hub->Start();
    EXPECT_FALSE(m_Hub->IsLoggedIn());
    m_Hub->SubmitScore(S("episode_time_1"), 500, Recording(heard));
    EXPECT_EQ(heard, std::vector<bool>{false}) << "signed out: false at once";

    m_Service->signInAvailable = true;
    m_Hub->Login();
    m_Hub->SubmitScore(S("episode_time_1"), 500, Recording(heard));
    m_Hub->SubmitScore(S("no_such_board"), 500, Recording(heard));
    // The answers add up over the whole test: false while signed out, true for the known board,
    // false for the unknown one.
    EXPECT_EQ(heard, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(m_Hub->leaderboards->get_Item(0)->needsReload);
}

// Times are sent as whole hundredths of a second: 0.005 s is half a hundredth and is left out,
// while 12.345 s is 1234.5 hundredths and arrives as 1234, cut and not rounded up. They are stored
// before Start because signing in is what sends them.
TEST_F(OnlineEventHubTest, EpisodeTimesOfAHundredthOrMoreAreSubmittedAtSignIn)
{
    ProgressStore::MarkLevelCompleted(S("episode_1"));
    ProgressStore::SetBestTime(S("episode_1"), 0.005f);
    ProgressStore::MarkLevelCompleted(S("episode_2"));
    ProgressStore::SetBestTime(S("episode_2"), 12.345f);
    m_Hub->Start();
    // The service keeps one score list per board, in board order, so item 0 belongs to episode 1
    // even though it stays empty.
    ASSERT_EQ(m_Service->scores->get_Count(), 2);
    EXPECT_EQ(m_Service->scores->get_Item(0)->get_Count(), 0) << "0.005 s is not submitted";
    ASSERT_EQ(m_Service->scores->get_Item(1)->get_Count(), 1);
    EXPECT_EQ(m_Service->scores->get_Item(1)->get_Item(0)->scoreText->ToUtf8(), "1234");
}

// Scene kinds 4 and 0 both hold the notices back and kind 1 lets them out, in the order they were
// given.
TEST_F(OnlineEventHubTest, NoticesOutsideMenuScenesQueueAndShowOnePerFrame)
{
    g_SceneKind = 4;
    m_Hub->Start();
    m_Hub->ShowNotice(Notice(11));
    m_Hub->ShowNotice(Notice(12));
    EXPECT_TRUE(m_Notices.empty());
    g_SceneKind = 0;
    m_Hub->Update();
    EXPECT_TRUE(m_Notices.empty()) << "nothing in scene kind 0";

    g_SceneKind = 1;
    m_Hub->Update();
    EXPECT_EQ(m_Notices, std::vector<int32_t>{11});
    ASSERT_TRUE(m_Hub->noticePopup);
    EXPECT_TRUE(m_Hub->noticePopup->get_activeSelf());
    m_Hub->Update();
    EXPECT_EQ(m_Notices.size(), 1u) << "the popup is still shown";
    // Hiding the popup is what frees the place for notice 12. While it is active, Update leaves
    // the queue alone.
    m_Hub->noticePopup->SetActive(false);
    m_Hub->Update();
    EXPECT_EQ(m_Notices, (std::vector<int32_t>{11, 12}));
}

TEST_F(OnlineEventHubTest, ScoresAreCachedUntilASubmissionMarksTheBoard)
{
    int loads = 0;
    OnlineEventHub::ScoresLoaded = OnlineEventHub::ScoresHandler::FromCallable(
        &loads, [&loads](Ref<OnlineEventHub>, Ref<PlaceholderServiceClient::Scores>) { ++loads; });
    m_Hub->Start();
    m_Hub->ShowLeaderboard(S("episode_time_2"));
    // Holding the reference keeps the first list alive, so the later comparisons are between two
    // living objects and not with a reused address.
    Ref<PlaceholderServiceClient::Scores> first = m_Hub->leaderboards->get_Item(1)->scores;
    m_Hub->ShowLeaderboard(S("episode_time_2"));
    // The event is raised for a cached list too, so two showings count 2 although the list was
    // fetched once.
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(m_Hub->leaderboards->get_Item(1)->scores, first) << "the cached list";
    m_Hub->SubmitScore(S("episode_time_2"), 900, nullptr);
    m_Hub->ShowLeaderboard(S("episode_time_2"));
    EXPECT_NE(m_Hub->leaderboards->get_Item(1)->scores, first) << "reloaded after a submission";
    ASSERT_EQ(m_Hub->leaderboards->get_Item(1)->scores->get_Count(), 1);
    // An unknown board throws here, whereas SubmitScore answers false for one.
    EXPECT_THROW(m_Hub->ShowLeaderboard(S("no_such_board")), managed::ManagedException);
    // The handler refers to the local counter and the fixture does not clear this event, so it
    // must be cleared before the test returns.
    OnlineEventHub::ScoresLoaded = nullptr;
}

}  // namespace onlineeventhubtests
