// The props, dark and parts levels played by the player program with scripted input, headless in
// fixed-delta mode, each to its results screen: they have the main path's interface. While building
// the lower right corner holds Play; in the run the same corner holds the pause button and the part
// tray has left the bottom of the screen to the world; the parts level's run controls lie above the
// place of its tray of two rows; and each level ends on the main path's results
// screen (the goals board, the stars, Retry and Next), a golden frame each, the parts level's plank
// over its goal clear of the results' words. A level with scripted
// input of its own plays it as run.sh does, to that input's last frame, which shows the results.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/Pixels/ColourArea.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demolevelsinterfacetests
{
using demoframes::At;
using demoframes::Pixel;
using testsupport::ProgramRun;

// The faces below the icons of Play and of the pause button, both at (896, 461), drawn flat.
constexpr Pixel kPlay{63, 174, 36};
constexpr Pixel kPauseButton{240, 140, 16};
// The run controls' round face; the dark frame of the tray's items.
constexpr testsupport::Colour kControlFace{47, 120, 200}, kTrayItemFrame{44, 51, 80};
constexpr testsupport::PixelRect kTrayRows{0, 516, 960, 640};
// The parts level's plank high over its goal, drawn in its rim's flat colour, and the rows of the
// results' words over the middle of the view: the "Level complete!" board's words (while it is up,
// in kPartsTitleFrame) and the level's name under it. The plank keeps above them.
constexpr testsupport::Colour kPlankRim{89, 51, 26};
constexpr testsupport::PixelRect kResultsWords{300, 70, 660, 180};
constexpr int kPartsTitleFrame = 820;

struct Level
{
    const char* bundle;
    std::vector<std::vector<std::string>> input;
    // 0 for a level that plays its own input to its own last frame.
    int buildingFrame, runningFrame, resultsFrame;
    const char* golden;
};

// The frame count of a scene's input (its last --frames), and the frame of its last tap or drag.
struct InputSpan
{
    int frames = 0, lastPress = 0;
};

InputSpan SpanOf(const std::vector<std::string>& input)
{
    InputSpan span;
    for (size_t i = 0; i + 1 < input.size(); ++i)
    {
        if (input[i] == "--frames")
            span.frames = std::stoi(input[i + 1]);
        else if (input[i] == "--tap" || input[i] == "--drag")
            span.lastPress = std::max(span.lastPress, std::stoi(input[i + 1]));
    }
    return span;
}

template <size_t N>
void AddTaps(std::vector<std::vector<std::string>>& input, const char* const (&taps)[N][3])
{
    for (const auto& tap : taps)
        input.push_back({"--tap", tap[0], tap[1], tap[2]});
}

template <size_t N>
void AddDrags(std::vector<std::vector<std::string>>& input, const char* const (&drags)[N][6])
{
    for (const auto& drag : drags)
        input.push_back({"--drag", drag[0], drag[1], drag[2], drag[3], drag[4], drag[5]});
}

// The props and parts levels play their own scripted input; the dark level's tray has four items
// 120 pixels apart from x = 300, and its machine is the props level's (a frame, the engine, two
// wheels) with its Play and controls, but no rocket.
std::vector<Level> Levels()
{
    const char* const darkTaps[][3] = {{"110", "480", "100"}, {"290", "896", "461"}, {"310", "64", "461"}, {"315", "192", "461"}};
    const char* const darkDrags[][6] = {{"220", "300", "568", "544", "448", "10"},
                                        {"235", "420", "568", "416", "448", "10"},
                                        {"250", "540", "568", "416", "512", "10"},
                                        {"265", "540", "568", "544", "512", "10"}};
    Level props{"props-level", {demoframes::SceneInput("props-level")}, 280, 400, 0, "results-props.png"};
    Level dark{"dark-level", {}, 280, 400, 1050, "results-dark.png"};
    AddTaps(dark.input, darkTaps);
    AddDrags(dark.input, darkDrags);
    Level parts{"parts-level", {demoframes::SceneInput("parts-level")}, 310, 450, 0, "results-parts.png"};
    std::vector<Level> levels = {props, dark, parts};
    for (Level& level : levels)
        if (level.resultsFrame == 0)
        {
            const InputSpan span = SpanOf(level.input.front());
            EXPECT_GT(span.frames, span.lastPress) << level.bundle << ": the input plays on past its last press";
            level.resultsFrame = span.frames;
        }
    return levels;
}

TEST(DemoLevelsInterfaceTest, PlayBecomesThePauseButtonInTheRunAndEachLevelEndsOnTheMainPathsResultsScreen)
{
    testsupport::TempDirectory folder;
    const std::vector<Level> levels = Levels();
    std::vector<testsupport::ProgramLaunch> launches;
    for (size_t run = 0; run < levels.size(); ++run)
    {
        const Level& level = levels[run];
        const ProgramRun compiled = demobundles::Compiled(level.bundle);
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
        std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, folder, demobundles::Folder(level.bundle),
                                                                     static_cast<int>(run), level.resultsFrame);
        const std::vector<std::string> written =
            demoframes::OnlyFrames({level.buildingFrame, level.runningFrame, kPartsTitleFrame, level.resultsFrame});
        arguments.insert(arguments.end(), written.begin(), written.end());
        for (const std::vector<std::string>& switches : level.input)
            arguments.insert(arguments.end(), switches.begin(), switches.end());
        const std::string home = folder.File("home" + std::to_string(run));
        const std::string output = folder.File("output" + std::to_string(run));
        std::filesystem::create_directories(output);
        launches.push_back({arguments, output, {"XDG_DATA_HOME=" + home, "HOME=" + home}});
    }
    const std::vector<ProgramRun> runs = testsupport::RunProgramsTogether(launches);

    for (size_t run = 0; run < levels.size(); ++run)
    {
        const Level& level = levels[run];
        SCOPED_TRACE(level.bundle);
        ASSERT_EQ(runs[run].exitCode, 0) << runs[run].output;
        demoframes::ExpectCleanOutput(runs[run].output);
        const auto frame = [&](int number) { return demoframes::FrameFile(folder, static_cast<int>(run), number); };
        testsupport::DecodedPNG building, running;
        ASSERT_TRUE(testsupport::DecodePNGFile(frame(level.buildingFrame), building));
        ASSERT_TRUE(testsupport::DecodePNGFile(frame(level.runningFrame), running));
        EXPECT_EQ(At(building, 896, 491), kPlay) << "Play while building";
        EXPECT_EQ(At(running, 896, 491), kPauseButton) << "the pause button in the run";
        EXPECT_GT(testsupport::FindColour(building, kTrayItemFrame, kTrayRows).count, 1000) << "the tray while building";
        EXPECT_EQ(testsupport::FindColour(running, kTrayItemFrame, kTrayRows).count, 0) << "the tray in the run";
        if (std::string(level.bundle) == "parts-level")
        {
            // The tray's items begin at y = 516; the run's four controls fill the places above it.
            const testsupport::ColourArea faces = testsupport::FindColour(running, kControlFace, {0, 0, 260, 640});
            EXPECT_GT(faces.count, 4 * 2000) << "the run's four controls";
            EXPECT_LT(faces.bottom, 512) << "a control behind the tray";
            for (const int shown : {kPartsTitleFrame, level.resultsFrame})
            {
                testsupport::DecodedPNG results;
                ASSERT_TRUE(testsupport::DecodePNGFile(frame(shown), results));
                EXPECT_EQ(testsupport::FindColour(results, kPlankRim, kResultsWords).count, 0)
                    << "frame " << shown << ": the plank runs behind the results' words";
            }
        }
        EXPECT_EQ(demoframes::FileOffGolden(frame(level.resultsFrame), demoframes::GoldenFrame(LEVEL_DESCRIPTION, level.golden), 2), 0)
            << "the results screen";
    }
}
}  // namespace demolevelsinterfacetests
