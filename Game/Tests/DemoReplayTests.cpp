// The demo's contraption level played by the player program, twice, each in a process of its own,
// headless in fixed-delta mode with the level's scripted input (Data/Demo/contraption-level.args),
// to its end with a clean console: the intro sped up; a frame, the engine
// and the two wheels dragged from the part tray into the cells around the level's core (the layout of
// the demo's preset machine); Play, the wheels' and the engines' controls. The frame after the last
// placement is its golden frame; both runs drive into the goal, complete the level (the
// running overlay with its pause button hides, the best score is in the save file once the player
// has exited) and present the same frames, byte for byte. The level fades in from black, and its two
// zones are drawn at their active size in the frame the run starts and are gone (shrunk and moved
// away) a second later. The goal's cloth banner shows in the first frame where it was hung. The goal
// pointer's drawing shows at the window's edge while the goal is out of view. The core's
// face idles and blinks while building and shows a face of motion in the run. The watching creature
// beside the goal turns its eyes to the core once a run brings it near. The run goes through the part
// box on the route, which stays found in the save file: a later play over it shows the box without
// its mark and pays nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "Game/Contraption/PartKind.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "Game/Utility/SaveFileStore.h"
#include "Platform/Managed/Class.h"
#include "Platform/Managed/Image.h"
#include "ScriptApi/UI/PlayerEngineAssembly.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/Pixels/ColourArea.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demoreplaytests
{
using testsupport::ProgramRun;
using testsupport::RunProgram;

constexpr int kFrames = 1010;
// From the level's completion to the end of the results screen's presentation, with some frames to spare.
constexpr int kPresentationFrames = 345;
// The level allows nine parts (four frames, an engine, two wheels, a rocket, a hook) and the run
// collects no item: at most a quarter collected scores the items left, 500 each.
constexpr int kExpectedBestScore = 9 * 500;
// Window points are pixels. The build view shows ten units in 640 rows (64 pixels a unit) around the
// build point (0, 1.5): grid cell (x, y) is the square of 64 pixels around (480 + 64 x, 320 - 64 y).
// The tray's items, 120 pixels apart, are centred on row 568 at 240 (frames), 360 (engine), 480
// (wheels), 600 (rocket) and 720 (hook). A part from the tray floats three units (192 pixels) above
// the finger, so a drop into a cell lets go 192 pixels below it.
// The scripted input drags them so and presses Play, then the wheels' and the engine's buttons.
constexpr int kBuiltFrame = 280;

using demoframes::At;
using demoframes::Pixel;

bool In(int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }

// Flat by design in the drawn art: the building overlay's Play and the running overlay's pause
// button, each face below its icon (1.5 units square at (6.5, -2.2) of the interface); the crate's
// boards (a colour off the wooden frames' gradient) and the empty star of a part box not found yet.
constexpr Pixel kPlay{63, 174, 36};
constexpr Pixel kPauseButton{240, 140, 16};
constexpr Pixel kPartBoxCrate{200, 146, 78}, kPartBoxMark{42, 42, 58};
// The zones' fill and outline colours tint their striped drawing, whose texels run from its bands'
// grey (224) to white.
constexpr Pixel kZoneFill{255, 255, 102};
constexpr Pixel kZoneOutline{51, 51, 153};

// The tint times one texel of the stripes (each channel the same share of the tint, to the nearest).
bool ZoneShade(const Pixel& seen, const Pixel& tint)
{
    const int brightest = std::max({tint.r, tint.g, tint.b});
    const int seenBrightest = brightest == tint.r ? seen.r : brightest == tint.g ? seen.g : seen.b;
    const double share = double(seenBrightest) / brightest;
    if (share < 224.0 / 255 - 0.01 || share > 1.0)
        return false;
    return std::fabs(seen.r - tint.r * share) <= 1.5 && std::fabs(seen.g - tint.g * share) <= 1.5 &&
           std::fabs(seen.b - tint.b * share) <= 1.5;
}
bool ZoneColoured(const Pixel& seen) { return ZoneShade(seen, kZoneFill) || ZoneShade(seen, kZoneOutline); }

// The Play tap's press reaches the game in frame 291 and its release, which starts the run, in 292.
constexpr int kRunStartFrame = 292;
// A frame of the build view before the first drag.
constexpr int kBuildViewFrame = 215;

// The box around the pixels of one colour, in pixels (an empty box when there are none).
struct ColourBox
{
    int left = 0, top = 0, right = -1, bottom = -1;
    double CentreX() const { return (left + right + 1) / 2.0; }
    double CentreY() const { return (top + bottom + 1) / 2.0; }
    int Width() const { return right - left + 1; }
};

ColourBox BoxOf(const testsupport::DecodedPNG& image, Pixel colour)
{
    ColourBox box{image.width, image.height, -1, -1};
    if (const testsupport::ColourArea found = testsupport::FindColour(image, {colour.r, colour.g, colour.b}); !found.Empty())
        box = {found.left, found.top, found.right, found.bottom};
    return box;
}

int CountZonePixels(const testsupport::DecodedPNG& image)
{
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (ZoneColoured(At(image, x, y)))
                ++count;
    return count;
}

class DemoReplayTest : public ::testing::Test
{
protected:
    std::string Frame(int run, int frame) const { return demoframes::FrameFile(m_Folder, run, frame); }
    std::vector<std::string> Environment(int run) const
    {
        const std::string home = m_Folder.File("home" + std::to_string(run));
        return {"XDG_DATA_HOME=" + home, "HOME=" + home};
    }
    // The first frame from `from` on whose spot of Play shows (or, with `shown` false, no longer
    // shows) the colour; 0 for none up to the last frame.
    int SpotColourFrom(int run, int from, const Pixel& colour, bool shown = true) const
    {
        for (int frame = from; frame <= kFrames; ++frame)
        {
            testsupport::DecodedPNG image;
            if (!testsupport::DecodePNGFile(Frame(run, frame), image))
                return 0;
            if ((At(image, 896, 491) == colour) == shown)
                return frame;
        }
        return 0;
    }
    std::string SaveFile(int run) const { return m_Folder.File("home" + std::to_string(run)) + "/zelvo/Documents/progress.dat"; }

    testsupport::TempDirectory m_Folder;
};

TEST_F(DemoReplayTest, TwoRunsThatBuildTheMachineShowTheBuiltScreenReachTheGoalAndTheSameFrames)
{
    const std::string bundle = demobundles::Folder("contraption-level");
    const ProgramRun compiled = demobundles::Compiled("contraption-level");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;

    // The two runs play side by side, each with its output in a folder of its own.
    std::vector<testsupport::ProgramLaunch> launches;
    for (int run = 0; run < 2; ++run)
    {
        // The second run's frames are only compared with the first's: it writes just their digests.
        std::vector<std::string> arguments = run == 0 ? demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, bundle, run, kFrames)
                                                      : demoframes::HeadlessDigestRun(PLAYER_PROGRAM, m_Folder, bundle, run, kFrames);
        const std::vector<std::string> digests = demoframes::WritingDigests(m_Folder, run);
        if (run == 0)
            arguments.insert(arguments.end(), digests.begin(), digests.end());
        const std::vector<std::string> input = demoframes::SceneInput("contraption-level");
        arguments.insert(arguments.end(), input.begin(), input.end());
        const std::string output = m_Folder.File("output" + std::to_string(run));
        std::filesystem::create_directories(output);
        launches.push_back({arguments, output, Environment(run)});
    }
    for (const ProgramRun& played : testsupport::RunProgramsTogether(launches))
    {
        ASSERT_EQ(played.exitCode, 0) << played.output;
        demoframes::ExpectCleanOutput(played.output);
    }

    // The built screen (the parts, the cell markers, the HUD, the tray with its counts over the drawn
    // sky and hills) against its golden frame; the runs are the same byte for byte (below).
    EXPECT_EQ(demoframes::FileOffGolden(Frame(0, kBuiltFrame), demoframes::GoldenFrame(LEVEL_DESCRIPTION, "built-screen.png"), 2), 0);
    {
        testsupport::DecodedPNG built;
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, kBuiltFrame), built));
        EXPECT_EQ(At(built, 896, 491), kPlay) << "Play";
        // The frames' count, 3, in sprite digits: the white of its top stroke.
        EXPECT_EQ(At(built, 272, 581), (Pixel{255, 255, 255})) << "the frames' count";
    }

    // The level fades in from black within its first frames: the top row's first button's face
    // (flat by design, below its highlight) darkened, then its own colour.
    {
        constexpr Pixel kTopButtonFace{74, 111, 165};
        testsupport::DecodedPNG first, later;
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, 1), first));
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, 11), later));
        EXPECT_LT(At(first, 336, 48).g, kTopButtonFace.g);
        EXPECT_TRUE(At(later, 336, 48) == kTopButtonFace);
    }

    // The first frame of the run shows the goal's banner where it was hung (its golden frame, faded
    // in part): its magenta cloth over the drawn sky.
    {
        EXPECT_EQ(demoframes::FileOffGolden(Frame(0, 1), demoframes::GoldenFrame(LEVEL_DESCRIPTION, "intro-first-frame.png"), 2), 0);
        testsupport::DecodedPNG first;
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, 1), first));
        int banner = 0;
        for (int y = 110; y < 210; ++y)
            for (int x = 505; x < 650; ++x)
                banner += At(first, x, y).r > 3 * At(first, x, y).g + 20;
        EXPECT_GT(banner, 6000) << "the banner is not drawn";
    }

    // The build view shows the level and the machine, no zone's striped disc: a zone is drawn with
    // the part that senses or lights with it, and the level's parts have none.
    {
        testsupport::DecodedPNG building, later;
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, kBuildViewFrame), building));
        EXPECT_EQ(CountZonePixels(building), 0) << "while building";
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, kRunStartFrame + 50), later));
        EXPECT_EQ(CountZonePixels(later), 0) << "during the run";
    }

    // While the goal is out of view ahead, the goal pointer's drawing (a dash with a dark rim round a
    // light core) shows just inside the window's right edge at the height of the level's middle; once
    // the goal has come into view it is gone from there.
    {
        constexpr Pixel kPointerRim{30, 42, 68};
        const auto pointer = [&](int frame, int& rim, int& core) {
            testsupport::DecodedPNG image;
            ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, frame), image)) << frame;
            rim = core = 0;
            for (int y = 150; y < 420; ++y)
                for (int x = 700; x < image.width; ++x)
                {
                    const Pixel p = At(image, x, y);
                    rim += p == kPointerRim;
                    core += p.r >= 245 && p.g >= 245 && p.b >= 245;
                }
        };
        int rim = 0, core = 0;
        for (const int frame : {kRunStartFrame + 150, kRunStartFrame + 250})
        {
            ASSERT_NO_FATAL_FAILURE(pointer(frame, rim, core));
            EXPECT_GT(rim, 20) << "frame " << frame;
            EXPECT_GT(core, 5) << "frame " << frame;
        }
        ASSERT_NO_FATAL_FAILURE(pointer(kRunStartFrame + 330, rim, core));
        EXPECT_EQ(rim, 0) << "the goal in view";
    }

    // Where Play shows while building, the running overlay's pause button shows from the run's start until the level completes, when its overlay hides.
    EXPECT_EQ(SpotColourFrom(0, kBuiltFrame, kPlay), kBuiltFrame);
    const int runFrom = SpotColourFrom(0, kBuiltFrame, kPauseButton);
    EXPECT_GT(runFrom, kRunStartFrame - 1) << "not before the run";
    EXPECT_LT(runFrom, kRunStartFrame + 3);
    const int completeFrom = SpotColourFrom(0, runFrom, kPauseButton, false);
    EXPECT_GT(completeFrom, runFrom + 30);
    EXPECT_NE(completeFrom, 0) << "the level completed within the frames";

    // The core's face, a drawn sprite per expression, each with a mouth of its own colour: idle and
    // blinking while the player builds, one of the faces of motion (moving, fast, fear, falling) while
    // the run goes on.
    {
        constexpr Pixel kIdleFace{74, 42, 0}, kBlinkFace{92, 51, 0};
        constexpr Pixel kMotionFaces[] = {{107, 61, 10}, {138, 42, 24}, {74, 16, 0}, {90, 20, 0}};
        const auto shows = [](const testsupport::DecodedPNG& image, Pixel colour) {
            for (int y = 64; y < 416; ++y)
                for (int x = 0; x < image.width; ++x)
                    if (At(image, x, y) == colour)
                        return true;
            return false;
        };
        bool idle = false, blink = false, motion = false;
        for (int frame = 150; frame < kRunStartFrame + 100; frame += 2)
        {
            testsupport::DecodedPNG image;
            ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, frame), image)) << frame;
            if (frame < kRunStartFrame)
            {
                idle = idle || shows(image, kIdleFace);
                blink = blink || shows(image, kBlinkFace);
            }
            else if (frame > kRunStartFrame + 2)
                for (const Pixel& face : kMotionFaces)
                    motion = motion || shows(image, face);
        }
        EXPECT_TRUE(idle) << "no idle face while building";
        EXPECT_TRUE(blink) << "no blink while building";
        EXPECT_TRUE(motion) << "no face of motion during the run";
    }

    ASSERT_NO_FATAL_FAILURE(demoframes::ExpectSameFrames(m_Folder, kFrames));
    EXPECT_EQ(demoframes::Digests(m_Folder, 0).size(), static_cast<size_t>(kFrames)) << "no frame after the last";

    // The watching creature beside the goal, at (43, 1.6): its eye a square of 0.6 units, its pupil one
    // of 0.25 in front. In the intro, before any run, the pupil rests in the eye's middle; once the run
    // has brought the core to the goal, left of the creature and more than a unit away, the pupil has
    // moved its full 0.035 units towards it (1.6 pixels at the running camera's scale).
    {
        constexpr Pixel kEye{255, 255, 204}, kPupil{51, 0, 51};
        testsupport::DecodedPNG intro, arrived;
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, 5), intro));
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, completeFrom - 1), arrived));
        for (const testsupport::DecodedPNG* image : {&intro, &arrived})
        {
            const ColourBox eye = BoxOf(*image, kEye), pupil = BoxOf(*image, kPupil);
            ASSERT_GT(eye.Width(), 10) << "the creature is not seen";
            ASSERT_GT(pupil.Width(), 4);
            const double pixelsPerUnit = eye.Width() / 0.6;
            const double expectedX = image == &intro ? eye.CentreX() : eye.CentreX() - 0.035 * pixelsPerUnit;
            EXPECT_NEAR(pupil.CentreX(), expectedX, 0.75) << (image == &intro ? "intro" : "arrived");
            EXPECT_NEAR(pupil.CentreY(), eye.CentreY(), 0.75);
        }
    }

    // The level-complete screen once its presentation is over (the button bar is up 5.35 s after the
    // screen starts): the completion row (0.2, 0.2, 0.4) at (0, 1.4) of the interface with its drawn
    // star lit at its left, no challenge row below it, the badge (one star on its drawn medal)
    // at (5.5, 3.4), and the retry (orange) and next (green) buttons at (-1.25, -3.2) and (1.25, -3.2),
    // their faces left of their words; 64 pixels a unit around the window's centre (480, 320). The
    // rows are 5 by 0.7 units; the goal's icon sits at the completion row's middle.
    ASSERT_LE(completeFrom + kPresentationFrames, kFrames) << "completed at frame " << completeFrom;
    {
        testsupport::DecodedPNG shown;
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, kFrames), shown));
        const Pixel row{51, 51, 102}, star{255, 204, 0}, board{204, 204, 204}, medal{58, 74, 138};
        EXPECT_EQ(At(shown, 480 + 140, 230), row) << "the completion row, right of its goal's icon";
        EXPECT_EQ(At(shown, 480 - 134, 230), star) << "its star";
        EXPECT_EQ(At(shown, 480 - 134, 230 + 51), board) << "no challenge row: the level has no challenge";
        EXPECT_EQ(At(shown, 832, 102), star) << "the badge's one star";
        EXPECT_EQ(At(shown, 832 + 28, 120), medal) << "the badge's medal";
        EXPECT_EQ(At(shown, 345, 525), (Pixel{204, 102, 0})) << "retry";
        EXPECT_EQ(At(shown, 505, 525), (Pixel{0, 153, 0})) << "next";
    }

    // The best score the level-complete sequence stored, read back from each run's save file.
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_TRUE(std::filesystem::exists(SaveFile(run)));
        managed::Ref<Game::SaveFileStore> store = managed::New<Game::SaveFileStore>(
            managed::String::FromUtf8(SaveFile(run)), true, Game::GameConfig::Current()->SaveFilePassword);
        store->Load();
        EXPECT_EQ(store->GetInt(managed::String::FromUtf8("Demo_bestScore"), -1), kExpectedBestScore) << "run " << run;
        // The results screen's record: the level completed with one star (the level is not timed,
        // so it has no best time).
        EXPECT_EQ(store->GetInt(managed::String::FromUtf8("Demo_completed"), -1), 1) << "run " << run;
        EXPECT_EQ(store->GetInt(managed::String::FromUtf8("Demo_rating"), -1), 1) << "run " << run;
        // The level's theme object names the theme.
        EXPECT_EQ(store->GetString(managed::String::FromUtf8("LevelTheme"), managed::String::FromUtf8(""))->ToUtf8(), "Theme")
            << "run " << run;
    }

    // The part box on the route, at (14, 0.7): seen ahead of the machine, gone once the machine has
    // run through it, and found for good in the save file, its one frame granted to the level.
    const auto shown = [this](int run, int frame, Pixel colour) {
        testsupport::DecodedPNG image;
        EXPECT_TRUE(testsupport::DecodePNGFile(Frame(run, frame), image)) << frame;
        return BoxOf(image, colour).right >= 0;
    };
    EXPECT_TRUE(shown(0, 400, kPartBoxCrate)) << "the part box ahead of the machine";
    EXPECT_TRUE(shown(0, 400, kPartBoxMark)) << "its mark of a box not found yet";
    for (int frame = 480; frame <= kFrames; frame += 10)
        EXPECT_FALSE(shown(0, frame, kPartBoxCrate)) << "the part box still shows at frame " << frame;
    const auto boxRecord = [this](int run) {
        managed::Ref<Game::SaveFileStore> store = managed::New<Game::SaveFileStore>(
            managed::String::FromUtf8(SaveFile(run)), true, Game::GameConfig::Current()->SaveFilePassword);
        store->Load();
        return std::tuple{store->GetInt(managed::String::FromUtf8("Demo_part_FrameBox"), -1),
                          store->GetInt(managed::String::FromUtf8("Demo_part_" + Game::PartKindName(5)->ToUtf8()), -1),
                          store->GetInt(managed::String::FromUtf8("configcounter_PartBoxRewards"), -1)};
    };
    EXPECT_EQ(boxRecord(0), (std::tuple{1, 1, 2})) << "the box opened, one frame granted, the shipped reward of 2 paid";
    // A second play over the first one's save: the box shows without its mark and pays nothing again.
    // It ends once the machine has run through the box (gone from frame 480 on the first run); the
    // game writes its save in the frame that changed it.
    constexpr int kPastTheBoxFrames = 500;
    {
        std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, bundle, 2, kPastTheBoxFrames);
        const std::vector<std::string> written = demoframes::OnlyFrames({400, kPastTheBoxFrames});
        arguments.insert(arguments.end(), written.begin(), written.end());
        const std::vector<std::string> input = demoframes::SceneInput("contraption-level");
        arguments.insert(arguments.end(), input.begin(), input.end());
        arguments.insert(arguments.end(), {"--frames", std::to_string(kPastTheBoxFrames)});
        const ProgramRun played = RunProgram(arguments, m_Folder.Path(), Environment(0));
        ASSERT_EQ(played.exitCode, 0) << played.output;
    }
    EXPECT_TRUE(shown(2, 400, kPartBoxCrate)) << "the found box ahead of the machine";
    EXPECT_FALSE(shown(2, 400, kPartBoxMark)) << "a found box shows the crate, not its mark";
    EXPECT_FALSE(shown(2, kPastTheBoxFrames, kPartBoxCrate)) << "the machine ran through it";
    EXPECT_EQ(boxRecord(0), (std::tuple{1, 1, 2})) << "the box paid again";
}

// A swipe across the building screen opens the overview, whose goals panel shows the level's goal:
// its row, a frame 1.5 units (96 pixels) square around (0, 2.5) of the interface with a flat centre,
// and on it the goal's icon, the drawn core (52 pixels square). Once the level is completed the row
// shows its achieved look instead: a gold badge of the row's size, its flat yellow within a dark rim.
class DemoOverviewTest : public DemoReplayTest
{
protected:
    static constexpr int kSwipedFrame = 250;
    void PlayTheSwipe(int run, testsupport::DecodedPNG& before, testsupport::DecodedPNG& after)
    {
        const std::string bundle = demobundles::Folder("contraption-level");
        const ProgramRun compiled = demobundles::Compiled("contraption-level");
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
        const std::string frames = m_Folder.File("frames" + std::to_string(run));
        const ProgramRun played = RunProgram({PLAYER_PROGRAM, "--headless", "--frames", std::to_string(kSwipedFrame), "--png", frames,
                                              "--png-frames", "220," + std::to_string(kSwipedFrame), "--bundle", bundle,
                                              "-fixedDeltaTime", "0.02", "--tap", "110", "480", "100",
                                              "--drag", "220", "100", "200", "700", "200", "10"},
                                             m_Folder.Path(), Environment(run));
        ASSERT_EQ(played.exitCode, 0) << played.output;
        EXPECT_EQ(played.output.find("Exception:"), std::string::npos) << played.output;
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(run, 220), before));
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(run, kSwipedFrame), after));
    }
};

TEST_F(DemoOverviewTest, ASwipeOpensTheOverviewWhoseGoalsPanelShowsTheLevelsGoal)
{
    testsupport::DecodedPNG before, after;
    ASSERT_NO_FATAL_FAILURE(PlayTheSwipe(0, before, after));
    EXPECT_NE(At(before, 435, 115), (Pixel{51, 51, 102})) << "no goals panel while building";
    // The goal's drawn core, its dark rim on its four sides.
    for (const auto& [x, y] : {std::pair{455, 160}, {504, 160}, {480, 135}, {480, 184}})
        EXPECT_EQ(At(after, x, y), (Pixel{122, 74, 0})) << "the goal's icon at " << x << ", " << y;
    for (const auto& [x, y] : {std::pair{444, 124}, {516, 196}, {440, 160}})
        EXPECT_EQ(At(after, x, y), (Pixel{51, 51, 102})) << "its row at " << x << ", " << y;
    // The row's rim on its four sides, and the level just outside them.
    for (const auto& [x, y] : {std::pair{480, 112}, {480, 207}, {432, 160}, {527, 160}})
        EXPECT_EQ(At(after, x, y), (Pixel{22, 25, 60})) << "its rim at " << x << ", " << y;
    for (const auto& [x, y] : {std::pair{480, 110}, {480, 209}, {430, 160}, {529, 160}})
        EXPECT_NE(At(after, x, y), (Pixel{22, 25, 60})) << "past its rim at " << x << ", " << y;
}

TEST_F(DemoOverviewTest, OnACompletedLevelTheMainGoalsRowShowsItsAchievedBadge)
{
    {
        std::filesystem::create_directories(std::filesystem::path(SaveFile(0)).parent_path());
        managed::Ref<Game::SaveFileStore> store = managed::New<Game::SaveFileStore>(
            managed::String::FromUtf8(SaveFile(0)), true, Game::GameConfig::Current()->SaveFilePassword);
        store->SetInt(managed::String::FromUtf8("Demo_completed"), 1);
        ASSERT_TRUE(store->Save());
    }
    testsupport::DecodedPNG before, after;
    ASSERT_NO_FATAL_FAILURE(PlayTheSwipe(0, before, after));
    // The badge's flat yellow where the open row showed its back, its green tick in the lower right
    // corner, and its dark rim on the four sides where the row's own rim was.
    for (const auto& [x, y] : {std::pair{444, 124}, {516, 130}, {440, 160}, {452, 160}})
        EXPECT_EQ(At(after, x, y), (Pixel{255, 204, 0})) << "the badge's fill at " << x << ", " << y;
    EXPECT_EQ(At(after, 508, 185), (Pixel{63, 156, 46})) << "its tick";
    for (const auto& [x, y] : {std::pair{480, 112}, {480, 207}, {432, 160}, {527, 160}})
        EXPECT_EQ(At(after, x, y), (Pixel{138, 92, 0})) << "its rim at " << x << ", " << y;
    for (const auto& [x, y] : {std::pair{480, 110}, {480, 209}, {430, 160}, {529, 160}})
        EXPECT_NE(At(after, x, y), (Pixel{138, 92, 0})) << "past its rim at " << x << ", " << y;
}

// The building screen's Guide button (2.2 x 1.2 at (-6.3, 4.4) of the interface) opens the parts
// book over the level, whose cover turns open on the spread of wheels and engines; its arrows
// (at (-2.2, -2.3) and (2.2, -2.3)) turn a sheet at a time within the spreads the book was ever
// opened at, and Close (between them) goes back to building. Two runs side by side: a fresh save in
// German, where the book has only ever been open at its first spread, so it shows no arrows and does
// not turn; and a save where it was once open at the second spread, so it turns there and back.
TEST_F(DemoReplayTest, TheGuideOpensThePartsBookWhichTurnsWithinTheSpreadsOnceOpenAndClosesBackToBuilding)
{
    constexpr int kGuideTap = 160, kNextTap = 200, kPreviousTap = 235, kCloseTap = 270, kBookFrames = 280;
    const std::string bundle = demobundles::Folder("contraption-level");
    const ProgramRun compiled = demobundles::Compiled("contraption-level");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    {
        const std::filesystem::path folder = m_Folder.File("home1") + "/zelvo/Documents";
        std::filesystem::create_directories(folder);
        managed::Ref<Game::SaveFileStore> store = managed::New<Game::SaveFileStore>(
            managed::String::FromUtf8(SaveFile(1)), true, Game::GameConfig::Current()->SaveFilePassword);
        store->SetInt(managed::String::FromUtf8("book_highest_page"), 2);
        ASSERT_TRUE(store->Save());
    }
    std::vector<testsupport::ProgramLaunch> launches;
    for (int run = 0; run < 2; ++run)
    {
        std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, bundle, run, kBookFrames);
        const std::vector<std::string> written = demoframes::OnlyFrames(
            {kGuideTap - 2, kGuideTap, kGuideTap + 2, kGuideTap + 20, kNextTap - 1, kNextTap + 12, kPreviousTap - 5, kCloseTap - 1, kCloseTap + 5});
        arguments.insert(arguments.end(), written.begin(), written.end());
        for (const auto& [frame, x, y] : std::vector<std::tuple<int, int, int>>{
                 {110, 480, 100}, {kGuideTap, 77, 38}, {kNextTap, 621, 467}, {kPreviousTap, 339, 467}, {kCloseTap, 480, 467}})
            arguments.insert(arguments.end(), {"--tap", std::to_string(frame), std::to_string(x), std::to_string(y)});
        const std::string output = m_Folder.File("output" + std::to_string(run));
        std::filesystem::create_directories(output);
        std::vector<std::string> environment = Environment(run);
        environment.push_back(run == 0 ? "LC_ALL=de_DE.UTF-8" : "LC_ALL=C.UTF-8");
        launches.push_back({arguments, output, environment});
    }
    for (const ProgramRun& played : testsupport::RunProgramsTogether(launches))
    {
        ASSERT_EQ(played.exitCode, 0) << played.output;
        demoframes::ExpectCleanOutput(played.output);
    }
    const auto image = [this](int run, int frame) {
        testsupport::DecodedPNG decoded;
        EXPECT_TRUE(testsupport::DecodePNGFile(Frame(run, frame), decoded)) << frame;
        return decoded;
    };
    // The book's board (10 x 7 around (0, 0.5)) covers the level; around it the clouds drift.
    const auto offBoard = [](int x, int y) { return !In(x, y, 168, 72, 792, 504); };
    const auto offGolden = [&](int run, int frame, const char* golden) {
        return demoframes::FileOffGolden(Frame(run, frame), demoframes::GoldenFrame(LEVEL_DESCRIPTION, golden), 2, offBoard);
    };
    const Pixel board{204, 204, 204}, arrow{26, 51, 110}, guide{51, 102, 204};
    const auto arrowShown = [&](int run, int frame, int x) { return At(image(run, frame), x - 20, 467) == arrow; };

    // Opened on the seeded save: the cover turned, wheels and engines, the next arrow only.
    EXPECT_EQ(At(image(1, kGuideTap), 40, 38), guide) << "the Guide button while building";
    EXPECT_EQ(At(image(1, kGuideTap + 2), 780, 300), board) << "the book over the level";
    EXPECT_FALSE(arrowShown(1, kGuideTap + 20, 621)) << "no arrows while the cover turns";
    EXPECT_EQ(offGolden(1, kNextTap - 1, "book-open.png"), 0) << "the first spread";
    // The open cover lies under the left page within the board: left of the board the level shows
    // as it did before the book opened (its drifting layers a few steps of colour apart at most).
    const auto leftOfBoard = [](int x, int y) { return !In(x, y, 140, 150, 158, 400); };
    EXPECT_EQ(demoframes::PixelsOffGolden(image(1, kNextTap - 1), image(1, kGuideTap - 2), 8, leftOfBoard), 0) << "the cover within the board";
    EXPECT_TRUE(arrowShown(1, kNextTap - 1, 621));
    EXPECT_FALSE(arrowShown(1, kNextTap - 1, 339));
    // Next turns a sheet to rockets and hooks, the last spread: only the previous arrow.
    EXPECT_EQ(offGolden(1, kPreviousTap - 5, "book-turned.png"), 0) << "the second spread";
    EXPECT_FALSE(arrowShown(1, kPreviousTap - 5, 621));
    EXPECT_TRUE(arrowShown(1, kPreviousTap - 5, 339));
    EXPECT_GT(offGolden(1, kNextTap + 12, "book-open.png"), 1000) << "the sheet half way";
    EXPECT_GT(offGolden(1, kNextTap + 12, "book-turned.png"), 1000);
    // Previous turns it back to the first spread, drawn as it was.
    EXPECT_EQ(offGolden(1, kCloseTap - 1, "book-open.png"), 0) << "back at the first spread";
    // Close: building again, the book gone and the Guide button drawn as before it was pressed.
    const auto offGuide = [](int x, int y) { return !In(x, y, 20, 12, 135, 64); };
    for (int run = 0; run < 2; ++run)
    {
        const testsupport::DecodedPNG closed = image(run, kCloseTap + 5);
        EXPECT_NE(At(closed, 780, 300), board) << "run " << run;
        EXPECT_EQ(At(closed, 896, 491), kPlay) << "run " << run;
        EXPECT_EQ(demoframes::PixelsOffGolden(closed, image(run, kGuideTap - 2), 0, offGuide), 0) << "run " << run;
    }

    // The fresh save: the book opens on the same spread, its words in German, without arrows, and a
    // tap where Next would be turns nothing.
    EXPECT_EQ(At(image(0, kNextTap - 1), 780, 300), board);
    EXPECT_EQ(offGolden(0, kNextTap - 1, "book-open-de.png"), 0) << "the first spread in German";
    EXPECT_FALSE(arrowShown(0, kNextTap - 1, 621));
    EXPECT_FALSE(arrowShown(0, kNextTap - 1, 339));
    EXPECT_EQ(demoframes::PixelsOffGolden(image(0, kPreviousTap - 5), image(0, kNextTap - 1), 0, offBoard), 0) << "not turned";

    // The spreads the book was open at, in each save (read with the book's own defaults).
    for (const auto& [run, highest] : {std::pair{0, 0}, {1, 2}})
    {
        managed::Ref<Game::SaveFileStore> store = managed::New<Game::SaveFileStore>(
            managed::String::FromUtf8(SaveFile(run)), true, Game::GameConfig::Current()->SaveFilePassword);
        store->Load();
        EXPECT_EQ(store->GetInt(managed::String::FromUtf8("book_highest_page"), 0), highest) << "run " << run;
        EXPECT_EQ(store->GetInt(managed::String::FromUtf8("book_lowest_page"), 1000000), 0) << "run " << run;
    }
}

// The compiler makes a script manager over the level's assemblies to learn its script classes. The
// manager looks up the engine's common classes and methods once it knows its assemblies (it once
// woke before and reported every one): the engine assembly has each of them, so the compile reports
// none missing, neither as an error each nor as a line for the assembly.
TEST_F(DemoReplayTest, CompilingTheLevelFindsEveryCommonClassOfTheEngineAssembly)
{
    const ProgramRun compiled = demobundles::Compiled("contraption-level");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    EXPECT_EQ(compiled.output.find("ZelvoEngine.MonoBehaviour"), std::string::npos) << compiled.output;
    EXPECT_EQ(compiled.output.find("Unable to find"), std::string::npos) << compiled.output;
    EXPECT_EQ(compiled.output.find("[ZelvoEngine.dll] lacks"), std::string::npos) << compiled.output;
    for (const char* name : {"CharacterInfo", "CacheIndex"})
        EXPECT_NE(OpenPlayerEngineAssembly()->FindClass("ZelvoEngine", name), nullptr) << name;
}
}  // namespace demoreplaytests
