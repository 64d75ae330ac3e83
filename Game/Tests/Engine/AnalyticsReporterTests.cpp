// The analytics reporter over a recording plug-in: the daily report (first run, 23 and 24 hours
// later, milestones once per installation), the parameter text and its separators, the log file, and
// the events that never leave the game (analytics off, or in the editor).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Game/Framework/GameConfig.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Services/AnalyticsReporter.h"
#include "Game/Tests/EditorMode.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Platform/Managed/Time/DateTime.h"
#include "Platform/Managed/Time/TimeSpan.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/ScriptingCalls/ShellPluginHooks.h"
#include "ScriptApi/Core/GameObject.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/TempDirectory.h"

namespace analyticsreportertests
{
using Game::AnalyticsReporter;
using managed::Ref;
using managed::String;

// Runs the reporter in replaced surroundings: the shell plug-in's hooks write into one vector, the
// clock reads a variable the tests move, and the stores and log file lie in a temporary folder.
// The fixture's constructor installs all this before each test, and its destructor takes it down,
// because hooks, clock, stores, sender and instance are shared by the whole process. A test then
// calls the reporter and compares the vector, the stored stamp or the log file's text.
Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// At namespace scope, so the hook lambdas need no capture. Tests clear it between steps to see one
// step's events alone.
std::vector<std::string> g_Plugin;
int64_t g_NowTicks = 0;

class AnalyticsReporterTest : public ::testing::Test
{
protected:
    AnalyticsReporterTest()
    {
        gametest::StartGameScripts();
        SetUserFoldersRoot(m_Folder.File("home"));
        Game::ProgressStore::OpenStore(S(m_Folder.File("progress.dat")));
        // The daily stamp is kept in this store, so a new file makes each test begin as a first
        // run.
        Game::SaveFileStoreHost::sharedStore = managed::New<Game::SaveFileStore>(S(m_Folder.File("settings.xml")), false, String::Empty());
        g_Plugin.clear();
        ShellPluginHooks hooks;
        // Each hook writes its own form of text ("name", "name [text]", "start key", "end"), so a
        // comparison also shows which hook was called.
        hooks.analyticsLogEvent = [](const char* name) { g_Plugin.push_back(name); };
        hooks.analyticsLogEventWithParameters = [](const char* name, const char* text) { g_Plugin.push_back(std::string(name) + " [" + text + "]"); };
        hooks.analyticsStartSession = [](const char* key) { g_Plugin.push_back(std::string("start ") + key); };
        hooks.analyticsEndSession = [] { g_Plugin.push_back("end"); };
        SetShellPluginHooks(hooks);
        Game::GameConfig::Current()->AnalyticsEnabled = true;
        g_NowTicks = managed::DateTime::FromDate(2026, 3, 1, 8).get_Ticks();
        // The lambda reads the variable at each call, so Later takes effect without setting the
        // clock again.
        managed::DateTime::SetClock([] { return g_NowTicks; });
        m_Host = ZelvoEngine::GameObject::Create(S("Analytics"));
        // Made inactive before the component is added, so that the tests, not the object's
        // start-up, decide when the reporter runs.
        m_Host->SetActive(false);
        m_Reporter = m_Host->AddComponent<AnalyticsReporter>();
        m_Reporter->LogToFile = false;
        // The static LogEvent and LogSimpleEvent take no reporter; the instance set here is how
        // they come to follow LogToFile.
        AnalyticsReporter::instance = m_Reporter;
    }
    // Members are destroyed after this body, so the stores are let go while their folder still
    // exists.
    ~AnalyticsReporterTest() override
    {
        managed::DateTime::SetClock(nullptr);
        SetShellPluginHooks(ShellPluginHooks());
        Game::GameConfig::Current()->AnalyticsEnabled = false;
        AnalyticsReporter::sender = nullptr;
        AnalyticsReporter::instance = nullptr;
        Game::SaveFileStoreHost::sharedStore = nullptr;
        Game::ProgressStore::Store = nullptr;
        ZelvoEngine::Object::DestroyImmediate(m_Host.Get());
        SetUserFoldersRoot("");
    }
    // Takes fractions and negative values: 23.5 hours are 846,000,000,000 ticks, and -48 sets the
    // clock back two days.
    void Later(double hours) { g_NowTicks += static_cast<int64_t>(hours * managed::TimeSpan::TicksPerHour); }
    // A file that cannot be opened reads as an empty text, so an empty result also covers a log
    // that was never created.
    std::string LogFile() const
    {
        std::ifstream file(GetPersistentDataFolder() + AnalyticsReporter::kLogFileName);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    testsupport::TempDirectory m_Folder;
    Ref<ZelvoEngine::GameObject> m_Host;
    Ref<AnalyticsReporter> m_Reporter;
};

TEST_F(AnalyticsReporterTest, TheFirstRunReportsDayZeroAndItsMilestoneOnce)
{
    m_Reporter->CheckDailyEvents();
    // -1 stands for "no stamp found", which is what makes this a first run.
    EXPECT_EQ(m_Reporter->LastStampHours, -1);
    // An empty value still gives a pair ("config::##"), while return_day_0 has no brackets because
    // it goes through the hook without parameters.
    EXPECT_EQ(g_Plugin, (std::vector<std::string>{"daily_active [days::0##config::##counter::0##]", "daily_config [config::##]",
                                                  "first_run [config::##]", "return_day_0"}));
    // Another first run (the stamp lost): the milestone stays reported.
    Game::SaveFileStoreHost::sharedStore->DeleteKey(S(AnalyticsReporter::kStampKey));
    g_Plugin.clear();
    m_Reporter->CheckDailyEvents();
    // The four events less return_day_0; first_run comes again because it depends on the stamp,
    // not on the milestone.
    EXPECT_EQ(g_Plugin.size(), 3u);
}

TEST_F(AnalyticsReporterTest, AResumeReportsOnlyAfterTwentyFourHours)
{
    m_Reporter->CheckDailyEvents();
    const int32_t stamp = Game::SaveFileStoreHost::GetInt(S(AnalyticsReporter::kStampKey), -1);
    g_Plugin.clear();
    Later(23.5);
    m_Reporter->OnApplicationPause(false);
    EXPECT_TRUE(g_Plugin.empty());
    EXPECT_EQ(Game::SaveFileStoreHost::GetInt(S(AnalyticsReporter::kStampKey), -1), stamp) << "the old stamp stays";
    m_Reporter->OnApplicationPause(true);
    // 23.5 + 0.5 makes exactly 24 hours, so the limit itself counts as a day. Had the earlier
    // resume renewed the stamp, only half an hour would have passed here.
    Later(0.5);
    EXPECT_TRUE(g_Plugin.empty()) << "pausing checks nothing";
    m_Reporter->OnApplicationPause(false);
    EXPECT_EQ(g_Plugin, (std::vector<std::string>{"daily_active [days::1##config::##counter::0##]", "daily_config [config::##]",
                                                  "return_day_1"}));
    // The stamp counts whole hours, so one day later it is larger by 24.
    EXPECT_EQ(Game::SaveFileStoreHost::GetInt(S(AnalyticsReporter::kStampKey), -1), stamp + 24);

    // A clock set back reports nothing until a day past the stamp.
    g_Plugin.clear();
    // The clock now stands 48 hours before the newest stamp, so the elapsed time is negative.
    Later(-48);
    m_Reporter->CheckDailyEvents();
    EXPECT_TRUE(g_Plugin.empty());
}

TEST_F(AnalyticsReporterTest, ParameterTextsLeaveOutPairsHoldingTheSeparators)
{
    Ref<AnalyticsReporter::Parameters> parameters = managed::New<AnalyticsReporter::Parameters>();
    // Sent while the dictionary is still empty: the event keeps to the hook with parameters and
    // arrives with an empty text, "empty []".
    AnalyticsReporter::LogEvent(S("empty"), parameters);
    parameters->set_Item(S("level"), S("3-1"));
    parameters->set_Item(S("bad"), S("a##b"));
    parameters->set_Item(S("worse::key"), S("c"));
    // Holds no full separator, but would form one too early: "joins:" + "::" + "d" reads as
    // "joins" and ":d". The value "joins#" before "##" has the same trouble.
    parameters->set_Item(S("joins:"), S("d"));
    parameters->set_Item(S("e"), S("joins#"));
    // Added after the bad pairs, to show that leaving one out does not end the text.
    parameters->set_Item(S("score"), S("90"));
    LogMessageCapture log;
    AnalyticsReporter::LogEvent(S("finished"), parameters);
    EXPECT_EQ(g_Plugin, (std::vector<std::string>{"empty []", "finished [level::3-1##score::90##]"}));
    EXPECT_EQ(log.CountContaining("was left out"), 1u) << "one error for the event";
    int32_t leftOut = 0;
    AnalyticsReporter::ParameterText(parameters, leftOut);
    EXPECT_EQ(leftOut, 4);
}

TEST_F(AnalyticsReporterTest, TheLogFileHoldsEachEventAsALine)
{
    // The fixture turns the file off; the setting is changed on the live reporter and holds for
    // the next event.
    m_Reporter->LogToFile = true;
    Ref<AnalyticsReporter::Parameters> parameters = managed::New<AnalyticsReporter::Parameters>();
    parameters->set_Item(S("level"), S("1"));
    AnalyticsReporter::LogEvent(S("finished"), parameters);
    AnalyticsReporter::LogSimpleEvent(S("opened"));
    m_Reporter->SessionKey = S("secret-session-key");
    m_Reporter->StartSession();
    EXPECT_EQ(LogFile(), std::string("finished | level::1##\nopened\nsession start\n"));
    EXPECT_EQ(LogFile().find("secret"), std::string::npos) << "the session key is not written down";
}

TEST_F(AnalyticsReporterTest, NoEventLeavesTheGameWithAnalyticsOffOrInTheEditor)
{
    m_Reporter->LogToFile = true;
    std::vector<std::string> cloudLog;
    AnalyticsReporter::sender = AnalyticsReporter::Sender::FromCallable(
        &cloudLog, [&cloudLog](Ref<String> name, Ref<AnalyticsReporter::Parameters>) { cloudLog.push_back(name->ToUtf8()); });
    Ref<AnalyticsReporter::Parameters> parameters = managed::New<AnalyticsReporter::Parameters>();
    parameters->set_Item(S("level"), S("1"));
    // Sends one event with parameters and one without, since each kind has its own plug-in hook.
    auto sendBoth = [&] {
        AnalyticsReporter::LogEvent(S("finished"), parameters);
        AnalyticsReporter::LogSimpleEvent(S("opened"));
    };

    Game::GameConfig::Current()->AnalyticsEnabled = false;
    sendBoth();
    EXPECT_TRUE(g_Plugin.empty() && cloudLog.empty() && LogFile().empty()) << "analytics off: whoever sends the event";
    Game::GameConfig::Current()->AnalyticsEnabled = true;
    {
        gametest::EditorModeScope editor;
        // Without this check the empty results below could come from a scope that had no effect.
        ASSERT_TRUE(ZelvoEngine::Application::get_isEditor());
        sendBoth();
        m_Reporter->StartSession();
        m_Reporter->EndSession();
        m_Reporter->CheckDailyEvents();
    }
    EXPECT_TRUE(g_Plugin.empty() && cloudLog.empty() && LogFile().empty()) << "the editor: no plug-in, analytics log or file";
    EXPECT_NE(Game::SaveFileStoreHost::GetInt(S(AnalyticsReporter::kStampKey), -1), -1) << "the daily stamp is still stored";

    ASSERT_FALSE(ZelvoEngine::Application::get_isEditor());
    // The same two calls now reach the plug-in, the sender and the file once each, which shows
    // that the empty results above came from the switches and not from a broken set-up.
    sendBoth();
    EXPECT_EQ(g_Plugin, (std::vector<std::string>{"finished [level::1##]", "opened"}));
    EXPECT_EQ(cloudLog, (std::vector<std::string>{"finished", "opened"}));
    EXPECT_EQ(LogFile(), "finished | level::1##\nopened\n");
}
}  // namespace analyticsreportertests
