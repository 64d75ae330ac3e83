// The parts level's secret box, played by the player program headless in fixed-delta mode: a
// machine lifted by six balloons rises into the box hung over the build area, and once found the
// box tells so in the view: a star and "Secret found!" rise from the middle of the interface's view
// and are gone two and a half seconds later, or at once when the run ends before that.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/Pixels/ColourArea.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demosecretboxtests
{
std::vector<std::string> DragIntoCell(int frame, int trayX, int trayY, int x, int y)
{
    return {"--drag", std::to_string(frame), std::to_string(trayX), std::to_string(trayY), std::to_string(480 + 64 * x),
            std::to_string(320 - 64 * y + 192), "10"};
}

TEST(DemoSecretBoxTest, TheFoundBoxShowsASignInTheView)
{
    const testsupport::ProgramRun compiled = demobundles::Compiled("parts-level");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    // Two frames beside the core, balloons of three, two and one under the three (the tray's second
    // row), Play; the machine meets the box about frame 390.
    constexpr int kFrameX = 30, kRow = 546, kBalloonX = 450, kTwoBalloonsX = 510, kThreeBalloonsX = 570, kSecondRow = 606;
    constexpr int kBeforeFrame = 370, kSignFrame = 440, kGoneFrame = 600;
    std::vector<std::vector<std::string>> input = {{"--tap", "110", "480", "100"},
                                                   DragIntoCell(200, kFrameX, kRow, -1, 1),
                                                   DragIntoCell(215, kFrameX, kRow, 1, 1),
                                                   DragIntoCell(230, kThreeBalloonsX, kSecondRow, 0, 0),
                                                   DragIntoCell(245, kTwoBalloonsX, kSecondRow, -1, 0),
                                                   DragIntoCell(260, kBalloonX, kSecondRow, 1, 0),
                                                   {"--tap", "300", "896", "461"}};
    // A second run restarts with the top row's button while the words show.
    constexpr int kRestartTap = 450, kRestarted = 470;
    std::vector<std::vector<std::string>> restarted = input;
    restarted.push_back({"--tap", std::to_string(kRestartTap), "355", "32"});
    testsupport::TempDirectory folder;
    const std::vector<testsupport::ProgramRun> runs = testsupport::RunProgramsTogether(
        {demoframes::HeadlessLaunch(folder, demobundles::Folder("parts-level"), 0, kGoneFrame, {kBeforeFrame, kSignFrame, kGoneFrame}, input),
         demoframes::HeadlessLaunch(folder, demobundles::Folder("parts-level"), 1, kRestarted, {kRestartTap, kRestarted}, restarted)});
    ASSERT_EQ(runs.size(), 2u);
    for (const testsupport::ProgramRun& run : runs)
    {
        ASSERT_EQ(run.exitCode, 0) << run.output;
        demoframes::ExpectCleanOutput(run.output);
    }
    // The sign's white words around the view's middle (about 18 pixels high); none before the
    // find, none once it is gone.
    // The balloons' shine is white too, in a few pixels.
    const auto words = [&](int run, int frame) {
        return testsupport::FindColour(demoframes::DecodedFrame(folder, run, frame), {255, 255, 255}, {300, 200, 660, 380}).count;
    };
    EXPECT_LT(words(0, kBeforeFrame), 100) << "no sign before the box is found";
    EXPECT_GT(words(0, kSignFrame), 600) << "\"Secret found!\"";
    EXPECT_LT(words(0, kGoneFrame), 100) << "gone after its time";
    EXPECT_GT(words(1, kRestartTap), 600) << "the sign shows as the run is restarted";
    EXPECT_LT(words(1, kRestarted), 100) << "the sign stays over the build screen after the run";
}
}  // namespace demosecretboxtests
