// The game's plug-ins: the rate alert's answers, the analytics log, the
// companion-app reward, the store and app links and the open-URL entry.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/NativeMessageQueue.h"
#include "Classes/Plugins/Analytics.h"
#include "Classes/Plugins/AppLinks.h"
#include "Classes/Plugins/CrossAppReward.h"
#include "Classes/Plugins/MusicQuery.h"
#include "Platform/MediaPlayer/SystemMusicPlayer.h"
#include "Classes/Plugins/RateAlert.h"
#include "Classes/ScriptCallHooks.h"
#include "Classes/Tests/ShellTestScripts.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/ApplicationFolders.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/HeadlessBackend.h"
#include "Platform/UIKit/URLOpener.h"
#include "Runtime/ScriptingCalls/ScriptCallServices.h"
#include "Platform/Files/FileLock.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/ShortStoreLockWait.h"
#include "TestSupport/TempDirectory.h"

namespace pluginstests
{
using shelltestscripts::Received;

// The application needs a delegate to be built. This one accepts the launch and does nothing else,
// so what the tests observe comes from the plug-ins.
class NoDelegate : public uikit::ApplicationDelegate
{
public:
    bool DidFinishLaunching(uikit::Application&) override { return true; }
};

// An application on the headless backend, a home of its own, and receivers.
class PluginsTest : public shelltestscripts::ShellScriptsTest
{
protected:
    PluginsTest() : m_Application(m_Backend, m_Delegate)
    {
        std::string error;
        // EXPECT is used because ASSERT returns from the function on failure, which a constructor
        // does not allow.
        EXPECT_TRUE(m_Backend.Start(error));
        uikit::SetApplicationHome(m_Home.Path());
        // Set before a test asks for the app group path, which is looked for under this folder.
        // The last argument makes it replace a value the environment already has.
        setenv("XDG_DATA_HOME", m_Home.File("data").c_str(), 1);
        uikit::Bundle::Main().SetPath("/nonexistent-bundle");
        uikit::URLOpener::ClearRecordedURLs();
        uikit::URLOpener::SetScriptedSchemes({});
        // The queue belongs to the whole process, so messages left by an earlier test are
        // delivered here first. Only then is the record cleared; the other way round, those
        // messages would show up in this test.
        ProcessSendMessageQueue(GetNativeMessageQueue());
        Received().clear();
    }
    ~PluginsTest() override
    {
        // Undelivered messages are flushed, and the hook, schemes, device profile and environment
        // set by a test are put back, because they are process-wide and would reach the next test.
        ProcessSendMessageQueue(GetNativeMessageQueue());
        SetCloudOpenUrlHook(nullptr);
        uikit::URLOpener::ClearRecordedURLs();
        uikit::URLOpener::SetScriptedSchemes({});
        uikit::Bundle::Main().SetPath("/nonexistent-bundle");
        uikit::SetDeviceProfile(uikit::MakeDefaultDeviceProfile());
        unsetenv("XDG_DATA_HOME");
        uikit::SetApplicationHome("");
        m_Backend.Stop();
    }

    // Clears the record before draining the queue, so the result holds just the messages sent
    // since the last drain. A second call with nothing sent in between gives an empty list, which
    // is how the tests show that no answer came.
    std::vector<std::string> Delivered()
    {
        Received().clear();
        ProcessSendMessageQueue(GetNativeMessageQueue());
        return Received();
    }

    // Declaration order matters: the application is built from the backend and the delegate, so
    // they stand before it and are destroyed after it.
    testsupport::TempDirectory m_Home;
    uikit::HeadlessBackend m_Backend;
    NoDelegate m_Delegate;
    uikit::Application m_Application;
};

TEST_F(PluginsTest, EachRateAlertAnswersTheReceiverItsCallNames)
{
    AddReceiver(Make("First"));
    AddReceiver(Make("Second"));
    // Answers are used up in the order the boxes appear: 0 for the first alert, 1 for the second.
    m_Backend.QueueMessageBoxAnswer(0);
    m_Backend.QueueMessageBoxAnswer(1);
    ShowRateAlert("Rate us", "Please?", "Rate", "Later", "First");
    ShowRateAlert("Rate us", "Again?", "Rate", "Later", "Second");
    // With null texts and no buttons the box is still shown, making three in all, but First gets
    // no second message.
    ShowRateAlert("No box", nullptr, nullptr, nullptr, "First");
    EXPECT_EQ(Delivered(), (std::vector<std::string>{"First:pressed 0", "Second:pressed 1"}));
    ASSERT_EQ(m_Backend.GetShownMessageBoxes().size(), 3u);
    // The cancel button comes first whatever the argument order, so answer 0 means "Later" and
    // answer 1 means "Rate".
    EXPECT_EQ(m_Backend.GetShownMessageBoxes()[0].buttons, (std::vector<std::string>{"Later", "Rate"}));
    EXPECT_EQ(m_Backend.GetShownMessageBoxes()[1].message, "Again?");
}

// A piece counts only when a closing ## follows it: "level::3##score::40" gives level alone,
// because score is never closed. A piece without :: is skipped while its neighbours are kept, a
// repeated key takes the later value, and in "a::b::c##" whatever follows the second :: is
// dropped.
TEST(AnalyticsParameters, SplitAtTheSeparatorsSkippingBrokenPieces)
{
    using Map = std::map<std::string, std::string>;
    const struct
    {
        const char* text;
        Map expected;
    } cases[] = {
        {"level::3", {}},
        {"level::3##score::40##", {{"level", "3"}, {"score", "40"}}},
        {"level::3##score::40", {{"level", "3"}}},
        {"broken##level::3##", {{"level", "3"}}},
        {"a::1##a::2##", {{"a", "2"}}},
        {"a::b::c##", {{"a", "b"}}},
        {"##", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitAnalyticsParameters(c.text), c.expected) << c.text;
}

TEST_F(PluginsTest, AnalyticsSessionsAndEventsGoToTheLocalLog)
{
    AnalyticsStartSession("secret-key");
    AnalyticsLogEvent("opened");
    AnalyticsLogEventWithParameters("won", "level::3##score::40##");
    AnalyticsLogEventWithParameters("plain", "no separators");
    // A null name is logged as an empty event. The byte \xff is not valid UTF-8, which the JSON
    // library refuses to write by default, so the log has to deal with it for this line to parse
    // below.
    AnalyticsLogEventWithParameters(nullptr, "bad::\xff##");
    AnalyticsEndSession();
    std::ifstream file(GetAnalyticsLogPath());
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(nlohmann::json::parse(line));
    // One line for the start and one for each of the four events; ending the session adds none.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["session"], "start");
    EXPECT_EQ(lines[0].dump().find("secret-key"), std::string::npos) << "the key is not written down";
    EXPECT_EQ(lines[1]["event"], "opened");
    EXPECT_EQ(lines[2]["parameters"], (nlohmann::json{{"level", "3"}, {"score", "40"}}));
    // Text without separators leaves the key out altogether instead of writing an empty object.
    EXPECT_EQ(lines[3].count("parameters"), 0u);
    EXPECT_EQ(lines[4]["event"], "");
}

TEST_F(PluginsTest, ARewardIsReportedOnceAndNoEntryGivesNothingFromSevenOn)
{
    AddReceiver(Make("Shop"));
    const std::string path = GetAppGroupDefaultsPath();
    EXPECT_EQ(path, m_Home.File("data") + "/group.com.tamber.crankle/defaults.json");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // check reads it.
    std::ofstream(path) << R"({"rewardDict":{"rewardIndex":3},"other":true})";
    CheckCrossAppReward("Shop", "OnNative");
    // The message holds the reward index and then 1 for a reward found. Reporting it also takes
    // the entry out of the file, which is why the same call below sends nothing.
    EXPECT_EQ(Delivered(), (std::vector<std::string>{"Shop:3,1"}));
    CheckCrossAppReward("Shop", "OnNative");
    EXPECT_TRUE(Delivered().empty());
    std::ifstream kept(path);
    EXPECT_TRUE(nlohmann::json::parse(kept)["other"].get<bool>()) << "the rest of the file stays";

    LogMessageCapture log;
    std::ofstream(path) << "{damaged";
    CheckCrossAppReward("Shop", "OnNative");
    EXPECT_TRUE(Delivered().empty());
    EXPECT_TRUE(log.Contains("could not be read"));

    uikit::DeviceProfile old = uikit::MakeDefaultDeviceProfile();
    // On this older system version the check answers "0,0" instead of staying silent, even though
    // the file is still the damaged one.
    old.systemVersion = "6.1";
    uikit::SetDeviceProfile(old);
    CheckCrossAppReward("Shop", "OnNative");
    EXPECT_EQ(Delivered(), (std::vector<std::string>{"Shop:0,0"}));
}

// The companion app hangs holding the lock: the check reports it and takes nothing, and the next
// check finds the reward still there (and clears what a killed write left).
TEST_F(PluginsTest, ARewardBehindAHeldLockWaitsForTheNextCheck)
{
    AddReceiver(Make("Shop"));
    const std::string path = GetAppGroupDefaultsPath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << R"({"rewardDict":{"rewardIndex":4}})";
    {
        // The block ends the hold: the lock is released at its closing brace, so the check after
        // it can get through.
        testsupport::ShortStoreLockWait shortWait;
        files::FileLock hung;
        // The lock is a file of its own beside the defaults, named with ".lock" added. The check
        // has to take the same one, so holding it here keeps the check out.
        ASSERT_TRUE(hung.Acquire(path + ".lock", 0));
        LogMessageCapture log;
        CheckCrossAppReward("Shop", "OnNative");
        EXPECT_TRUE(Delivered().empty());
        EXPECT_TRUE(log.Contains("App group defaults could not be locked"));
    }
    std::ofstream(path + ".tmp.AbC123") << "killed";
    CheckCrossAppReward("Shop", "OnNative");
    EXPECT_EQ(Delivered(), (std::vector<std::string>{"Shop:4,1"}));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp.AbC123"));
}

TEST_F(PluginsTest, TheScriptsRewardQueryReachesTheSharedDefaultsThroughTheShellsHook)
{
    AddReceiver(Make("Menu"));
    const std::string path = GetAppGroupDefaultsPath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << R"({"rewardDict":{"rewardIndex":2}})";
    RunSharedRewardQuery("Menu", "OnNative");
    EXPECT_TRUE(Delivered().empty()) << "no hook: nothing is asked";
    // Until this call the query has nowhere to go. Afterwards the same query ends in the reward
    // check and sends the same kind of answer, here index 2.
    InstallScriptCallHooks();
    RunSharedRewardQuery("Menu", "OnNative");
    // Both hooks are process-wide and are cleared so that later tests start without them. The
    // answer is already queued by then, so it is still delivered below.
    SetSharedRewardQueryHook(nullptr);
    SetInternetReachabilityHook(nullptr);
    EXPECT_EQ(Delivered(), (std::vector<std::string>{"Menu:2,1"}));
}

TEST_F(PluginsTest, TheAppGroupIsASettingThatMustNameAFolder)
{
    uikit::Bundle::Main().SetInfoValue("Zelvo_AppGroupIdentifier", std::string("group.example"));
    EXPECT_EQ(GetAppGroupDefaultsPath(), m_Home.File("data") + "/group.example/defaults.json");
    // The identifier becomes one folder name in the path. A value that would climb out of the data
    // folder gives an empty path instead.
    uikit::Bundle::Main().SetInfoValue("Zelvo_AppGroupIdentifier", std::string("../escape"));
    EXPECT_EQ(GetAppGroupDefaultsPath(), "");
}

TEST_F(PluginsTest, LinksOpenThroughTheUrlHandlerAndFollowTheSystemVersion)
{
    uikit::Bundle::Main().SetInfoValue("Zelvo_StoreHost", std::string("store.test"));
    EXPECT_EQ(AppStorePageURL("123", "9.0"), "itms-apps://store.test/app/id123");
    EXPECT_EQ(AppStorePageURL("123", "6.1"), "itms-apps://store.test/WebObjects/MZStore.woa/wa/viewSoftware?id=123");
    // "10.0" must count as newer than "6.1", though it sorts before it as text. The identifier is
    // escaped too: the space becomes %20 and the ampersand %26.
    EXPECT_EQ(AppStorePageURL("1 2&x", "10.0"), "itms-apps://store.test/app/id1%202%26x");
    EXPECT_TRUE(OpenAppStorePage("123"));
    EXPECT_TRUE(OpenApp("companion"));
    EXPECT_TRUE(OpenURLInSystem("https://example.test/page"));
    EXPECT_EQ(uikit::URLOpener::GetRecordedURLs(),
              (std::vector<std::string>{"itms-apps://store.test/app/id123", "companion://open",
                                        "https://example.test/page"}));

    uikit::URLOpener::SetScriptedSchemes({"companion"});
    EXPECT_TRUE(CanOpenApp("companion", ""));
    EXPECT_FALSE(CanOpenApp("companion", "hd"));
    // Refused before the system is asked, so the recorded queries below hold two entries, not
    // three. A suffix is joined with a hyphen: "hd" asks for companion-hd.
    EXPECT_FALSE(CanOpenApp("bad scheme", nullptr));
    EXPECT_EQ(uikit::URLOpener::GetRecordedQueries(),
              (std::vector<std::string>{"companion://open", "companion-hd://open"}));
}

// The hook is a plain function with no state of its own, so what it receives is kept here. The
// list outlives a test and is cleared at the start of the one using it.
std::vector<std::string> g_Opened;
void RecordOpened(const std::string& url, const std::string& source) { g_Opened.push_back(url + " from " + source); }

TEST_F(PluginsTest, OpenedUrlsGoToTheCloudHookWhenOneIsInstalled)
{
    g_Opened.clear();
    EXPECT_FALSE(ApplicationOpenURL("game://level/3", "browser"));
    SetCloudOpenUrlHook(&RecordOpened);
    EXPECT_TRUE(ApplicationOpenURL("game://level/3", "browser"));
    // Null arguments reach the hook as empty strings, which leaves just " from " in the record,
    // and the URL still counts as handled.
    EXPECT_TRUE(ApplicationOpenURL(nullptr, nullptr));
    EXPECT_EQ(g_Opened, (std::vector<std::string>{"game://level/3 from browser", " from "}));
}

TEST_F(PluginsTest, TheMusicQueryAnswersTheMediaPlayersFlagOffByDefault)
{
    LogMessageCapture log;
    EXPECT_FALSE(IsMusicPlaying());
    EXPECT_TRUE(log.Contains("Music is off."));
    mediaplayer::SetSystemMusicPlaying(true);
    EXPECT_TRUE(IsMusicPlaying());
    EXPECT_TRUE(log.Contains("Music is on."));
    // The flag is shared by the process and the test expects it off at the start, so it is
    // switched off again.
    mediaplayer::SetSystemMusicPlaying(false);
}
}  // namespace pluginstests
