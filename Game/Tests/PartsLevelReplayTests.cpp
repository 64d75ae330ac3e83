// The demo's parts level played by the player program, headless in fixed-delta mode: the tray holds
// the rocket and the grappling hook beside the contraption level's parts, and the build grid is seven
// columns wide and four rows high. The scripted input drags the frame, the engine, the wheels, the
// rocket (behind the engine) and the hook (in front of the frame) into place, presses Play, the wheels' and the engine's
// controls; one press of the rocket's control fires it, and the hook's control shoots the hook at the
// ceiling beam and later lets it go. Two such runs present the same frames byte for byte; the rocket's
// burn carries the machine over the gap in the ground to the goal, where a run that fires neither the
// rocket nor the hook stays in the gap, as does the machine built without the rocket. The rocket's
// flame shows in the flat colour of its drawing's outer tongue early in the burn only; the hook, once it hits the beam, stays on the beam's underside until it is
// let go. Fired, the rocket shakes its nozzle cap and throws sparks until ignition throws the cap off
// and starts the flame's particles; its cold look fades out. The parts are drawn: each is found by a
// flat colour of its drawing and sized by where that colour lies in the drawing.
// The pilot's face is a drawn sprite per expression, each mouth a colour of its own: idle and blinking
// while the player builds, a face of motion (moving, fast, fear or falling) during the run. The front
// wheel's tyre is a round ring whose hub's spokes have turned between two frames of the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "Game/Tests/PartsLevelInput.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/Pixels/ColourArea.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace partslevelreplaytests
{
using testsupport::ProgramRun;
using testsupport::RunProgram;

constexpr int kFrames = 800;
// A machine that fires no rocket is watched as long as the scripted input plays: slower, it would
// reach the goal later.
constexpr int kRocketlessFrames = 1000;
using partslevelinput::kBuildTaps;
using partslevelinput::kDrags;
using partslevelinput::kRocketAndHookTaps;
using partslevelinput::kRunStartFrame;

// The face of the HUD's pause button below its icon, in Play's corner during the run; it goes once
// the level is complete.
bool IsPauseButton(const testsupport::DecodedPNG& image)
{
    const size_t at = (static_cast<size_t>(491) * image.width + 896) * 4;
    return image.rgba[at] == 240 && image.rgba[at + 1] == 140 && image.rgba[at + 2] == 16;
}

struct Rgb
{
    int r, g, b;
};
constexpr Rgb kIdleFace{74, 42, 0};
constexpr Rgb kBlinkFace{92, 51, 0};
constexpr Rgb kMotionFaces[] = {{107, 61, 10}, {138, 42, 24}, {74, 16, 0}, {90, 20, 0}};

// The world part of a frame: below the HUD's top row and its leaderboard and sign-in buttons, above
// the tray, less the run's four controls in the lower left corner (the pause button in the other
// corner lies below it).
constexpr int kBelowTopRow = 64, kControlsTop = 298, kRightOfControls = 240;

// Whether the world part of the frame shows the colour anywhere. Through a plain pointer: the unoptimised test build makes each element access of the vector a
// call, and the test scans hundreds of frames.
bool Shows(const testsupport::DecodedPNG& image, Rgb colour)
{
    const uint8_t* pixels = image.rgba.data();
    for (int y = kBelowTopRow; y < 400; ++y)
        for (int x = y < kControlsTop ? 0 : kRightOfControls; x < image.width; ++x)
        {
            const uint8_t* pixel = pixels + (static_cast<size_t>(y) * image.width + x) * 4;
            if (pixel[0] == colour.r && pixel[1] == colour.g && pixel[2] == colour.b)
                return true;
        }
    return false;
}

bool IsColour(const testsupport::DecodedPNG& image, int x, int y, Rgb colour)
{
    const uint8_t* pixel = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
    return pixel[0] == colour.r && pixel[1] == colour.g && pixel[2] == colour.b;
}

// The front wheel as seen in a frame: the bounds of the rightmost run of the tyre's flat ring colour
// (the two wheels stand apart), how much of those bounds the ring fills, and the direction of the
// hub's cross of spokes in degrees, a quarter turn apart being the same (from the fourth angular
// moment of its pixels about the ring's centre).
struct WheelLook
{
    int left = 0, top = 0, right = -1, bottom = -1;
    double filled = 0;
    double spokeDegrees = 0;
};

constexpr Rgb kWheelDark{51, 51, 51};
constexpr Rgb kSpokes{106, 115, 126};
// The running overlay's part legend, drawn from the same parts, lies above this row; the machine's
// wheels and rocket are looked for below it.
constexpr int kBelowLegend = 176;

WheelLook FrontWheel(const testsupport::DecodedPNG& image)
{
    std::vector<int> columns(image.width, 0);
    for (int y = kBelowLegend; y < 400; ++y)
        for (int x = 0; x < image.width; ++x)
            columns[x] += IsColour(image, x, y, kWheelDark);
    // The last column with the dark colour, then back over the front wheel to the gap before it.
    WheelLook look;
    int x = image.width - 1;
    while (x >= 0 && columns[x] == 0)
        --x;
    look.right = x;
    while (x >= 0 && columns[x] != 0)
        --x;
    look.left = x + 1;
    look.top = 400;
    for (int y = kBelowLegend; y < 400; ++y)
        for (int c = look.left; c <= look.right; ++c)
            if (IsColour(image, c, y, kWheelDark))
            {
                look.top = std::min(look.top, y);
                look.bottom = std::max(look.bottom, y);
            }
    const double centreX = (look.left + look.right + 1) / 2.0, centreY = (look.top + look.bottom + 1) / 2.0;
    double sine = 0, cosine = 0;
    int ring = 0;
    for (int y = look.top; y <= look.bottom; ++y)
        for (int c = look.left; c <= look.right; ++c)
        {
            ring += IsColour(image, c, y, kWheelDark);
            if (!IsColour(image, c, y, kSpokes))
                continue;
            const double angle = std::atan2(y + 0.5 - centreY, c + 0.5 - centreX);
            sine += std::sin(4 * angle);
            cosine += std::cos(4 * angle);
        }
    const double area = double(look.right - look.left + 1) * (look.bottom - look.top + 1);
    look.filled = area > 0 ? ring / area : 0;
    look.spokeDegrees = std::atan2(sine, cosine) / 4 * 180.0 / 3.14159265358979;
    return look;
}

// The bounds and pixel count of a colour in the world part of a frame.
struct ColourBox
{
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1, count = 0;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

ColourBox BoxOf(const testsupport::DecodedPNG& image, Rgb colour, int top = kBelowTopRow)
{
    ColourBox box;
    const testsupport::PixelRect parts[] = {{0, top, image.width, std::max(top, kControlsTop)},
                                            {kRightOfControls, std::max(top, kControlsTop), image.width, 400}};
    for (const testsupport::PixelRect& part : parts)
        if (const testsupport::ColourArea found = testsupport::FindColour(image, {colour.r, colour.g, colour.b}, part); !found.Empty())
        {
            box.left = std::min(box.left, found.left), box.top = std::min(box.top, found.top);
            box.right = std::max(box.right, found.right), box.bottom = std::max(box.bottom, found.bottom);
            box.count += found.count;
        }
    return box;
}

// As BoxOf, for the colour or one within `steps` of it in each channel, over the view below the top
// row right of the controls' column.
ColourBox NearBoxOf(const testsupport::DecodedPNG& image, Rgb colour, int steps = 20)
{
    ColourBox box;
    for (int y = kBelowTopRow; y < 400; ++y)
        for (int x = y < kControlsTop ? 0 : kRightOfControls; x < image.width; ++x)
            if (const demoframes::Pixel p = demoframes::At(image, x, y);
                std::abs(p.r - colour.r) <= steps && std::abs(p.g - colour.g) <= steps && std::abs(p.b - colour.b) <= steps)
            {
                box.left = std::min(box.left, x), box.top = std::min(box.top, y);
                box.right = std::max(box.right, x), box.bottom = std::max(box.bottom, y);
                box.count += 1;
            }
    return box;
}

// The flat colours of the drawings: the flame's outer tongue, the rocket's light body and its red
// nozzle, the beam's rim (round its edge), the hook head, the frost, the cap's plug and its highlight.
// The sparks by their drawing's fill; the flame's particles are flat.
constexpr Rgb kFlame{255, 77, 0};
constexpr Rgb kRocketBody{238, 238, 238};
constexpr Rgb kNozzle{176, 34, 24};
constexpr Rgb kBeam{89, 51, 26};
constexpr Rgb kHookTip{230, 230, 51};
constexpr Rgb kSparks{255, 204, 102};
constexpr Rgb kFireParticles{255, 102, 51};
constexpr Rgb kNozzleCap{102, 51, 154};
constexpr Rgb kNozzleCapShine{154, 106, 200};
constexpr Rgb kColdLook{51, 153, 255};
// The run's view: 14 units in 640 rows.
constexpr double kRunPixelsPerUnit = 640 / 14.0;

class PartsLevelReplayTest : public ::testing::Test
{
protected:
    std::string Frame(int run, int frame) const
    {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
        return m_Folder.File("frames" + std::to_string(run)) + name;
    }
    // A run of the compiled level with the build's input and, when asked, the rocket's and the
    // hook's taps; its output in a folder of its own, since the runs play side by side. It writes
    // only the frames `read`, or every frame when none are named; a run compared frame for frame
    // also writes every frame's digest, and one only compared writes no PNG.
    enum class Written { kFrames, kFramesAndDigests, kDigests };
    // The scripted machine, or the same machine built without its rocket.
    enum class Built { kWhole, kWithoutRocket };
    testsupport::ProgramLaunch Launch(int run, bool rocketAndHook, const std::vector<int>& read = {}, Written written = Written::kFrames,
                                      Built built = Built::kWhole)
    {
        const int frames = rocketAndHook ? kFrames : kRocketlessFrames;
        std::vector<std::string> arguments =
            written == Written::kDigests
                ? demoframes::HeadlessDigestRun(PLAYER_PROGRAM, m_Folder, demobundles::Folder("parts-level"), run, frames)
                : demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, demobundles::Folder("parts-level"), run, frames);
        const std::vector<std::string> digests = demoframes::WritingDigests(m_Folder, run);
        if (written == Written::kFramesAndDigests)
            arguments.insert(arguments.end(), digests.begin(), digests.end());
        if (!read.empty())
        {
            const std::vector<std::string> written = demoframes::OnlyFrames(read);
            arguments.insert(arguments.end(), written.begin(), written.end());
        }
        for (const auto& tap : kBuildTaps)
            arguments.insert(arguments.end(), {"--tap", tap[0], tap[1], tap[2]});
        for (const auto& tap : kRocketAndHookTaps)
            if (rocketAndHook)
                arguments.insert(arguments.end(), {"--tap", tap[0], tap[1], tap[2]});
        for (const auto& drag : kDrags)
            if (built == Built::kWhole || &drag != &kDrags[partslevelinput::kRocketDrag])
                arguments.insert(arguments.end(), {"--drag", drag[0], drag[1], drag[2], drag[3], drag[4], drag[5]});
        const std::string home = m_Folder.File("home" + std::to_string(run));
        const std::string output = m_Folder.File("output" + std::to_string(run));
        std::filesystem::create_directories(output);
        return {arguments, output, {"XDG_DATA_HOME=" + home, "HOME=" + home}};
    }
    void ExpectCleanRun(const ProgramRun& played)
    {
        ASSERT_EQ(played.exitCode, 0) << played.output;
        demoframes::ExpectCleanOutput(played.output);
    }
    // Every fifth frame of the run from its third, which CompletedFrom reads.
    static std::vector<int> CompletionFrames(int frames = kFrames) { return demoframes::Every(kRunStartFrame + 3, frames + 1, 5); }
    // The first checked frame at which the level is complete, when the pause button has gone; 0 when
    // it never is.
    int CompletedFrom(int run, int frames = kFrames)
    {
        for (const int frame : CompletionFrames(frames))
        {
            testsupport::DecodedPNG image;
            EXPECT_TRUE(testsupport::DecodePNGFile(Frame(run, frame), image)) << frame;
            if (!IsPauseButton(image))
            {
                EXPECT_GT(frame, kRunStartFrame + 3) << "no pause button in the run, run " << run;
                return frame;
            }
        }
        return 0;
    }

    testsupport::TempDirectory m_Folder;
};

TEST_F(PartsLevelReplayTest, TheRocketCarriesTheMachineOverTheGapTheHookHoldsOnTheBeamAndTwoRunsShowTheSameFrames)
{
    const ProgramRun compiled = demobundles::Compiled("parts-level");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    // The first run's frames the checks below read: every second one from frame 150, and the odd ones
    // of the completion, the rocket's press and its hold on the beam.
    std::vector<int> read = demoframes::Every(150, kFrames + 1, 2);
    for (const std::vector<int>& more : {CompletionFrames(), demoframes::Every(401, 415, 1), demoframes::Every(541, 562, 4), std::vector<int>{405, 425, 535}})
        read.insert(read.end(), more.begin(), more.end());
    const std::vector<ProgramRun> runs = testsupport::RunProgramsTogether({Launch(0, true, read, Written::kFramesAndDigests),
                                                                           Launch(1, true, {}, Written::kDigests),
                                                                           Launch(2, false, CompletionFrames(kRocketlessFrames)),
                                                                           Launch(3, false, CompletionFrames(kRocketlessFrames), Written::kFrames,
                                                                                  Built::kWithoutRocket)});
    for (const ProgramRun& played : runs)
        ASSERT_NO_FATAL_FAILURE(ExpectCleanRun(played));

    EXPECT_NE(CompletedFrom(0), 0) << "the level did not complete";
    EXPECT_EQ(CompletedFrom(2, kRocketlessFrames), 0) << "with the rocket not fired the machine crossed the gap";
    EXPECT_EQ(CompletedFrom(3, kRocketlessFrames), 0) << "a machine without a rocket crossed the gap";

    // The faces: idle and a blink while building, a face of motion once the machine runs.
    bool idle = false, blink = false, motion = false;
    for (int frame = 150; frame <= kFrames; frame += 2)
    {
        testsupport::DecodedPNG image;
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, frame), image)) << frame;
        if (frame < kRunStartFrame)
        {
            idle = idle || Shows(image, kIdleFace);
            blink = blink || Shows(image, kBlinkFace);
        }
        else
            for (const Rgb& face : kMotionFaces)
                motion = motion || Shows(image, face);
    }
    EXPECT_TRUE(idle) << "no idle face while building";
    EXPECT_TRUE(blink) << "no blink while building";
    EXPECT_TRUE(motion) << "no face of motion during the run";

    // Frames 380 and 390 of the run: the front wheel's tyre is a ring (square bounds, which its flat
    // ring between radii 29 and 40 of the drawing's 48 fills to pi (40^2 - 29^2) / (4 40^2) = 0.37
    // less its anti-aliased edges) and the hub's spokes have turned between them.
    double spoke[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        testsupport::DecodedPNG image;
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, 380 + 10 * i), image));
        const WheelLook wheel = FrontWheel(image);
        const int width = wheel.right - wheel.left + 1, height = wheel.bottom - wheel.top + 1;
        EXPECT_GT(width, 30) << "frame " << 380 + 10 * i;
        EXPECT_NEAR(width, height, 1) << "frame " << 380 + 10 * i;
        EXPECT_GT(wheel.filled, 0.25) << "frame " << 380 + 10 * i;
        EXPECT_LT(wheel.filled, 0.4) << "frame " << 380 + 10 * i;
        spoke[i] = wheel.spokeDegrees;
    }
    const double turned = std::fmod(std::fabs(spoke[1] - spoke[0]), 90.0);
    EXPECT_TRUE(turned > 5 && turned < 85) << "the spokes went from " << spoke[0] << " to " << spoke[1] << " degrees";

    // The flame, by hand. The rocket fires at frame 400 and ignites 0.3 s (15 frames) later; its glow
    // level then falls from 1 by 0.02 a frame and shows while above one half, up to about frame 440.
    // The run's view shows 14 units in 640 rows (45.7 pixels a unit): the flame's quad, 0.5 by 0.4
    // units with its centre 0.7 behind the rocket's, holds the outer tongue over x 2-48 and y 6-42 of
    // its drawing's 48: 0.48 by 0.3 units (21.9 by 13.7 pixels), its pointed tip a pixel or two short
    // in its flat colour. Its other end meets the rocket's nozzle, drawn in front of it; the tongue is
    // centred on the rocket's body.
    for (int frame : {405, 450})
    {
        testsupport::DecodedPNG image;
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, frame), image));
        EXPECT_EQ(BoxOf(image, kFlame).count, 0) << "a flame at frame " << frame;
    }
    {
        testsupport::DecodedPNG image;
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, 425), image));
        const ColourBox flame = BoxOf(image, kFlame), nozzle = BoxOf(image, kNozzle, kBelowLegend),
                        body = BoxOf(image, kRocketBody, kBelowLegend);
        EXPECT_GE(flame.Width(), 19);
        EXPECT_LE(flame.Width(), 22);
        EXPECT_NEAR(flame.Height(), 13.7, 1.5);
        ASSERT_GT(nozzle.count, 0);
        EXPECT_NEAR(nozzle.left, flame.right + 1, 2) << "the flame not at the nozzle";
        // The body's light paint spans y 12-46 of the drawing's 58 rows of its 0.6 units.
        ASSERT_GT(body.count, 0);
        EXPECT_NEAR(body.Height(), 34 / 58.0 * 0.6 * kRunPixelsPerUnit, 1.5);
        EXPECT_NEAR((body.top + body.bottom) / 2.0, (flame.top + flame.bottom) / 2.0, 1.0) << "the flame centred on the body";
    }

    // The rocket's other looks, by hand. Until it fires its cold look (0.2 by 0.6 units at its nose,
    // centred 0.4 in front of the rocket's centre; its frost over x 1-15 and y 2-46 of the drawing's
    // 16 by 48) shows and its nozzle cap (0.15 by 0.5 units, centred 0.575 behind; its plug with its
    // highlight over x 2-10 and y 2-38 of 12 by 40) closes the back of its body. From the
    // press at frame 400 the cold level falls by 0.02 a frame and hides at one half, 25 frames on
    // (shown at 424, gone by 430); the cap shakes by at most 0.1 units and sparks fly backwards until
    // ignition some 15 frames after the press, when the cap is thrown off backwards at 20 units a
    // second and the flame's particles start; the sparks live 0.1 s (5 frames). The burn and fade end
    // 2.2 s after the press (frame 510), the flame's particles live 0.3 s.
    const auto frameImage = [this](int frame) {
        testsupport::DecodedPNG image;
        EXPECT_TRUE(testsupport::DecodePNGFile(Frame(0, frame), image)) << frame;
        return image;
    };
    // The cap is narrow (under 5 pixels) and the view that follows the machine may lie between
    // pixels: its flat colours are taken a few steps either way.
    const auto capBox = [](const testsupport::DecodedPNG& image) {
        ColourBox plug = NearBoxOf(image, kNozzleCap);
        const ColourBox shine = NearBoxOf(image, kNozzleCapShine);
        if (shine.count > 0)
        {
            plug.left = std::min(plug.left, shine.left), plug.right = std::max(plug.right, shine.right);
            plug.top = std::min(plug.top, shine.top), plug.bottom = std::max(plug.bottom, shine.bottom);
            plug.count += shine.count;
        }
        return plug;
    };
    const auto centreX = [](const ColourBox& box) { return (box.left + box.right + 1) / 2.0; };
    constexpr double kColdToCap = 0.975 * kRunPixelsPerUnit;
    {
        const testsupport::DecodedPNG image = frameImage(398);
        const ColourBox cold = BoxOf(image, kColdLook), cap = capBox(image);
        EXPECT_NEAR(cold.Width(), 14 / 16.0 * 0.2 * kRunPixelsPerUnit, 1.5);
        EXPECT_NEAR(cold.Height(), 44 / 48.0 * 0.6 * kRunPixelsPerUnit, 1.5);
        EXPECT_NEAR(cap.Width(), 8 / 12.0 * 0.15 * kRunPixelsPerUnit, 1.5);
        EXPECT_NEAR(cap.Height(), 36 / 40.0 * 0.5 * kRunPixelsPerUnit, 1.5);
        EXPECT_NEAR(centreX(cold) - centreX(cap), kColdToCap, 1.5) << "the cap not at the body's back";
        EXPECT_NEAR((cold.top + cold.bottom) / 2.0, (cap.top + cap.bottom) / 2.0, 1.0);
        EXPECT_EQ(BoxOf(image, kSparks).count + BoxOf(image, kFireParticles).count, 0) << "sparks or fire before the press";
    }
    bool sparked = false, shaken = false;
    for (int frame = 401; frame <= 414; ++frame)
    {
        const testsupport::DecodedPNG image = frameImage(frame);
        const ColourBox cold = BoxOf(image, kColdLook), cap = capBox(image), sparks = BoxOf(image, kSparks);
        ASSERT_GT(cold.count, 0) << frame;
        ASSERT_GT(cap.count, 0) << frame;
        const double along = centreX(cold) - centreX(cap) - kColdToCap;
        const double across = (cap.top + cap.bottom) / 2.0 - (cold.top + cold.bottom) / 2.0;
        EXPECT_LE(std::hypot(along, across), 0.1 * kRunPixelsPerUnit + 1.5) << "the cap shook too far at frame " << frame;
        shaken = shaken || std::hypot(along, across) >= 1.5;
        if (sparks.count > 0)
        {
            sparked = true;
            // A spark just born at the nozzle may overhang the cap's edge by a pixel of its own size;
            // one flying forwards would be well in front of it.
            EXPECT_LE(sparks.right, centreX(cap) + 0.075 * kRunPixelsPerUnit + 1) << "sparks in front of the nozzle at frame " << frame;
        }
        EXPECT_EQ(BoxOf(image, kFireParticles).count, 0) << "fire before ignition at frame " << frame;
    }
    EXPECT_TRUE(sparked) << "no sparks between the press and ignition";
    EXPECT_TRUE(shaken) << "the cap did not shake";
    {
        const testsupport::DecodedPNG image = frameImage(425);
        const ColourBox glow = BoxOf(image, kFlame), cap = capBox(image), fire = BoxOf(image, kFireParticles);
        EXPECT_EQ(BoxOf(image, kSparks).count, 0) << "sparks after ignition";
        EXPECT_GT(fire.count, 0) << "no flame particles in the burn";
        EXPECT_LT(fire.left, glow.left) << "the flame particles not behind the rocket";
        // Thrown at ignition, some eight frames later the cap is over 3 units (150 pixels) behind.
        if (cap.count > 0)
        {
            EXPECT_LT(cap.right, glow.left - 100) << "the cap still at the nozzle";
        }
    }
    EXPECT_GT(BoxOf(frameImage(424), kColdLook).count, 0) << "the cold look gone above half level";
    EXPECT_EQ(BoxOf(frameImage(430), kColdLook).count, 0) << "the cold look below half level";
    EXPECT_GT(BoxOf(frameImage(480), kFireParticles).count, 0) << "no flame particles late in the burn";
    for (int frame : {535, 600})
    {
        const testsupport::DecodedPNG image = frameImage(frame);
        EXPECT_EQ(BoxOf(image, kFireParticles).count + BoxOf(image, kSparks).count + capBox(image).count, 0)
            << "fire, sparks or the cap after the burn at frame " << frame;
    }

    // The hook, shot at frame 490 as the machine reaches the gap, hits the beam's underside about 30
    // frames later and stays there, caught a few pixels into the beam's drawing but never above its
    // middle (the view follows the machine: the tip keeps its place against the beam's left end) until
    // it is let go at frame 565.
    int offset = 0;
    for (int frame = 541; frame <= 561; frame += 4)
    {
        testsupport::DecodedPNG image;
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, frame), image));
        const ColourBox beam = BoxOf(image, kBeam), tip = BoxOf(image, kHookTip);
        ASSERT_GT(beam.count, 0) << frame;
        ASSERT_GT(tip.count, 0) << frame;
        EXPECT_LE(tip.top, beam.bottom + 1) << "the tip away from the beam at frame " << frame;
        EXPECT_GT(tip.bottom, (beam.top + beam.bottom) / 2) << "the tip above the beam's underside at frame " << frame;
        if (frame == 541)
            offset = tip.left - beam.left;
        EXPECT_NEAR(tip.left - beam.left, offset, 6) << "the tip slid along the beam at frame " << frame;
    }

    ASSERT_NO_FATAL_FAILURE(demoframes::ExpectSameFrames(m_Folder, kFrames));
}
}  // namespace partslevelreplaytests
