// The demo's dark level played by the player program with its scripted input (Data/Demo/dark-level.args),
// headless in fixed-delta mode: the intro sped up, a frame, the engine, two wheels and the rocket dragged
// from the part tray into their cells, Play, the wheels' and the engine's buttons. The darkness covers
// the view but for round lights whose rims fade: while building only the light over the build area,
// from the first running frame only those of the core and of the rocket, the wheels inside the core's.
// Both frames are worked out by hand from the lights' places and sizes. The input plays to its end with
// a clean console, and a second run shows the same frames up to the last one checked. The rocket's
// fire, once fired, glows over the darkness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/Pixels/ColourArea.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demodarkleveltests
{
using testsupport::ProgramRun;
using testsupport::RunProgram;

// The runs compared frame for frame: up to the first running frames.
constexpr int kComparedFrames = 300;
// The input's Play is released in frame 292, which starts the run; its lights show from the next.
constexpr int kBuildingFrame = 280;
constexpr int kFirstRunningFrame = 293;

using demoframes::At;
using demoframes::Pixel;
constexpr Pixel kDark{0, 0, 51};

bool In(int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }

// What the interface camera draws over the darkness: Play and the pause button in the lower right
// corner, the run's controls on the left, the Guide, the top row, the leaderboard and sign-in
// buttons, the part tray and the shuttle's band.
bool UnderInterface(int x, int y)
{
    return In(x, y, 843, 408, 949, 515) || In(x, y, 16, 298, 240, 510) || In(x, y, 6, 3, 147, 74) ||
           In(x, y, 326, 2, 634, 62) || In(x, y, 812, 5, 929, 59) || In(x, y, 252, 520, 708, 616) ||
           In(x, y, 0, 64, 960, 128);
}

// The core's drawing has a flat dark rim along all four edges of its square.
constexpr Pixel kCoreRim{122, 74, 0};

// Where the core part, a square of one unit, is drawn: its centre and its pixels a unit, from its rim.
struct CoreOnScreen
{
    double x = 0, y = 0, scale = 0;
};

CoreOnScreen FindCore(const testsupport::DecodedPNG& image)
{
    int left = image.width, right = -1, top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (!UnderInterface(x, y) && At(image, x, y) == kCoreRim)
            {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    return {(left + right + 1) / 2.0, (top + bottom + 1) / 2.0, static_cast<double>(right - left + 1)};
}

// The scene's lights: each lights half its size in radius and one unit more (the mask's widening), the
// darkness fading in over the outer 0.6 of it. The mask's cells are an eighth of a unit, whose corners
// carry the darkness: a pixel farther than a cell's diagonal beyond every light's radius is the dark
// colour exactly, one within the fade's inner edge less a diagonal shows no darkness at all.
constexpr double kWidening = 1.0, kFade = 0.6, kCellDiagonal = 0.125 * 1.4143;

enum class Cover
{
    Lit,
    Dark,
    Rim
};

struct Light
{
    double x, y, size;  // the centre from the core's centre, in units
    double Radius() const { return size / 2 + kWidening; }
};

Cover CoverAt(const CoreOnScreen& core, int x, int y, const std::vector<Light>& lights)
{
    const double ux = (x + 0.5 - core.x) / core.scale, uy = (core.y - y - 0.5) / core.scale;
    bool dark = true;
    for (const Light& light : lights)
    {
        const double distance = std::hypot(ux - light.x, uy - light.y);
        if (distance < light.Radius() - kFade - kCellDiagonal)
            return Cover::Lit;
        dark = dark && distance > light.Radius() + kCellDiagonal;
    }
    return dark ? Cover::Dark : Cover::Rim;
}

class DemoDarkLevelTest : public ::testing::Test
{
protected:
    std::string Frame(int run, int frame) const { return demoframes::FrameFile(m_Folder, run, frame); }

    // Pixels that break the rule: the dark colour exactly outside the lights, never within them.
    int CountWrong(const testsupport::DecodedPNG& image, const std::vector<Light>& lights, const char* name)
    {
        const CoreOnScreen core = FindCore(image);
        EXPECT_GT(core.scale, 32) << name << ": the core is not seen";
        if (core.scale <= 32)
            return -1;
        int wrong = 0, lit = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                const Cover cover = UnderInterface(x, y) ? Cover::Rim : CoverAt(core, x, y, lights);
                if (cover == Cover::Rim)
                    continue;
                const Pixel seen = At(image, x, y);
                lit += cover == Cover::Lit;
                if ((seen == kDark) == (cover == Cover::Dark))
                    continue;
                if (++wrong <= 5)
                    ADD_FAILURE() << name << ": pixel (" << x << ", " << y << ") is " << seen.r << ", " << seen.g << ", "
                                  << seen.b << (cover == Cover::Lit ? " in a light" : " outside the lights");
            }
        EXPECT_GT(lit, 0) << name;
        return wrong;
    }

    // Up the sky from a light's centre across its rim, where the drawn sky changes little: each pixel
    // as bright as the one below it or darker, and many shades between the lit sky and the dark, not
    // one step.
    static void ExpectFadingRim(const testsupport::DecodedPNG& image, const CoreOnScreen& core, const Light& light)
    {
        const int x = static_cast<int>(core.x + light.x * core.scale);
        const double centreY = core.y - light.y * core.scale;
        const int from = static_cast<int>(centreY - (light.Radius() - kFade) * core.scale);
        const int to = static_cast<int>(centreY - light.Radius() * core.scale);
        std::set<int> shades;
        int previous = 1 << 30;
        for (int y = from; y >= to; --y)
        {
            const Pixel seen = At(image, x, y);
            const int brightness = seen.r + seen.g + seen.b;
            EXPECT_LE(brightness, previous + 3) << "row " << y << " is brighter than the row below";
            previous = brightness;
            shades.insert(brightness);
        }
        EXPECT_GT(shades.size(), 15u) << "the rim fades";
        EXPECT_EQ(At(image, x, to - 2), kDark) << "and is dark beyond it";
    }

    testsupport::TempDirectory m_Folder;
};

TEST_F(DemoDarkLevelTest, TheBuildAreaIsLitWhileBuildingTheMachineWhenTheRunStartsAndTwoRunsShowTheSameFrames)
{
    const std::string bundle = demobundles::Folder("dark-level");
    const ProgramRun compiled = demobundles::Compiled("dark-level");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    const std::vector<std::string> input = demoframes::SceneInput("dark-level");
    for (int run = 0; run < 2; ++run)
    {
        // The first run plays the input to its end and writes the frames read below; both write every
        // frame's digest, and the second stops after the frames compared.
        std::vector<std::string> arguments = run == 0 ? demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, bundle, run, 1)
                                                      : demoframes::HeadlessDigestRun(PLAYER_PROGRAM, m_Folder, bundle, run, 1);
        if (run == 0)
            for (const std::vector<std::string>& written :
                 {demoframes::OnlyFrames({kBuildingFrame, kFirstRunningFrame - 1, kFirstRunningFrame}), demoframes::WritingDigests(m_Folder, 0)})
                arguments.insert(arguments.end(), written.begin(), written.end());
        arguments.insert(arguments.end(), input.begin(), input.end());
        if (run == 1)
            arguments.insert(arguments.end(), {"--frames", std::to_string(kComparedFrames)});
        const std::string home = m_Folder.File("home" + std::to_string(run));
        const ProgramRun played = RunProgram(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
        ASSERT_EQ(played.exitCode, 0) << played.output;
        demoframes::ExpectCleanOutput(played.output);
        EXPECT_EQ(played.output.find("darkness"), std::string::npos) << played.output;
    }

    // While building: the build view's 64 pixels a unit, the core at (0, 2.5) drawn around (480, 256),
    // the grid light of size 2.5 half a unit below it (the build area's origin (0, 1.5) + (0, 0.5)).
    testsupport::DecodedPNG building, started, running;
    ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, kBuildingFrame), building));
    ASSERT_EQ(building.width, 960);
    ASSERT_EQ(building.height, 640);
    const CoreOnScreen core = FindCore(building);
    EXPECT_EQ(core.scale, 64);
    EXPECT_EQ(core.x, 480);
    EXPECT_EQ(core.y, 256);
    const Light gridLight{0, -0.5, 2.5};
    EXPECT_EQ(CountWrong(building, {gridLight}, "building"), 0);
    ExpectFadingRim(building, core, gridLight);
    // The run's lights are made as it starts and the mask is rebuilt at the end of that frame: the
    // frame the run starts in still shows the grid light, the next one only the lights of size 2 of the
    // core and of the rocket a unit below it, while the camera starts to draw back.
    ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, kFirstRunningFrame - 1), started));
    EXPECT_EQ(CountWrong(started, {gridLight}, "the frame the run starts"), 0);
    ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, kFirstRunningFrame), running));
    const CoreOnScreen runningCore = FindCore(running);
    EXPECT_LT(runningCore.scale, 64);
    EXPECT_EQ(CountWrong(running, {{0, 0, 2}, {0, -1, 2}}, "running"), 0);
    // The wheels, a unit to each side and below the core, show in its light.
    for (const int side : {-1, 1})
        EXPECT_NE(At(running, static_cast<int>(runningCore.x + side * runningCore.scale), static_cast<int>(runningCore.y + runningCore.scale)),
                  kDark)
            << "the wheel on side " << side;

    ASSERT_NO_FATAL_FAILURE(demoframes::ExpectSameFrames(m_Folder, kComparedFrames));
}

// The rocket fired by its control (the place above the wheels') as the machine drives off: its fire
// glows over the darkness in its own flat colour, past the lights of the core and the rocket too.
TEST_F(DemoDarkLevelTest, TheRocketsFireShowsOverTheDarkness)
{
    const ProgramRun compiled = demobundles::Compiled("dark-level");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    constexpr int kFireTap = 330;
    const std::vector<int> read = {360, 380, 400};
    std::vector<std::vector<std::string>> input = {demoframes::SceneInput("dark-level"),
                                                   {"--tap", std::to_string(kFireTap), "64", "346"}};
    const std::vector<ProgramRun> runs = testsupport::RunProgramsTogether(
        {demoframes::HeadlessLaunch(m_Folder, demobundles::Folder("dark-level"), 0, read.back(), read, input)});
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].exitCode, 0) << runs[0].output;
    demoframes::ExpectCleanOutput(runs[0].output);
    constexpr testsupport::Colour kFire{255, 102, 51};
    for (const int frame : read)
        EXPECT_GT(testsupport::FindColour(demoframes::DecodedFrame(m_Folder, 0, frame), kFire).count, 500)
            << "frame " << frame << ": the rocket's fire is lost in the dark";
}
}  // namespace demodarkleveltests
