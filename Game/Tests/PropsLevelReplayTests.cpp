// The demo's props level played by the player program, twice per case, headless in fixed-delta mode
// with the level's scripted input (Data/Demo/props-level.args: the contraption level's machine built,
// Play, the wheels' and the engine's controls): the machine crosses the dip in the ground on the link-chain bridge, drives
// through the stacked props, sets off the red crate (the grey
// one beside it is only pushed), presses the switch that swings the gate open, passes the pickup, the
// updraft and the fan, and reaches the goal. A second case presses the HUD's restart button after the
// explosion: the frame after the return to building shows every prop, link and the balloon back at
// its start pose, where the level's geometry puts them (the bridge level across the dip). Both runs of a case present the same frames
// byte for byte, and no script reports a problem. On the way the machine drives through the three
// coins and the part box: after the player exits the save file holds the coins and the box found and
// paid (3 coins, 2 box rewards, the box's frame granted; the level ships its keyed values: coins of 1,
// box rewards of 2), and the box's blue reward tokens rose in the frames. A third play over that save
// pays nothing again and sends up no tokens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "Game/Contraption/PartKind.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Utility/SaveFileStore.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/Pixels/ColourArea.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace propslevelreplaytests
{
using testsupport::ProgramRun;
using testsupport::RunProgram;

// The machine reaches the goal some 40 frames before the end; small changes to the level shift that by
// a few frames.
constexpr int kFrames = 800;
// The input's Play is released in frame 292, which starts the run.
constexpr int kRunStartFrame = 292;
// A frame with the updraft in view, clear of the machine and the props, and its box on the screen.
constexpr int kUpdraftFrame = 576;
bool InUpdraft(int x, int y) { return x >= 612 && x < 742 && y >= 252 && y < 362; }
// The HUD's restart button (the first of the top row), pressed once the crate has gone.
constexpr int kRestartFrame = 500;
const char* const kRestartTap[3] = {"500", "355", "32"};

struct Rgb
{
    int r, g, b;
};
// Flat colours of the level's drawn objects and of the face of the HUD's pause button, below its icon
// (it takes the Play button's corner during the run and goes once the level is complete). The crates and the stacked props are the
// crate drawing tinted apart, found by its rim, which runs round the drawing's edge; the core, the
// gate's plank, the chain's links and the switch's bar by their drawings' rims too; the balloon by
// its drawing's round; the reward token by its drawing's face.
constexpr Rgb kCrateRed{92, 25, 9};
constexpr Rgb kCrateGrey{55, 33, 12};
constexpr Rgb kPropWood{92, 44, 12};
constexpr Rgb kGateBrown{102, 64, 26};
constexpr Rgb kChainSteel{76, 76, 102};
constexpr Rgb kBalloonPink{255, 128, 178};
constexpr Rgb kSwitchYellow{255, 217, 0};
constexpr Rgb kPauseButton{240, 140, 16};
constexpr Rgb kCore{122, 74, 0};
constexpr Rgb kRewardToken{153, 51, 204};

bool Is(const testsupport::DecodedPNG& image, int x, int y, Rgb colour)
{
    const size_t at = (static_cast<size_t>(y) * image.width + x) * 4;
    return image.rgba[at] == colour.r && image.rgba[at + 1] == colour.g && image.rgba[at + 2] == colour.b;
}

// The pixels of one colour in the world part of the frame (above the tray): their bounds and count.
struct Area
{
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
    bool Empty() const { return count == 0; }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

Area Find(const testsupport::DecodedPNG& image, Rgb colour)
{
    Area area;
    if (const testsupport::ColourArea found = testsupport::FindColour(image, {colour.r, colour.g, colour.b}, {0, 64, image.width, 500});
        !found.Empty())
        area = {found.left, found.top, found.right, found.bottom, found.count};
    return area;
}

bool Shows(const testsupport::DecodedPNG& image, Rgb colour) { return !Find(image, colour).Empty(); }

// Whether the area of a colour is three drawn boxes stacked upright: three times as tall as wide, and
// the rims of neighbouring boxes meet across the whole column a third and two thirds of the way up.
bool StandsAsColumnOfThree(const testsupport::DecodedPNG& image, const Area& area, Rgb rim)
{
    if (area.Empty() || area.Height() < 2 * area.Width())
        return false;
    for (int seam = 1; seam <= 2; ++seam)
    {
        const int y = area.top + area.Height() * seam / 3;
        int best = 0;
        for (int row = y - 2; row <= y + 2; ++row)
        {
            int across = 0;
            for (int x = area.left; x <= area.right; ++x)
                across += Is(image, x, row, rim);
            best = std::max(best, across);
        }
        if (best * 10 < area.Width() * 8)
            return false;
    }
    return true;
}

// Whether a pixel of the colour shows anywhere in the frame.
bool ShowsAnywhere(const testsupport::DecodedPNG& image, Rgb colour)
{
    return !testsupport::FindColour(image, {colour.r, colour.g, colour.b}).Empty();
}

// Where the level's world lands in a frame of the orthographic side view, measured on the closed
// gate: its flap stands 2.8 units tall from y 0.2, 0.2 wide, centred on x 22.5.
struct View
{
    float pixelsPerUnit = 0, originX = 0, originY = 0;
    float X(float x) const { return originX + x * pixelsPerUnit; }
    float Y(float y) const { return originY - y * pixelsPerUnit; }
};

View FromClosedGate(const Area& gate)
{
    View view;
    view.pixelsPerUnit = static_cast<float>(gate.Height()) / 2.8f;
    view.originX = (gate.left + gate.right + 1) * 0.5f - 22.5f * view.pixelsPerUnit;
    view.originY = gate.bottom + 1 + 0.2f * view.pixelsPerUnit;
    return view;
}

// The area covers the world rectangle [x0, x1] x [y0, y1], as far as the frame's 960 columns show
// it, to within three pixels on every side.
void ExpectCovers(const Area& area, const View& view, float x0, float x1, float y0, float y1, const char* what)
{
    constexpr float kSlack = 3;
    EXPECT_NEAR(area.left, std::max(view.X(x0), 0.0f), kSlack) << what;
    EXPECT_NEAR(area.right + 1, std::min(view.X(x1), 960.0f), kSlack) << what;
    EXPECT_NEAR(area.top, view.Y(y1), kSlack) << what;
    EXPECT_NEAR(area.bottom + 1, view.Y(y0), kSlack) << what;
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

    // Checks the compiled level and plays it twice side by side with the scripted input and the
    // extra taps. Both runs write every frame's digest for ExpectSameFrames; the first also writes
    // the frames `read` (the checks' frames), the second none.
    void PlayTwice(int frames, const std::vector<std::vector<std::string>>& extraTaps, const std::vector<int>& read)
    {
        const ProgramRun compiled = demobundles::Compiled("props-level");
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
        testsupport::ProgramLaunch first = Launch(0, 0, frames, extraTaps);
        const std::vector<std::string> written = demoframes::OnlyFrames(read), digests = demoframes::WritingDigests(m_Folder, 0);
        first.arguments.insert(first.arguments.end(), written.begin(), written.end());
        first.arguments.insert(first.arguments.end(), digests.begin(), digests.end());
        const std::vector<ProgramRun> runs = testsupport::RunProgramsTogether({first, Launch(1, 1, frames, extraTaps, false)});
        for (const ProgramRun& played : runs)
            ASSERT_NO_FATAL_FAILURE(ExpectCleanRun(played));
    }
    // One run of the compiled level with the scripted input, its save in the folder of run `homeRun`,
    // writing only the frames `read`.
    void Play(int run, int homeRun, int frames, const std::vector<std::vector<std::string>>& extraTaps, const std::vector<int>& read)
    {
        testsupport::ProgramLaunch launch = Launch(run, homeRun, frames, extraTaps);
        const std::vector<std::string> written = demoframes::OnlyFrames(read);
        launch.arguments.insert(launch.arguments.end(), written.begin(), written.end());
        ExpectCleanRun(RunProgram(launch.arguments, launch.folder, launch.extraEnvironment));
    }
    // Without `pngs`, the run writes every frame's digest instead of its frames.
    testsupport::ProgramLaunch Launch(int run, int homeRun, int frames, const std::vector<std::vector<std::string>>& extraTaps,
                                      bool pngs = true)
    {
        std::vector<std::string> arguments = pngs ? demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, m_Bundle, run, frames)
                                                  : demoframes::HeadlessDigestRun(PLAYER_PROGRAM, m_Folder, m_Bundle, run, frames);
        const std::vector<std::string> input = demoframes::SceneInput("props-level");
        arguments.insert(arguments.end(), input.begin(), input.end());
        for (const auto& tap : extraTaps)
            arguments.insert(arguments.end(), {"--tap", tap[0], tap[1], tap[2]});
        arguments.insert(arguments.end(), {"--frames", std::to_string(frames)});
        const std::string home = Home(homeRun);
        // Each run's output in a folder of its own, since two may run at once.
        const std::string output = m_Folder.File("output" + std::to_string(run));
        std::filesystem::create_directories(output);
        return {arguments, output, {"XDG_DATA_HOME=" + home, "HOME=" + home}};
    }
    void ExpectCleanRun(const ProgramRun& played)
    {
        ASSERT_EQ(played.exitCode, 0) << played.output;
        demoframes::ExpectCleanOutput(played.output);
        // A script's error or warning is printed with the place it came from.
        EXPECT_EQ(played.output.find("(Filename:"), std::string::npos) << played.output;
    }
    std::string Home(int run) const { return m_Folder.File("home" + std::to_string(run)); }
    // The value the save file of run `run` holds under the key (-1 for none).
    int Saved(int run, const std::string& key)
    {
        managed::Ref<Game::SaveFileStore> store = managed::New<Game::SaveFileStore>(
            managed::String::FromUtf8(Home(run) + "/zelvo/Documents/progress.dat"), true,
            Game::GameConfig::Current()->SaveFilePassword);
        store->Load();
        return store->GetInt(managed::String::FromUtf8(key), -1);
    }
    // Every fifth frame from the run's start, which FramesWithTokens reads.
    static std::vector<int> TokenFrames(int frames) { return demoframes::Every(kRunStartFrame, frames + 1, 5); }
    // The frames of a run, every fifth from the run's start, in which the box's reward tokens show.
    int FramesWithTokens(int run, int frames)
    {
        int seenIn = 0;
        for (const int frame : TokenFrames(frames))
        {
            testsupport::DecodedPNG image;
            EXPECT_TRUE(testsupport::DecodePNGFile(Frame(run, frame), image)) << frame;
            seenIn += ShowsAnywhere(image, kRewardToken) ? 1 : 0;
        }
        return seenIn;
    }

    testsupport::TempDirectory m_Folder;
    const std::string m_Bundle = demobundles::Folder("props-level");
};

TEST_F(PropsLevelReplayTest, TwoRunsSetOffTheCrateOpenTheGateReachTheGoalShowTheSameFramesAndPayTheCoinsAndTheBoxOnce)
{
    std::vector<int> read = demoframes::Every(kRunStartFrame, kFrames + 1, 2);
    const std::vector<int> tokenFrames = TokenFrames(kFrames);
    read.insert(read.end(), tokenFrames.begin(), tokenFrames.end());
    ASSERT_NO_FATAL_FAILURE(PlayTwice(kFrames, {}, read));

    // One pass over the first run's frames, each decoded once, for three watches: every fourth
    // frame the props (the red crate is seen during the run, then never again: it exploded and is
    // gone; its grey neighbour, pushed but not set off, is still seen after that; the switch goes
    // down under the machine, its indicator hides, and the gate's flap swings from upright to
    // level); every second frame the bridge (while the core, a unit square, is above the chain's
    // span, the links stay within 0.6 units of each other vertically: they hold the machine over
    // the dip); every tenth frame from the run's first until the level completes, after the crate
    // went, the HUD's pause button. Each watch checks the decoding of the frames it reads.
    int redSeen = 0, redGoneFrom = 0, greyAfter = 0, switchSeen = 0, switchDownFrom = 0, gateOpenFrom = 0;
    int onBridge = 0;
    int completedFrom = 0;
    for (int frame = kRunStartFrame; frame <= kFrames; frame += 2)
    {
        testsupport::DecodedPNG image;
        const bool decoded = testsupport::DecodePNGFile(Frame(0, frame), image);
        const int sinceStart = frame - kRunStartFrame;
        if (sinceStart % 4 == 0)
        {
            EXPECT_TRUE(decoded) << frame;
            if (Shows(image, kCrateRed))
            {
                redSeen = frame;
                redGoneFrom = 0;
            }
            else if (redSeen != 0 && redGoneFrom == 0)
                redGoneFrom = frame;
            if (redGoneFrom != 0 && Shows(image, kCrateGrey))
                ++greyAfter;
            if (Shows(image, kSwitchYellow))
                switchSeen = frame;
            else if (switchSeen != 0 && switchDownFrom == 0)
                switchDownFrom = frame;
            const Area gate = Find(image, kGateBrown);
            if (!gate.Empty() && gateOpenFrom == 0 && gate.Width() > 4 * gate.Height())
                gateOpenFrom = frame;
        }

        EXPECT_TRUE(decoded) << frame;
        const Area core = Find(image, kCore), chain = Find(image, kChainSteel);
        const int middle = (core.left + core.right) / 2;
        if (!core.Empty() && !chain.Empty() && middle > chain.left && middle < chain.right)
        {
            ++onBridge;
            EXPECT_LT(chain.Height(), 0.6 * core.Width()) << "the bridge gave way at frame " << frame;
        }

        if (sinceStart % 10 == 0 && sinceStart > 0 && completedFrom == 0)
        {
            EXPECT_TRUE(decoded) << frame;
            if (!Is(image, 896, 491, kPauseButton))
            {
                ASSERT_GT(sinceStart, 10) << "no pause button in the run's corner at frame " << frame;
                completedFrom = frame;
            }
        }
    }
    EXPECT_EQ(demoframes::FileOffGolden(Frame(0, kUpdraftFrame), demoframes::GoldenFrame(LEVEL_DESCRIPTION, "props-updraft.png"), 2,
                                        [](int x, int y) { return !InUpdraft(x, y); }),
              0)
        << "the updraft's drawing";
    EXPECT_GT(onBridge, 0) << "the machine never crossed the bridge";
    EXPECT_NE(redSeen, 0) << "the crate never came into view";
    EXPECT_NE(redGoneFrom, 0) << "the crate is still there at the end";
    EXPECT_GT(greyAfter, 0) << "the second crate went too";
    EXPECT_NE(switchDownFrom, 0) << "the switch was never pressed";
    EXPECT_NE(gateOpenFrom, 0) << "the gate never opened";
    EXPECT_GE(gateOpenFrom, switchDownFrom);
    EXPECT_NE(completedFrom, 0) << "the level did not complete";
    EXPECT_GT(completedFrom, redGoneFrom);
    EXPECT_GT(completedFrom, gateOpenFrom);

    demoframes::ExpectSameFrames(m_Folder, kFrames);

    // Each run's save on its fresh start: the coins and the box found and paid, the box's frame
    // granted.
    for (int run = 0; run < 2; ++run)
    {
        for (const char* coin : {"Coin1", "Coin2", "Coin3"})
            EXPECT_EQ(Saved(run, std::string("Demo_collectible_") + coin), 2) << coin << " found and paid, run " << run;
        EXPECT_EQ(Saved(run, "coins"), 3) << "run " << run;
        EXPECT_EQ(Saved(run, "Demo_collectible_WheelBox"), 2) << "the box found and paid, run " << run;
        EXPECT_EQ(Saved(run, "configcounter_PartBoxRewards"), 2) << "run " << run;
        EXPECT_EQ(Saved(run, "Demo_part_" + Game::PartKindName(5)->ToUtf8()), 1) << "the box's frame granted, run " << run;
    }
    EXPECT_GT(FramesWithTokens(0, kFrames), 0) << "the box's reward tokens rose";

    // A third play over that save.
    ASSERT_NO_FATAL_FAILURE(Play(2, 0, kFrames, {}, TokenFrames(kFrames)));
    EXPECT_EQ(Saved(0, "coins"), 3) << "the coins paid again";
    EXPECT_EQ(Saved(0, "configcounter_PartBoxRewards"), 2) << "the box paid again";
    EXPECT_EQ(Saved(0, "Demo_collectible_WheelBox"), 2);
    EXPECT_EQ(Saved(0, "Demo_part_" + Game::PartKindName(5)->ToUtf8()), 1) << "the frame granted twice";
    EXPECT_EQ(FramesWithTokens(2, kFrames), 0) << "tokens rose for a box paid before";
}

TEST_F(PropsLevelReplayTest, TheFrameAfterTheReturnToBuildingShowsThePropsLinksAndBalloonAtTheirStart)
{
    constexpr int kFramesAfterRestart = kRestartFrame + 6;
    ASSERT_NO_FATAL_FAILURE(
        PlayTwice(kFramesAfterRestart, {{kRestartTap[0], kRestartTap[1], kRestartTap[2]}}, {kRestartFrame, kRestartFrame + 2}));

    // Just before the press the machine has knocked the stack over: no upright column of three.
    const testsupport::DecodedPNG before = Decode(kRestartFrame);
    EXPECT_FALSE(StandsAsColumnOfThree(before, Find(before, kPropWood), kPropWood)) << "the stack still stands before the press";
    EXPECT_FALSE(Shows(before, kCrateRed)) << "the crate went before the press";

    // The press lands after frame 500 and the game is back to building in the frame after 501.
    const testsupport::DecodedPNG after = Decode(kRestartFrame + 2);
    const Area gate = Find(after, kGateBrown);
    ASSERT_FALSE(gate.Empty());
    ASSERT_GT(gate.Height(), 10 * gate.Width()) << "the gate is closed";
    const View view = FromClosedGate(gate);

    // Three props of 0.6 stacked from the ground at x 12: one upright column again.
    const Area stack = Find(after, kPropWood);
    ExpectCovers(stack, view, 11.7f, 12.3f, 0.0f, 1.8f, "the stacked props");
    EXPECT_TRUE(StandsAsColumnOfThree(after, stack, kPropWood)) << "the stack is one column of three";
    // The balloon of 0.7 back at (26, 4.5), at the view's right edge.
    ExpectCovers(Find(after, kBalloonPink), view, 25.65f, 26.35f, 4.15f, 4.85f, "the balloon");
    // The bridge's links lie level at y 0 across the dip again, up to the end anchor at x 8.1 (0.2
    // square); its left end is out of the view.
    const Area chain = Find(after, kChainSteel);
    ASSERT_FALSE(chain.Empty());
    EXPECT_NEAR(chain.right + 1, view.X(8.2f), 3.0f) << "the chain's end";
    EXPECT_NEAR(chain.top, view.Y(0.1f), 3.0f) << "the links are level";
    EXPECT_NEAR(chain.bottom + 1, view.Y(-0.1f), 3.0f) << "the links are level";
    // The switch plate's indicator is up: 1.2 wide, 0.1 tall at (20.5, 0.1).
    ExpectCovers(Find(after, kSwitchYellow), view, 19.9f, 21.1f, 0.05f, 0.15f, "the switch indicator");

    demoframes::ExpectSameFrames(m_Folder, kFramesAfterRestart);
}
}  // namespace propslevelreplaytests
