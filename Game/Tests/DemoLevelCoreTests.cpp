// The props and dark levels played by the player program with their scripted input, headless in
// fixed-delta mode: the core shows a face while the machine is built and in the run, and the dark
// level is dark from its intro on, its flying saucer dimmed like the rest of its sky.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/Pixels/ColourArea.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demolevelcoretests
{
using testsupport::ProgramRun;

// The faces' flat colours: the idle and blinking faces' mouths while building, the mouths of motion
// (moving, fast, fear, falling) in the run, the eyes' white of the faces that have eyes; and the
// core's rim around them.
constexpr testsupport::Colour kFaceColours[] = {{74, 42, 0},  {92, 51, 0}, {107, 61, 10}, {138, 42, 24},
                                                {74, 16, 0}, {90, 20, 0}, {255, 255, 255}};
constexpr testsupport::Colour kCoreRim{122, 74, 0};
// The world below the HUD's top row and the goal's icon, above the tray, right of the run's controls.
constexpr testsupport::PixelRect kWorld{240, 128, 960, 510}, kMachineArea{240, 190, 960, 510};

// The face's pixels within the core's rim; 0 when no core, or more than one, is seen.
int FacePixels(const testsupport::DecodedPNG& image)
{
    const testsupport::ColourArea core = testsupport::FindColour(image, kCoreRim, kMachineArea);
    if (core.Empty() || core.right - core.left > 100 || core.bottom - core.top > 100)
        return 0;
    int count = 0;
    for (const testsupport::Colour& colour : kFaceColours)
        count += testsupport::FindColour(image, colour, {core.left, core.top, core.right + 1, core.bottom + 1}).count;
    return count;
}

// Both levels' input starts the run by frame 300: frames 250 to 280 show the machine built, 340 to
// 370 its run. The dark level's intro plays until the tap of frame 110.
constexpr int kFrames = 380;
const std::vector<int> kBuilding = {250, 260, 270, 280}, kRunning = {340, 350, 360, 370}, kIntro = {5, 30, 60, 90};

// The darkness's flat colour, and the saucer's bright magenta drawn undimmed; the saucer flies in the
// band under the HUD's top row.
constexpr testsupport::Colour kDark{0, 0, 51}, kSaucer{255, 0, 255};
constexpr testsupport::PixelRect kSaucerBand{0, 64, 960, 128};

class DemoLevelCoreTest : public ::testing::Test
{
protected:
    testsupport::TempDirectory m_Folder;
};

TEST_F(DemoLevelCoreTest, TheCoreShowsItsFaceAndTheDarkLevelIsDarkFromItsIntroWithItsSaucerDimmed)
{
    const char* const levels[] = {"props-level", "dark-level"};
    std::vector<testsupport::ProgramLaunch> launches;
    for (int run = 0; run < 2; ++run)
    {
        const ProgramRun compiled = demobundles::Compiled(levels[run]);
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
        std::vector<int> read = kBuilding;
        read.insert(read.end(), kRunning.begin(), kRunning.end());
        read.insert(read.end(), kIntro.begin(), kIntro.end());
        // The scene's own input, without its frame count: these runs stop once the run has shown.
        std::vector<std::string> input = demoframes::SceneInput(levels[run]);
        for (size_t i = 0; i + 1 < input.size(); ++i)
            if (input[i] == "--frames")
                input.erase(input.begin() + static_cast<std::ptrdiff_t>(i), input.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        launches.push_back(demoframes::HeadlessLaunch(m_Folder, demobundles::Folder(levels[run]), run, kFrames, read, {input}));
    }
    const std::vector<ProgramRun> runs = testsupport::RunProgramsTogether(launches);
    for (const ProgramRun& played : runs)
    {
        ASSERT_EQ(played.exitCode, 0) << played.output;
        demoframes::ExpectCleanOutput(played.output);
    }

    for (int run = 0; run < 2; ++run)
        for (const std::vector<int>* frames : {&kBuilding, &kRunning})
        {
            int most = 0;
            for (const int frame : *frames)
                most = std::max(most, FacePixels(demoframes::DecodedFrame(m_Folder, run, frame)));
            EXPECT_GT(most, 30) << levels[run] << ": the core shows no face " << (frames == &kBuilding ? "while building" : "in the run");
        }

    // The dark level: the intro's view of the level lies in the dark, and the saucer is never drawn
    // in its bright colours.
    constexpr int kWorldArea = (960 - 240) * (510 - 128);
    for (const int frame : kIntro)
        EXPECT_GT(testsupport::FindColour(demoframes::DecodedFrame(m_Folder, 1, frame), kDark, kWorld).count, kWorldArea * 9 / 10)
            << "the intro's frame " << frame << " is not dark";
    for (const std::vector<int>* frames : {&kIntro, &kBuilding, &kRunning})
        for (const int frame : *frames)
            EXPECT_EQ(testsupport::FindColour(demoframes::DecodedFrame(m_Folder, 1, frame), kSaucer, kSaucerBand).count, 0)
                << "frame " << frame << ": the saucer is drawn undimmed";
}
}  // namespace demolevelcoretests
