// The terrain demo end to end: Data/Demo/terrain.json compiled by the scene compiler and played
// headless by the player with the demo's scripted input (Data/Demo/terrain.args): the ramp seen in
// perspective from its front, its two splats (the painted sand square on the meadow) shaded by its
// slope, its trees and grass, and the ball that drops onto it and comes to rest on the slope. The
// first frame and a frame at rest are golden frames, the ball rests where the ramp's height puts it,
// and a second run gives the same bytes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport/FrameDigests.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/Pixels/GoldenFrame.h"
#include "TestSupport/PlayerArguments.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace terraindemotests
{
// The demo's camera: at (16, 8.5, -13), turned down about x to look at (16, 4.5, 14), a vertical
// field of view of 60 degrees on 960 x 640.
constexpr double kCameraX = 16, kCameraY = 8.5, kCameraZ = -13;
const double kPitch = std::atan2(8.5 - 4.5, 14.0 + 13.0);
const double kTanHalfView = std::tan(30.0 * 3.14159265358979 / 180);

struct ScreenPoint
{
    double x, y;
};

ScreenPoint Project(double x, double y, double z)
{
    const double dx = x - kCameraX, dy = y - kCameraY, dz = z - kCameraZ;
    const double up = dy * std::cos(kPitch) + dz * std::sin(kPitch);
    const double forward = -dy * std::sin(kPitch) + dz * std::cos(kPitch);
    return {480 + 320 * dx / (forward * kTanHalfView), 320 - 320 * up / (forward * kTanHalfView)};
}

// The ball's red, lit on each facet: red well above its green and blue.
bool BallRed(const std::vector<uint8_t>& pixel) { return pixel[0] > 80 && pixel[0] > 3 * pixel[1] && pixel[0] > 3 * pixel[2]; }

// The centre of the ball's pixels, or (-1, -1) with none.
ScreenPoint BallOnScreen(const testsupport::DecodedPNG& image)
{
    double sumX = 0, sumY = 0;
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (BallRed(image.Pixel(x, y)))
                sumX += x + 0.5, sumY += y + 0.5, ++count;
    return count == 0 ? ScreenPoint{-1, -1} : ScreenPoint{sumX / count, sumY / count};
}

std::string FrameName(const std::string& folder, int frame)
{
    char name[32];
    std::snprintf(name, sizeof(name), "/frame-%06d.png", frame);
    return folder + name;
}

std::string Golden(const std::string& name)
{
    return (std::filesystem::path(TERRAIN_DESCRIPTION).parent_path() / "../../Game/Tests/Data/Golden" / name).lexically_normal().string();
}

class TerrainDemoTest : public ::testing::Test
{
protected:
    std::string Bundle() const { return m_Folder.File("Terrain"); }
    std::vector<std::string> Environment() const
    {
        return {"XDG_DATA_HOME=" + m_Folder.File("home"), "HOME=" + m_Folder.Path()};
    }
    // The scripted input played; `writes`: the switches of what the run writes (its frames, their digests).
    testsupport::ProgramRun Play(const std::vector<std::string>& writes)
    {
        std::vector<std::string> arguments = {PLAYER_PROGRAM, "--headless", "--bundle", Bundle()};
        arguments.insert(arguments.end(), writes.begin(), writes.end());
        const std::vector<std::string> input = testsupport::ReadSceneInput(TERRAIN_DESCRIPTION);
        EXPECT_FALSE(input.empty()) << "the demo's scripted input";
        arguments.insert(arguments.end(), input.begin(), input.end());
        return testsupport::RunProgram(arguments, m_Folder.Path(), Environment());
    }

    testsupport::TempDirectory m_Folder;
};

TEST_F(TerrainDemoTest, TheRampIsDrawnWithItsSplatsTreesAndGrassAndTheBallComesToRestOnIt)
{
    constexpr int kFrames = 150;
    const testsupport::ProgramRun compiled = testsupport::RunProgram(
        {SCENE_COMPILER_PROGRAM, TERRAIN_DESCRIPTION, Bundle() + "/Data"}, m_Folder.Path(), Environment());
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    const std::string frames = m_Folder.File("frames"), digests = m_Folder.File("digests");
    const testsupport::ProgramRun played = Play({"--png", frames, "--png-frames", "1,90,100", "--frame-digests", digests});
    ASSERT_EQ(played.exitCode, 0) << played.output;
    EXPECT_NE(played.output.find("Creating OpenGL ES 3.0 graphics device"), std::string::npos) << played.output;
    for (const char* unwanted : {"not found", "Unsupported", "refused", "must use"})
        EXPECT_EQ(played.output.find(unwanted), std::string::npos) << unwanted << "\n" << played.output;
    // The only notice is the device's for the splat alpha map, which terrains keep as ARGB32.
    for (const std::string& line : testsupport::TroubleLines(played.output))
        EXPECT_EQ(line, "WARNING: no native support for texture format 5, converting to 4!") << played.output;
    std::vector<std::string> presented;
    EXPECT_TRUE(testsupport::ReadFrameDigests(digests, presented));
    EXPECT_EQ(presented.size(), size_t(kFrames)) << "the input's frames, and no frame after the last";

    EXPECT_EQ(testsupport::FileOffGolden(FrameName(frames, 1), Golden("terrain-first.png"), 2), 0) << "the first frame";
    EXPECT_EQ(testsupport::FileOffGolden(FrameName(frames, 100), Golden("terrain-at-rest.png"), 2), 0) << "the ball at rest";

    // At rest on the ramp, its rotation frozen: the centre at the ramp's height below it plus
    // r / cos(slope), where the ramp rises 16000 / 32766 of the height scale 10 over its 32 units,
    // at the x and z it was dropped at. In frame 90 it lies where it lies in frame 100.
    const double rise = 16000.0 / 32766.0 * 10.0;
    const double slope = std::atan(rise / 32.0);
    const ScreenPoint expected = Project(24, rise * 24.0 / 32.0 + 0.5 / std::cos(slope), 8);
    testsupport::DecodedPNG settled, last;
    ASSERT_TRUE(testsupport::DecodePNGFile(FrameName(frames, 90), settled));
    ASSERT_TRUE(testsupport::DecodePNGFile(FrameName(frames, 100), last));
    const ScreenPoint atRest = BallOnScreen(last), before = BallOnScreen(settled);
    EXPECT_NEAR(atRest.x, expected.x, 2.0) << "resting at x 24";
    EXPECT_NEAR(atRest.y, expected.y, 2.0) << "resting at height " << rise * 24.0 / 32.0 + 0.5 / std::cos(slope);
    EXPECT_NEAR(before.x, atRest.x, 0.01) << "still at frame 90";
    EXPECT_NEAR(before.y, atRest.y, 0.01);

    // A second run gives every frame byte for byte.
    const std::string again = m_Folder.File("again");
    const testsupport::ProgramRun replayed = Play({"--frame-digests", again});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    testsupport::ExpectSameFrames(digests, again, kFrames);
}
}  // namespace terraindemotests
