/*
 * Takes a player through its whole life in one process: compile a small data folder, start the
 * engine from it, run frames or send it the shell's requests, shut it down and check what is left.
 * Probe scripts in the level count their updates and log the messages they get to the shared
 * Events() list, which the assertions read beside the engine's own getters. Compiling has to come
 * before StartPlayer and is refused while a player runs. Some tests start the engine twice, to see
 * what carries over from one run to the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "Runtime/Core/BaseAllocator.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTable.h"
#include "Runtime/Objects/PersistentObjectSource.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerPause.h"
#include "Runtime/Objects/CachedInstanceID.h"
#include "Runtime/Player/PlayerShutdown.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/PlayerState.h"
#include "Runtime/Player/Tests/PlayerTestHarness.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/TimeManager.h"

using namespace playertest;

namespace playerstartuptests_detail
{
// Level 0: "Root" (probe 1) with the child "Child" (probe 2).
std::string MainDataWithTwoProbes(const std::string& version = "4.6.9f1")
{
    // GlobalManagerObjects fills the front of the objects array, so version ends up as the
    // m_Version of BuildSettings.
    return R"({"mainData": {"name": "Main", "objects": [)" + GlobalManagerObjects(version) + R"(],
        "gameObjects": [{"name": "Root", "components": [{"class": "ProbeBehaviour", "fields": {"m_Probe": 1}}],
                         "children": [{"name": "Child",
                                       "components": [{"class": "ProbeBehaviour", "fields": {"m_Probe": 2}}]}]}]}})";
}
}  // namespace playerstartuptests_detail

using namespace playerstartuptests_detail;

TEST_F(PlayerTest, StartsFromTheDataFolderRunsFramesAndShutsDownLeavingNothing)
{
    CompileDataFolder(MainDataWithTwoProbes());
    ASSERT_TRUE(StartPlayer());

    EXPECT_EQ(GetLoadedLevelIndex(), 0);
    EXPECT_EQ(GetLoadedLevelName(), "Main");
    ASSERT_NE(FindProbe(1), 0);
    ASSERT_NE(FindProbe(2), 0);
    EXPECT_EQ(CountLiveObjects(kGameObjectClassID), 2);
    // The main data file is closed once level 0 is in; its managers stay.
    EXPECT_FALSE(GetPersistentManager()->IsFileLoaded("mainData"));
    ASSERT_NE(GetBuildSettings(), nullptr);
    EXPECT_EQ(GetTimeManager()->GetCurTime(), 0.0);
    // The fixture emptied the event list before the start, so the front entry is the first thing
    // recorded since then.
    EXPECT_EQ(Events().front(), "CreateTemporaryRenderTexturePool");
    ASSERT_NE(GetInputManager(), nullptr);
    EXPECT_EQ(CountEvents("HardwareStatsReport"), 1u);

    const int framesBefore = GetGlobalFrameCount();
    RunFrames(10);
    EXPECT_EQ(GetGlobalFrameCount(), framesBefore + 10);
    EXPECT_EQ(ProbeBehaviour::UpdateCounts()[1], 10);
    EXPECT_EQ(ProbeBehaviour::LateUpdateCounts()[2], 10);
    // How many fixed steps a frame takes depends on the clock, so the test adds up what the
    // presented frames reported and expects exactly as many calls. Frames reporting 0, 1 and 1
    // steps, say, mean two calls. The check for more than zero keeps 0 == 0 from passing.
    int fixedSteps = 0;
    for (int count : m_Services.device.presentedFixedStepCounts)
        fixedSteps += count;
    EXPECT_GT(fixedSteps, 0);
    EXPECT_EQ(ProbeBehaviour::FixedUpdateCounts()[1], fixedSteps);

    ShutDown();
    // The input manager carried the quit request when scripts heard of it.
    EXPECT_EQ(CountEvents("1.OnApplicationQuit(quit requested)"), 1u);
    EXPECT_EQ(CountEvents("2.OnApplicationQuit(quit requested)"), 1u);

    // The shell's counter returns to 0 only if the report opened at start-up was released with the
    // same pointer.
    EXPECT_EQ(m_Services.shell.hardwareReportsOpen, 0);
    EXPECT_EQ(CountLiveObjects(kObjectClassID), 0);
    EXPECT_EQ(GetPersistentManager(), nullptr);
    EXPECT_EQ(GetPlayerPause(), kPlayerPausedByShell);
}

namespace playerstartuptests_detail
{
// Forwards to the persistent manager and records whether the object-table lock was held while it
// was asked: the loading thread takes the manager's lock and then the table's, so asking it with
// the table's lock held could deadlock.
class TableLockWatchingSource final : public PersistentObjectSource
{
public:
    explicit TableLockWatchingSource(PersistentObjectSource& inner) : m_Inner(inner) {}

    Object* LoadObjectByInstanceID(int instanceID) override { return m_Inner.LoadObjectByInstanceID(instanceID); }
    Object* LoadObjectThreaded(int instanceID) override { return m_Inner.LoadObjectThreaded(instanceID); }
    bool IsInstanceIDLoadable(int instanceID) override { return m_Inner.IsInstanceIDLoadable(instanceID); }
    void MakeObjectUnpersistent(int instanceID, int mode) override
    {
        bool tableLocked = false;
        // The lock is looked at from a second thread, which cannot be the holder itself. The join
        // comes before tableLocked is read, so the captured local needs no lock of its own, and
        // before the call is passed on.
        std::thread other([&tableLocked] { tableLocked = GetObjectTableLock().IsLocked(); });
        other.join();
        ++unpersistentCalls;
        if (tableLocked)
            ++callsUnderTableLock;
        m_Inner.MakeObjectUnpersistent(instanceID, mode);
    }

    int unpersistentCalls = 0;
    int callsUnderTableLock = 0;

private:
    PersistentObjectSource& m_Inner;
};
}  // namespace playerstartuptests_detail

TEST_F(PlayerTest, AnEngineStartedAgainNumbersFileObjectsAfreshSoItsCleanUpForgetsKeptIDs)
{
    static CachedInstanceID s_Kept;
    CompileDataFolder(MainDataWithTwoProbes());
    ASSERT_TRUE(StartPlayer());
    const int second = FindProbe(2);
    ASSERT_GT(second, 0) << "an object of the data folder";
    s_Kept.Set(second);
    ShutDown();
    EXPECT_EQ(s_Kept.Get(), 0);

    // The same ID names another object of the next data folder: a kept one would find that.
    CompileDataFolder(R"({"mainData": {"name": "Main", "objects": [)" + GlobalManagerObjects() + R"(],
        "gameObjects": [{"name": "Root", "components": [{"class": "ProbeBehaviour", "fields": {"m_Probe": 3}}],
                         "children": [{"name": "Child",
                                       "components": [{"class": "ProbeBehaviour", "fields": {"m_Probe": 4}}]}]}]}})");
    ASSERT_TRUE(StartPlayer());
    // The second folder has the same shape as the first, so Child gets the same ID again and only
    // m_Probe tells the runs apart: 2 before, 4 now.
    auto* named = dynamic_cast<ProbeBehaviour*>(Object::IDToPointer(second));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->m_Probe, 4);
    ShutDown();
}

TEST_F(PlayerTest, ShutDownMakesObjectsUnpersistentWithoutHoldingTheObjectTableLock)
{
    CompileDataFolder(MainDataWithTwoProbes());
    ASSERT_TRUE(StartPlayer());
    ASSERT_NE(GetPersistentObjectSource(), nullptr);
    TableLockWatchingSource watching(*GetPersistentObjectSource());
    SetPersistentObjectSource(&watching);
    const int managers = CountLiveObjects(kGameManagerClassID);
    ASSERT_GT(managers, 1);

    ShutDown();
    // Without this lower bound the next check could pass for nothing, as callsUnderTableLock is
    // also 0 when no call came. More than one manager makes the bound at least 1.
    EXPECT_GE(watching.unpersistentCalls, managers - 1) << "every manager but the player settings";
    EXPECT_EQ(watching.callsUnderTableLock, 0);
    EXPECT_EQ(CountLiveObjects(kObjectClassID), 0);
}

TEST_F(PlayerTest, ABundleWithoutMainDataFailsBeforeAnythingIsCreated)
{
    // No folder is compiled here, so the directory the fixture made holds no mainData. As no
    // persistent manager appears, m_Started stays false and the fixture's destructor skips the
    // shut-down.
    EXPECT_FALSE(StartPlayer());
    EXPECT_EQ(GetPersistentManager(), nullptr);
    // Nothing else is said: every internal call the scripting start-up checks resolves.
    EXPECT_EQ(m_Console, std::vector<std::string>{"No mainData file was found, quitting player!\n"});
}

TEST_F(PlayerTest, TheGraphicsInitialisationRunsOncePerStartUp)
{
    CompileDataFolder(MainDataWithTwoProbes());
    ASSERT_TRUE(StartPlayer());
    // StartPlayer has already initialised the graphics, so this call must succeed without
    // repeating the work. The banner and the shader event are counted over both calls.
    EXPECT_TRUE(InitializeEngineGraphics());
    size_t banners = 0;
    for (const std::string& line : m_Console)
        banners += line == "Initialize engine version: 4.6.9f1 (44099fd26189)\n" ? 1 : 0;
    EXPECT_EQ(banners, 1u);
    EXPECT_EQ(CountEvents("LoadErrorShader"), 1u);
}

TEST_F(PlayerTest, PauseStatesChangeAsTheShellAsksAndTellScriptsOnlyWhenTheyShould)
{
    CompileDataFolder(MainDataWithTwoProbes());
    ASSERT_TRUE(StartPlayer());
    struct Step
    {
        int state;
        int expectedState;
        const char* expectedMessage;  // to probe 1, or null for none
    };
    // Each step starts from the state the one before it left. After 2, a request for 1 leaves the
    // state at 2; from 0 the same request is taken, but silently. The way back from 1 to 0 is
    // still announced, although scripts were not told of that pause.
    const Step steps[] = {
        {2, 2, "1.OnApplicationPause(true)"},
        {2, 2, nullptr},  // unchanged: nothing
        {1, 2, nullptr},  // 2 -> 1 is ignored
        {0, 0, "1.OnApplicationPause(false)"},
        {1, 1, nullptr},  // silent pause
        {0, 0, "1.OnApplicationPause(false)"},
    };
    for (const Step& step : steps)
    {
        Events().clear();
        SetPlayerPause(step.state);
        EXPECT_EQ(GetPlayerPause(), step.expectedState) << step.state;
        std::vector<std::string> messages = EventsStartingWith("1.OnApplicationPause");
        if (step.expectedMessage == nullptr)
            EXPECT_TRUE(messages.empty()) << step.state;
        else
            EXPECT_EQ(messages, std::vector<std::string>{step.expectedMessage});
    }

    // Frames do not run while paused.
    SetPlayerPause(2);
    RunFrames(3);
    EXPECT_EQ(ProbeBehaviour::UpdateCounts()[1], 0);
}

TEST_F(PlayerTest, FocusReachesScriptsOnlyForContentNewerThanTheFirstVersionThatHadIt)
{
    for (const char* version : {"2.6.1f3", "4.6.9f1"})
    {
        Events().clear();
        CompileDataFolder(MainDataWithTwoProbes(version));
        ASSERT_TRUE(StartPlayer());
        SendApplicationFocus(false);
        // The boundary version itself is left out: content marked 2.6.1f3 gets no message, content
        // marked 4.6.9f1 gets one.
        const bool newer = std::string(version) != "2.6.1f3";
        EXPECT_EQ(CountEvents("1.OnApplicationFocus(false)"), newer ? 1u : 0u) << version;
        ShutDown();
        GetPlayerState() = PlayerState();
    }
}

namespace playerstartuptests_detail
{
// The shell's display-link loop: frames until script code asks to quit, then
// the shut-down, the runtime clean-up and the exit.
[[noreturn]] void RunShellUntilQuit()
{
    // The bound turns a quit that goes unnoticed into exit code 1 instead of an endless loop. The
    // test below uses code 2 for a player that did not start.
    for (int frame = 0; frame < 100; ++frame)
    {
        AdvanceTestClock(0.02);
        if (GetPlayerPause() == 0)
            PlayerLoop();
        // Script code asks to quit in the sixth frame.
        if (frame == 5)
            GetInputManager()->SetQuitRequested();
        if (GetInputManager()->GetQuitRequested())
        {
            ShutdownPlayer();
            CleanupRuntime();
            std::exit(0);
        }
    }
    std::exit(1);
}
}  // namespace playerstartuptests_detail

TEST_F(PlayerTest, AQuitRequestShutsDownCleansUpAndEndsTheProcessWithCodeZero)
{
    CompileDataFolder(MainDataWithTwoProbes());
    // In this style the child is a fork that goes straight to the statement, so it inherits the
    // fixture and finds the compiled folder. CleanupRuntime then ends the child's runtime only;
    // later tests go on with the parent's.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            if (StartPlayer())
                RunShellUntilQuit();
            std::exit(2);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace playerstartuptests_detail
{
// Live blocks of each engine allocator but the one behind plain new and delete,
// which the test's own containers use as well.
std::vector<std::pair<std::string, int>> EngineLiveBlocks()
{
    std::vector<std::pair<std::string, int>> blocks;
    MemoryManager& manager = GetMemoryManager();
    for (int i = 0; i < manager.GetRegisteredAllocatorCount(); ++i)
    {
        BaseAllocator* allocator = manager.GetRegisteredAllocator(i);
        if (std::string(allocator->GetName()) != "IOS new_delete")
            blocks.push_back({allocator->GetName(), allocator->GetLiveBlockCount()});
    }
    return blocks;
}
}  // namespace playerstartuptests_detail

TEST_F(PlayerTest, AStartUpAndShutDownGiveBackEveryBlockTheyTook)
{
    CompileDataFolder(MainDataWithTwoProbes());
    // The first cycle also creates what lives as long as the process.
    ASSERT_TRUE(StartPlayer());
    RunFrames(5);
    ShutDown();
    GetPlayerState() = PlayerState();

    // Taken after a full cycle and a reset of the player state, so that what stays for the life of
    // the process is in both snapshots. The second cycle runs the same five frames, and a count
    // that differs either way fails.
    const std::vector<std::pair<std::string, int>> before = EngineLiveBlocks();
    ASSERT_TRUE(StartPlayer());
    RunFrames(5);
    ShutDown();
    EXPECT_EQ(EngineLiveBlocks(), before);
}
