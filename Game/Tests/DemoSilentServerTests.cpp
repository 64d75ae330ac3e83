// The demo pointed at a cloud server that takes its connections and never answers: the game does
// not wait for it. The main menu answers Play at once, and SIGTERM ends the player within seconds.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <string>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "TestSupport/LoopbackServer/LoopbackListener.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/WaitFor.h"

namespace demosilentservertests
{
size_t LinesOf(const std::string& path)
{
    std::ifstream file(path);
    size_t lines = 0;
    for (std::string line; std::getline(file, line);)
        ++lines;
    return lines;
}

demoframes::Pixel PlayButtonPixel(const std::string& frameFile)
{
    testsupport::DecodedPNG image;
    std::string error;
    EXPECT_TRUE(testsupport::DecodePNGFile(frameFile, image, &error)) << error;
    return demoframes::At(image, 470, 400);
}

TEST(DemoSilentServerTest, TheMenuAnswersATapAndSigtermEndsThePlayerPromptly)
{
    // Its connections wait in the queue, never taken, never answered.
    testsupport::LoopbackListener silent;
    testsupport::TempDirectory folder;
    const std::string home = folder.File("home");
    const std::string digests = folder.File("digests");
    testsupport::StartedProgram player({PLAYER_PROGRAM, "--headless", "--frames", "1000000", "--bundle", demobundles::Folder("game"),
                                        "-fixedDeltaTime", "0.02", "--cloud-server", "http://127.0.0.1:" + std::to_string(silent.port()),
                                        "--tap", "72", "480", "384", "--png", folder.File("frames0"), "--png-frames", "70,130",
                                        "--frame-digests", digests},
                                       folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
    ASSERT_TRUE(player.Started());
    // Written in blocks: the frames well past the tap have come once the count passes 130.
    ASSERT_TRUE(testsupport::WaitFor([&]() { return LinesOf(digests) > 130; }, 60.0)) << player.Output();

    testsupport::ProgramRun stopped;
    ASSERT_TRUE(player.StopWithin(SIGTERM, 10000, stopped)) << "SIGTERM ended the player within 10 s";
    EXPECT_EQ(stopped.exitCode, 0) << stopped.output;
    EXPECT_NE(stopped.output.find("-> applicationWillTerminate()"), std::string::npos) << "the clean-up ran";

    // The green Play button, then the first episode's blue card of the carousel in its place.
    const demoframes::Pixel before = PlayButtonPixel(demoframes::FrameFile(folder, 0, 70));
    const demoframes::Pixel after = PlayButtonPixel(demoframes::FrameFile(folder, 0, 130));
    EXPECT_GT(before.g, before.r + 100) << before.r << " " << before.g << " " << before.b;
    EXPECT_GT(after.b, after.g + 20) << after.r << " " << after.g << " " << after.b;
}
}  // namespace demosilentservertests
