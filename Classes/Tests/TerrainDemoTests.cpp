// The terrain demo end to end: Data/Demo/terrain.json compiled by the scene
// compiler, the player run headless for 100 frames, the first frame checked
// pixel by pixel against the frame worked out by hand, the ball's resting
// height read from the side view, and a second run giving the same bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/FrameDigests.h"
#include "TestSupport/TempDirectory.h"

namespace terraindemotests
{
// The demo as its description sets it up, seen by the top camera (orthographic size 16 on 960 x 640:
// 20 pixels a unit, world (16, z, 16) at pixel (480, 320), x to the right, z up the screen) over the
// 32 x 32 terrain at the origin, and by the side camera in the left sixth (size 4: 80 pixels a unit,
// looking along +z from (24, 2, -10), culling only the ball's layer).
struct Colour
{
    double r, g, b;
};
constexpr Colour kBackground{51, 115, 204};  // (0.2, 0.45, 0.8)
constexpr Colour kMeadow{60, 140, 60};       // splat 0
constexpr Colour kSand{200, 180, 60};        // splat 1, painted in alpha texels [8, 16) x [4, 12)
constexpr Colour kBark{153, 51, 0};          // the trees' flat colour (0.6, 0.2, 0)
constexpr Colour kBall{255, 0, 0};
const double kTrees[4][2] = {{4, 28}, {28, 28}, {28, 20}, {12, 8}};  // world x, z; cubes 2 x 2 across
constexpr int kSideWidth = 160;

struct Expected
{
    Colour colour;
    bool blended;  // the alpha map's bilinear filter mixes the splats here
};

// The painted square's weight at alpha-map texel (i, j), clamped at the map's edges.
double SandWeight(int i, int j)
{
    i = std::clamp(i, 0, 31);
    j = std::clamp(j, 0, 31);
    return i >= 8 && i < 16 && j >= 4 && j < 12 ? 1.0 : 0.0;
}

// What the top camera shows at screen point (x, y) (pixels, y down).
Expected TopView(double x, double y)
{
    const double worldX = 16 + (x - 480) / 20, worldZ = 16 - (y - 320) / 20;
    if (worldX < 0 || worldX > 32 || worldZ < 0 || worldZ > 32)
        return {kBackground, false};
    for (const auto& tree : kTrees)
        if (std::fabs(worldX - tree[0]) < 1 && std::fabs(worldZ - tree[1]) < 1)
            return {kBark, false};
    // One alpha texel per world unit, centred on half units.
    const double s = worldX - 0.5, t = worldZ - 0.5;
    const int i = int(std::floor(s)), j = int(std::floor(t));
    const double fs = s - i, ft = t - j;
    const double w = (1 - fs) * (1 - ft) * SandWeight(i, j) + fs * (1 - ft) * SandWeight(i + 1, j) +
                     (1 - fs) * ft * SandWeight(i, j + 1) + fs * ft * SandWeight(i + 1, j + 1);
    const Colour c{(1 - w) * kMeadow.r + w * kSand.r, (1 - w) * kMeadow.g + w * kSand.g,
                   (1 - w) * kMeadow.b + w * kSand.b};
    return {c, w > 0 && w < 1};
}

bool Near(const std::vector<uint8_t>& pixel, const Colour& c, double tolerance)
{
    return std::fabs(pixel[0] - c.r) <= tolerance + 0.5 && std::fabs(pixel[1] - c.g) <= tolerance + 0.5 &&
           std::fabs(pixel[2] - c.b) <= tolerance + 0.5 && pixel[3] == 255;
}

// A flat colour exactly (rounded), a blended one within one step; a pixel an edge passes near may show
// what lies within one pixel of its centre.
bool TopViewMatches(const std::vector<uint8_t>& pixel, int px, int row)
{
    const Expected centre = TopView(px + 0.5, row + 0.5);
    if (Near(pixel, centre.colour, centre.blended ? 1 : 0))
        return true;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const Expected near = TopView(px + 0.5 + dx, row + 0.5 + dy);
            if (Near(pixel, near.colour, 1))
                return true;
        }
    return false;
}

// The first and last rows of the ball's colour in the side view's middle column, or -1.
void BallRows(const testsupport::DecodedPNG& image, int& first, int& last)
{
    first = last = -1;
    for (int row = 0; row < image.height; ++row)
        if (Near(image.Pixel(kSideWidth / 2, row), kBall, 0))
        {
            if (first < 0)
                first = row;
            last = row;
        }
}

std::string FrameName(const std::string& folder, int frame)
{
    char name[32];
    std::snprintf(name, sizeof(name), "/frame-%06d.png", frame);
    return folder + name;
}

class TerrainDemoTest : public ::testing::Test
{
protected:
    std::string Bundle() const { return m_Folder.File("Terrain"); }
    std::vector<std::string> Environment() const
    {
        return {"XDG_DATA_HOME=" + m_Folder.File("home"), "HOME=" + m_Folder.Path()};
    }
    // `writes`: the switches of what the run writes (its frames, their digests).
    testsupport::ProgramRun Play(const std::vector<std::string>& writes)
    {
        std::vector<std::string> arguments = {PLAYER_PROGRAM, "--headless", "--frames", "100", "--bundle",
                                              Bundle(), "-fixedDeltaTime", "0.02"};
        arguments.insert(arguments.end(), writes.begin(), writes.end());
        return testsupport::RunProgram(arguments, m_Folder.Path(), Environment());
    }

    testsupport::TempDirectory m_Folder;
};

TEST_F(TerrainDemoTest, TheFirstFrameIsTheHandComputedOneAndTheBallComesToRestOnTheRamp)
{
    const testsupport::ProgramRun compiled = testsupport::RunProgram(
        {SCENE_COMPILER_PROGRAM, TERRAIN_DESCRIPTION, Bundle() + "/Data"}, m_Folder.Path(), Environment());
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    const std::string frames = m_Folder.File("frames"), digests = m_Folder.File("digests");
    const testsupport::ProgramRun played = Play({"--png", frames, "--png-frames", "1,90,100", "--frame-digests", digests});
    ASSERT_EQ(played.exitCode, 0) << played.output;
    EXPECT_NE(played.output.find("Creating OpenGL ES 3.0 graphics device"), std::string::npos) << played.output;
    for (const char* unwanted : {"not found", "Unsupported", "refused", "must use"})
        EXPECT_EQ(played.output.find(unwanted), std::string::npos) << unwanted << "\n" << played.output;
    EXPECT_TRUE(std::filesystem::exists(FrameName(frames, 100)));
    std::vector<std::string> presented;
    EXPECT_TRUE(testsupport::ReadFrameDigests(digests, presented));
    EXPECT_EQ(presented.size(), 100u) << "no frame after the last";

    testsupport::DecodedPNG first;
    ASSERT_TRUE(testsupport::DecodePNGFile(FrameName(frames, 1), first));
    ASSERT_EQ(first.width, 960);
    ASSERT_EQ(first.height, 640);
    // The top view: the two splats with the painted square, the trees' tops and the background
    // beside the terrain; the grass stands edge-on to this camera and covers nothing.
    int wrong = 0;
    std::ostringstream firstWrong;
    for (int row = 0; row < first.height; ++row)
        for (int px = kSideWidth; px < first.width; ++px)
        {
            const std::vector<uint8_t> pixel = first.Pixel(px, row);
            if (TopViewMatches(pixel, px, row))
                continue;
            if (wrong++ < 5)
                firstWrong << " (" << px << ", " << row << "): " << int(pixel[0]) << ", " << int(pixel[1]) << ", "
                           << int(pixel[2]) << ";";
        }
    EXPECT_EQ(wrong, 0) << "top view pixels unlike the computed frame:" << firstWrong.str();
    // A few of them named, as a reader checks them.
    EXPECT_TRUE(Near(first.Pixel(640, 560), kMeadow, 0)) << "meadow at (24, 4)";
    EXPECT_TRUE(Near(first.Pixel(350, 480), kSand, 0)) << "sand at (9.5, 8)";
    EXPECT_TRUE(Near(first.Pixel(460, 420), kSand, 0)) << "sand at (15, 11)";
    EXPECT_TRUE(Near(first.Pixel(400, 480), kBark, 0)) << "the tree at (12, 8)";
    EXPECT_TRUE(Near(first.Pixel(240, 80), kBark, 0)) << "the tree at (4, 28)";
    EXPECT_TRUE(Near(first.Pixel(240, 560), kMeadow, 0)) << "under the edge-on grass at (4, 4)";
    EXPECT_TRUE(Near(first.Pixel(159, 300), kBackground, 0)) << "left of the terrain";
    EXPECT_TRUE(Near(first.Pixel(160, 300), kMeadow, 0)) << "its first column";
    EXPECT_TRUE(Near(first.Pixel(800, 300), kBackground, 0)) << "right of the terrain";

    // The side view: the ball, a unit cube to the eye, still near its start at height 3 (rows 200 to
    // 279), over the background; nothing of the terrain's layer.
    int top = -1, bottom = -1;
    BallRows(first, top, bottom);
    EXPECT_NEAR(top, 200, 2);
    EXPECT_EQ(bottom - top, 79);
    for (int row = 0; row < first.height; ++row)
        for (int px = 0; px < kSideWidth; ++px)
        {
            const bool ball = px >= 40 && px < 120 && row >= top && row <= bottom;
            if (!Near(first.Pixel(px, row), ball ? kBall : kBackground, 0))
            {
                ADD_FAILURE() << "side view pixel (" << px << ", " << row << ")";
                px = kSideWidth, row = first.height;
            }
        }

    // At rest on the ramp, its rotation frozen: the centre at the ramp's height below it plus
    // r / cos(slope), where the ramp rises 3200 / 32766 of the height scale 10 over 32 units.
    testsupport::DecodedPNG settled, last;
    ASSERT_TRUE(testsupport::DecodePNGFile(FrameName(frames, 90), settled));
    ASSERT_TRUE(testsupport::DecodePNGFile(FrameName(frames, 100), last));
    const double rise = 3200.0 / 32766.0 * 10.0;
    const double slope = std::atan(rise / 32.0);
    const double centre = rise * 24.0 / 32.0 + 0.5 / std::cos(slope);
    const double topEdge = 320 - (centre + 0.5 - 2) * 80, bottomEdge = 320 - (centre - 0.5 - 2) * 80;
    BallRows(last, top, bottom);
    EXPECT_NEAR(top, std::ceil(topEdge - 0.5), 1) << "resting height " << centre;
    EXPECT_NEAR(bottom, std::ceil(bottomEdge - 0.5) - 1, 1) << "resting height " << centre;
    int settledTop = -1, settledBottom = -1;
    BallRows(settled, settledTop, settledBottom);
    EXPECT_EQ(settledTop, top) << "still at frame 90";
    EXPECT_EQ(settledBottom, bottom);
    EXPECT_TRUE(Near(last.Pixel(39, (top + bottom) / 2), kBackground, 0)) << "it did not slide along x";
    EXPECT_TRUE(Near(last.Pixel(40, (top + bottom) / 2), kBall, 0));
    EXPECT_TRUE(Near(last.Pixel(119, (top + bottom) / 2), kBall, 0));
    EXPECT_TRUE(Near(last.Pixel(120, (top + bottom) / 2), kBackground, 0));

    // A second run gives every frame byte for byte.
    const std::string again = m_Folder.File("again");
    const testsupport::ProgramRun replayed = Play({"--frame-digests", again});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    testsupport::ExpectSameFrames(digests, again, 100);
}
}  // namespace terraindemotests
