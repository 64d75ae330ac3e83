// The demo's contraption level played by the player program, twice, each in a process of its own,
// headless in fixed-delta mode with the same scripted input: the intro sped up; a frame, the engine
// and the two wheels dragged from the part tray into the cells around the level's core (the layout of
// the demo's preset machine); Play, the wheels' and the engines' controls. The frame after the last
// placement is the image worked out by hand; both runs drive into the goal, complete the level (the
// running overlay with its pause button hides, the best score is in the save file once the player
// has exited) and present the same frames, byte for byte. The level fades in from black, and its two
// zones are drawn at their active size in the frame the run starts and are gone (shrunk and moved
// away) a second later. The goal's cloth banner shows in the first frame where it was hung. The core's
// face idles and blinks while building and shows a face of motion in the run. The watching creature
// beside the goal turns its eyes to the core once a run brings it near. The run goes through the part
// box on the route, which stays found in the save file: a later play over it shows the box without
// its mark and pays nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Game/Contraption/PartKind.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Tests/DemoFrames.h"
#include "Game/Utility/SaveFileStore.h"
#include "Platform/Managed/Class.h"
#include "Platform/Managed/Image.h"
#include "ScriptApi/UI/PlayerEngineAssembly.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demoreplaytests
{
using testsupport::ProgramRun;
using testsupport::RunProgram;

constexpr int kFrames = 1010;
// From the level's completion to the end of the results screen's presentation, with some frames to spare.
constexpr int kPresentationFrames = 345;
// The level allows nine parts (four frames, an engine, two wheels, a rocket, a hook) and the run
// collects no item: at most a quarter collected scores the items left, 500 each.
constexpr int kExpectedBestScore = 9 * 500;
// Window points are pixels. The build view shows ten units in 640 rows (64 pixels a unit) around the
// build point (0, 1.5): grid cell (x, y) is the square of 64 pixels around (480 + 64 x, 320 - 64 y).
// The tray's items, 120 pixels apart, are centred on row 568 at 240 (frames), 360 (engine), 480
// (wheels), 600 (rocket) and 720 (hook). A part from the tray floats three units (192 pixels) above
// the finger, so a drop into a cell lets go 192 pixels below it.
const char* const kTaps[][3] = {
    {"110", "480", "100"}, {"290", "896", "461"}, {"310", "64", "461"}, {"315", "192", "461"}};
const char* const kDrags[][6] = {
    {"220", "240", "568", "544", "448", "10"},  // a frame into (1, 1)
    {"235", "360", "568", "416", "448", "10"},  // the engine into (-1, 1)
    {"250", "480", "568", "416", "512", "10"},  // a wheel into (-1, 0)
    {"265", "480", "568", "544", "512", "10"},  // a wheel into (1, 0), let go after frame 276
};
constexpr int kBuiltFrame = 280;

using demoframes::At;
using demoframes::Pixel;

bool In(int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }

// Whether a point (pixels from the centre) lies inside a wheel's disc: the 32-gon of that radius
// with a corner on the +x axis, tested against the edge of the point's segment.
bool InWheelDisc(double dx, double dy, double radius)
{
    const double segment = 2 * M_PI / 32;
    double angle = std::atan2(dy, dx);
    if (angle < 0)
        angle += 2 * M_PI;
    const int k = static_cast<int>(angle / segment);
    const double x0 = radius * std::cos(k * segment), y0 = radius * std::sin(k * segment);
    const double x1 = radius * std::cos((k + 1) * segment), y1 = radius * std::sin((k + 1) * segment);
    return (x1 - x0) * (dy - y0) - (y1 - y0) * (dx - x0) > 0;
}

// The build screen after the last placement, by hand. The world camera draws the sky, the ground up
// to y = 0 (row 416), the markers of the five empty cells of the grid of five columns and two rows
// (each a 0.3 unit square, 19.2 pixels: for cell (0, 0) the pixels whose centres are inside, 470 to
// 489 and 310 to 329) and the five parts; then the interface camera (64 pixels a unit, centred on
// the window) draws the HUD buttons, the top row of push buttons and the tray: each item a 96-pixel
// back, its part's icon of 84 pixels, and the remaining count in the box font, one glyph of 8 by 10
// font pixels of 3 pixels each, 24 pixels right of and 12 below the item's centre.
Pixel BuiltScreen(int x, int y)
{
    struct Box
    {
        int left, top, right, bottom;
        Pixel colour;
        // The wheel's disc inscribed in the box.
        bool round = false;
    };
    static const Box boxes[] = {
        // The tray, front to back: counts (3 frames, no engine, no wheel left, a rocket, a hook), icons,
        // backs.
        {264, 580, 288, 610, {255, 255, 255}},
        {384, 580, 408, 610, {255, 255, 255}},
        {504, 580, 528, 610, {255, 255, 255}},
        {624, 580, 648, 610, {255, 255, 255}},
        {744, 580, 768, 610, {255, 255, 255}},
        {198, 526, 282, 610, {153, 102, 51}},
        {318, 526, 402, 610, {102, 102, 102}},
        {438, 526, 522, 610, {51, 51, 51}, true},
        {558, 526, 642, 610, {230, 230, 230}},
        {678, 526, 762, 610, {51, 102, 204}},
        {192, 520, 288, 616, {102, 102, 153}},
        {312, 520, 408, 616, {102, 102, 153}},
        {432, 520, 528, 616, {102, 102, 153}},
        {552, 520, 648, 616, {102, 102, 153}},
        {672, 520, 768, 616, {102, 102, 153}},
        // The HUD: the building overlay's Play (the part kind buttons are the running overlay's);
        // the top row's icons and buttons.
        {848, 528, 944, 624, {0, 153, 0}},
        {341, 17, 371, 47, {0, 255, 255}},
        {465, 17, 495, 47, {128, 0, 255}},
        {589, 17, 619, 47, {0, 255, 0}},
        {326, 2, 386, 62, {64, 64, 64}},
        {450, 2, 510, 62, {64, 64, 64}},
        {574, 2, 634, 62, {64, 64, 64}},
        // The sign-in button (signed out: no cloud service here) and the leaderboard button.
        {877, 6, 928, 58, {153, 153, 153}},
        {813, 6, 864, 58, {51, 153, 255}},
        // The parts: the engine, the core and the frame above; the wheels below, discs of 32 segments
        // with their unturned spokes in front (0.9 by 0.16 units: 57.6 by 10.24 pixels).
        {387, 315, 445, 325, {230, 230, 230}},
        {515, 315, 573, 325, {230, 230, 230}},
        {384, 288, 448, 352, {51, 51, 51}, true},
        {512, 288, 576, 352, {51, 51, 51}, true},
        {384, 224, 448, 288, {102, 102, 102}},
        // The core's idle face, half a unit square in front of it.
        {464, 240, 496, 272, {255, 255, 153}},
        {448, 224, 512, 288, {255, 153, 0}},
        {512, 224, 576, 288, {153, 102, 51}},
        {470, 310, 490, 330, {204, 204, 255}},
        {342, 246, 362, 266, {204, 204, 255}},
        {342, 310, 362, 330, {204, 204, 255}},
        {598, 246, 618, 266, {204, 204, 255}},
        {598, 310, 618, 330, {204, 204, 255}},
        {0, 416, 960, 640, {51, 153, 51}},
    };
    for (const Box& box : boxes)
    {
        const bool inside = box.round ? InWheelDisc(x + 0.5 - (box.left + box.right) / 2.0,
                                                    y + 0.5 - (box.top + box.bottom) / 2.0, (box.right - box.left) / 2.0)
                                      : In(x, y, box.left, box.top, box.right, box.bottom);
        if (inside)
            return box.colour;
    }
    return {153, 204, 255};
}

constexpr Pixel kSky{153, 204, 255};
constexpr Pixel kPlay{0, 153, 0};
constexpr Pixel kPauseButton{255, 153, 0};
constexpr Pixel kPartBoxCrate{204, 153, 102}, kPartBoxMark{51, 204, 51};
constexpr Pixel kZoneFill{255, 255, 102};
constexpr Pixel kZoneOutline{51, 51, 153};

// The level's scenery where the built screen shows it: the zones' colours right of x = 640 above the
// ground, and a white cloud along the top edge.
bool Scenery(const Pixel& seen, int x, int y)
{
    if ((seen == kZoneFill || seen == kZoneOutline) && In(x, y, 640, 0, 960, 416))
        return true;
    return seen == Pixel{255, 255, 255} && In(x, y, 0, 0, 960, 16);
}

// The goal's banner in the intro's view, by hand: 64 pixels a unit, world x = 40 on column 480 and
// y = 0 on row 384. The banner, a 1.8 by 1 unit cloth, hangs from (40.6, 4) to (42.4, 3), and the bar
// holding its top edge, 2 by 0.1 units around (41.5, 4), is drawn in front of it; sky around both.
// The colours are those of the materials, darkened as the whole frame is while the level fades in.
constexpr Pixel kBannerColour{204, 0, 102};
constexpr Pixel kBannerBar{153, 51, 0};
struct WorldBox
{
    double left, top, right, bottom;
};
constexpr WorldBox kBannerCloth{40.6, 4.0, 42.4, 3.0};
constexpr WorldBox kBannerPole{40.5, 4.05, 42.5, 3.95};
bool InWorldBox(const WorldBox& box, int x, int y)
{
    const double worldX = 40 + (x + 0.5 - 480) / 64.0, worldY = (384 - (y + 0.5)) / 64.0;
    return worldX >= box.left && worldX <= box.right && worldY <= box.top && worldY >= box.bottom;
}
// Whether a pixel lies within `pixels` of the box's outline, where the swaying cloth may show either.
bool NearWorldBoxEdge(const WorldBox& box, int x, int y, double pixels)
{
    const double margin = pixels / 64.0;
    const WorldBox outer{box.left - margin, box.top + margin, box.right + margin, box.bottom - margin};
    const WorldBox inner{box.left + margin, box.top - margin, box.right - margin, box.bottom + margin};
    return InWorldBox(outer, x, y) && !InWorldBox(inner, x, y);
}
Pixel Scaled(const Pixel& colour, double factor)
{
    return {int(std::lround(colour.r * factor)), int(std::lround(colour.g * factor)), int(std::lround(colour.b * factor))};
}
bool Near(const Pixel& seen, const Pixel& want)
{
    return std::abs(seen.r - want.r) <= 2 && std::abs(seen.g - want.g) <= 2 && std::abs(seen.b - want.b) <= 2;
}

// The Play tap's press reaches the game in frame 291 and its release, which starts the run, in 292.
constexpr int kRunStartFrame = 292;
// A frame of the build view before the first drag.
constexpr int kZonesSeenFrame = 215;

// The build view: 64 pixels a unit around the build point (0, 1.5), as the built screen above.
constexpr float kPixelsPerUnit = 64.0f;
struct ScreenPoint
{
    float x, y;
};
ScreenPoint ToScreen(float x, float y) { return {480 + x * kPixelsPerUnit, 320 - (y - 1.5f) * kPixelsPerUnit}; }

// Rings of a zone visual around a centre (world units): the fill out to fillRadius, the outline to
// outlineRadius, the sky beyond. Checked at angles from `fromDegrees` to `toDegrees` (counter-clockwise
// on screen), two pixels clear of each edge.
struct ZoneRing
{
    float x, y, fillRadius, outlineRadius, fromDegrees, toDegrees;
};

void ExpectZoneDrawn(const testsupport::DecodedPNG& image, const ZoneRing& ring, const char* name)
{
    const ScreenPoint centre = ToScreen(ring.x, ring.y);
    const float fill = ring.fillRadius * kPixelsPerUnit, outline = ring.outlineRadius * kPixelsPerUnit;
    const struct
    {
        float radius;
        Pixel colour;
    } samples[] = {{0, kZoneFill}, {fill - 2, kZoneFill}, {(fill + outline) / 2, kZoneOutline}, {outline + 4, kSky}};
    int checked = 0;
    for (float degrees = ring.fromDegrees; degrees <= ring.toDegrees; degrees += 30)
        for (const auto& sample : samples)
        {
            const float angle = degrees * 3.14159265f / 180;
            const int x = static_cast<int>(std::lround(centre.x + sample.radius * std::cos(angle)));
            const int y = static_cast<int>(std::lround(centre.y - sample.radius * std::sin(angle)));
            // The build view may show a zone in part only.
            if (x < 0 || y < 0 || x >= static_cast<int>(image.width) || y >= static_cast<int>(image.height))
                continue;
            ++checked;
            const Pixel seen = At(image, x, y);
            EXPECT_TRUE(seen == sample.colour) << name << " at " << degrees << " degrees, " << sample.radius << " px: ("
                                               << seen.r << ", " << seen.g << ", " << seen.b << ")";
        }
    EXPECT_GT(checked, 0) << name << " is not on the screen";
}

// The box around the pixels of one colour, in pixels (an empty box when there are none).
struct ColourBox
{
    int left = 0, top = 0, right = -1, bottom = -1;
    double CentreX() const { return (left + right + 1) / 2.0; }
    double CentreY() const { return (top + bottom + 1) / 2.0; }
    int Width() const { return right - left + 1; }
};

ColourBox BoxOf(const testsupport::DecodedPNG& image, Pixel colour)
{
    ColourBox box{image.width, image.height, -1, -1};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (At(image, x, y) == colour)
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
    return box;
}

int CountZonePixels(const testsupport::DecodedPNG& image)
{
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (At(image, x, y) == kZoneFill || At(image, x, y) == kZoneOutline)
                ++count;
    return count;
}

class DemoReplayTest : public ::testing::Test
{
protected:
    std::string Frame(int run, int frame) const { return demoframes::FrameFile(m_Folder, run, frame); }
    std::vector<std::string> Environment(int run) const
    {
        const std::string home = m_Folder.File("home" + std::to_string(run));
        return {"XDG_DATA_HOME=" + home, "HOME=" + home};
    }
    // The first frame from `from` on whose spot of Play shows (or, with `shown` false, no longer
    // shows) the colour; 0 for none up to the last frame.
    int SpotColourFrom(int run, int from, const Pixel& colour, bool shown = true) const
    {
        for (int frame = from; frame <= kFrames; ++frame)
        {
            testsupport::DecodedPNG image;
            if (!testsupport::DecodePNGFile(Frame(run, frame), image))
                return 0;
            if ((At(image, 896, 576) == colour) == shown)
                return frame;
        }
        return 0;
    }
    std::string SaveFile(int run) const { return m_Folder.File("home" + std::to_string(run)) + "/zelvo/Documents/progress.dat"; }

    testsupport::TempDirectory m_Folder;
};

TEST_F(DemoReplayTest, TwoRunsThatBuildTheMachineShowTheHandWorkedScreenReachTheGoalAndTheSameFrames)
{
    const std::string bundle = m_Folder.File("Demo");
    const ProgramRun compiled = RunProgram({SCENE_COMPILER_PROGRAM, LEVEL_DESCRIPTION, bundle + "/Data"}, m_Folder.Path(), {});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;

    for (int run = 0; run < 2; ++run)
    {
        std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, bundle, run, kFrames);
        for (const auto& tap : kTaps)
            arguments.insert(arguments.end(), {"--tap", tap[0], tap[1], tap[2]});
        for (const auto& drag : kDrags)
            arguments.insert(arguments.end(), {"--drag", drag[0], drag[1], drag[2], drag[3], drag[4], drag[5]});
        const ProgramRun played = RunProgram(arguments, m_Folder.Path(), Environment(run));
        ASSERT_EQ(played.exitCode, 0) << played.output;
        EXPECT_EQ(played.output.find("Exception:"), std::string::npos) << played.output;
    }

    // The built screen; the shuttle, on a clock of its own in the sky between the top row and the
    // grid, is left out where it is seen, and so are the level's scenery: its zones at the right (checked
    // below) and the cloud drifting along the top edge.
    testsupport::DecodedPNG built;
    ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, kBuiltFrame), built));
    ASSERT_EQ(built.width, 960);
    ASSERT_EQ(built.height, 640);
    int wrong = 0;
    for (int y = 0; y < built.height; ++y)
        for (int x = 0; x < built.width; ++x)
        {
            const Pixel seen = At(built, x, y);
            const Pixel want = BuiltScreen(x, y);
            if (seen == want || (seen == Pixel{255, 0, 255} && In(x, y, 0, 64, 960, 128)) || Scenery(seen, x, y))
                continue;
            if (++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << seen.r << ", " << seen.g << ", " << seen.b
                              << " instead of " << want.r << ", " << want.g << ", " << want.b;
        }
    EXPECT_EQ(wrong, 0) << "pixels unlike the hand-worked screen";

    // The level fades in from black within its first frames: the top row's first button darkened,
    // then its own colour.
    {
        testsupport::DecodedPNG first, later;
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, 1), first));
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, 11), later));
        EXPECT_LT(At(first, 328, 4).g, 64);
        EXPECT_TRUE(At(later, 328, 4) == (Pixel{64, 64, 64}));
    }

    // The first frame of the run shows the goal's banner where it was hung, darkened by the fade by
    // the factor a clear spot of sky gives; the swaying cloth may move its outline by a pixel.
    {
        testsupport::DecodedPNG first;
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, 1), first));
        const double fade = At(first, 576, 240).b / double(kSky.b);
        ASSERT_GT(fade, 0.1) << "the first frame is black";
        int wrong = 0, banner = 0;
        for (int y = 110; y < 210; ++y)
            for (int x = 505; x < 650; ++x)
            {
                const Pixel seen = At(first, x, y);
                const Pixel want = InWorldBox(kBannerPole, x, y)    ? kBannerBar
                                   : InWorldBox(kBannerCloth, x, y) ? kBannerColour
                                                                    : kSky;
                if (Near(seen, Scaled(kBannerColour, fade)))
                    ++banner;
                if (Near(seen, Scaled(want, fade)) ||
                    (NearWorldBoxEdge(kBannerCloth, x, y, 1.5) && Near(seen, Scaled(kBannerColour, fade))) ||
                    (NearWorldBoxEdge(kBannerCloth, x, y, 1.5) && Near(seen, Scaled(kSky, fade))))
                    continue;
                if (++wrong <= 5)
                    ADD_FAILURE() << "banner frame: pixel (" << x << ", " << y << ") is " << seen.r << ", " << seen.g
                                  << ", " << seen.b;
            }
        EXPECT_EQ(wrong, 0) << "pixels unlike the hand-worked banner";
        EXPECT_GT(banner, 6000) << "the banner is not drawn";
    }

    // The round zone at (4, 5), size 1 with an outline 0.3 wide; the cone zone at (8, 0.5), size 2,
    // its cap circle 2 * sqrt(2) above the apex, its apex disc of radius 0.5 with an outline of 0.5;
    // seen in the build view (the camera starts to move with the run) while the shuttle is clear of
    // them. Only the parts that nothing else covers and the window shows are checked: the cap circle's
    // upper left quarter and the apex disc's left side above the ground.
    {
        testsupport::DecodedPNG building, later;
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, kZonesSeenFrame), building));
        ExpectZoneDrawn(building, {4, 5, 1.0f, 1.3f, 0, 330}, "round zone");
        ExpectZoneDrawn(building, {8, 0.5f + 2 * std::sqrt(2.0f), 2.0f, 2.3f, 120, 180}, "cone's cap");
        ExpectZoneDrawn(building, {8, 0.5f, 0.5f, 1.0f, 190, 190}, "cone's apex disc");
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, kRunStartFrame + 50), later));
        EXPECT_EQ(CountZonePixels(later), 0);
    }

    // Where Play (0, 153, 0) shows while building, the running overlay's pause button (255, 153, 0)
    // shows from the run's start until the level completes, when its overlay hides.
    EXPECT_EQ(SpotColourFrom(0, kBuiltFrame, kPlay), kBuiltFrame);
    const int runFrom = SpotColourFrom(0, kBuiltFrame, kPauseButton);
    EXPECT_GT(runFrom, kRunStartFrame - 1) << "not before the run";
    EXPECT_LT(runFrom, kRunStartFrame + 3);
    const int completeFrom = SpotColourFrom(0, runFrom, kPauseButton, false);
    EXPECT_GT(completeFrom, runFrom + 30);
    EXPECT_NE(completeFrom, 0) << "the level completed within the frames";

    // The core's face, a flat-colour quad per expression: idle and blinking while the player builds,
    // one of the faces of motion (moving, fast, fear, falling) while the run goes on.
    {
        constexpr Pixel kIdleFace{255, 255, 153}, kBlinkFace{26, 26, 128};
        constexpr Pixel kMotionFaces[] = {{102, 204, 255}, {255, 102, 255}, {204, 102, 255}, {255, 153, 51}};
        const auto shows = [](const testsupport::DecodedPNG& image, Pixel colour) {
            for (int y = 64; y < 416; ++y)
                for (int x = 0; x < image.width; ++x)
                    if (At(image, x, y) == colour)
                        return true;
            return false;
        };
        bool idle = false, blink = false, motion = false;
        for (int frame = 150; frame < kRunStartFrame + 100; frame += 2)
        {
            testsupport::DecodedPNG image;
            ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, frame), image)) << frame;
            if (frame < kRunStartFrame)
            {
                idle = idle || shows(image, kIdleFace);
                blink = blink || shows(image, kBlinkFace);
            }
            else if (frame > kRunStartFrame + 2)
                for (const Pixel& face : kMotionFaces)
                    motion = motion || shows(image, face);
        }
        EXPECT_TRUE(idle) << "no idle face while building";
        EXPECT_TRUE(blink) << "no blink while building";
        EXPECT_TRUE(motion) << "no face of motion during the run";
    }

    for (int frame = 1; frame <= kFrames; ++frame)
    {
        std::string first, second;
        ASSERT_TRUE(testsupport::ReadFileBytes(Frame(0, frame), first)) << frame;
        ASSERT_TRUE(testsupport::ReadFileBytes(Frame(1, frame), second)) << frame;
        ASSERT_TRUE(first == second) << "frame " << frame << " differs between the runs";
    }
    EXPECT_FALSE(std::filesystem::exists(Frame(0, kFrames + 1)));

    // The watching creature beside the goal, at (43, 1.6): its eye a square of 0.6 units, its pupil one
    // of 0.25 in front. In the intro, before any run, the pupil rests in the eye's middle; once the run
    // has brought the core to the goal, left of the creature and more than a unit away, the pupil has
    // moved its full 0.035 units towards it (1.6 pixels at the running camera's scale).
    {
        constexpr Pixel kEye{255, 255, 204}, kPupil{51, 0, 51};
        testsupport::DecodedPNG intro, arrived;
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, 5), intro));
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, completeFrom - 1), arrived));
        for (const testsupport::DecodedPNG* image : {&intro, &arrived})
        {
            const ColourBox eye = BoxOf(*image, kEye), pupil = BoxOf(*image, kPupil);
            ASSERT_GT(eye.Width(), 10) << "the creature is not seen";
            ASSERT_GT(pupil.Width(), 4);
            const double pixelsPerUnit = eye.Width() / 0.6;
            const double expectedX = image == &intro ? eye.CentreX() : eye.CentreX() - 0.035 * pixelsPerUnit;
            EXPECT_NEAR(pupil.CentreX(), expectedX, 0.75) << (image == &intro ? "intro" : "arrived");
            EXPECT_NEAR(pupil.CentreY(), eye.CentreY(), 0.75);
        }
    }

    // The level-complete screen once its presentation is over (the button bar is up 5.35 s after the
    // screen starts): the completion row (0.2, 0.2, 0.4) at (0, 1.4) of the interface with its star
    // lit (the goal's yellow) at its left, the badge (one star on its base) at (5.5, 3.4), and the
    // replay and menu buttons (the Play button's green) at (-1, -3.2) and (1, -3.2); 64 pixels a
    // unit around the window's centre (480, 320). The rows are 5 by 0.7 units; the goal's icon sits
    // at the completion row's middle.
    ASSERT_LE(completeFrom + kPresentationFrames, kFrames) << "completed at frame " << completeFrom;
    {
        testsupport::DecodedPNG shown;
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, kFrames), shown));
        const Pixel row{51, 51, 102}, star{255, 204, 0}, button{0, 153, 0};
        EXPECT_EQ(At(shown, 480 + 140, 230), row) << "the completion row, right of its goal's icon";
        EXPECT_EQ(At(shown, 480 - 134, 230), star) << "its star";
        EXPECT_EQ(At(shown, 480 - 134, 230 + 51), row) << "the first challenge row, no star";
        EXPECT_EQ(At(shown, 832, 102), star) << "the badge's one star";
        EXPECT_EQ(At(shown, 832 + 38, 102), row) << "the badge's base";
        EXPECT_EQ(At(shown, 416, 525), button) << "replay";
        EXPECT_EQ(At(shown, 544, 525), button) << "menu";
    }

    // The best score the level-complete sequence stored, read back from each run's save file.
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_TRUE(std::filesystem::exists(SaveFile(run)));
        managed::Ref<Game::SaveFileStore> store = managed::New<Game::SaveFileStore>(
            managed::String::FromUtf8(SaveFile(run)), true, Game::GameConfig::Current()->SaveFilePassword);
        store->Load();
        EXPECT_EQ(store->GetInt(managed::String::FromUtf8("Demo_bestScore"), -1), kExpectedBestScore) << "run " << run;
        // The results screen's record: the level completed with one star (the level is not timed,
        // so it has no best time).
        EXPECT_EQ(store->GetInt(managed::String::FromUtf8("Demo_completed"), -1), 1) << "run " << run;
        EXPECT_EQ(store->GetInt(managed::String::FromUtf8("Demo_rating"), -1), 1) << "run " << run;
        // The level's theme object names the theme.
        EXPECT_EQ(store->GetString(managed::String::FromUtf8("LevelTheme"), managed::String::FromUtf8(""))->ToUtf8(), "Theme")
            << "run " << run;
    }

    // The part box on the route, at (14, 0.7): seen ahead of the machine, gone once the machine has
    // run through it, and found for good in the save file, its one frame granted to the level.
    const auto shown = [this](int run, int frame, Pixel colour) {
        testsupport::DecodedPNG image;
        EXPECT_TRUE(testsupport::DecodePNGFile(Frame(run, frame), image)) << frame;
        return BoxOf(image, colour).right >= 0;
    };
    EXPECT_TRUE(shown(0, 400, kPartBoxCrate)) << "the part box ahead of the machine";
    EXPECT_TRUE(shown(0, 400, kPartBoxMark)) << "its mark of a box not found yet";
    for (int frame = 480; frame <= kFrames; frame += 10)
        EXPECT_FALSE(shown(0, frame, kPartBoxCrate)) << "the part box still shows at frame " << frame;
    const auto boxRecord = [this](int run) {
        managed::Ref<Game::SaveFileStore> store = managed::New<Game::SaveFileStore>(
            managed::String::FromUtf8(SaveFile(run)), true, Game::GameConfig::Current()->SaveFilePassword);
        store->Load();
        return std::tuple{store->GetInt(managed::String::FromUtf8("Demo_part_FrameBox"), -1),
                          store->GetInt(managed::String::FromUtf8("Demo_part_" + Game::PartKindName(5)->ToUtf8()), -1),
                          store->GetInt(managed::String::FromUtf8("configcounter_PartBoxRewards"), -1)};
    };
    EXPECT_EQ(boxRecord(0), (std::tuple{1, 1, 2})) << "the box opened, one frame granted, the shipped reward of 2 paid";
    // A second play over the first one's save: the box shows without its mark and pays nothing again.
    {
        std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, bundle, 2, kFrames);
        for (const auto& tap : kTaps)
            arguments.insert(arguments.end(), {"--tap", tap[0], tap[1], tap[2]});
        for (const auto& drag : kDrags)
            arguments.insert(arguments.end(), {"--drag", drag[0], drag[1], drag[2], drag[3], drag[4], drag[5]});
        const ProgramRun played = RunProgram(arguments, m_Folder.Path(), Environment(0));
        ASSERT_EQ(played.exitCode, 0) << played.output;
    }
    EXPECT_TRUE(shown(2, 400, kPartBoxCrate)) << "the found box ahead of the machine";
    EXPECT_FALSE(shown(2, 400, kPartBoxMark)) << "a found box shows its mark";
    EXPECT_EQ(boxRecord(0), (std::tuple{1, 1, 2})) << "the box paid again";
}

// A swipe across the building screen opens the overview, whose goals panel shows the level's goal:
// its row, 1.5 units (96 pixels) square around (0, 2.5) of the interface, and on it the goal's
// yellow icon, 0.75 of the row (72 pixels).
TEST_F(DemoReplayTest, ASwipeOpensTheOverviewWhoseGoalsPanelShowsTheLevelsGoal)
{
    const std::string bundle = m_Folder.File("Demo");
    const ProgramRun compiled = RunProgram({SCENE_COMPILER_PROGRAM, LEVEL_DESCRIPTION, bundle + "/Data"}, m_Folder.Path(), {});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    const ProgramRun played = RunProgram({PLAYER_PROGRAM, "--headless", "--frames", "250", "--png", m_Folder.File("frames0"),
                                          "--bundle", bundle, "-fixedDeltaTime", "0.02", "--tap", "110", "480", "100",
                                          "--drag", "220", "100", "200", "700", "200", "10"},
                                         m_Folder.Path(), Environment(0));
    ASSERT_EQ(played.exitCode, 0) << played.output;
    EXPECT_EQ(played.output.find("Exception:"), std::string::npos) << played.output;

    testsupport::DecodedPNG before, after;
    ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, 220), before));
    ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, 250), after));
    EXPECT_EQ(At(before, 480, 160), (Pixel{153, 204, 255})) << "no goals panel while building";
    for (const auto& [x, y] : {std::pair{445, 125}, {480, 160}, {515, 195}})
        EXPECT_EQ(At(after, x, y), (Pixel{255, 204, 0})) << "the goal's icon at " << x << ", " << y;
    for (const auto& [x, y] : {std::pair{435, 115}, {525, 205}, {440, 160}})
        EXPECT_EQ(At(after, x, y), (Pixel{51, 51, 102})) << "its row at " << x << ", " << y;
}

// What the engine assembly of this program lacks: the class, or the method of the class, named by
// "[ZelvoEngine.dll]Namespace.Class".
bool EngineLacks(const std::string& qualifiedClass, const char* method)
{
    const std::string prefix = "[ZelvoEngine.dll]";
    if (qualifiedClass.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string name = qualifiedClass.substr(prefix.size());
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    managed::Class* klass = OpenPlayerEngineAssembly()->FindClass(name.substr(0, dot), name.substr(dot + 1));
    return klass == nullptr || (method != nullptr && klass->FindMethod(method) == nullptr);
}

// The compiler makes a script manager over the level's assemblies to learn its script classes. It
// reports no engine class or method that the engine assembly has (the manager once woke before it
// knew its assemblies and reported every one), and names each missing one once, in one line for the
// assembly rather than an error each.
TEST_F(DemoReplayTest, CompilingTheLevelReportsOnlyWhatTheEngineAssemblyLacks)
{
    const ProgramRun compiled =
        RunProgram({SCENE_COMPILER_PROGRAM, LEVEL_DESCRIPTION, m_Folder.File("Demo") + "/Data"}, m_Folder.Path(), {});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    EXPECT_EQ(compiled.output.find("ZelvoEngine.MonoBehaviour"), std::string::npos) << compiled.output;
    EXPECT_EQ(compiled.output.find("Unable to find"), std::string::npos) << compiled.output;

    const std::string prefix = "[ZelvoEngine.dll] lacks ";
    std::map<std::string, int> seen;
    int lines = 0;
    std::istringstream output(compiled.output);
    for (std::string line; std::getline(output, line);)
    {
        if (line.compare(0, prefix.size(), prefix) != 0)
            continue;
        ++lines;
        const size_t colon = line.find(": ");
        ASSERT_NE(colon, std::string::npos) << line;
        std::istringstream names(line.substr(colon + 2));
        for (std::string name; std::getline(names, name, ',');)
        {
            if (!name.empty() && name[0] == ' ')
                name.erase(0, 1);
            const size_t method = name.find("::");
            if (method == std::string::npos)
                EXPECT_TRUE(EngineLacks("[ZelvoEngine.dll]" + name, nullptr)) << name;
            else
                EXPECT_TRUE(EngineLacks("[ZelvoEngine.dll]" + name.substr(0, method), name.c_str() + method + 2))
                    << name;
            EXPECT_EQ(++seen[name], 1) << name;
        }
    }
    EXPECT_LE(lines, 1) << compiled.output;
}
}  // namespace demoreplaytests
