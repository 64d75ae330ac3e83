// The animator demo end to end: its description compiled by the scene compiler,
// played headless by the player with the demo's scripted input (Data/Demo/animator.args)
// to its end with a clean console, and the character's three parts found again in
// the written frames where the controller puts them: idle, waving after the
// trigger, and the right arm blended between its two wave clips. Two runs at a
// fixed step also have to write the same bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/PlayerArguments.h"
#include "TestSupport/Pixels/ColourArea.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/FrameDigests.h"
#include "TestSupport/TempDirectory.h"

// The whole file in a namespace of its own: compiled in one unit with the next test file, its
// helpers stay out of that file's way.
namespace animatordemoframetests {

namespace
{
using testsupport::ProgramRun;
using testsupport::RunProgram;

// The demo's camera: orthographic size 5 on a 960 x 640 screen, so 64 pixels to a unit, the
// origin at the screen's centre.
constexpr float kPixelsPerUnit = 64.0f;
constexpr float kScreenCentreX = 480.0f;
constexpr float kScreenCentreY = 320.0f;

// Every loop advances by the fixed step; the loop before the first written frame does too, so
// after written frame n each layer has played (n + 1) steps.
constexpr float kStep = 0.02f;
constexpr int kFrames = 70;
// The demo's script sets "Wave" in loop 40, which is written frame 39; the transition takes no
// time, so the wave starts from 0 there and has played (n - 39) steps at written frame n.
constexpr int kWaveStartFrame = 39;

struct Part
{
    const char* name;
    uint8_t r, g, b;
    float width, height;  // the part's scale: the quad is one unit square
};

const Part kBody = {"Body", 51, 102, 204, 2.0f, 3.0f};
const Part kLeftArm = {"ArmL", 255, 153, 51, 0.5f, 2.0f};
const Part kRightArm = {"ArmR", 102, 204, 51, 0.5f, 2.0f};

struct Found
{
    int pixels = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
};

// The pixels of the frame in the part's colour, and their bounding box.
Found FindPart(const testsupport::DecodedPNG& frame, const Part& part)
{
    Found found;
    if (const testsupport::ColourArea area = testsupport::FindColour(frame, {part.r, part.g, part.b}); !area.Empty())
        found.pixels = area.count, found.left = area.left, found.top = area.top, found.right = area.right, found.bottom = area.bottom;
    return found;
}

// The part's centre in the frame has to sit within a pixel of where the hand-worked animation
// puts it (each edge rounds to the nearest pixel centre), and the part must be whole.
void ExpectPartAt(const testsupport::DecodedPNG& frame, const Part& part, float x, float y, int frameNumber)
{
    SCOPED_TRACE(std::string(part.name) + " in frame " + std::to_string(frameNumber));
    const Found found = FindPart(frame, part);
    ASSERT_GT(found.pixels, 0) << "the part is not drawn";
    const int width = found.right - found.left + 1, height = found.bottom - found.top + 1;
    EXPECT_EQ(width, static_cast<int>(part.width * kPixelsPerUnit));
    EXPECT_EQ(height, static_cast<int>(part.height * kPixelsPerUnit));
    EXPECT_EQ(found.pixels, width * height) << "something covers the part";
    const float centreX = (static_cast<float>(found.left + found.right + 1) * 0.5f - kScreenCentreX) / kPixelsPerUnit;
    const float centreY = (kScreenCentreY - static_cast<float>(found.top + found.bottom + 1) * 0.5f) / kPixelsPerUnit;
    const float tolerance = 0.75f / kPixelsPerUnit;
    EXPECT_NEAR(centreX, x, tolerance);
    EXPECT_NEAR(centreY, y, tolerance);
}

// The "Bob" layer adds to the body's rest height of 0: up by 1 a second for half a second, down again.
float BobHeight(int frameNumber)
{
    const float played = std::fmod(static_cast<float>(frameNumber + 1) * kStep, 1.0f);
    return played <= 0.5f ? played : 1.0f - played;
}

// Both wave clips lift the left arm from 0.5 to 2.5 in half a second and bring it back.
float LeftArmHeight(float waveTime)
{
    const float played = std::fmod(waveTime, 1.0f);
    return played <= 0.5f ? 0.5f + 4.0f * played : 2.5f - 4.0f * (played - 0.5f);
}

std::string FrameFile(const std::string& folder, int frameNumber)
{
    char name[32];
    std::snprintf(name, sizeof(name), "/frame-%06d.png", frameNumber);
    return folder + name;
}

class AnimatorDemoFrameTest : public ::testing::Test
{
protected:
    std::vector<std::string> Environment() const
    {
        return {"XDG_DATA_HOME=" + m_Folder.File("home"), "HOME=" + m_Folder.Path()};
    }

    void SetUp() override
    {
        const ProgramRun compiled = RunProgram(
            {SCENE_COMPILER_PROGRAM, ANIMATOR_DEMO_DESCRIPTION, m_Folder.File("bundle/Data")}, m_Folder.Path(), Environment());
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    }

    // Plays the compiled demo headless with its scripted input, to its end or for frameCount frames,
    // into a folder of the frames `pngFrames` lists (or, with "--frame-digests", a file of every
    // frame's digest); returns that folder or file.
    std::string Play(const std::string& name, const char* writes, const std::string& pngFrames, int frameCount = 0)
    {
        const std::string frames = m_Folder.File(name);
        std::vector<std::string> arguments = {PLAYER_PROGRAM, "--headless", writes, frames, "--bundle", m_Folder.File("bundle")};
        if (!pngFrames.empty())
            arguments.insert(arguments.end(), {"--png-frames", pngFrames});
        const std::vector<std::string> input = testsupport::ReadSceneInput(ANIMATOR_DEMO_DESCRIPTION);
        EXPECT_FALSE(input.empty()) << "the demo's scripted input";
        arguments.insert(arguments.end(), input.begin(), input.end());
        if (frameCount > 0)
            arguments.insert(arguments.end(), {"--frames", std::to_string(frameCount)});
        const ProgramRun played = RunProgram(arguments, m_Folder.Path(), Environment());
        EXPECT_EQ(played.exitCode, 0) << played.output;
        EXPECT_TRUE(testsupport::TroubleLines(played.output).empty()) << played.output;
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

TEST_F(AnimatorDemoFrameTest, TheCharacterIdlesWavesAndBlendsItsRightArmByTheClipDrivenParameter)
{
    // Only the frames read below are written.
    const std::string frames = Play("frames", "--png", "10,50,70");

    // Idle: the arms at rest, only the additive layer moving the body.
    const testsupport::DecodedPNG idle = Decode(frames, 10);
    ASSERT_EQ(idle.width, 960);
    ASSERT_EQ(idle.height, 640);
    ExpectPartAt(idle, kBody, 0.0f, BobHeight(10), 10);
    ExpectPartAt(idle, kLeftArm, -1.5f, 0.5f, 10);
    ExpectPartAt(idle, kRightArm, 1.5f, 0.5f, 10);

    // Waving: the tree blends "Wave Low" (right arm at rest) and "Wave High" (right arm 1 out and
    // 1 up) by "Reach", which both clips drive from 0 to 1 over their second. The value the tree
    // reads is the one the clips wrote in the frame before.
    for (const int frameNumber : {50, 70})
    {
        const float waveTime = static_cast<float>(frameNumber - kWaveStartFrame) * kStep;
        const float reach = waveTime - kStep;
        const testsupport::DecodedPNG waving = Decode(frames, frameNumber);
        ExpectPartAt(waving, kBody, 0.0f, BobHeight(frameNumber), frameNumber);
        ExpectPartAt(waving, kLeftArm, -1.5f, LeftArmHeight(waveTime), frameNumber);
        ExpectPartAt(waving, kRightArm, 1.5f + reach, 0.5f + reach, frameNumber);
    }
}

TEST_F(AnimatorDemoFrameTest, TwoRunsAtAFixedStepWriteTheSameFrames)
{
    const std::string first = Play("first", "--frame-digests", "", kFrames);
    const std::string second = Play("second", "--frame-digests", "", kFrames);
    testsupport::ExpectSameFrames(first, second, kFrames);
}
}  // namespace

}  // namespace animatordemoframetests
