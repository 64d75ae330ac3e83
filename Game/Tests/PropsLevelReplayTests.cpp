// The demo's props level played by the player program, twice, headless in fixed-delta mode with the
// contraption level's scripted input (the same machine built, Play, the wheels' and the engine's
// controls): the machine drives through the stacked props, sets off the red crate (the grey one beside
// it is only pushed), passes the switch, the pickup, the updraft and the fan, and reaches the goal.
// Both runs present the same frames byte for byte, and no script reports a problem.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace propslevelreplaytests
{
using testsupport::ProgramRun;
using testsupport::RunProgram;

constexpr int kFrames = 760;
constexpr int kRunStartFrame = 292;
const char* const kTaps[][3] = {
    {"110", "480", "100"}, {"290", "896", "576"}, {"310", "64", "576"}, {"315", "192", "576"}};
const char* const kDrags[][6] = {
    {"220", "360", "568", "544", "448", "10"}, {"235", "480", "568", "416", "448", "10"},
    {"250", "600", "568", "416", "512", "10"}, {"265", "600", "568", "544", "512", "10"}};

struct Rgb
{
    int r, g, b;
};
// The flat colours of the level's red crate, of its grey neighbour, of the HUD's Play button and of
// the ground that shows where the button was once the level is complete.
constexpr Rgb kCrateRed{204, 26, 26};
constexpr Rgb kCrateGrey{115, 115, 115};
constexpr Rgb kPlayButton{0, 153, 0};
constexpr Rgb kGround{51, 153, 51};

bool Is(const testsupport::DecodedPNG& image, int x, int y, Rgb colour)
{
    const size_t at = (static_cast<size_t>(y) * image.width + x) * 4;
    return image.rgba[at] == colour.r && image.rgba[at + 1] == colour.g && image.rgba[at + 2] == colour.b;
}

// Whether the world part of the frame (above the tray) shows the colour anywhere.
bool Shows(const testsupport::DecodedPNG& image, Rgb colour)
{
    for (int y = 64; y < 500; ++y)
        for (int x = 0; x < image.width; ++x)
            if (Is(image, x, y, colour))
                return true;
    return false;
}

class PropsLevelReplayTest : public ::testing::Test
{
protected:
    std::string Frame(int run, int frame) const
    {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
        return m_Folder.File("frames" + std::to_string(run)) + name;
    }
    testsupport::DecodedPNG Decode(int frame)
    {
        testsupport::DecodedPNG image;
        EXPECT_TRUE(testsupport::DecodePNGFile(Frame(0, frame), image)) << frame;
        return image;
    }

    testsupport::TempDirectory m_Folder;
};

TEST_F(PropsLevelReplayTest, TwoRunsSetOffTheCrateReachTheGoalAndShowTheSameFrames)
{
    const std::string bundle = m_Folder.File("Props");
    const ProgramRun compiled =
        RunProgram({SCENE_COMPILER_PROGRAM, PROPS_LEVEL_DESCRIPTION, bundle + "/Data"}, m_Folder.Path(), {});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;

    for (int run = 0; run < 2; ++run)
    {
        std::vector<std::string> arguments = {PLAYER_PROGRAM, "--headless", "--frames", std::to_string(kFrames), "--png",
                                              m_Folder.File("frames" + std::to_string(run)), "--bundle", bundle,
                                              "-fixedDeltaTime", "0.02"};
        for (const auto& tap : kTaps)
            arguments.insert(arguments.end(), {"--tap", tap[0], tap[1], tap[2]});
        for (const auto& drag : kDrags)
            arguments.insert(arguments.end(), {"--drag", drag[0], drag[1], drag[2], drag[3], drag[4], drag[5]});
        const std::string home = m_Folder.File("home" + std::to_string(run));
        const ProgramRun played = RunProgram(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
        ASSERT_EQ(played.exitCode, 0) << played.output;
        EXPECT_EQ(played.output.find("Exception:"), std::string::npos) << played.output;
        // A script's error or warning is printed with the place it came from.
        EXPECT_EQ(played.output.find("(Filename:"), std::string::npos) << played.output;
    }

    // The red crate is seen during the run, then never again: it exploded and is gone. Its grey
    // neighbour, pushed but not set off, is still seen after that.
    int redSeen = 0, redGoneFrom = 0, greyAfter = 0;
    for (int frame = kRunStartFrame; frame <= kFrames; frame += 4)
    {
        const testsupport::DecodedPNG image = Decode(frame);
        if (Shows(image, kCrateRed))
        {
            redSeen = frame;
            redGoneFrom = 0;
        }
        else if (redSeen != 0 && redGoneFrom == 0)
            redGoneFrom = frame;
        if (redGoneFrom != 0 && Shows(image, kCrateGrey))
            ++greyAfter;
    }
    EXPECT_NE(redSeen, 0) << "the crate never came into view";
    EXPECT_NE(redGoneFrom, 0) << "the crate is still there at the end";
    EXPECT_GT(greyAfter, 0) << "the second crate went too";

    // The HUD's Play button shows until the level completes, after the crate went.
    int completedFrom = 0;
    for (int frame = kRunStartFrame; frame <= kFrames && completedFrom == 0; frame += 10)
    {
        const testsupport::DecodedPNG image = Decode(frame);
        if (Is(image, 896, 576, kGround))
            completedFrom = frame;
        else
            ASSERT_TRUE(Is(image, 896, 576, kPlayButton)) << "frame " << frame;
    }
    EXPECT_NE(completedFrom, 0) << "the level did not complete";
    EXPECT_GT(completedFrom, redGoneFrom);

    for (int frame = 1; frame <= kFrames; ++frame)
    {
        std::string first, second;
        ASSERT_TRUE(testsupport::ReadFileBytes(Frame(0, frame), first)) << frame;
        ASSERT_TRUE(testsupport::ReadFileBytes(Frame(1, frame), second)) << frame;
        ASSERT_TRUE(first == second) << "frame " << frame << " differs between the runs";
    }
}
}  // namespace propslevelreplaytests
