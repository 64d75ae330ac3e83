// The demo's pause menu, played by the player program headless in fixed-delta mode with scripted
// input: the machine built as in the replay test, Play, the wheels' button, then the running
// overlay's pause button. The paused frame is the frozen scene under the pause overlay, its golden
// frame, and stays so byte for byte; resume drives on into the goal. From the start scene, the
// building screen's pause and the overlay's back button lead back to the start scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Tests/DemoFrames.h"
#include "Game/Utility/SaveFileStore.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demopausetests
{
using testsupport::DecodedPNG;
using testsupport::ProgramRun;
using testsupport::RunProgram;

struct Pixel
{
    int r, g, b;
    bool operator==(const Pixel&) const = default;
};

Pixel At(const DecodedPNG& image, int x, int y)
{
    const uint8_t* pixel = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
    return {pixel[0], pixel[1], pixel[2]};
}

// The top band of the ground's grass strip, flat by design along the strip.
constexpr Pixel kGrassTop{127, 211, 90};
// Flat by design: the drawn Play and pause buttons' faces below their icons, the wheels' switch's
// face, the pause panel's centre and its buttons' faces clear of their words.
constexpr Pixel kPauseButton{240, 140, 16};
constexpr Pixel kPlayButton{63, 174, 36};
constexpr Pixel kWheelSwitch{47, 120, 200};
constexpr Pixel kPanelFill{204, 204, 204};
constexpr Pixel kResumeButton{0, 153, 0}, kRetryButton{204, 102, 0}, kBackButton{204, 51, 51};

// Window points are pixels; the interface camera shows 64 pixels a unit with its centre at (480,
// 320). The replay test's build: a frame, the engine and two wheels dragged from the tray.
const char* const kBuildTaps[][3] = {{"110", "480", "100"}, {"290", "896", "461"}, {"310", "64", "461"}};
const char* const kDrags[][6] = {
    {"220", "240", "568", "544", "448", "10"},
    {"235", "360", "568", "416", "448", "10"},
    {"250", "480", "568", "416", "512", "10"},
    {"265", "480", "568", "544", "512", "10"},
};
// The build, Play and the wheels' button.
std::vector<std::string> BuildAndRunInput()
{
    std::vector<std::string> input;
    for (const auto& tap : kBuildTaps)
        input.insert(input.end(), {"--tap", tap[0], tap[1], tap[2]});
    for (const auto& drag : kDrags)
        input.insert(input.end(), {"--drag", drag[0], drag[1], drag[2], drag[3], drag[4], drag[5]});
    return input;
}

// The pause button (where Play was, 1.5 units square at (6.5, -2.2)) is tapped in frame 340: its release reaches the game in 342,
// which is drawn paused. Resume, the pause overlay's first button at (-2.5, 0), in frame 380.
constexpr int kPauseTapFrame = 340;
constexpr int kPausedFrame = 342;
constexpr int kResumeTapFrame = 380;
constexpr int kFrames = 760;

// The first row of column 0 showing the ground's grass.
int GroundRow(const DecodedPNG& image)
{
    for (int y = 0; y < image.height; ++y)
        if (At(image, 0, y) == kGrassTop)
            return y;
    return image.height;
}

class DemoPauseTest : public ::testing::Test
{
protected:
    std::string Frame(int frame) const
    {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
        return m_Folder.File("frames") + name;
    }
    // The shared bundle of that name, whose compile is checked.
    void Compile(const std::string& name)
    {
        const ProgramRun compiled = demobundles::Compiled(name);
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    }
    // A run that writes only the frames `read`.
    void Play(const std::string& bundle, int frames, std::vector<std::string> input, const std::vector<int>& read)
    {
        std::vector<std::string> arguments = {PLAYER_PROGRAM, "--headless", "--frames", std::to_string(frames), "--png",
                                              m_Folder.File("frames"), "--bundle", bundle, "-fixedDeltaTime", "0.02"};
        const std::vector<std::string> written = demoframes::OnlyFrames(read);
        arguments.insert(arguments.end(), input.begin(), input.end());
        arguments.insert(arguments.end(), written.begin(), written.end());
        const std::string home = m_Folder.File("home");
        const ProgramRun played = RunProgram(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
        ASSERT_EQ(played.exitCode, 0) << played.output;
        demoframes::ExpectCleanOutput(played.output);
    }
    // From frame `first` on: the first frame that shows the run's pause button, and the first after
    // it that no longer does (the level completed); 0 for what does not happen by frame `last`.
    struct RunFrames
    {
        int from = 0, endedFrom = 0;
    };
    RunFrames RunShown(int first, int last) const
    {
        RunFrames run;
        for (int frame = first; frame <= last && run.endedFrom == 0; ++frame)
        {
            const bool shown = At(Image(frame), 896, 491) == kPauseButton;
            if (shown && run.from == 0)
                run.from = frame;
            else if (!shown && run.from != 0)
                run.endedFrom = frame;
        }
        return run;
    }
    // The level's best score in the run's save file (-1: none).
    int BestScore() const
    {
        const std::string save = m_Folder.File("home") + "/zelvo/Documents/progress.dat";
        EXPECT_TRUE(std::filesystem::exists(save));
        managed::Ref<Game::SaveFileStore> store = managed::New<Game::SaveFileStore>(
            managed::String::FromUtf8(save), true, Game::GameConfig::Current()->SaveFilePassword);
        store->Load();
        return store->GetInt(managed::String::FromUtf8("Demo_bestScore"), -1);
    }
    DecodedPNG Image(int frame) const
    {
        DecodedPNG image;
        EXPECT_TRUE(testsupport::DecodePNGFile(Frame(frame), image)) << frame;
        return image;
    }

    testsupport::TempDirectory m_Folder;
};

TEST_F(DemoPauseTest, ThePausedRunStaysFrozenUnderThePauseOverlayAndResumeDrivesIntoTheGoal)
{
    const std::string bundle = demobundles::Folder("contraption-level");
    ASSERT_NO_FATAL_FAILURE(Compile("contraption-level"));
    std::vector<std::string> input = BuildAndRunInput();
    input.insert(input.end(), {"--tap", std::to_string(kPauseTapFrame), "896", "461"});
    input.insert(input.end(), {"--tap", std::to_string(kResumeTapFrame), "320", "320"});
    // The paused frames, and every frame from the resume on for RunShown.
    std::vector<int> read = demoframes::Every(kPausedFrame - 1, kPausedFrame + 11, 1);
    const std::vector<int> resumed = demoframes::Every(kResumeTapFrame, kFrames + 1, 1);
    read.insert(read.end(), resumed.begin(), resumed.end());
    ASSERT_NO_FATAL_FAILURE(Play(bundle, kFrames, input, read));

    const DecodedPNG running = Image(kPausedFrame - 1), paused = Image(kPausedFrame);
    ASSERT_EQ(paused.width, 960);
    ASSERT_EQ(paused.height, 640);
    EXPECT_EQ(At(running, 896, 491), kPauseButton) << "the run shows its pause button";
    EXPECT_EQ(At(running, 64, 491), kWheelSwitch) << "and its wheels' switch";
    // The camera stopped where the run's last frame had it.
    const int groundRow = GroundRow(paused);
    EXPECT_LE(std::abs(groundRow - GroundRow(running)), 2);
    EXPECT_GT(groundRow, 160);
    EXPECT_LT(groundRow, 520);
    // The paused screen: the pause panel (a nine-piece frame of 8.5 by 3.2 units) with its title and
    // the labelled resume, retry and back buttons (2.2 by 1.1, 2.5 apart) over the frozen run, the
    // top row and the part tray; the running overlay's buttons are gone.
    EXPECT_EQ(demoframes::FileOffGolden(Frame(kPausedFrame), demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, "paused-run.png"), 2), 0);
    EXPECT_EQ(At(paused, 480, 390), kPanelFill);
    EXPECT_EQ(At(paused, 265, 335), kResumeButton);
    EXPECT_EQ(At(paused, 425, 335), kRetryButton);
    EXPECT_EQ(At(paused, 585, 335), kBackButton);
    EXPECT_NE(At(paused, 896, 491), kPauseButton);
    EXPECT_NE(At(paused, 64, 491), kWheelSwitch);

    std::string first;
    ASSERT_TRUE(testsupport::ReadFileBytes(Frame(kPausedFrame), first));
    for (int frame = kPausedFrame + 1; frame <= kPausedFrame + 10; ++frame)
    {
        std::string later;
        ASSERT_TRUE(testsupport::ReadFileBytes(Frame(frame), later)) << frame;
        EXPECT_TRUE(later == first) << "frame " << frame << " differs from the paused frame";
    }

    // Resumed, the run shows its pause button again until the level completes.
    const RunFrames run = RunShown(kResumeTapFrame, kFrames);
    EXPECT_GT(run.from, kResumeTapFrame);
    EXPECT_LT(run.from, kResumeTapFrame + 4);
    EXPECT_GT(run.endedFrom, run.from + 30) << "the level completed within the frames";

    EXPECT_GT(BestScore(), 0);
}

// Retry, the pause overlay's middle button, while the run is paused: the building screen comes back
// with its Play button (and stays), and Play and the wheels drive the same machine into the goal.
TEST_F(DemoPauseTest, RetryFromThePausedRunReturnsToTheBuildScreenFromWhichTheLevelIsWon)
{
    constexpr int kRetryTapFrame = 380, kPlayTapFrame = 420, kWheelsTapFrame = 440, kLastFrame = 800;
    const std::string bundle = demobundles::Folder("contraption-level");
    ASSERT_NO_FATAL_FAILURE(Compile("contraption-level"));
    std::vector<std::string> input = BuildAndRunInput();
    input.insert(input.end(), {"--tap", std::to_string(kPauseTapFrame), "896", "461", "--tap",
                               std::to_string(kRetryTapFrame), "480", "320", "--tap", std::to_string(kPlayTapFrame),
                               "896", "461", "--tap", std::to_string(kWheelsTapFrame), "64", "461"});
    ASSERT_NO_FATAL_FAILURE(Play(bundle, kLastFrame, input, demoframes::Every(kRetryTapFrame, kLastFrame + 1, 1)));

    EXPECT_EQ(At(Image(kRetryTapFrame), 425, 335), kRetryButton) << "the pause overlay's retry button";
    // The release reaches the game two frames on; from then on the building screen shows.
    for (int frame = kRetryTapFrame + 3; frame <= kPlayTapFrame; ++frame)
        ASSERT_EQ(At(Image(frame), 896, 491), kPlayButton) << "frame " << frame << " shows no Play button";
    const RunFrames run = RunShown(kPlayTapFrame, kLastFrame);
    EXPECT_GT(run.from, kPlayTapFrame);
    EXPECT_LT(run.from, kPlayTapFrame + 4);
    EXPECT_GT(run.endedFrom, kWheelsTapFrame + 30) << "the run ended within the frames, after driving";
    EXPECT_GT(BestScore(), 0) << "the level was completed";
}

// Play at (0, 1.5) of the start scene's camera (32 pixels a unit); in the level, past its intro,
// the top row's pause button (its middle one) pauses the building screen and shows the pause
// overlay, whose back button (2.5, 0) leaves for the start scene.
TEST_F(DemoPauseTest, BackFromThePauseOverlayReachesTheStartScene)
{
    constexpr int kBackTapFrame = 280, kLastFrame = 330;
    const std::string bundle = demobundles::Folder("start-screen");
    ASSERT_NO_FATAL_FAILURE(Compile("start-screen"));
    ASSERT_NO_FATAL_FAILURE(Play(bundle, kLastFrame,
                                 {"--tap", "5", "480", "272", "--tap", "120", "480", "100", "--tap", "250", "480", "32",
                                  "--tap", std::to_string(kBackTapFrame), "640", "320"},
                                 {3, kBackTapFrame, kLastFrame}));
    EXPECT_EQ(At(Image(kBackTapFrame), 585, 335), kBackButton) << "the pause overlay shows";
    std::string start, last;
    ASSERT_TRUE(testsupport::ReadFileBytes(Frame(3), start));
    ASSERT_TRUE(testsupport::ReadFileBytes(Frame(kLastFrame), last));
    EXPECT_TRUE(last == start) << "the start scene is shown again";
}
}  // namespace demopausetests
