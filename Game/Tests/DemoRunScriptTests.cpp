// scripts/run.sh --cloud without a display, as a player meets it: its scripted input (the plain
// path's after the daily calendar the services open over a fresh save's menu is collected and
// closed) plays through to level 1's results against the cloud server seeded as run.sh seeds it;
// and the script itself, played on the build's programs (SKIP_BUILD), stops the cloud server and the
// player at once on SIGTERM, SIGINT or SIGHUP, ending only after both, with the player's save whole;
// a signal during a step before the player (the install, the build, the demo's compiling) ends the
// step and everything it started before the script ends.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Game/Framework/GameConfig.h"
#include "Game/Levels/ProgressKeys.h"
#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "Game/Utility/SaveFileStore.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/PlayerArguments.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/WaitFor.h"
#include "tools/CloudServer/CloudServer.h"

namespace demorunscripttests
{
using demoframes::At;
using demoframes::Pixel;

const std::filesystem::path kDemoFolder = std::filesystem::path(START_SCREEN_DESCRIPTION).parent_path();
const std::filesystem::path kRepository = kDemoFolder.parent_path().parent_path();
// The plain path's frames come this much later under the cloud services, after the calendar.
constexpr int kCalendarFrames = 288;
// Before this frame of the plain path level 1 has not been completed yet.
constexpr int kPlainBeforeResultsFrame = 1112;
// The results' right button, Next (beside the cloud's Share and Retry), left of its word.
constexpr int kNextX = 630, kNextY = 535;
constexpr Pixel kNextFace{0, 153, 0};
// The results' title board at rest (its rim at its left edge) and the achievement banner at rest
// (its green face left of its words), which level 1's unheld pilot earns on this path.
constexpr int kTitleRimX = 291, kTitleRimY = 88, kBannerFaceX = 370, kBannerFaceY = 30;
constexpr Pixel kTitleRim{90, 54, 20}, kBannerFace{51, 204, 102};
// From the level's last moments to the path's end, every other frame.
constexpr int kWatchedFrom = 1200;

managed::Ref<Game::SaveFileStore> LoadedSave(const std::string& home)
{
    managed::Ref<Game::SaveFileStore> store = managed::New<Game::SaveFileStore>(
        managed::String::FromUtf8(home + "/zelvo/Documents/progress.dat"), true, Game::GameConfig::Current()->SaveFilePassword);
    store->Load();
    return store;
}

int32_t StoredToken(const std::string& home)
{
    return LoadedSave(home)->GetInt(managed::String::FromUtf8(Game::ProgressKeys::kConsumableKeys[0]), -1);
}

// The plain path's input with every frame number moved on by `frames`.
std::vector<std::string> Later(std::vector<std::string> input, int frames)
{
    for (size_t i = 0; i + 1 < input.size(); ++i)
        if (input[i] == "--tap" || input[i] == "--drag")
            input[i + 1] = std::to_string(std::stoi(input[i + 1]) + frames);
    return input;
}

TEST(DemoCloudScriptedPathTest, TheCloudPathCollectsAndClosesTheCalendarThenPlaysThePlainPathToItsResults)
{
    const std::vector<std::string> cloudPath = testsupport::ReadPlayerArguments((kDemoFolder / "scripted-path-cloud.args").string());
    const std::vector<std::string> plainPath = testsupport::ReadPlayerArguments((kDemoFolder / "scripted-path.args").string());
    ASSERT_FALSE(cloudPath.empty());
    ASSERT_FALSE(plainPath.empty());
    // The calendar's collect area and close button (as the cloud path test taps them), then the
    // plain path, later by the calendar's frames.
    std::vector<std::string> expected = {"--tap", "150", "480", "544", "--tap", "330", "896", "544"};
    const std::vector<std::string> plainLater = Later(demoframes::InputOf(plainPath), kCalendarFrames);
    expected.insert(expected.end(), plainLater.begin(), plainLater.end());
    // The pause menu's interstitial (the services' only) closed before the resume.
    const auto resume = std::find(expected.begin(), expected.end(), "831");
    ASSERT_NE(resume, expected.end());
    expected.insert(resume - 1, {"--tap", "811", "935", "25"});
    EXPECT_EQ(demoframes::InputOf(cloudPath), expected);

    const testsupport::ProgramRun compiled = demobundles::Compiled("game");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    testsupport::TempDirectory folder;
    demobundles::LayOutGameBundle(folder.File("Game"));
    cloudserver::CloudServer server(0);
    std::string error;
    ASSERT_TRUE(server.SeedFromFile(DEMO_CLOUD_SEED, error)) << error;

    const auto frames = std::find(cloudPath.begin(), cloudPath.end(), "--frames");
    ASSERT_GT(std::distance(frames, cloudPath.end()), 1) << "a frame count";
    const int before = kPlainBeforeResultsFrame + kCalendarFrames, last = std::stoi(*(frames + 1));
    std::vector<std::string> arguments = {PLAYER_PROGRAM, "--headless", "--bundle", folder.File("Game"), "--png", folder.File("frames0")};
    std::vector<int> read = demoframes::Every(kWatchedFrom, last, 2);
    read.insert(read.end(), {before, last});
    const std::vector<std::string> written = demoframes::OnlyFrames(read);
    arguments.insert(arguments.end(), written.begin(), written.end());
    arguments.insert(arguments.end(), {"--cloud-server", server.Url()});
    arguments.insert(arguments.end(), cloudPath.begin(), cloudPath.end());
    const std::string home = folder.File("home");
    const testsupport::ProgramRun run = testsupport::RunProgram(arguments, folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    demoframes::ExpectCleanOutput(run.output, {demoframes::kConvertedImageNotice});
    EXPECT_EQ(StoredToken(home), 1) << "the calendar's day was collected";
    for (const auto& [frame, shown] : {std::pair{before, false}, std::pair{last, true}})
    {
        testsupport::DecodedPNG image;
        ASSERT_TRUE(testsupport::DecodePNGFile(demoframes::FrameFile(folder, 0, frame), image, &error)) << error;
        EXPECT_EQ(At(image, kNextX, kNextY) == kNextFace, shown) << "level 1's results with their Next button, frame " << frame;
    }
    EXPECT_EQ(demoframes::FileOffGolden(demoframes::FrameFile(folder, 0, last), demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, "results-level-one-cloud.png"), 2), 0)
        << "the results with the cloud's Share and Bonus buttons";
    // The achievement's banner waits for the results' title to go: never both on one frame.
    int titleFrames = 0, bannerFrames = 0;
    for (int frame = kWatchedFrom; frame < last; frame += 2)
    {
        testsupport::DecodedPNG image;
        ASSERT_TRUE(testsupport::DecodePNGFile(demoframes::FrameFile(folder, 0, frame), image, &error)) << error;
        const bool title = At(image, kTitleRimX, kTitleRimY) == kTitleRim, banner = At(image, kBannerFaceX, kBannerFaceY) == kBannerFace;
        EXPECT_FALSE(title && banner) << "the banner over the title, frame " << frame;
        titleFrames += title ? 1 : 0;
        bannerFrames += banner ? 1 : 0;
    }
    EXPECT_GT(titleFrames, 0) << "the title";
    EXPECT_GT(bannerFrames, 0) << "the banner, after it";
}

// The processes whose parent is `parent`.
std::vector<pid_t> ChildrenOf(pid_t parent)
{
    std::ifstream list("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    std::vector<pid_t> children;
    for (pid_t child = 0; list >> child;)
        children.push_back(child);
    return children;
}

// A process that is not this one's child, watched for its end through a descriptor that turns
// readable then; killed when still running at the end of the test.
class WatchedProcess
{
public:
    explicit WatchedProcess(pid_t pid) : m_Fd(static_cast<int>(syscall(SYS_pidfd_open, pid, 0))) {}
    ~WatchedProcess()
    {
        if (m_Fd < 0)
            return;
        if (!EndedWithin(0))
            syscall(SYS_pidfd_send_signal, m_Fd, SIGKILL, nullptr, 0);
        close(m_Fd);
    }
    WatchedProcess(const WatchedProcess&) = delete;
    WatchedProcess& operator=(const WatchedProcess&) = delete;
    bool Watched() const { return m_Fd >= 0; }
    bool EndedWithin(int millis) const
    {
        pollfd entry{m_Fd, POLLIN, 0};
        return poll(&entry, 1, millis) > 0;
    }

private:
    int m_Fd;
};

class RunScriptStopTest : public ::testing::TestWithParam<int>
{
};

// Past the calendar's collect tap, the day paid and saved.
constexpr int kFramesBeforeTheSignal = 200;

TEST_P(RunScriptStopTest, AStopSignalEndsTheCloudServerAndThePlayerBeforeTheScriptWithTheSaveWhole)
{
    const testsupport::ProgramRun compiled = demobundles::Compiled("game");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    // A build folder with the build's programs where run.sh finds them, and the demo's bundle.
    testsupport::TempDirectory folder;
    const std::filesystem::path build = folder.File("build");
    for (const auto& [program, place] : {std::pair{PLAYER_PROGRAM, "Classes/player"}, std::pair{CLOUD_SERVER_PROGRAM, "tools/CloudServer/cloudserver"}})
    {
        std::filesystem::create_directories((build / place).parent_path());
        std::filesystem::create_symlink(program, build / place);
    }
    demobundles::LayOutGameBundle((build / "Demo").string());
    const std::string home = folder.File("home");
    testsupport::StartedProgram script({"/bin/bash", (kRepository / "scripts/run.sh").string(), "--cloud"}, folder.Path(),
                                       {"SKIP_BUILD=1", "BUILD_DIR=" + build.string(), "SCRIPTED_HOME=" + home, "WAYLAND_DISPLAY="});
    ASSERT_TRUE(script.Started());
    const std::filesystem::path frame = build / "frames" / "frame-000200.png";
    ASSERT_TRUE(testsupport::WaitFor([&]() { return std::filesystem::exists(frame); }, 120.0)) << script.Output();

    // The script's child, the cloud server, and its child, the player.
    const std::vector<pid_t> servers = ChildrenOf(script.Pid());
    ASSERT_EQ(servers.size(), 1u) << script.Output();
    const std::vector<pid_t> players = ChildrenOf(servers[0]);
    ASSERT_EQ(players.size(), 1u) << script.Output();
    const WatchedProcess server(servers[0]), player(players[0]);
    ASSERT_TRUE(server.Watched() && player.Watched());

    testsupport::ProgramRun stopped;
    ASSERT_TRUE(script.StopWithin(GetParam(), 20000, stopped)) << "the script ends within 20 s of the signal";
    EXPECT_TRUE(player.EndedWithin(0)) << "the player ended before the script";
    EXPECT_TRUE(server.EndedWithin(0)) << "the cloud server ended before the script";
    EXPECT_EQ(stopped.exitCode, 128 + GetParam()) << stopped.output;
    EXPECT_NE(stopped.output.find("-> applicationWillTerminate()"), std::string::npos) << "the player's clean-up ran";
    EXPECT_EQ(stopped.output.find("frames are in"), std::string::npos) << "the run did not play on to its end";
    EXPECT_EQ(StoredToken(home), 1) << "the save, whole, holds the day the calendar paid";
}

INSTANTIATE_TEST_SUITE_P(Signals, RunScriptStopTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });
// A program standing in for one of run.sh's steps: when the step is the one the test stops in, it
// starts a child of its own (as cmake starts ninja), writes both process ids and waits; else it
// ends at once, as a step with nothing to do. Beside that child, four more start children for a minute
// that end within 5 ms and are reaped at once (as ninja's compilers come and go), so that
// processes end while the script walks the tree to stop it.
void WriteStandIn(const std::filesystem::path& path, const std::string& name)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/bash\n"
                           "name=" << name << "\n"
                           "[ \"$name\" != cmake ] || { [ \"$1\" = --build ] && name=build || name=configure; }\n"
                           "[ \"$name\" = \"$STOP_IN\" ] || exit 0\n"
                           "sleep 300 &\n"
                           "started=$!\n"
                           "for spawner in 1 2 3 4; do\n"
                           "  perl -e '$SIG{CHLD} = \"IGNORE\"; my $end = time + 60; while (time < $end) { if (fork() == 0) { select(undef, undef, undef, 0.005); "
                           "exit 0 } select(undef, undef, undef, 0.001) }' &\n"
                           "done\n"
                           "echo \"$$ $started\" > \"$STEP_PIDS.part\" && mv \"$STEP_PIDS.part\" \"$STEP_PIDS\"\n"
                           "wait\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

class RunScriptStepStopTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(RunScriptStepStopTest, ASignalDuringAStepBeforeThePlayerEndsTheStepAndWhatItStartedBeforeTheScript)
{
    // run.sh in a copy of the scripts folder, whose steps are stand-ins: install-deps.sh beside it,
    // cmake on the path, the scene compiler in the build folder.
    testsupport::TempDirectory folder;
    const std::filesystem::path repository = folder.File("repository");
    std::filesystem::create_directories(repository / "scripts");
    std::filesystem::copy_file(kRepository / "scripts/run.sh", repository / "scripts/run.sh");
    WriteStandIn(repository / "scripts/install-deps.sh", "install");
    WriteStandIn(folder.File("bin/cmake"), "cmake");
    const std::filesystem::path build = folder.File("build");
    WriteStandIn(build / "tools/SceneCompiler/scenecompiler", "compile");
    const std::string pids = folder.File("step-pids");
    testsupport::StartedProgram script({"/usr/bin/env", "PATH=" + folder.File("bin") + ":/usr/bin:/bin", "/bin/bash",
                                        (repository / "scripts/run.sh").string()},
                                       folder.Path(), {"BUILD_DIR=" + build.string(), std::string("STOP_IN=") + GetParam(), "STEP_PIDS=" + pids});
    ASSERT_TRUE(script.Started());
    ASSERT_TRUE(testsupport::WaitFor([&]() { return std::filesystem::exists(pids); }, 60.0)) << script.Output();
    pid_t step = 0, started = 0;
    std::ifstream(pids) >> step >> started;
    const WatchedProcess stepProcess(step), startedProcess(started);
    ASSERT_TRUE(stepProcess.Watched() && startedProcess.Watched()) << "both still run";

    testsupport::ProgramRun stopped;
    ASSERT_TRUE(script.StopWithin(SIGTERM, 20000, stopped)) << "the script ends within 20 s of the signal";
    EXPECT_EQ(stopped.exitCode, 128 + SIGTERM) << stopped.output;
    EXPECT_TRUE(stepProcess.EndedWithin(10000)) << "the step ended";
    EXPECT_TRUE(startedProcess.EndedWithin(10000)) << "what the step started ended";
}

INSTANTIATE_TEST_SUITE_P(Steps, RunScriptStepStopTest, ::testing::Values("install", "configure", "build", "compile"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
}  // namespace demorunscripttests
