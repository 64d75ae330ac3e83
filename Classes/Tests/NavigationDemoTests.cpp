// The navigation demo end to end: Data/Demo/navigation.json compiled by the scene compiler, the
// player run headless with the demo's scripted input (Data/Demo/navigation.args: 400 frames) to its
// end with a clean console, both agents reporting their arrival, the last frame checked
// pixel by pixel against the frame worked out by hand (each agent exactly on its target), and a
// second run giving the same bytes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/PlayerArguments.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/FrameDigests.h"
#include "TestSupport/TempDirectory.h"

namespace navigationdemotests
{
// The top camera: orthographic size 7 on 960 x 640 (640 / 14 pixels a unit), world (10, y, 5) at
// pixel (480, 320), x to the right, z up the screen.
constexpr double kPixelsPerUnit = 640.0 / 14.0;

struct Colour
{
    double r, g, b;
};
constexpr Colour kBackground{51, 115, 204};  // (0.2, 0.45, 0.8)
constexpr Colour kGround{51, 153, 51};       // (0.2, 0.6, 0.2)
constexpr Colour kBox{255, 0, 0};
constexpr Colour kWalker{0, 0, 255};
constexpr Colour kCrosser{255, 255, 0};
constexpr Colour kObstacle{127.5, 127.5, 127.5};

struct Rectangle
{
    double minX, minZ, maxX, maxZ;
    Colour colour;
};

// Top first. Both agents stand exactly on their targets (unit boxes), the obstacle where the
// script slid it; the box and the floor as the level places them.
const Rectangle kScene[] = {
    {18.5, 8.5, 19.5, 9.5, kWalker},   // target (19, 9)
    {0.5, 0.5, 1.5, 1.5, kCrosser},    // target (1, 1)
    {3.5, 5.5, 4.5, 6.5, kObstacle},   // slid to (4, 6)
    {8, 4, 12, 9, kBox},
    {0, 0, 20, 10, kGround},
};

Colour Expected(double x, double y)
{
    const double worldX = 10 + (x - 480) / kPixelsPerUnit, worldZ = 5 - (y - 320) / kPixelsPerUnit;
    for (const Rectangle& r : kScene)
        if (worldX >= r.minX && worldX <= r.maxX && worldZ >= r.minZ && worldZ <= r.maxZ)
            return r.colour;
    return kBackground;
}

bool Near(const std::vector<uint8_t>& pixel, const Colour& c)
{
    return std::fabs(pixel[0] - c.r) <= 1 && std::fabs(pixel[1] - c.g) <= 1 && std::fabs(pixel[2] - c.b) <= 1 &&
           pixel[3] == 255;
}

// The colour at the pixel's centre; a pixel an edge passes near may show what lies within one
// pixel of its centre.
bool Matches(const std::vector<uint8_t>& pixel, int px, int row)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (Near(pixel, Expected(px + 0.5 + dx, row + 0.5 + dy)))
                return true;
    return false;
}

std::string FrameName(const std::string& folder, int frame)
{
    char name[32];
    std::snprintf(name, sizeof(name), "/frame-%06d.png", frame);
    return folder + name;
}

class NavigationDemoTest : public ::testing::Test
{
protected:
    std::string Bundle() const { return m_Folder.File("Navigation"); }
    std::vector<std::string> Environment() const
    {
        return {"XDG_DATA_HOME=" + m_Folder.File("home"), "HOME=" + m_Folder.Path()};
    }
    // `writes`: the switches of what the run writes (its frames, their digests).
    testsupport::ProgramRun Play(const std::vector<std::string>& writes)
    {
        std::vector<std::string> arguments = {PLAYER_PROGRAM, "--headless", "--bundle", Bundle()};
        arguments.insert(arguments.end(), writes.begin(), writes.end());
        const std::vector<std::string> input = testsupport::ReadSceneInput(NAVIGATION_DEMO_DESCRIPTION);
        EXPECT_FALSE(input.empty()) << "the demo's scripted input";
        arguments.insert(arguments.end(), input.begin(), input.end());
        return testsupport::RunProgram(arguments, m_Folder.Path(), Environment());
    }

    testsupport::TempDirectory m_Folder;
};

TEST_F(NavigationDemoTest, BothAgentsArriveExactlyOnTheirTargetsAndTwoRunsGiveTheSameFrames)
{
    const testsupport::ProgramRun compiled = testsupport::RunProgram(
        {SCENE_COMPILER_PROGRAM, NAVIGATION_DEMO_DESCRIPTION, Bundle() + "/Data"}, m_Folder.Path(), Environment());
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    const std::string frames = m_Folder.File("frames"), digests = m_Folder.File("digests");
    const testsupport::ProgramRun played = Play({"--png", frames, "--png-frames", "10,120,400", "--frame-digests", digests});
    ASSERT_EQ(played.exitCode, 0) << played.output;
    for (const char* wanted : {"Walker arrived in frame", "Crosser arrived in frame"})
        EXPECT_NE(played.output.find(wanted), std::string::npos) << wanted << "\n" << played.output;
    for (const char* unwanted : {"Failed to", "not close enough", "can only be called", "out of range", "Removing it"})
        EXPECT_EQ(played.output.find(unwanted), std::string::npos) << unwanted << "\n" << played.output;
    EXPECT_TRUE(testsupport::TroubleLines(played.output).empty()) << played.output;
    ASSERT_TRUE(std::filesystem::exists(FrameName(frames, 400)));

    testsupport::DecodedPNG last;
    ASSERT_TRUE(testsupport::DecodePNGFile(FrameName(frames, 400), last));
    ASSERT_EQ(last.width, 960);
    ASSERT_EQ(last.height, 640);
    int wrong = 0;
    std::ostringstream firstWrong;
    for (int row = 0; row < last.height; ++row)
        for (int px = 0; px < last.width; ++px)
        {
            const std::vector<uint8_t> pixel = last.Pixel(px, row);
            if (Matches(pixel, px, row))
                continue;
            if (wrong++ < 5)
                firstWrong << " (" << px << ", " << row << "): " << int(pixel[0]) << ", " << int(pixel[1]) << ", "
                           << int(pixel[2]) << ";";
        }
    EXPECT_EQ(wrong, 0) << "pixels unlike the computed frame:" << firstWrong.str();
    // The agents' edges, as a reader checks them: the walker's box spans x 18.5 to 19.5, pixels
    // 868.6 to 914.3, and z 8.5 to 9.5, rows 114.3 to 160.
    EXPECT_TRUE(Near(last.Pixel(868, 137), kGround));
    EXPECT_TRUE(Near(last.Pixel(869, 137), kWalker));
    EXPECT_TRUE(Near(last.Pixel(913, 137), kWalker));
    EXPECT_TRUE(Near(last.Pixel(914, 137), kGround));
    EXPECT_TRUE(Near(last.Pixel(891, 113), kGround));
    EXPECT_TRUE(Near(last.Pixel(891, 114), kWalker));
    EXPECT_TRUE(Near(last.Pixel(891, 159), kWalker));
    EXPECT_TRUE(Near(last.Pixel(891, 160), kGround));
    // The crosser's spans pixels 45.7 to 91.4 and rows 480 to 525.7.
    EXPECT_TRUE(Near(last.Pixel(45, 500), kGround));
    EXPECT_TRUE(Near(last.Pixel(46, 500), kCrosser));
    EXPECT_TRUE(Near(last.Pixel(90, 500), kCrosser));
    EXPECT_TRUE(Near(last.Pixel(91, 500), kGround));
    EXPECT_TRUE(Near(last.Pixel(68, 479), kGround));
    EXPECT_TRUE(Near(last.Pixel(68, 480), kCrosser));
    EXPECT_TRUE(Near(last.Pixel(68, 525), kCrosser));
    EXPECT_TRUE(Near(last.Pixel(68, 526), kGround));

    // Before the obstacle slides in it is out of sight; at frame 120 the walker is on its way.
    testsupport::DecodedPNG early, walking;
    ASSERT_TRUE(testsupport::DecodePNGFile(FrameName(frames, 10), early));
    ASSERT_TRUE(testsupport::DecodePNGFile(FrameName(frames, 120), walking));
    EXPECT_TRUE(Near(early.Pixel(205, 274), kGround));
    EXPECT_TRUE(Near(early.Pixel(68, 137), kWalker)) << "the walker's start (1, 9)";
    EXPECT_TRUE(Near(walking.Pixel(205, 274), kObstacle));
    EXPECT_FALSE(Near(walking.Pixel(68, 137), kWalker));

    // A second run gives every frame byte for byte.
    const std::string again = m_Folder.File("again");
    const testsupport::ProgramRun replayed = Play({"--frame-digests", again});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    testsupport::ExpectSameFrames(digests, again, 400);
}
}  // namespace navigationdemotests
