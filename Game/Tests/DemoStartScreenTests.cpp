// The demo's start screen played by the player program, headless in fixed-delta mode with its scripted
// input (Data/Demo/start-screen.args): its drawn screen (the menus' sky and hills, the framed board
// with Play and Message on the drawn buttons, the coin counter with its coin and its amount in sprite
// digits) and the message pop-up that Message opens (a framed board, its words with their inline coin,
// the drawn close button) are golden frames, in English and in German; the game is paused under the
// pop-up, its close button closes it, and Play leaves the screen. Played alone, Play loads the
// contraption level, whose frames from the load on are those the level shows when it is the first
// scene (but for two things driven by clocks the start screen has moved on).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/Pixels/ColourArea.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demostartscreentests
{
using testsupport::ProgramRun;
using testsupport::RunProgram;

struct Rgb
{
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// Two things of the level run on clocks that a start screen before it has moved on: the goal
// marker spins with the real time since start-up, and the shuttle's clip runs one frame apart from
// the level's script time after a scene load than at start-up (its square, where the clip may put
// it, is left out).
// The goal's cloth banner starts stepping when its level loads, one fixed step apart on the two ways
// in. The banner and the marker are found in each frame by the flat colours of their drawings (the
// cloth's magenta folds, the marker's orange face) and their boxes, a little grown, are left out.
constexpr Rgb kGoalMarker{255, 102, 0};

// The shuttle's unit square at height 3.5 in the level's interface camera (64 pixels a unit, x 1000
// at the middle column): its clip swings x from 996 to 1004 and back in 4 s, frame n being n steps
// of 0.02 s in. A pixel within a pixel of the square at the frame before, at or after `frame`.
bool ShuttleNear(int x, int y, int frame)
{
    for (int step = frame - 1; step <= frame + 1; ++step)
    {
        const double swing = std::fmod(step * 0.02, 4.0);
        const double centreX = 480 + (996 + 4 * (swing <= 2 ? swing : 4 - swing) - 1000) * 64;
        if (std::fabs(x + 0.5 - centreX) <= 33 && std::fabs(y + 0.5 - (320 - 3.5 * 64)) <= 33)
            return true;
    }
    return false;
}

// Frames of the scripted input: the screen as it starts; the pop-up shown, and still the same half a
// second later, the game paused under it; the screen back once the close button's press is over; a
// frame after Play. Message is tapped in frame 40: the pop-up opens within the frames from there to
// the pop-up's frame.
constexpr int kStartFrame = 3, kMessageFrame = 40, kPopupFrame = 60, kPausedFrame = 90, kClosedFrame = 190, kAfterPlayFrame = 400;

class DemoStartScreenTest : public ::testing::Test
{
protected:
    // The shared bundle of that name, whose compile is checked.
    void Compile(const std::string& name)
    {
        const ProgramRun compiled = demobundles::Compiled(name);
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    }
    // Frames of a run of the bundle, as PNG files in the named folder, with the given taps (frame, x, y)
    // and further switches (which frames to write).
    // `count` 0 plays the switches' own frame count.
    void Play(const std::string& bundle, const std::string& frames, int count, const std::vector<std::vector<int>>& taps,
              const std::vector<std::string>& switches = {}, const std::vector<std::string>& environment = {})
    {
        const std::string home = m_Folder.File(frames + "-home");
        std::vector<std::string> arguments = {PLAYER_PROGRAM, "--headless", "--png", m_Folder.File(frames), "--bundle", bundle,
                                              "-fixedDeltaTime", "0.02"};
        for (const std::vector<int>& tap : taps)
            arguments.insert(arguments.end(), {"--tap", std::to_string(tap[0]), std::to_string(tap[1]), std::to_string(tap[2])});
        arguments.insert(arguments.end(), switches.begin(), switches.end());
        if (count > 0)
            arguments.insert(arguments.end(), {"--frames", std::to_string(count)});
        std::vector<std::string> extra = {"XDG_DATA_HOME=" + home, "HOME=" + home};
        extra.insert(extra.end(), environment.begin(), environment.end());
        const ProgramRun played = RunProgram(arguments, m_Folder.Path(), extra);
        ASSERT_EQ(played.exitCode, 0) << played.output;
        demoframes::ExpectCleanOutput(played.output);
        EXPECT_EQ(played.output.find("The game configuration"), std::string::npos) << "the demo's configuration reads cleanly";
    }
    std::string Frame(const std::string& frames, int frame) const
    {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
        return m_Folder.File(frames) + name;
    }
    static void Decode(const std::string& path, testsupport::DecodedPNG& image)
    {
        std::string error;
        ASSERT_TRUE(testsupport::DecodePNGFile(path, image, &error)) << path << ": " << error;
        EXPECT_EQ(image.width, 960) << path;
        EXPECT_EQ(image.height, 640) << path;
    }
    // A frame of a run against its golden frame, within a step of rounding.
    int OffGolden(const std::string& frames, int frame, const std::string& golden)
    {
        return demoframes::FileOffGolden(Frame(frames, frame), demoframes::GoldenFrame(LEVEL_DESCRIPTION, golden), 2);
    }

    // The goal marker's orange, or that darkened by the level's fade from black (each channel the
    // same share of it, to the nearest).
    static constexpr testsupport::ColourShade kMarkerShade{{kGoalMarker.r, kGoalMarker.g, kGoalMarker.b}};
    // The cloth's magenta, from its darkest fold (184, 0, 90) to its lightest (214, 16, 110), or
    // that darkened by the fade: green at most 16 and blue within 12 of 100 at the full share
    // (red 199), each plus one.
    static constexpr testsupport::ColourShade kClothShade{{199, 0, 100}, 16, 12, 24, 214};

    struct Box
    {
        int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
        bool Empty() const { return right < left; }
        void Add(int x, int y)
        {
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
        void Add(const Box& other)
        {
            if (!other.Empty())
                Add(other.left, other.top), Add(other.right, other.bottom);
        }
        bool Holds(int x, int y, int margin) const
        {
            return !Empty() && x >= left - margin && x <= right + margin && y >= top - margin && y <= bottom + margin;
        }
    };

    // The box of the pixels of the shade within [x0, x1) x [y0, y1).
    static Box BoxOf(const testsupport::DecodedPNG& image, int x0, int y0, int x1, int y1, const testsupport::ColourShade& shade)
    {
        Box box;
        if (const testsupport::ColourArea found = testsupport::FindShade(image, shade, {x0, y0, x1, y1}); !found.Empty())
            box.Add(found.left, found.top), box.Add(found.right, found.bottom);
        return box;
    }

    // The banner's box in a frame, and the marker's, which hangs beside it: looked for from the
    // banner's left by twice its width, over and under it by its height.
    static void GoalLooks(const testsupport::DecodedPNG& image, Box& banner, Box& marker)
    {
        const Box cloth = BoxOf(image, 0, 0, image.width, image.height, kClothShade);
        banner.Add(cloth);
        if (cloth.Empty())
            return;
        const int w = cloth.right - cloth.left + 1, h = cloth.bottom - cloth.top + 1;
        marker.Add(BoxOf(image, cloth.left - 2 * w, cloth.top - h, cloth.right, cloth.bottom + h, kMarkerShade));
    }

    // A frame of a run, decoded once, with the goal's looks in it found the first time they are needed.
    struct ClockedFrame
    {
        testsupport::DecodedPNG image;
        bool read = false, looked = false;
        Box banner, marker;

        void LookForTheGoal()
        {
            if (!looked)
                GoalLooks(image, banner, marker);
            looked = true;
        }
    };
    static ClockedFrame ReadClockedFrame(const std::string& path)
    {
        ClockedFrame frame;
        std::string error;
        frame.read = testsupport::DecodePNGFile(path, frame.image, &error);
        if (!frame.read)
            ADD_FAILURE() << path << ": " << error;
        return frame;
    }

    // Whether the two frames differ in a pixel outside the goal marker's, the shuttle's and the banner's
    // places (also while the level fades in); `levelFrame` is the first one's frame of the level.
    static bool DiffersBesideTheClocks(ClockedFrame& a, ClockedFrame& b, int levelFrame)
    {
        const testsupport::DecodedPNG &left = a.image, &right = b.image;
        if (!a.read || !b.read || left.width != right.width || left.height != right.height)
            return true;
        // Most frames and rows are equal byte for byte; only the others are read pixel by pixel.
        if (std::memcmp(left.rgba.data(), right.rgba.data(), left.rgba.size()) == 0)
            return false;
        // The goal's looks in both frames, found at the first pixel that differs.
        Box banner, marker;
        bool looked = false;
        const size_t rowBytes = static_cast<size_t>(left.width) * 4;
        for (int y = 0; y < left.height; ++y)
        {
            const uint8_t* leftRow = left.rgba.data() + y * rowBytes;
            const uint8_t* rightRow = right.rgba.data() + y * rowBytes;
            if (std::memcmp(leftRow, rightRow, rowBytes) == 0)
                continue;
            for (int x = 0; x < left.width; ++x)
            {
                const uint8_t* l = leftRow + x * 4;
                const uint8_t* r = rightRow + x * 4;
                if (l[0] == r[0] && l[1] == r[1] && l[2] == r[2])
                    continue;
                if (!looked)
                {
                    a.LookForTheGoal();
                    b.LookForTheGoal();
                    banner.Add(a.banner), banner.Add(b.banner);
                    marker.Add(a.marker), marker.Add(b.marker);
                    looked = true;
                }
                // The cloth's bands and fringe lie within a few pixels of its magenta; the marker's rim
                // within a few of its face.
                const bool clocked = banner.Holds(x, y, 6) || marker.Holds(x, y, 4) || ShuttleNear(x, y, levelFrame);
                if (!clocked)
                    return true;
            }
        }
        return false;
    }

    testsupport::TempDirectory m_Folder;
};

TEST_F(DemoStartScreenTest, TheScriptedInputShowsTheDrawnScreenOpensTheMessagePopupClosesItAndLeavesByPlay)
{
    const std::string bundle = demobundles::Folder("start-screen");
    ASSERT_NO_FATAL_FAILURE(Compile("start-screen"));
    std::vector<int> written = demoframes::Every(kMessageFrame, kPopupFrame, 1);
    written.insert(written.end(), {kStartFrame, kPopupFrame, kPausedFrame, kClosedFrame, kAfterPlayFrame});
    std::vector<std::string> switches = demoframes::OnlyFrames(written);
    const std::vector<std::string> input = demoframes::SceneInput("start-screen");
    switches.insert(switches.end(), input.begin(), input.end());
    ASSERT_NO_FATAL_FAILURE(Play(bundle, "played", 0, {}, switches));
    EXPECT_EQ(OffGolden("played", kStartFrame, "start-screen.png"), 0);
    // The first frame that shows the pop-up shows its words whole, the coin in place of its name.
    int opened = kMessageFrame;
    while (opened < kPopupFrame && OffGolden("played", opened, "start-screen.png") == 0)
        ++opened;
    EXPECT_LT(opened, kPopupFrame) << "the pop-up opens";
    for (int frame = opened; frame <= kPopupFrame; ++frame)
        EXPECT_EQ(OffGolden("played", frame, "start-screen-popup.png"), 0) << "frame " << frame << ", the pop-up's frame " << frame - opened + 1;
    EXPECT_EQ(OffGolden("played", kPausedFrame, "start-screen-popup.png"), 0) << "paused while shown";
    // Closed: the game runs again, the pressed button's animation ends, and the start screen is back.
    EXPECT_EQ(OffGolden("played", kClosedFrame, "start-screen.png"), 0);
    EXPECT_GT(OffGolden("played", kAfterPlayFrame, "start-screen.png"), 100000) << "Play left the screen";
}

// A German system language: the buttons' and the pop-up's words in German, the pop-up's coin inline.
TEST_F(DemoStartScreenTest, AGermanSystemLanguageShowsTheScreensWordsInGerman)
{
    const std::string bundle = demobundles::Folder("start-screen");
    ASSERT_NO_FATAL_FAILURE(Compile("start-screen"));
    std::vector<std::string> switches = demoframes::OnlyFrames({kStartFrame, kPopupFrame});
    const std::vector<std::string> input = demoframes::SceneInput("start-screen");
    switches.insert(switches.end(), input.begin(), input.end());
    ASSERT_NO_FATAL_FAILURE(Play(bundle, "german", kPopupFrame, {}, switches, {"LC_ALL=de_DE.UTF-8"}));
    EXPECT_EQ(OffGolden("german", kStartFrame, "start-screen-de.png"), 0);
    EXPECT_EQ(OffGolden("german", kPopupFrame, "start-screen-popup-de.png"), 0);
    EXPECT_GT(OffGolden("german", kPopupFrame, "start-screen-popup.png"), 500) << "not the English words";
}

TEST_F(DemoStartScreenTest, PlayLoadsTheContraptionLevelWhoseFramesAreThoseOfTheLevelAlone)
{
    constexpr int kLevelFrames = 150, kLatestOffset = 20;
    const std::string level = demobundles::Folder("contraption-level"), start = demobundles::Folder("start-screen");
    ASSERT_NO_FATAL_FAILURE(Compile("contraption-level"));
    ASSERT_NO_FATAL_FAILURE(Compile("start-screen"));
    ASSERT_NO_FATAL_FAILURE(Play(level, "level", kLevelFrames, {}));
    // Play at world (0, 1.5). Its first frame is before any offset.
    ASSERT_NO_FATAL_FAILURE(Play(start, "played", kLevelFrames + 21, {{5, 480, 272}},
                                 demoframes::OnlyFrames(demoframes::Every(2, kLevelFrames + kLatestOffset + 1, 1))));

    // The level loads a few frames after the tap; from then on its intro is frame for frame the one
    // it shows as the first scene. Every offset is tried at once, frame by frame, so that each frame
    // is decoded once; an offset is dropped at its first frame that differs.
    std::vector<int> offsets(kLatestOffset);
    std::iota(offsets.begin(), offsets.end(), 1);
    std::map<int, ClockedFrame> played;  // the frames the offsets left reach from this level frame
    for (int frame = 1; frame <= kLevelFrames && !offsets.empty(); ++frame)
    {
        ClockedFrame levelFrame = ReadClockedFrame(Frame("level", frame));
        played.erase(played.begin(), played.upper_bound(frame));
        std::erase_if(offsets, [&](int offset) {
            auto [at, added] = played.try_emplace(frame + offset);
            if (added)
                at->second = ReadClockedFrame(Frame("played", frame + offset));
            return DiffersBesideTheClocks(levelFrame, at->second, frame);
        });
    }
    const int matchingOffset = offsets.empty() ? 0 : offsets.front();
    EXPECT_GT(matchingOffset, 5) << "the start screen shows until Play";
    EXPECT_NE(matchingOffset, 0) << "no offset after Play shows the level's frames";
}
}  // namespace demostartscreentests
