// The humanoid demo end to end: its description compiled by the scene compiler, played
// headless by the player with the demo's scripted input (Data/Demo/humanoid.args), and the
// figure's boxes and the skinned quad found in the written frames where root motion and the
// feet's IK put them, the camera going with the figure over the floor's slabs, which pass by
// under it. The figure's limbs move as it walks, before the foot is lifted and after. Two runs at
// a fixed step also have to write the same bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <cstdio>
#include <string>
#include <vector>

#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/PlayerArguments.h"
#include "TestSupport/Pixels/ColourArea.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/FrameDigests.h"
#include "TestSupport/TempDirectory.h"

namespace
{
using testsupport::ProgramRun;
using testsupport::RunProgram;

// The demo's camera: orthographic size 2 on a 960 x 640 screen, so 160 pixels to a unit, the
// screen's centre a unit right of and a unit above the first figure's root, which it is a child of.
constexpr float kPixelsPerUnit = 160.0f;
constexpr float kCameraOffsetX = 1.0f;
constexpr float kCameraY = 1.0f;

// The screen's rectangle that holds the figure, which the camera keeps in one place: above the
// floor and left of the skinned quad.
constexpr int kFigureLeft = 200, kFigureTop = 150, kFigureRight = 440, kFigureBottom = 478;
// The walk's step takes one second: frames half a step apart show the limbs elsewhere. The hips
// keep the body's centre on the clip's motion, so that the body sways (mostly sideways) as the limbs
// move: the same way a step later and for both figures, which walk the same clip. Its widest swing,
// at mid-step with the legs furthest out, is under this.
constexpr int kHalfStep = 25;
constexpr int kStepFrames = 50;
constexpr float kSwayBound = 0.04f;
constexpr float kPixel = 1.0f / kPixelsPerUnit;

// Every loop advances by the fixed step, the loop before the first written frame too: after
// written frame n both figures have walked (n + 1) steps at one unit a second.
constexpr float kStep = 0.02f;
constexpr int kFrames = 150;
// The scripted input's last frame.
constexpr int kEndFrame = 600;
// The script sets "Lift" in loop 100, written frame 99; the lifted state starts there.
constexpr int kLiftFrame = 99;

struct Part
{
    const char* name;
    uint8_t r, g, b;
    float width, height;
    float x, y;  // the centre at rest, the figure's root at the origin
};

// The synthetic humanoid stands with its hips at 0.95: the head's box is 1.7 up, the feet's
// 0.04, the left foot at -x; the skinned quad hangs on the chest, 1.375 up.
const Part kHead = {"Head", 106, 84, 62, 0.2f, 0.2f, 0.0f, 1.7f};
const Part kLeftFoot = {"LeftFoot", 229, 211, 103, 0.1f, 0.04f, -0.1f, 0.04f};
const Part kRightFoot = {"RightFoot", 41, 199, 107, 0.1f, 0.04f, 0.1f, 0.04f};
const Part kSkinnedQuad = {"Skinned Quad", 255, 204, 51, 0.4f, 0.3f, 0.0f, 1.375f};
constexpr float kFigureStartX = -2.5f;
constexpr float kSkinnedStartX = -1.5f;

struct Found
{
    int pixels = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
    float CentreX(float cameraX) const { return (static_cast<float>(left + right + 1) * 0.5f - 480.0f) / kPixelsPerUnit + cameraX; }
    float CentreY() const { return (320.0f - static_cast<float>(top + bottom + 1) * 0.5f) / kPixelsPerUnit + kCameraY; }
};

Found FindPart(const testsupport::DecodedPNG& frame, const Part& part)
{
    Found found;
    if (const testsupport::ColourArea area = testsupport::FindColour(frame, {part.r, part.g, part.b}); !area.Empty())
        found.pixels = area.count, found.left = area.left, found.top = area.top, found.right = area.right, found.bottom = area.bottom;
    return found;
}

// The part is drawn whole in its flat colour, its size and centre within a pixel's coverage of
// the hand-worked place.
Found ExpectPartAt(const testsupport::DecodedPNG& frame, const Part& part, float x, float y, int frameNumber, float cameraX,
                   float tolerance = 1.0f / kPixelsPerUnit)
{
    SCOPED_TRACE(std::string(part.name) + " in frame " + std::to_string(frameNumber));
    const Found found = FindPart(frame, part);
    EXPECT_GT(found.pixels, 0) << "the part is not drawn";
    if (found.pixels == 0)
        return found;
    const int width = found.right - found.left + 1, height = found.bottom - found.top + 1;
    EXPECT_NEAR(width, part.width * kPixelsPerUnit, 1.0f);
    EXPECT_NEAR(height, part.height * kPixelsPerUnit, 1.0f);
    EXPECT_EQ(found.pixels, width * height) << "something covers the part";
    EXPECT_NEAR(found.CentreX(cameraX), x, tolerance);
    EXPECT_NEAR(found.CentreY(), y, tolerance);
    return found;
}

// The pixels of the figure's rectangle that differ between the two frames.
int FigurePixelsChanged(const testsupport::DecodedPNG& first, const testsupport::DecodedPNG& second)
{
    int changed = 0;
    for (int y = kFigureTop; y < kFigureBottom; ++y)
        for (int x = kFigureLeft; x < kFigureRight; ++x)
            changed += first.Pixel(x, y) != second.Pixel(x, y);
    return changed;
}

float Walked(int frameNumber)
{
    return static_cast<float>(frameNumber + 1) * kStep;
}

// The floor, from x -10 on, repeats two stone slabs of a unit each, a lighter and a darker one, flat
// in their middles; world y -0.25 is its middle row. In a frame whose camera stands at cameraX, the
// middle of every slab on the screen shows its slab's colour.
void ExpectFloorPassing(const testsupport::DecodedPNG& frame, float cameraX, int frameNumber)
{
    SCOPED_TRACE("the floor in frame " + std::to_string(frameNumber));
    const uint8_t lighter[3] = {106, 122, 140}, darker[3] = {85, 100, 122};
    const int row = static_cast<int>(320.0f - (-0.25f - kCameraY) * kPixelsPerUnit);
    int slabs = 0;
    for (int slab = static_cast<int>(std::floor(cameraX - 3)) - 1; slab <= static_cast<int>(cameraX + 3); ++slab)
    {
        const int column = static_cast<int>(std::lround(480.0f + (slab + 0.5f - cameraX) * kPixelsPerUnit));
        if (column < 20 || column >= 940)
            continue;
        const uint8_t* want = (slab + 10) % 2 == 0 ? lighter : darker;
        const std::vector<uint8_t> seen = frame.Pixel(column, row);
        EXPECT_TRUE(seen[0] == want[0] && seen[1] == want[1] && seen[2] == want[2])
            << "slab " << slab << " at column " << column << ": " << int(seen[0]) << ", " << int(seen[1]) << ", " << int(seen[2]);
        ++slabs;
    }
    EXPECT_GE(slabs, 5);
}

std::string FrameFile(const std::string& folder, int frameNumber)
{
    char name[32];
    std::snprintf(name, sizeof(name), "/frame-%06d.png", frameNumber);
    return folder + name;
}

class HumanoidDemoFrameTest : public ::testing::Test
{
protected:
    std::vector<std::string> Environment() const
    {
        return {"XDG_DATA_HOME=" + m_Folder.File("home"), "HOME=" + m_Folder.Path()};
    }

    void SetUp() override
    {
        const ProgramRun compiled = RunProgram(
            {SCENE_COMPILER_PROGRAM, HUMANOID_DEMO_DESCRIPTION, m_Folder.File("bundle/Data")}, m_Folder.Path(), Environment());
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    }

    // Plays the compiled demo headless with its scripted input, to its end or for frameCount frames,
    // into a folder of the frames `pngFrames` lists (or, with "--frame-digests", a file of every
    // frame's digest); returns that folder or file.
    std::string Play(const std::string& name, const char* writes, const std::string& pngFrames, int frameCount = 0)
    {
        const std::vector<std::string> input = testsupport::ReadSceneInput(HUMANOID_DEMO_DESCRIPTION);
        EXPECT_FALSE(input.empty()) << "the demo's scripted input";
        const std::string frames = m_Folder.File(name);
        std::vector<std::string> arguments = {PLAYER_PROGRAM, "--headless", writes, frames, "--bundle", m_Folder.File("bundle")};
        if (!pngFrames.empty())
            arguments.insert(arguments.end(), {"--png-frames", pngFrames});
        arguments.insert(arguments.end(), input.begin(), input.end());
        if (frameCount > 0)
            arguments.insert(arguments.end(), {"--frames", std::to_string(frameCount)});
        const ProgramRun played = RunProgram(arguments, m_Folder.Path(), Environment());
        EXPECT_EQ(played.exitCode, 0) << played.output;
        const std::vector<std::string> trouble = testsupport::TroubleLines(played.output);
        EXPECT_TRUE(trouble.empty()) << played.output;
        return frames;
    }

    testsupport::DecodedPNG Decode(const std::string& folder, int frameNumber)
    {
        testsupport::DecodedPNG frame;
        std::string error;
        EXPECT_TRUE(testsupport::DecodePNGFile(FrameFile(folder, frameNumber), frame, &error)) << error;
        return frame;
    }

    testsupport::TempDirectory m_Folder;
};

TEST_F(HumanoidDemoFrameTest, TheFigureWalksByRootMotionAndLiftsItsLeftFootByIK)
{
    // The input plays to its end; only the frames read below are written.
    constexpr int kWalking = 13, kLifted = 120, kLate = 500;
    const std::string frames = Play("frames", "--png",
                                    "1," + std::to_string(kWalking) + "," + std::to_string(kWalking + kHalfStep) + ",20,50,51,90," +
                                        std::to_string(kLiftFrame + 2) + "," + std::to_string(kLifted) + "," +
                                        std::to_string(kLifted + kHalfStep) + "," + std::to_string(kFrames) + ",300," +
                                        std::to_string(kLate) + "," + std::to_string(kEndFrame));

    // Walking: the clip's motion carries the figure right and its body sways over its steps. The
    // skinned quad follows the chest of the second figure's skeleton, which has no transforms of its
    // own: it sways as the first figure's head does, to the pixel.
    struct Sway
    {
        float x = 0, y = 0;
    };
    std::map<int, Sway> walkingSway;
    for (const int frameNumber : {1, kWalking, 20, 50, 51, 90})
    {
        SCOPED_TRACE("frame " + std::to_string(frameNumber));
        const testsupport::DecodedPNG frame = Decode(frames, frameNumber);
        ASSERT_EQ(frame.width, 960);
        ASSERT_EQ(frame.height, 640);
        const float figureX = kFigureStartX + Walked(frameNumber), cameraX = figureX + kCameraOffsetX;
        const Found head = ExpectPartAt(frame, kHead, figureX + kHead.x, kHead.y, frameNumber, cameraX, kSwayBound);
        const Found quad = ExpectPartAt(frame, kSkinnedQuad, kSkinnedStartX + Walked(frameNumber), kSkinnedQuad.y,
                                        frameNumber, cameraX, kSwayBound);
        const Sway sway{head.CentreX(cameraX) - (figureX + kHead.x), head.CentreY() - kHead.y};
        EXPECT_NEAR(quad.CentreX(cameraX) - (kSkinnedStartX + Walked(frameNumber)), sway.x, kPixel) << "both bodies sway alike";
        EXPECT_NEAR(quad.CentreY() - kSkinnedQuad.y, sway.y, kPixel) << "both bodies sway alike";
        walkingSway[frameNumber] = sway;
        for (const Part* foot : {&kLeftFoot, &kRightFoot})
            EXPECT_GT(FindPart(frame, *foot).pixels, 0) << foot->name;
        ExpectFloorPassing(frame, cameraX, frameNumber);
    }
    EXPECT_NEAR(walkingSway[51].x, walkingSway[1].x, kPixel) << "a step later the body sways the same";
    EXPECT_NEAR(walkingSway[51].y, walkingSway[1].y, kPixel);
    {
        const float firstCamera = kFigureStartX + Walked(1) + kCameraOffsetX, secondCamera = kFigureStartX + Walked(51) + kCameraOffsetX;
        const Found first = FindPart(Decode(frames, 1), kHead), second = FindPart(Decode(frames, 51), kHead);
        EXPECT_NEAR(second.CentreX(secondCamera) - first.CentreX(firstCamera), 1.0f, 1.0f / kPixelsPerUnit) << "one unit in one second";
    }

    // The limbs move: half a step on, walking and lifted alike, the figure is drawn otherwise, and
    // late in the walk too.
    const auto expectMoved = [&](int first, int second) {
        EXPECT_GT(FigurePixelsChanged(Decode(frames, first), Decode(frames, second)), 1000)
            << "the figure's pose between frames " << first << " and " << second;
    };
    expectMoved(kWalking, kWalking + kHalfStep);
    expectMoved(kLifted, kLifted + kHalfStep);
    expectMoved(kLifted, kLate);

    // Lifted: the feet stand at the clip's goals, the left one 0.25 above the right; the figure
    // walks on, far past where the first view ended, and stays in view.
    for (const int frameNumber : {kLiftFrame + 2, 120, kFrames, 300, kEndFrame})
    {
        SCOPED_TRACE("frame " + std::to_string(frameNumber));
        const testsupport::DecodedPNG frame = Decode(frames, frameNumber);
        // The step of the transition moves nothing: the lifted state starts at its time 0.
        const float figureX = kFigureStartX + Walked(frameNumber) - kStep, cameraX = figureX + kCameraOffsetX;
        const Found left = FindPart(frame, kLeftFoot), right = FindPart(frame, kRightFoot);
        ASSERT_GT(left.pixels, 0);
        ASSERT_GT(right.pixels, 0);
        EXPECT_NEAR(left.CentreY() - right.CentreY(), 0.25f, 1.0f / kPixelsPerUnit);
        EXPECT_NEAR(right.CentreX(cameraX) - left.CentreX(cameraX), kRightFoot.x - kLeftFoot.x, 1.0f / kPixelsPerUnit);
        EXPECT_NEAR(left.CentreX(cameraX), figureX + kLeftFoot.x, 1.0f / kPixelsPerUnit);
        const Found head = FindPart(frame, kHead);
        ASSERT_GT(head.pixels, 0) << "the head is in view";
        EXPECT_NEAR(head.CentreX(cameraX), figureX, 1.0f / kPixelsPerUnit) << "the body walks on";
        // The second figure walks on without lifting: its body sways as the first one's did at the
        // same point of an earlier step.
        const Found quad = ExpectPartAt(frame, kSkinnedQuad, kSkinnedStartX + Walked(frameNumber), kSkinnedQuad.y,
                                        frameNumber, cameraX, kSwayBound);
        const int phase = frameNumber % kStepFrames, sameStep = phase < 2 ? phase + kStepFrames : phase;
        ASSERT_TRUE(walkingSway.count(sameStep)) << sameStep;
        EXPECT_NEAR(quad.CentreX(cameraX) - (kSkinnedStartX + Walked(frameNumber)), walkingSway[sameStep].x, kPixel);
        EXPECT_NEAR(quad.CentreY() - kSkinnedQuad.y, walkingSway[sameStep].y, kPixel);
        ExpectFloorPassing(frame, cameraX, frameNumber);
    }
}

TEST_F(HumanoidDemoFrameTest, TwoRunsAtAFixedStepWriteTheSameFrames)
{
    const std::string first = Play("first", "--frame-digests", "", kFrames);
    const std::string second = Play("second", "--frame-digests", "", kFrames);
    testsupport::ExpectSameFrames(first, second, kFrames);
}
}  // namespace
