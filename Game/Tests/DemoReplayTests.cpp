// The demo's contraption level played by the player program, twice, each in a process of its own,
// headless in fixed-delta mode with the same scripted taps: the intro sped up, Play, the wheels'
// and the engines' controls. Both runs drive into the goal, complete the level (its HUD panel hides, the best score is
// in the save file once the player has exited) and present the same frames, byte for byte. The level
// fades in from black, and its two zones are drawn at their active size in the frame the run starts
// and are gone (shrunk and moved away) a second later.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Game/Framework/GameConfig.h"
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

constexpr int kFrames = 640;
// The level allows six parts (a core, two frames, an engine, two wheels) and the run collects no
// item: at most a quarter collected scores the items left, 500 each.
constexpr int kExpectedBestScore = 6 * 500;
// Taps in window points (origin top left): a touch in the intro speeds the flight up, then Play
// (the HUD's lower right button), the motor wheels' control (lower left) and the engines' (beside it).
const char* const kTaps[][3] = {
    {"110", "480", "100"}, {"200", "896", "576"}, {"220", "64", "576"}, {"225", "192", "576"}};

struct Pixel
{
    int r, g, b;
};

Pixel At(const testsupport::DecodedPNG& image, int x, int y)
{
    const size_t at = (static_cast<size_t>(y) * image.width + x) * 4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
}

bool operator==(const Pixel& a, const Pixel& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

constexpr Pixel kSky{153, 204, 255};
constexpr Pixel kZoneFill{255, 255, 102};
constexpr Pixel kZoneOutline{51, 51, 153};

// The Play tap's press reaches the game in frame 201 and its release, which starts the run, in 202.
constexpr int kRunStartFrame = 202;

// The build view, worked out from the level: the start point (0, 1.5) plus the director's build
// preset (0, 0, -7), kept inside the level's bounds: the camera stands at (0.5, 1.5) with an
// orthographic size of 7 on the 960 x 640 screen.
constexpr float kPixelsPerUnit = 320.0f / 7.0f;
struct ScreenPoint
{
    float x, y;
};
ScreenPoint ToScreen(float x, float y) { return {480 + (x - 0.5f) * kPixelsPerUnit, 320 - (y - 1.5f) * kPixelsPerUnit}; }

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
    for (float degrees = ring.fromDegrees; degrees <= ring.toDegrees; degrees += 30)
        for (const auto& sample : samples)
        {
            const float angle = degrees * 3.14159265f / 180;
            const int x = static_cast<int>(std::lround(centre.x + sample.radius * std::cos(angle)));
            const int y = static_cast<int>(std::lround(centre.y - sample.radius * std::sin(angle)));
            const Pixel seen = At(image, x, y);
            EXPECT_TRUE(seen == sample.colour) << name << " at " << degrees << " degrees, " << sample.radius << " px: ("
                                               << seen.r << ", " << seen.g << ", " << seen.b << ")";
        }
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
    std::string Frame(int run, int frame) const
    {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
        return m_Folder.File("frames" + std::to_string(run)) + name;
    }
    std::vector<std::string> Environment(int run) const
    {
        const std::string home = m_Folder.File("home" + std::to_string(run));
        return {"XDG_DATA_HOME=" + home, "HOME=" + home};
    }
    std::string SaveFile(int run) const { return m_Folder.File("home" + std::to_string(run)) + "/zelvo/Documents/progress.dat"; }

    testsupport::TempDirectory m_Folder;
};

TEST_F(DemoReplayTest, TwoRunsWithTheSameTapsReachTheGoalAndShowTheSameFrames)
{
    const std::string bundle = m_Folder.File("Demo");
    const ProgramRun compiled = RunProgram({SCENE_COMPILER_PROGRAM, LEVEL_DESCRIPTION, bundle + "/Data"}, m_Folder.Path(), {});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;

    for (int run = 0; run < 2; ++run)
    {
        std::vector<std::string> arguments = {PLAYER_PROGRAM, "--headless", "--frames", std::to_string(kFrames), "--png",
                                              m_Folder.File("frames" + std::to_string(run)), "--bundle", bundle,
                                              "-fixedDeltaTime", "0.02"};
        for (const auto& tap : kTaps)
            arguments.insert(arguments.end(), {"--tap", tap[0], tap[1], tap[2]});
        const ProgramRun played = RunProgram(arguments, m_Folder.Path(), Environment(run));
        ASSERT_EQ(played.exitCode, 0) << played.output;
        EXPECT_EQ(played.output.find("Exception:"), std::string::npos) << played.output;
    }

    // The level fades in from black within its first frames: the Play button darkened, then its own colour.
    {
        testsupport::DecodedPNG first, later;
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, 1), first));
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, 11), later));
        EXPECT_LT(At(first, 896, 576).g, 153);
        EXPECT_TRUE(At(later, 896, 576) == (Pixel{0, 153, 0}));
    }

    // The round zone at (4, 5), size 1 with an outline 0.3 wide; the cone zone at (8, 0.5), size 2,
    // its cap circle 2 * sqrt(2) above the apex, its apex disc of radius 0.5 with an outline of 0.5.
    // Only the parts that nothing else covers are checked: the cap circle's upper half and the apex
    // disc's sides above the ground.
    {
        testsupport::DecodedPNG atStart, later;
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, kRunStartFrame), atStart));
        ExpectZoneDrawn(atStart, {4, 5, 1.0f, 1.3f, 0, 330}, "round zone");
        ExpectZoneDrawn(atStart, {8, 0.5f + 2 * std::sqrt(2.0f), 2.0f, 2.3f, 0, 180}, "cone's cap");
        ExpectZoneDrawn(atStart, {8, 0.5f, 0.5f, 1.0f, 190, 190}, "cone's apex disc");
        ExpectZoneDrawn(atStart, {8, 0.5f, 0.5f, 1.0f, 350, 350}, "cone's apex disc");
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, kRunStartFrame + 50), later));
        EXPECT_EQ(CountZonePixels(later), 0);
    }

    // The HUD's Play button (0, 153, 0) shows until the level completes; then its panel hides and
    // the ground (51, 153, 51) is seen there.
    int hiddenFrom = 0;
    for (int frame = 11; frame <= kFrames && hiddenFrom == 0; frame += 10)
    {
        testsupport::DecodedPNG image;
        ASSERT_TRUE(testsupport::DecodePNGFile(Frame(0, frame), image)) << frame;
        const Pixel play = At(image, 896, 576);
        if (play.r == 51 && play.g == 153 && play.b == 51)
            hiddenFrom = frame;
        else
            ASSERT_TRUE(play.r == 0 && play.g == 153 && play.b == 0) << "frame " << frame << ": " << play.r << ", " << play.g;
    }
    EXPECT_GT(hiddenFrom, 230) << "not before the run";
    EXPECT_NE(hiddenFrom, 0) << "the level completed within the frames";

    for (int frame = 1; frame <= kFrames; ++frame)
    {
        std::string first, second;
        ASSERT_TRUE(testsupport::ReadFileBytes(Frame(0, frame), first)) << frame;
        ASSERT_TRUE(testsupport::ReadFileBytes(Frame(1, frame), second)) << frame;
        ASSERT_TRUE(first == second) << "frame " << frame << " differs between the runs";
    }
    EXPECT_FALSE(std::filesystem::exists(Frame(0, kFrames + 1)));

    // The best score the level-complete sequence stored, read back from each run's save file.
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_TRUE(std::filesystem::exists(SaveFile(run)));
        managed::Ref<Game::SaveFileStore> store = managed::New<Game::SaveFileStore>(
            managed::String::FromUtf8(SaveFile(run)), true, Game::GameConfig::Current()->SaveFilePassword);
        store->Load();
        EXPECT_EQ(store->GetInt(managed::String::FromUtf8("Demo_bestScore"), -1), kExpectedBestScore) << "run " << run;
        // The level's theme object names the theme.
        EXPECT_EQ(store->GetString(managed::String::FromUtf8("LevelTheme"), managed::String::FromUtf8(""))->ToUtf8(), "Theme")
            << "run " << run;
    }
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
