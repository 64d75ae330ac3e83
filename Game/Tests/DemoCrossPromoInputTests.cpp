// The cross-promotion demo played by the player program with its scripted input
// (Data/Demo/cross-promo.args), as scripts/run.sh plays it: the panel's content written by the
// content tool and served by the player's own stand-in on a loopback port. The debug panel's first
// button makes the panel, the drag of its handle opens it over the level, and the input plays to its
// end without a script exception.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "TestSupport/LoopbackServer/ClosedPort.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/PlayerArguments.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace democrosspromoinputtests
{
using demoframes::At;
using demoframes::Pixel;

// A frame before the drag, with the handle shown, and the input's last one, the panel open.
constexpr int kBeforeDragFrame = 235, kOpenFrame = 330;

TEST(DemoCrossPromoInputTest, TheScriptedInputMakesThePanelAndOpensItByItsHandle)
{
    const testsupport::ProgramRun compiled = demobundles::Compiled("cross-promo");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    const testsupport::TempDirectory folder;
    int port = 0;
    {
        const testsupport::ClosedLoopbackPort probe;
        ASSERT_TRUE(probe.held());
        port = probe.port();
    }
    const std::string content = folder.File("Promo");
    const testsupport::ProgramRun written = testsupport::RunProgram(
        {PROMO_CONTENT_PROGRAM, content, "http://127.0.0.1:" + std::to_string(port) + "/promo"}, folder.Path(), {});
    ASSERT_EQ(written.exitCode, 0) << written.output;

    std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, folder, demobundles::Folder("cross-promo"), 0, 1);
    const std::vector<std::string> frames = demoframes::OnlyFrames({kBeforeDragFrame, kOpenFrame}),
                                   input = demoframes::SceneInput("cross-promo");
    arguments.insert(arguments.end(), frames.begin(), frames.end());
    arguments.insert(arguments.end(), {"--promo-server", std::to_string(port), content});
    arguments.insert(arguments.end(), input.begin(), input.end());
    const std::string home = folder.File("home");
    const testsupport::ProgramRun played = testsupport::RunProgram(arguments, folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
    ASSERT_EQ(played.exitCode, 0) << played.output;
    // Uploading the promotion images in their format prints the device's notice; nothing else tells of
    // trouble.
    demoframes::ExpectCleanOutput(played.output, {demoframes::kConvertedImageNotice});

    // Once open, the level behind is dimmed (each channel darker than before the drag), but not where
    // the panel lies, at the right edge above the ground.
    testsupport::DecodedPNG before, open;
    ASSERT_TRUE(testsupport::DecodePNGFile(demoframes::FrameFile(folder, 0, kBeforeDragFrame), before));
    ASSERT_TRUE(testsupport::DecodePNGFile(demoframes::FrameFile(folder, 0, kOpenFrame), open));
    const auto dimmed = [&](int x, int y) {
        const Pixel was = At(before, x, y), now = At(open, x, y);
        return now.r < was.r && now.g < was.g && now.b < was.b;
    };
    EXPECT_TRUE(dimmed(480, 150)) << "the sky behind the open panel";
    EXPECT_TRUE(dimmed(300, 500)) << "the ground behind it";
    EXPECT_FALSE(dimmed(800, 380)) << "the panel itself";
}
}  // namespace democrosspromoinputtests
