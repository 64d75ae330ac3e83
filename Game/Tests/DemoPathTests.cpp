// The demo played through the game's own menus by the player program, twice, each in a process of
// its own, headless in fixed-delta mode with the same scripted input: the two splash screens of the
// start-up, the main menu's Play, the first episode of the carousel, level 1 of the grid and, on a
// fresh save, the story strip before it; then three of the episode's levels built and driven to
// their goal as the contraption level's replay does (level 1 paused and resumed on the way), Next on
// each results screen, and the fourth, the closing level, built, run and left by its pause overlay
// for the grid. Each screen shows at its frame; the splashes are the images worked out by
// hand (their words left out and looked for), the drawn main menu, carousel, grid and story their
// golden frames, with the drawn art's flat pixels checked at their places; the save file holds the
// three completions, with one star each but two for the third, the timed level finished within its
// limit, the two runs present the same frames, and a third start on the first run's save opens the
// star-gated set with the stars, shows the same grid and skips the story. Beside it: the default run
// without input, with and without a network, the main menu's drawer with the sound switch and the
// credits, and the star-gated set bought with coins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Game/Framework/GameConfig.h"
#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "Game/Tests/DemoSaves.h"
#include "Game/Utility/SaveFileStore.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/Pixels/ColourArea.h"
#include "TestSupport/PlayerArguments.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demopathtests
{
using demoframes::At;
using demoframes::Pixel;
using testsupport::ProgramRun;
using testsupport::RunProgram;

// The bundle of the default run, beside the start screen's description.
// The screens' first frames (the scene loads take a fixed number of frames in fixed-delta mode): the
// two splashes of 0.6 s each, the second staying until the main menu has loaded.
constexpr int kSecondSplashFrame = 31;
constexpr int kMainMenuFrame = 64;
constexpr int kCarouselFrame = 76;
constexpr int kCarouselAtRestFrame = 100;
constexpr int kGridFrame = 106;
// An open star-gated set shown as new glows half a second (25 frames) after its screen's first frame.
constexpr int kGlowDelay = 25;
// A scene reloaded after a purchase at frame 110 shows from this frame.
constexpr int kReloadFrame = 114;
// The grid shows this many frames after the tap on a pause overlay's back.
constexpr int kGridAfterBackDelay = 4;
// On a fresh save level 1 is told by the story strip first: its first panel fades in from the first
// frame; the first lift of a finger shows its continue button, which starts the level.
constexpr int kStoryFrame = 136;
constexpr int kStoryLiftFrame = 150;
constexpr int kContinueTapFrame = 160;
// Each level's first frame (its fade from black) and the frame its results screen's buttons are up.
constexpr int kLevelFrames[4] = {164, 1224, 2321, 3410};
constexpr int kButtonBarFrames[3] = {1122, 2219, 3308};
constexpr int kNextTapFrames[3] = {1220, 2317, 3406};
// Level 4, the closing level, is built and run as the others, then paused and left by the pause
// overlay's back button (2.5, 0) for the grid.
constexpr int kLevelFourPauseFrame = kLevelFrames[3] - 1 + 340, kLevelFourBackFrame = kLevelFourPauseFrame + 40;
constexpr int kGridAgainFrame = kLevelFourBackFrame + 4;
constexpr int kFrames = kGridAgainFrame + 30;
// Level 1's run is paused (its pause button where Play was) and resumed (the pause overlay's first
// button at (-2.5, 0)) as the pause test does, 40 frames later.
constexpr int kPauseTapFrame = 503;
constexpr int kPausedFrame = 505;
constexpr int kResumeTapFrame = 543;

// Window points are pixels, origin top left. The menus' cameras show 20 units in 640 rows (32 pixels
// a unit) around the window's centre (480, 320). The way to the grid's level 1, the first episode
// at `episodeX` and the taps on it and on level 1 `delay` frames later than on a fresh save:
std::vector<std::string> InputToLevelOne(int episodeX = 480, int delay = 0)
{
    return {"--tap", "72", "480", "384",                                                   // the main menu's Play at (0, -2)
            "--tap", std::to_string(102 + delay), std::to_string(episodeX), "320",        // the first episode, at rest
            "--tap", std::to_string(132 + delay), "280", "160"};                          // level 1, the grid's first cell
}

// The contraption level's replay from its first frame `levelFrame` (see DemoReplayTests): past the
// intro, a frame, the engine and the two wheels into their cells, Play, the wheels and the engine on.
void AddLevelRun(std::vector<std::string>& input, int levelFrame)
{
    const int o = levelFrame - 1;
    for (const auto& [frame, x, y] : std::vector<std::tuple<int, int, int>>{{110, 480, 100}, {290, 896, 461}, {310, 64, 461}, {315, 192, 461}})
        input.insert(input.end(), {"--tap", std::to_string(o + frame), std::to_string(x), std::to_string(y)});
    for (const auto& [frame, x0, x1, y1] : std::vector<std::tuple<int, int, int, int>>{{220, 240, 544, 448}, {235, 360, 416, 448}, {250, 480, 416, 512}, {265, 480, 544, 512}})
        input.insert(input.end(), {"--drag", std::to_string(o + frame), std::to_string(x0), "568", std::to_string(x1), std::to_string(y1), "10"});
}

std::vector<std::string> ScriptedInput()
{
    std::vector<std::string> input = InputToLevelOne();
    // The story strip: a tap anywhere, then its continue button (4 x 2 at (11, -7)).
    input.insert(input.end(), {"--tap", std::to_string(kStoryLiftFrame), "480", "320", "--tap", std::to_string(kContinueTapFrame), "832", "544"});
    for (int level = 0; level < 4; ++level)
    {
        AddLevelRun(input, kLevelFrames[level]);
        if (level == 0)
            input.insert(input.end(), {"--tap", std::to_string(kPauseTapFrame), "896", "461", "--tap", std::to_string(kResumeTapFrame), "320", "320"});
        // The results screen's right button (1.25, -3.2) of the interface camera, 64 pixels a unit: Next
        // after levels 1, 2 and 3.
        if (level < 3)
            input.insert(input.end(), {"--tap", std::to_string(kNextTapFrames[level]), "544", "525"});
    }
    input.insert(input.end(), {"--tap", std::to_string(kLevelFourPauseFrame), "896", "461", "--tap", std::to_string(kLevelFourBackFrame), "640", "320"});
    return input;
}

bool In(int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }
// Where the main menu's button row spins while it unfolds, in its first 16 frames.
bool ButtonRowSweep(int x, int y) { return In(x, y, 620, 430, 960, 640); }

// The splashes by hand: the first a light ground (40 x 24, over the whole view) with the maker's
// drawn mark (6 x 6) in the middle and the maker's line 5 units below it, the second a dark ground
// with the game's title 2 units above the middle and a drawn 12 x 2 bar 3 units below it. The words
// and the drawings are left out of the ground; the words are looked for in their boxes, and each
// drawing fills its box: a dark rim on every side, its flat fill within, the ground at its rounded
// corners and just outside it.
constexpr Pixel kFirstGround{204, 204, 153}, kSecondGround{0, 51, 102};
bool MarkBox(int x, int y) { return In(x, y, 384, 224, 576, 416); }
bool BarBox(int x, int y) { return In(x, y, 288, 384, 672, 448); }
bool FirstSplashWords(int x, int y) { return In(x, y, 300, 450, 660, 510); }
bool SecondSplashWords(int x, int y) { return In(x, y, 180, 215, 780, 300); }
bool FirstSplashLeftOut(int x, int y) { return FirstSplashWords(x, y) || MarkBox(x, y); }
bool SecondSplashLeftOut(int x, int y) { return SecondSplashWords(x, y) || BarBox(x, y); }
Pixel FirstSplash(int, int) { return kFirstGround; }
Pixel SecondSplash(int, int) { return kSecondGround; }
struct SplashSpot
{
    int x, y;
    Pixel colour;
    const char* what;
};
const std::vector<SplashSpot> kMarkSpots{
    {400, 300, {204, 51, 0}, "the mark's fill"},   {480, 224, {122, 31, 0}, "its top rim"},
    {480, 415, {122, 31, 0}, "its bottom rim"},    {384, 320, {122, 31, 0}, "its left rim"},
    {575, 320, {122, 31, 0}, "its right rim"},     {440, 320, {255, 255, 255}, "its wheel"},
    {384, 224, kFirstGround, "its rounded corner"}, {383, 320, kFirstGround, "left of it"},
    {576, 320, kFirstGround, "right of it"},       {480, 416, kFirstGround, "below it"}};
const std::vector<SplashSpot> kBarSpots{
    {300, 440, {255, 204, 51}, "the bar's fill"},  {480, 400, {255, 227, 140}, "its shine"},
    {480, 384, {168, 120, 15}, "its top rim"},     {480, 447, {168, 120, 15}, "its bottom rim"},
    {288, 416, {168, 120, 15}, "its left rim"},    {671, 416, {168, 120, 15}, "its right rim"},
    {288, 384, kSecondGround, "its rounded corner"}, {287, 416, kSecondGround, "left of it"},
    {672, 416, kSecondGround, "right of it"},      {480, 383, kSecondGround, "above it"}};

// The drawn main menu and its drawer are golden frames: the title's board (16 x 3 at (0, 5)) with
// the game's name, the tagline, Play (6 x 3 at (0, -2)) with its word, the drawer's round button
// (2 x 2 at (13, 8.5)) and the hills; the drawer (6 x 12, its middle at (11, 0)) a nine-piece frame
// with the sound switch 3 units up and the credits button 3 units down. The ground, Play's fill and
// the frame's centre are flat by design.
const Pixel kMenuGround{51, 102, 102}, kPlayFill{0, 153, 0}, kPanelFill{204, 204, 204};

// The carousel, the grid, the story and the credits are golden frames (drawn cards, tiles, locks,
// stars, sprite digits and words); the grid's four cells are 133.3 pixels apart from 280, their row
// centred under the title 160 rows from the top, each a green tile (flat at 30 pixels left of and 10
// above its middle) with its number or a lock (flat grey 12 left of and 18 below its middle).
const Pixel kTileFace{63, 174, 36}, kLockBody{85, 85, 85};
const Pixel kBubbleFill{51, 51, 51};
int GridCellPixel(int cell) { return 280 + cell * 400 / 3; }

// The ink boxes of the sound switch's labels above its track on the open drawer: "Off" from world
// x 9.5, "On" from x 11.9, both between the frame's top and the track's knob.
demoframes::InkBox SwitchLabelInk(const testsupport::DecodedPNG& image, bool on)
{
    const int x0 = on ? 855 : 780, x1 = on ? 915 : 852;
    return demoframes::InkWithin(image, x0, 175, x1, 205, kPanelFill);
}

// The mix the player writes: 48,000 stereo frames of two 32-bit floats a second after a 44-byte
// header, 960 a game frame.
size_t MixOffset(int frame) { return 44 + size_t(frame) * 960 * 8; }

// The amplitude of the left channel's part at `frequency` over those game frames (a single-bin
// Fourier sum; a sine of amplitude a gives about a / 2).
double ToneLevel(const std::string& mix, int firstFrame, int endFrame, double frequency)
{
    const double step = 2 * 3.14159265358979 * frequency / 48000;
    double re = 0, im = 0;
    size_t count = 0;
    for (size_t at = MixOffset(firstFrame); at + 8 <= MixOffset(endFrame) && at + 8 <= mix.size(); at += 8, ++count)
    {
        float sample = 0;
        std::memcpy(&sample, mix.data() + at, 4);
        re += sample * std::cos(step * double(count));
        im += sample * std::sin(step * double(count));
    }
    return count == 0 ? 0.0 : std::sqrt(re * re + im * im) / double(count);
}

class DemoPathTest : public ::testing::Test
{
protected:
    void Compile()
    {
        const ProgramRun compiled = demobundles::Compiled("game");
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    }
    // `frames` frames with the given input (and other switches); `before` goes in front of the
    // player (a program it runs under). The run keeps its save in the folder of run `homeRun`
    // (its own by default).
    // The system language is English unless `environment` says otherwise.
    void Play(int run, int frames, const std::vector<std::string>& input, const std::vector<std::string>& before = {}, int homeRun = -1,
              const std::vector<std::string>& environment = {"LC_ALL=C.UTF-8"})
    {
        ExpectCleanRun(RunProgram(Arguments(run, frames, input, before), m_Folder.Path(), Environment(run, homeRun, environment)));
    }
    // A run as Play makes it (in English), started beside the test (its output in a folder of its
    // own); Finish waits for it and checks it as Play does.
    std::unique_ptr<testsupport::StartedProgram> StartPlaying(int run, int frames, const std::vector<std::string>& input, int homeRun = -1)
    {
        const std::string output = m_Folder.File("output" + std::to_string(run));
        std::filesystem::create_directories(output);
        return std::make_unique<testsupport::StartedProgram>(Arguments(run, frames, input, {}), output,
                                                             Environment(run, homeRun, {"LC_ALL=C.UTF-8"}));
    }
    void Finish(testsupport::StartedProgram& program) { ExpectCleanRun(program.Wait()); }
    // The input with the switch that has the run write only the frames `read` (the checks' frames).
    static std::vector<std::string> Writing(std::vector<std::string> input, const std::vector<int>& read)
    {
        const std::vector<std::string> written = demoframes::OnlyFrames(read);
        input.insert(input.end(), written.begin(), written.end());
        return input;
    }
    std::vector<std::string> Arguments(int run, int frames, const std::vector<std::string>& input, const std::vector<std::string>& before)
    {
        std::vector<std::string> arguments = before;
        const std::vector<std::string> player =
            run == m_DigestsOnlyRun ? demoframes::HeadlessDigestRun(m_Program, m_Folder, demobundles::Folder("game"), run, frames)
                                    : demoframes::HeadlessRun(m_Program, m_Folder, demobundles::Folder("game"), run, frames);
        arguments.insert(arguments.end(), player.begin(), player.end());
        arguments.insert(arguments.end(), input.begin(), input.end());
        return arguments;
    }
    std::vector<std::string> Environment(int run, int homeRun, const std::vector<std::string>& environment)
    {
        const std::string home = m_Folder.File("home" + std::to_string(homeRun < 0 ? run : homeRun));
        std::vector<std::string> variables = {"XDG_DATA_HOME=" + home, "HOME=" + home};
        variables.insert(variables.end(), environment.begin(), environment.end());
        return variables;
    }
    void ExpectCleanRun(const ProgramRun& played)
    {
        m_LastOutput = played.output;
        ASSERT_EQ(played.exitCode, 0) << played.output;
        demoframes::ExpectCleanOutput(played.output);
    }
    testsupport::DecodedPNG Image(int frame, int run = 0)
    {
        testsupport::DecodedPNG image;
        std::string error;
        EXPECT_TRUE(testsupport::DecodePNGFile(demoframes::FrameFile(m_Folder, run, frame), image, &error)) << error;
        return image;
    }
    // Pixels of the frame that differ from the image, outside the areas left out.
    int WrongPixels(int frame, const std::function<Pixel(int, int)>& expected, const std::function<bool(int, int)>& leftOut, int run = 0)
    {
        const testsupport::DecodedPNG image = Image(frame, run);
        int wrong = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (!leftOut(x, y) && !(At(image, x, y) == expected(x, y)) && ++wrong <= 5)
                    ADD_FAILURE() << "frame " << frame << " pixel (" << x << ", " << y << ")";
        return wrong;
    }
    void ExpectSpots(int frame, const std::vector<SplashSpot>& spots, int run = 0)
    {
        const testsupport::DecodedPNG image = Image(frame, run);
        for (const SplashSpot& spot : spots)
            EXPECT_EQ(At(image, spot.x, spot.y), spot.colour) << spot.what << " on frame " << frame;
    }
    Pixel Corner(int frame, int run = 0) { return At(Image(frame, run), 5, 5); }
    // A level's sky on the left, below the band its clouds drift in: where they start depends on
    // the shared random generator, which the menus' daily reward calendar reseeds.
    Pixel Sky(int frame, int run = 0) { return At(Image(frame, run), 5, 160); }
    // Pixels of the frame off the golden frame of that name, outside the areas left out.
    int OffGolden(int frame, const std::string& golden, int run = 0, const std::function<bool(int, int)>& leftOut = nullptr)
    {
        return demoframes::FileOffGolden(demoframes::FrameFile(m_Folder, run, frame), demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, golden),
                                         2, leftOut);
    }
    // Words in their box: ink unlike the ground, at least `height` rows high, clear of the box's sides.
    void ExpectWords(int frame, int x0, int y0, int x1, int y1, Pixel ground, int height, int run = 0)
    {
        const demoframes::InkBox ink = demoframes::InkWithin(Image(frame, run), x0, y0, x1, y1, ground);
        EXPECT_GE(ink.Height(), height) << "frame " << frame;
        EXPECT_GT(ink.left, x0) << "frame " << frame;
        EXPECT_LT(ink.right, x1 - 1) << "frame " << frame;
    }
    // The progress file (or, plain, the settings file) that run wrote at its exit.
    managed::Ref<Game::SaveFileStore> SaveOf(int run, const std::string& file = "progress.dat")
    {
        const std::string save = m_Folder.File("home" + std::to_string(run)) + "/zelvo/Documents/" + file;
        if (!std::filesystem::exists(save))
            return nullptr;
        const bool progress = file == "progress.dat";
        managed::Ref<Game::SaveFileStore> store = managed::New<Game::SaveFileStore>(
            managed::String::FromUtf8(save), progress, progress ? Game::GameConfig::Current()->SaveFilePassword : managed::String::Empty());
        store->Load();
        return store;
    }
    // A progress file of those values (and flags set) in run `run`'s save folder, as the game writes it.
    void WriteProgress(int run, const std::vector<std::pair<std::string, int32_t>>& values, const std::vector<std::string>& flags = {})
    {
        ASSERT_TRUE(demosaves::WriteProgress(m_Folder.File("home" + std::to_string(run)), values, flags));
    }
    // Runs 0 and 1 by their frames' digests.
    int FramesDifferingBetweenRuns(int frames)
    {
        const std::vector<std::string> first = demoframes::Digests(m_Folder, 0), second = demoframes::Digests(m_Folder, 1);
        int different = 0;
        for (int frame = 1; frame <= frames; ++frame)
        {
            const size_t index = static_cast<size_t>(frame) - 1;
            EXPECT_LT(index, first.size()) << "frame " << frame;
            EXPECT_LT(index, second.size()) << "frame " << frame;
            if ((index >= first.size() || index >= second.size() || first[index] != second[index]) && ++different <= 3)
                ADD_FAILURE() << "frame " << frame << " differs between the runs";
        }
        return different;
    }

    testsupport::TempDirectory m_Folder;
    // The output of the last run played.
    std::string m_LastOutput;
    // The program Play runs: the player, or the development player for its own switches.
    std::string m_Program = PLAYER_PROGRAM;
    // The run that writes only its frames' digests, no PNG: the one compared with run 0 frame for frame.
    int m_DigestsOnlyRun = -1;
};

TEST_F(DemoPathTest, TheMenusLeadToTheEpisodesLevelsPlayedOneAfterAnotherAndBackToTheGrid)
{
    ASSERT_NO_FATAL_FAILURE(Compile());
    // The second run, whose frames are compared with the first one's, plays beside it.
    m_DigestsOnlyRun = 1;
    const std::unique_ptr<testsupport::StartedProgram> second = StartPlaying(1, kFrames, ScriptedInput());
    std::vector<std::string> inputAndMix = ScriptedInput();
    inputAndMix.insert(inputAndMix.end(), {"--audio-wav", m_Folder.File("path.wav")});
    const std::vector<std::string> digests = demoframes::WritingDigests(m_Folder, 0);
    inputAndMix.insert(inputAndMix.end(), digests.begin(), digests.end());
    // The first run writes just the frames the checks below read.
    std::vector<int> read = {1, kSecondSplashFrame - 1, kSecondSplashFrame, kMainMenuFrame - 1, kMainMenuFrame,
                             kCarouselFrame - 1, kCarouselAtRestFrame, kGridFrame, kStoryFrame - 1, kStoryFrame, kStoryFrame + 24,
                             kStoryLiftFrame + 1, kStoryLiftFrame + 2, kPausedFrame - 1, kPausedFrame, kResumeTapFrame + 2,
                             kButtonBarFrames[0] - 200, kButtonBarFrames[0] - 110, kButtonBarFrames[0] - 80, kGridAgainFrame,
                             kGridAgainFrame + 25};
    for (int level = 0; level < 3; ++level)
        read.insert(read.end(), {kLevelFrames[level], kLevelFrames[level] + 10, kButtonBarFrames[level] - 1, kButtonBarFrames[level]});
    read.insert(read.end(), {kLevelFrames[3], kLevelFrames[3] + 10, kGridAgainFrame - 1, kButtonBarFrames[2] + 20});
    ASSERT_NO_FATAL_FAILURE(Play(0, kFrames, Writing(inputAndMix, read)));
    // The second start (below) plays on the save the first run left, read here first, while the
    // first run's frames are checked.
    managed::Ref<Game::SaveFileStore> store = SaveOf(0);
    ASSERT_TRUE(store);
    constexpr int kDelay = 40;
    constexpr int kSecondStartFrames = kStoryFrame + kDelay + 12;
    const std::unique_ptr<testsupport::StartedProgram> secondStart =
        StartPlaying(2, kSecondStartFrames,
                     Writing(InputToLevelOne(243, kDelay), {kCarouselFrame, kCarouselFrame + kGlowDelay - 5, kCarouselFrame + kGlowDelay + 5,
                                                            kCarouselAtRestFrame + kDelay, kGridFrame + kDelay, kStoryFrame + kDelay}),
                     0);

    // The level's drawn sky, below its clouds, under the fade and faded in.
    const Pixel gridGround{51, 51, 102}, levelSky{156, 203, 245}, levelSkyFading{30, 40, 49}, button{0, 153, 0};
    EXPECT_EQ(WrongPixels(1, FirstSplash, FirstSplashLeftOut), 0) << "the first splash from the first frame";
    EXPECT_EQ(WrongPixels(kSecondSplashFrame - 1, FirstSplash, FirstSplashLeftOut), 0) << "for 0.6 s";
    ExpectSpots(1, kMarkSpots);
    ExpectSpots(kSecondSplashFrame - 1, kMarkSpots);
    ExpectWords(1, 300, 450, 660, 510, kFirstGround, 20);
    EXPECT_EQ(WrongPixels(kSecondSplashFrame, SecondSplash, SecondSplashLeftOut), 0) << "then the second";
    EXPECT_EQ(WrongPixels(kMainMenuFrame - 1, SecondSplash, SecondSplashLeftOut), 0) << "until the main menu has loaded";
    ExpectSpots(kSecondSplashFrame, kBarSpots);
    ExpectSpots(kMainMenuFrame - 1, kBarSpots);
    ExpectWords(kSecondSplashFrame, 180, 215, 780, 300, kSecondGround, 30);
    EXPECT_EQ(OffGolden(kMainMenuFrame, "main-menu.png", 0, ButtonRowSweep), 0) << "the main menu's first frame";
    EXPECT_EQ(At(Image(kMainMenuFrame), 395, 395), kPlayFill) << "Play's fill";
    EXPECT_EQ(At(Image(kMainMenuFrame), 5, 5), kMenuGround);
    // On a fresh save the second entry is the star-gated set, locked with its bubble.
    EXPECT_EQ(OffGolden(kCarouselAtRestFrame, "carousel.png"), 0) << "the carousel at rest";
    // The bubble's body spans x 602-832 and y 141-189, a dark rim round a flat grey centre.
    EXPECT_EQ(At(Image(kCarouselAtRestFrame), 815, 165), kBubbleFill) << "the bubble's centre, right of its words";
    EXPECT_EQ(Corner(kCarouselFrame - 1), (Pixel{51, 102, 102}));

    // The grid: level 1 open (its number's white stroke in the middle), the others locked.
    const testsupport::DecodedPNG grid = Image(kGridFrame);
    EXPECT_EQ(OffGolden(kGridFrame, "grid.png"), 0) << "the grid";
    EXPECT_EQ(At(grid, 5, 5), gridGround);
    EXPECT_EQ(At(grid, GridCellPixel(0), 160), (Pixel{255, 255, 255})) << "level 1's number";
    EXPECT_NE(At(grid, GridCellPixel(0) - 12, 178), kLockBody) << "level 1 has no lock";
    for (int cell = 0; cell < 4; ++cell)
    {
        const int x = GridCellPixel(cell);
        EXPECT_EQ(At(grid, x - 30, 150), kTileFace) << "level " << cell + 1 << "'s tile";
        if (cell > 0)
        {
            EXPECT_EQ(At(grid, x - 12, 178), kLockBody) << "level " << cell + 1 << " is locked";
        }
    }

    const Pixel continueButton = button;
    EXPECT_EQ(Corner(kStoryFrame - 1), gridGround);
    // Its first panel fades in from black, edge to edge.
    const Pixel storyCorner = Corner(kStoryFrame);
    EXPECT_LT(std::max({storyCorner.r, storyCorner.g, storyCorner.b}), 16) << "the story before level 1";
    EXPECT_EQ(OffGolden(kStoryFrame + 24, "story.png"), 0) << "its first panel in after 0.5 s";
    EXPECT_GT(OffGolden(kStoryFrame, "story.png"), 10000) << "fading in before";
    EXPECT_NE(At(Image(kStoryLiftFrame + 1), 832, 544), continueButton);
    EXPECT_EQ(At(Image(kStoryLiftFrame + 2), 832, 544), continueButton) << "continue, once the finger lifted";

    // The pause button's drawn face, flat below its bars.
    const Pixel pauseButton{240, 140, 16};
    EXPECT_EQ(At(Image(kPausedFrame - 1), 896, 491), pauseButton) << "level 1 runs";
    EXPECT_NE(At(Image(kPausedFrame), 896, 491), pauseButton) << "and pauses under the pause overlay";
    EXPECT_EQ(At(Image(kResumeTapFrame + 2), 896, 491), pauseButton) << "and runs again once resumed";
    // Level 1's results title banner: it slides in 1.5 s into the results screen and rests at the
    // top, its dark rim flat along its edges, then leaves downward before the buttons come up.
    const Pixel bannerRim{90, 54, 20};
    EXPECT_NE(At(Image(kButtonBarFrames[0] - 200), 480, 63), bannerRim) << "no banner as the results begin";
    for (const int frame : {kButtonBarFrames[0] - 110, kButtonBarFrames[0] - 80})
    {
        EXPECT_EQ(At(Image(frame), 480, 63), bannerRim) << "the banner's top edge, frame " << frame;
        EXPECT_EQ(At(Image(frame), 291, 88), bannerRim) << "its left edge, frame " << frame;
    }
    EXPECT_NE(At(Image(kButtonBarFrames[0]), 480, 63), bannerRim) << "gone once the buttons are up";
    for (int level = 0; level < 3; ++level)
    {
        EXPECT_EQ(Sky(kLevelFrames[level]), levelSkyFading) << "level " << level + 1 << " fades in from its frame";
        EXPECT_EQ(Sky(kLevelFrames[level] + 10), levelSky) << "level " << level + 1 << " faded in";
        // The results' right button's face, left of its word: Next (green), also after level 3, the
        // closing level being the episode's last.
        EXPECT_NE(At(Image(kButtonBarFrames[level] - 1), 505, 535), button) << "level " << level + 1;
        EXPECT_EQ(At(Image(kButtonBarFrames[level]), 505, 535), button) << "level " << level + 1 << "'s results";
    }
    // Level 3's goals panel (6.6 x 3.6 units at (0, 0.6), 64 pixels a unit) at rest: the level's
    // goal, the core, on the completion row; its time challenge's stopwatch and limit, 00:10:00, on the
    // next, both stars earned; no third row.
    const auto outsideGoalsPanel = [](int x, int y) { return !In(x, y, 480 - 211, 320 - 154, 480 + 211, 320 + 77); };
    EXPECT_EQ(OffGolden(kButtonBarFrames[2] + 20, "results-level-three.png", 0, outsideGoalsPanel), 0) << "level 3's goals";
    EXPECT_EQ(Sky(kLevelFrames[3]), levelSkyFading) << "Next after level 3 starts level 4";
    EXPECT_EQ(Sky(kLevelFrames[3] + 10), levelSky);
    EXPECT_EQ(Sky(kGridAgainFrame - 1), (Pixel{150, 200, 244})) << "level 4 until the pause overlay's back";
    // Back on the grid, the four levels open: the closing level, opened by level 3, under its reveal
    // marker (a star over the middle; levels 2 and 3, completed, show none), which shrinks away in
    // 0.4 s; then each shows its number where level 1's lock was, on its green tile.
    const Pixel revealStar{255, 204, 0};
    EXPECT_EQ(At(Image(kGridAgainFrame), GridCellPixel(3), 160), revealStar) << "the closing level's reveal";
    for (int cell = 1; cell < 3; ++cell)
        EXPECT_NE(At(Image(kGridAgainFrame), GridCellPixel(cell), 160), revealStar) << "no reveal of completed level " << cell + 1;
    constexpr int kRevealedFrame = kGridAgainFrame + 25;
    EXPECT_EQ(OffGolden(kRevealedFrame, "grid-after-levels.png"), 0) << "the grid after the levels";
    const testsupport::DecodedPNG again = Image(kRevealedFrame);
    EXPECT_EQ(At(again, 5, 5), gridGround) << "the grid again";
    for (int cell = 0; cell < 4; ++cell)
    {
        const int x = GridCellPixel(cell);
        EXPECT_NE(At(again, x - 12, 178), kLockBody) << "level " << cell + 1 << " is open";
        EXPECT_EQ(At(again, x - 30, 150), kTileFace) << "level " << cell + 1 << "'s tile";
    }

    // The music: silent splashes, the menu music (a 250 Hz tone) from the main menu on through the
    // carousel and the grid, then level 1's building music (400 Hz) once its intro is over, and the
    // running music (500 Hz) from Play on.
    std::string mix;
    ASSERT_TRUE(testsupport::ReadFileBytes(m_Folder.File("path.wav"), mix));
    const int playFrame = kLevelFrames[0] - 1 + 290;
    EXPECT_GE(mix.find_first_not_of('\0', 44), MixOffset(kMainMenuFrame - 1)) << "no music before the main menu";
    EXPECT_GT(ToneLevel(mix, kMainMenuFrame + 1, kGridFrame + 20, 250), 0.05) << "the menu music";
    EXPECT_LT(ToneLevel(mix, kMainMenuFrame + 1, kGridFrame + 20, 400), 0.005);
    EXPECT_LT(ToneLevel(mix, kLevelFrames[0] + 110, playFrame - 10, 250), 0.005) << "the building music took its place";
    EXPECT_GT(ToneLevel(mix, kLevelFrames[0] + 110, playFrame - 10, 400), 0.05) << "the building music";
    EXPECT_LT(ToneLevel(mix, kLevelFrames[0] + 110, playFrame - 10, 500), 0.005);
    EXPECT_GT(ToneLevel(mix, playFrame + 6, playFrame + 36, 500), 0.05) << "the running music";
    EXPECT_LT(ToneLevel(mix, playFrame + 6, playFrame + 36, 400), 0.005);

    for (const auto& [level, stars] : std::vector<std::tuple<const char*, int>>{{"Demo1", 1}, {"Demo2", 1}, {"Demo3", 2}})
    {
        EXPECT_EQ(store->GetInt(managed::String::FromUtf8(std::string(level) + "_completed"), -1), 1) << level;
        EXPECT_EQ(store->GetInt(managed::String::FromUtf8(std::string(level) + "_rating"), -1), stars) << level;
    }
    const float bestTime = store->GetFloat(managed::String::FromUtf8("Demo3_besttime"), -1);
    EXPECT_GT(bestTime, 0);
    EXPECT_LE(bestTime, 10) << "the timed level's best time within its 10 s";
    EXPECT_EQ(store->GetInt(managed::String::FromUtf8("Demo4_completed"), -1), -1) << "the closing level was not played";

    ASSERT_NO_FATAL_FAILURE(Finish(*second));
    EXPECT_EQ(FramesDifferingBetweenRuns(kFrames), 0);

    // A second start on the first run's save: the four stars earned open the star-gated set, which
    // the carousel shows as new once, chosen in its middle (the first episode, its badge gone, 7.4
    // units left, the screen's title, Back button and ground in place) and its star half a second
    // later; the first episode (tapped later than on the first run) shows the grid as it was left, without a reveal, and level 1 at once, the story having been
    // told. A third start shows the set open, highlighted no more.
    EXPECT_EQ(store->GetInt(managed::String::FromUtf8("counter_a"), -1), 4) << "the star counter";
    ASSERT_NO_FATAL_FAILURE(Finish(*secondStart));
    // The third start, on the save the second left, plays while the second's frames are checked.
    const std::unique_ptr<testsupport::StartedProgram> thirdStart =
        StartPlaying(3, kCarouselAtRestFrame + 30, Writing({"--tap", "72", "480", "384"}, {kCarouselAtRestFrame + 30}), 0);
    // The set has no levels of its own: its bubble says so from its second frame on.
    EXPECT_EQ(OffGolden(kCarouselFrame + kGlowDelay - 5, "carousel-set-open.png", 2), 0) << "the set open, chosen in the middle";
    const auto bubble = [](int x, int y) { return In(x, y, 360, 135, 600, 210); };
    EXPECT_EQ(OffGolden(kCarouselFrame, "carousel-set-open.png", 2, bubble), 0) << "from the carousel's first frame";
    EXPECT_EQ(OffGolden(kCarouselFrame + kGlowDelay + 5, "carousel-set-glowing.png", 2), 0) << "and its highlight";
    EXPECT_GT(OffGolden(kCarouselFrame + kGlowDelay + 5, "carousel-set-open.png", 2), 1000) << "which shows";
    EXPECT_EQ(OffGolden(kCarouselAtRestFrame + kDelay, "carousel-set-glowing.png", 2), 0);
    EXPECT_EQ(OffGolden(kGridFrame + kDelay, "grid-after-levels.png", 2), 0) << "the grid on the second start";
    EXPECT_EQ(Sky(kStoryFrame + kDelay, 2), (Pixel{30, 40, 49})) << "level 1 fades in without the story";
    ASSERT_NO_FATAL_FAILURE(Finish(*thirdStart));
    EXPECT_EQ(OffGolden(kCarouselAtRestFrame + 30, "carousel-open.png", 3), 0) << "the set open on the third start, without a highlight";
    EXPECT_GT(OffGolden(kCarouselAtRestFrame + 30, "carousel.png", 3), 1000) << "not the locked set";
}

// The default run without input: the splashes, then the main menu until its 300th frame; in a network
// namespace of its own, without interfaces, the same (it needs no network).
// Without a display scripts/run.sh plays the demo's scripted path from its file: this test's input
// up to level 1's results screen, in the same fixed steps, ending while the results show.
TEST(DemoScriptedPathTest, RunShsScriptedPathIsThisTestsInputUpToLevelOnesResults)
{
    const std::vector<std::string> arguments = testsupport::ReadPlayerArguments(
        (std::filesystem::path(START_SCREEN_DESCRIPTION).parent_path() / "scripted-path.args").string());
    ASSERT_FALSE(arguments.empty());
    std::vector<std::string> input;
    std::string fixedDelta;
    long frames = 0;
    for (size_t i = 0; i < arguments.size(); ++i)
        if (arguments[i] == "-fixedDeltaTime" && i + 1 < arguments.size())
            fixedDelta = arguments[++i];
        else if (arguments[i] == "--frames" && i + 1 < arguments.size())
            frames = std::stol(arguments[++i]);
        else
            input.push_back(arguments[i]);
    const std::vector<std::string> whole = ScriptedInput();
    std::vector<std::string> levelOne;
    for (size_t i = 0; i < whole.size() && !(whole[i] == "--tap" && whole[i + 1] == std::to_string(kNextTapFrames[0])); ++i)
        levelOne.push_back(whole[i]);
    EXPECT_EQ(input, levelOne);

    const testsupport::TempDirectory folder;
    const std::vector<std::string> testRun = demoframes::HeadlessRun("player", folder, "bundle", 0, 1);
    const auto step = std::find(testRun.begin(), testRun.end(), "-fixedDeltaTime");
    ASSERT_NE(step, testRun.end());
    EXPECT_EQ(fixedDelta, *(step + 1));
    EXPECT_GT(frames, kButtonBarFrames[0]);
    EXPECT_LT(frames, kNextTapFrames[0]);
}

TEST_F(DemoPathTest, TheDefaultRunEndsOnTheMainMenuAndNeedsNoNetwork)
{
    constexpr int kDefaultFrames = 300;
    if (RunProgram({"/usr/bin/unshare", "-n", "/bin/true"}, m_Folder.Path(), {}).exitCode != 0)
        GTEST_SKIP() << "no network namespace can be made here";
    ASSERT_NO_FATAL_FAILURE(Compile());
    ASSERT_NO_FATAL_FAILURE(Play(0, kDefaultFrames, Writing({}, {kDefaultFrames})));
    EXPECT_EQ(OffGolden(kDefaultFrames, "main-menu.png"), 0);
    ASSERT_NO_FATAL_FAILURE(Play(1, kDefaultFrames, Writing({}, {1, kDefaultFrames}), {"/usr/bin/unshare", "-n"}));
    EXPECT_EQ(WrongPixels(1, FirstSplash, FirstSplashLeftOut, 1), 0);
    EXPECT_EQ(OffGolden(kDefaultFrames, "main-menu.png", 1), 0) << "without a network";
}

// A German system language: the main menu's words in German, in the font German asks for (Play's
// word smaller, by its size factor), on the same drawn menu; then, each a golden frame, the open
// drawer (its credits button's long word made smaller to fit), the credits' lines, the carousel
// after the back key (the locked set's requirement and bubble, the first set's title fitted) and
// the story strip with its two buttons' words.
TEST_F(DemoPathTest, AGermanSystemLanguageShowsTheMenusWordsInGerman)
{
    constexpr int kDrawerOpenFrame = 103, kCreditsFrame = 134, kCarouselFrame = 190, kStoryButtonsFrame = 245;
    ASSERT_NO_FATAL_FAILURE(Compile());
    ASSERT_NO_FATAL_FAILURE(Play(0, kStoryButtonsFrame,
                                 Writing({"--tap", "80", "896", "48", "--tap", "130", "832", "416",  // the drawer, its credits
                                          "--key", "160", "escape",                                   // back to the carousel
                                          "--tap", "192", "480", "320", "--tap", "222", "280", "160",  // the first set, level 1
                                          "--tap", "240", "480", "320"},                               // the strip's first lift
                                         {kMainMenuFrame + 6, kDrawerOpenFrame, kCreditsFrame, kCarouselFrame, kStoryButtonsFrame}),
                                 {}, -1, {"LC_ALL=de_DE.UTF-8"}));
    EXPECT_EQ(OffGolden(kMainMenuFrame + 6, "main-menu-de.png"), 0);
    EXPECT_EQ(OffGolden(kDrawerOpenFrame, "main-menu-drawer-de.png"), 0);
    EXPECT_EQ(OffGolden(kCreditsFrame, "credits-de.png"), 0);
    EXPECT_EQ(OffGolden(kCarouselFrame, "carousel-de.png"), 0);
    EXPECT_EQ(OffGolden(kStoryButtonsFrame, "story-buttons-de.png"), 0);
    // Outside the words the menu is the English one.
    const auto words = [](int x, int y) { return In(x, y, 230, 120, 730, 195) || In(x, y, 320, 215, 640, 262) || In(x, y, 375, 350, 585, 415) ||
                               In(x, y, 30, 20, 165, 90) || ButtonRowSweep(x, y); };
    EXPECT_EQ(OffGolden(kMainMenuFrame + 6, "main-menu.png", 0, words), 0);
    EXPECT_GT(OffGolden(kMainMenuFrame + 6, "main-menu.png"), 500) << "and the words differ";
    EXPECT_EQ(At(Image(kMainMenuFrame + 6), 395, 395), kPlayFill);

    // The more panel's German words each within their button's rim, none shrunk to a small print.
    constexpr int kMorePanelFrame = 84;
    ASSERT_NO_FATAL_FAILURE(Play(1, kMorePanelFrame, Writing({"--tap", "66", "96", "54"}, {kMorePanelFrame}), {}, -1, {"LC_ALL=de_DE.UTF-8"}));
    EXPECT_EQ(OffGolden(kMorePanelFrame, "more-panel-de.png", 1), 0);
}
// The main menu's drawer: its button (which clicks) opens it, and the frame after its opening is its
// golden frame; the sound switch, pressed on its left half, turns the sound off (the setting is
// written and the mix is silent from then on); the drawer's credits button opens the credits, their
// first frame its golden frame with the words' ink in it.
TEST_F(DemoPathTest, TheMainMenusDrawerTurnsTheSoundOffAndOpensTheCredits)
{
    constexpr int kDrawerTapFrame = 80, kDrawerOpenFrame = 103, kSwitchTapFrame = 110, kCreditsTapFrame = 130, kCreditsFrame = 134;
    constexpr int kFramesPlayed = 140;
    const std::string wav = m_Folder.File("mix.wav");
    ASSERT_NO_FATAL_FAILURE(Compile());
    ASSERT_NO_FATAL_FAILURE(Play(0, kFramesPlayed,
                                 Writing({"--audio-wav", wav, "--tap", std::to_string(kDrawerTapFrame), "896", "48",  // the drawer's button
                                          "--tap", std::to_string(kSwitchTapFrame), "800", "224",                    // the switch's left half
                                          "--tap", std::to_string(kCreditsTapFrame), "832", "416"},                  // the credits button
                                         {kDrawerTapFrame, kDrawerOpenFrame - 2, kDrawerOpenFrame, kCreditsTapFrame, kCreditsFrame - 1, kCreditsFrame})));
    EXPECT_EQ(OffGolden(kDrawerTapFrame, "main-menu.png"), 0) << "closed, the drawer is not drawn";
    EXPECT_GT(OffGolden(kDrawerOpenFrame - 2, "main-menu-drawer.png"), 0) << "still sliding in";
    EXPECT_EQ(OffGolden(kDrawerOpenFrame, "main-menu-drawer.png"), 0) << "the drawer open";
    EXPECT_EQ(At(Image(kDrawerOpenFrame), 760, 480), kPanelFill) << "the frame's centre";
    EXPECT_EQ(At(Image(kDrawerOpenFrame), 864, 224), kPlayFill) << "the knob at the on end";
    EXPECT_NE(At(Image(kCreditsTapFrame), 864, 224), kPlayFill) << "the knob left the on end";
    EXPECT_EQ(Corner(kCreditsFrame - 1), (Pixel{51, 102, 102}));
    EXPECT_EQ(OffGolden(kCreditsFrame, "credits.png"), 0) << "the credits' first frame";
    ExpectWords(kCreditsFrame, 0, 0, 960, 640, {0, 51, 51}, 200);
    // The column's five lines (two titles, three names) each stand in a band of rows of their own,
    // their shadows see-through (no black box round a glyph).
    {
        const testsupport::DecodedPNG credits = Image(kCreditsFrame);
        int bands = 0, black = 0;
        bool inked = false;
        for (int y = 0; y < 400; ++y)
        {
            bool rowInked = false;
            for (int x = 200; x < 700; ++x)
            {
                const Pixel p = At(credits, x, y);
                rowInked = rowInked || p.r > 128;
                black += p == Pixel{0, 0, 0};
            }
            bands += rowInked && !inked;
            inked = rowInked;
        }
        EXPECT_EQ(bands, 5) << "the credits' lines apart";
        EXPECT_EQ(black, 0) << "the glyphs' shadows";
    }

    managed::Ref<Game::SaveFileStore> settings = SaveOf(0, "settings.xml");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->GetInt(managed::String::FromUtf8("sound_on"), -1), 0) << "the sound setting is off";
    // Both buttons click when pressed: the drawer's is heard, the credits' is not, the sound being off
    // by then.
    std::string mix;
    ASSERT_TRUE(testsupport::ReadFileBytes(wav, mix));
    const auto sampleAt = MixOffset;
    ASSERT_GT(mix.size(), sampleAt(kCreditsFrame));
    // Over the menu music (250 Hz), the click is a 1 kHz tone.
    EXPECT_GT(ToneLevel(mix, kDrawerTapFrame - 10, kDrawerTapFrame, 250), 0.05) << "the menu music";
    EXPECT_LT(ToneLevel(mix, kDrawerTapFrame - 10, kDrawerTapFrame, 1000), 0.001) << "no click before the tap";
    EXPECT_GT(ToneLevel(mix, kDrawerTapFrame + 1, kDrawerTapFrame + 6, 1000), 0.05) << "the drawer button's click";
    EXPECT_EQ(mix.find_first_not_of('\0', sampleAt(kSwitchTapFrame + 2)), std::string::npos) << "silent once the sound is off";
}

// The main menu's more-options panel, opened by its button at the top left, covers the menu; its
// information button opens the information panel over it, whose close button swells it back to
// rest and hides it; the back button returns to the menu. The special scene's button shows only
// once the special scene has been opened: a later start on the same save shows it, and it opens
// the credits.
TEST_F(DemoPathTest, TheMoreOptionsAndInformationPanelsOpenAndCloseAndTheSpecialButtonShowsOnceItsSceneWasOpened)
{
    constexpr Pixel kMoreFill{51, 102, 204}, kCreditsGround{0, 51, 51};
    constexpr int kMoreTap = 80, kInfoTap = 90, kCloseTap = 100, kBackTap = 130, kDrawerTap = 140, kCreditsTap = 170, kFramesPlayed = 180;
    // The special button's middle, and a point of the information panel over the more panel's fill.
    constexpr int kSpecialX = 96, kSpecialY = 134, kInfoOnlyX = 800, kInfoOnlyY = 384;
    ASSERT_NO_FATAL_FAILURE(Compile());
    ASSERT_NO_FATAL_FAILURE(Play(0, kFramesPlayed,
                                 Writing({"--tap", std::to_string(kMoreTap), "96", "54",         // the more-options button
                                          "--tap", std::to_string(kInfoTap), "480", "234",       // its information button
                                          "--tap", std::to_string(kCloseTap), "480", "448",      // the information panel's close
                                          "--tap", std::to_string(kBackTap), "480", "480",       // the more panel's back
                                          "--tap", std::to_string(kDrawerTap), "896", "48",      // the drawer
                                          "--tap", std::to_string(kCreditsTap), "832", "416"},   // its credits
                                         {kMoreTap, kMoreTap + 4, kInfoTap + 4, kCloseTap + 2, kCloseTap + 20, kBackTap + 4, kFramesPlayed})));
    EXPECT_EQ(At(Image(kMoreTap), kSpecialX, kSpecialY), kMenuGround) << "no special button before its scene was opened";
    EXPECT_EQ(At(Image(kMoreTap + 4), 250, 320), kMoreFill) << "the more panel";
    EXPECT_NE(At(Image(kMoreTap + 4), 395, 395), kPlayFill) << "over Play";
    EXPECT_EQ(At(Image(kMoreTap + 4), kInfoOnlyX, kInfoOnlyY), kMoreFill);
    EXPECT_EQ(At(Image(kInfoTap + 4), kInfoOnlyX, kInfoOnlyY), kPanelFill) << "the information panel";
    EXPECT_EQ(At(Image(kCloseTap + 2), kInfoOnlyX, kInfoOnlyY), kPanelFill) << "still closing";
    EXPECT_EQ(At(Image(kCloseTap + 20), kInfoOnlyX, kInfoOnlyY), kMoreFill) << "the information panel closed";
    EXPECT_EQ(At(Image(kCloseTap + 20), 250, 320), kMoreFill) << "over the more panel still open";
    EXPECT_EQ(At(Image(kBackTap + 4), 395, 395), kPlayFill) << "back on the main panel";
    EXPECT_EQ(Corner(kFramesPlayed), kCreditsGround) << "the credits";

    ASSERT_NO_FATAL_FAILURE(Play(1, 110, Writing({"--tap", "90", std::to_string(kSpecialX), std::to_string(kSpecialY)}, {85, 110}), {}, 0));
    EXPECT_NE(At(Image(85, 1), kSpecialX, kSpecialY), kMenuGround) << "the special button shows";
    EXPECT_EQ(Corner(110, 1), kCreditsGround) << "and opens the special scene";
}

// The more panel's colour bar fans its three tiles out 5 units up (hidden until the first tap); a
// tile's tap moves the white dot to it and the choice is saved. Its help button opens the help
// pages over it: a swipe to the left turns to the next page, one past the last keeps the last, and
// the pages' back button returns to the more panel.
TEST_F(DemoPathTest, TheMorePanelsOptionFanSavesTheChosenTileAndItsHelpPagesTurnBySwipes)
{
    constexpr Pixel kMoreFill{51, 102, 204}, kDot{204, 204, 204}, kFirstTile{255, 204, 0};
    constexpr Pixel kPageFills[3] = {{204, 204, 204}, {0, 204, 102}, {204, 153, 51}};
    constexpr int kMoreTap = 80, kBarTap = 90, kTileTap = 110, kHelpTap = 120, kSwipes[3] = {130, 170, 210}, kBackTap = 240, kFramesPlayed = 260;
    // The first and the third tile's middles once risen, and a point of the pages' and the more panel's board.
    constexpr int kFirstX = 231, kThirdX = 329, kTileY = 336, kBoardX = 300, kBoardY = 420;
    ASSERT_NO_FATAL_FAILURE(Compile());
    std::vector<std::string> input = {"--tap", std::to_string(kMoreTap), "96", "54",      // the more-options button
                                      "--tap", std::to_string(kBarTap), "272", "496",     // the colour bar
                                      "--tap", std::to_string(kTileTap), std::to_string(kThirdX), std::to_string(kTileY),
                                      "--tap", std::to_string(kHelpTap), "680", "496"};   // help
    for (int swipe : kSwipes)
        input.insert(input.end(), {"--drag", std::to_string(swipe), "800", "320", "300", "320", "10"});
    input.insert(input.end(), {"--tap", std::to_string(kBackTap), "480", "512"});
    ASSERT_NO_FATAL_FAILURE(Play(0, kFramesPlayed,
                                 Writing(input, {kBarTap - 2, kTileTap - 2, kTileTap + 4, kHelpTap + 5, kSwipes[1] - 2, kSwipes[2] - 2, kBackTap - 2,
                                                 kBackTap + 10})));

    EXPECT_EQ(At(Image(kBarTap - 2), kFirstX, kTileY), kMoreFill) << "no tile before the bar's tap";
    EXPECT_EQ(At(Image(kTileTap - 2), kFirstX, kTileY), kDot) << "the first tile risen, chosen while nothing is saved";
    EXPECT_EQ(At(Image(kTileTap - 2), kFirstX - 15, kTileY + 14), kFirstTile);
    EXPECT_EQ(At(Image(kTileTap - 2), kFirstX - 26, kTileY), kMoreFill) << "the tiles lie within the panel, clear of its rim";
    EXPECT_EQ(At(Image(kTileTap + 4), kThirdX, kTileY), kDot) << "the dot on the tapped tile";
    EXPECT_EQ(At(Image(kTileTap + 4), kFirstX, kTileY), kFirstTile) << "and off the first";

    EXPECT_EQ(At(Image(kHelpTap + 5), kBoardX, kBoardY), kPageFills[0]) << "the first help page";
    EXPECT_EQ(At(Image(kSwipes[1] - 2), kBoardX, kBoardY), kPageFills[1]) << "the second after a swipe";
    EXPECT_EQ(At(Image(kSwipes[2] - 2), kBoardX, kBoardY), kPageFills[2]) << "the third";
    EXPECT_EQ(At(Image(kBackTap - 2), kBoardX, kBoardY), kPageFills[2]) << "still the third after a swipe past it";
    EXPECT_EQ(At(Image(kBackTap + 10), kBoardX, kBoardY), kMoreFill) << "back on the more panel";

    managed::Ref<Game::SaveFileStore> store = SaveOf(0);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt(managed::String::FromUtf8("MainMenu_fanOption"), -1), 2) << "the third tile saved";
}

// The main menu's button row at the bottom right unfolds from its middle (a tenth of its size, half
// a turn) into its full set of three; its games button asks to open the more-games page, which the
// headless player records and tells at its exit.
TEST_F(DemoPathTest, TheMainMenusButtonRowUnfoldsAndItsGamesButtonOpensTheMoreGamesPage)
{
    constexpr int kUnfoldedFrame = 80, kGamesTap = 90, kFramesPlayed = 100;
    // A point of each face clear of its word: the faces are 3 x 1.6 at (6.3, -8.4), (9.5, -8.4) and
    // (12.7, -8.4).
    constexpr int kFaceXs[3] = {655, 758, 860}, kFaceY = 578;
    ASSERT_NO_FATAL_FAILURE(Compile());
    ASSERT_NO_FATAL_FAILURE(Play(0, kFramesPlayed, Writing({"--tap", std::to_string(kGamesTap), "886", "589"}, {kMainMenuFrame, kUnfoldedFrame})));
    const Pixel face = At(Image(kUnfoldedFrame), kFaceXs[0], kFaceY);
    for (int x : kFaceXs)
    {
        EXPECT_EQ(At(Image(kUnfoldedFrame), x, kFaceY), face) << x;
        EXPECT_NE(At(Image(kMainMenuFrame), x, kFaceY), face) << "folded on the first frame, " << x;
    }
    EXPECT_NE(face, kMenuGround);
    EXPECT_NE(m_LastOutput.find("asked to open https://zelvo.example/more-games\n"), std::string::npos) << m_LastOutput;
    EXPECT_EQ(m_LastOutput.find("asked to open https://zelvo.example/zh/"), std::string::npos) << "not the compact set's page";
}

// The special scene, reached by the drawer's credits button, holds the feeding game beside the
// credits. On a fresh save the main menu's first-run gifts have put a treat and a golden treat in its
// tray: the treat dragged above the character falls into its mouth; the first feeding ever wins the
// first prize of the table, shown over the character after the size's blend, and the save keeps no
// treat but the golden one, the feeding counted and the prize's counter paid.
TEST_F(DemoPathTest, OnAFreshSaveTheFeedingGameHasTheFirstRunsTreatsAndPaysTheFirstPrize)
{
    constexpr int kDrawerTap = 80, kCreditsTap = 130, kDrag = 150, kFramesPlayed = 260;
    // The tray's first slot at (0, 12) and the point above the character at (17, 22) of the scene's
    // camera at (7, 20); the prize shows at (17, 25).
    // The second slot one slot (two units) to the right.
    constexpr int kSlotX = 256, kSlotY = 576, kGoldenSlotX = 320, kAboveX = 800, kAboveY = 256, kPrizeX = 800, kPrizeY = 160;
    // A treat's coin, golden in its middle.
    constexpr Pixel kTreatGold{255, 204, 0};
    // The prize's star, golden in its middle.
    constexpr Pixel kPrizeGold{255, 204, 0};
    ASSERT_NO_FATAL_FAILURE(Compile());
    ASSERT_NO_FATAL_FAILURE(Play(0, kFramesPlayed,
                                 Writing({"--tap", std::to_string(kDrawerTap), "896", "48", "--tap", std::to_string(kCreditsTap), "832", "416",
                                          "--drag", std::to_string(kDrag), std::to_string(kSlotX), std::to_string(kSlotY), std::to_string(kAboveX),
                                          std::to_string(kAboveY), "10"},
                                         {kDrag, kFramesPlayed})));
    // The two slots' coins in the tray, the treat's and the golden treat's, before the drag.
    EXPECT_EQ(At(Image(kDrag), kSlotX, kSlotY), kTreatGold) << "the treat";
    EXPECT_EQ(At(Image(kDrag), kGoldenSlotX, kSlotY), kTreatGold) << "the golden treat";
    EXPECT_NE(At(Image(kDrag), kPrizeX, kPrizeY), kPrizeGold) << "no prize before the feeding";
    EXPECT_EQ(At(Image(kFramesPlayed), kPrizeX, kPrizeY), kPrizeGold) << "the prize over the character";
    managed::Ref<Game::SaveFileStore> store = SaveOf(0);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt(managed::String::FromUtf8("item_treat"), -1), 0) << "the treat eaten";
    EXPECT_EQ(store->GetInt(managed::String::FromUtf8("item_golden_treat"), -1), 1) << "the golden treat left";
    EXPECT_EQ(store->GetInt(managed::String::FromUtf8("items_used"), -1), 1) << "the feeding counted";
    EXPECT_EQ(store->GetInt(managed::String::FromUtf8("consumable_3"), -1), 1) << "the first prize paid";
}

// Both of a fresh save's treats fed, the tray is empty, and the line under the character says so and
// where treats come from instead of asking for one; from then on the levels hide treats on the way,
// and driving level 1 on the same save picks them up into the player's treats.
TEST_F(DemoPathTest, AnEmptiedTreatTraySaysWhereTreatsComeFromAndTheLevelsThenHideThem)
{
    constexpr int kDrawerTap = 80, kCreditsTap = 130, kFirstDrag = 150, kSecondDrag = 330, kFramesPlayed = 500;
    // The line under the character (the hint; the note, two lines a little lower and to the left).
    constexpr int kLineLeft = 560, kLineTop = 575, kLineRight = 959, kLineBottom = 640;
    constexpr Pixel kCreditsGround{0, 51, 51};
    ASSERT_NO_FATAL_FAILURE(Compile());
    ASSERT_NO_FATAL_FAILURE(Play(0, kFramesPlayed,
                                 Writing({"--tap", std::to_string(kDrawerTap), "896", "48", "--tap", std::to_string(kCreditsTap), "832", "416",
                                          "--drag", std::to_string(kFirstDrag), "256", "576", "800", "256", "10",
                                          "--drag", std::to_string(kSecondDrag), "256", "576", "800", "256", "10"},
                                         {kFirstDrag, kFramesPlayed})));
    const demoframes::InkBox hint = demoframes::InkWithin(Image(kFirstDrag), kLineLeft, kLineTop, kLineRight, kLineBottom, kCreditsGround);
    const demoframes::InkBox note = demoframes::InkWithin(Image(kFramesPlayed), kLineLeft, kLineTop, kLineRight, kLineBottom, kCreditsGround);
    EXPECT_GT(hint.Height(), 10) << "the hint while the tray holds treats";
    EXPECT_GT(note.Height(), 2 * hint.Height()) << "two lines once it is empty";
    EXPECT_LT(note.left, hint.left) << "a longer line";
    EXPECT_LT(note.right, kLineRight - 1) << "within the window";
    managed::Ref<Game::SaveFileStore> fed = SaveOf(0);
    ASSERT_TRUE(fed);
    EXPECT_EQ(fed->GetInt(managed::String::FromUtf8("item_treat"), -1), 0);
    EXPECT_EQ(fed->GetInt(managed::String::FromUtf8("item_golden_treat"), -1), 0) << "both treats fed";

    // Level 1 on the same save: its machine drives through the treats on its way to the goal.
    std::vector<std::string> input = ScriptedInput();
    input.resize(static_cast<size_t>(std::find(input.begin(), input.end(), std::to_string(kNextTapFrames[0])) - input.begin() - 1));
    ASSERT_NO_FATAL_FAILURE(Play(1, kButtonBarFrames[0], Writing(input, {kButtonBarFrames[0]}), {}, 0));
    managed::Ref<Game::SaveFileStore> driven = SaveOf(0);
    ASSERT_TRUE(driven);
    EXPECT_GE(driven->GetInt(managed::String::FromUtf8("item_treat"), 0) + driven->GetInt(managed::String::FromUtf8("item_golden_treat"), 0), 1)
        << "treats picked up on the way";
}

// The first feeding's prize earns an achievement whose banner comes with the service's next report,
// seconds later; the back key leaves the special scene for the episode carousel before that, and the
// banner of the scene left does not come over the carousel and its title. The achievement is kept,
// complete, as an unshown banner does not undo it.
TEST_F(DemoPathTest, ThePrizeBannerOfASpecialSceneLeftDoesNotComeOverTheCarousel)
{
    constexpr int kDrawerTap = 80, kCreditsTap = 130, kDrag = 150, kBackKey = 230, kFramesPlayed = 500;
    // The banner at rest, its green face left of its words (it would rest from about frame 390);
    // the carousel's ground.
    constexpr Pixel kBannerFace{51, 204, 102}, kCarouselGround{102, 51, 102};
    ASSERT_NO_FATAL_FAILURE(Compile());
    const std::vector<int> watched = demoframes::Every(kBackKey + 20, kFramesPlayed + 1, 10);
    ASSERT_NO_FATAL_FAILURE(Play(0, kFramesPlayed,
                                 Writing({"--tap", std::to_string(kDrawerTap), "896", "48", "--tap", std::to_string(kCreditsTap), "832", "416",
                                          "--drag", std::to_string(kDrag), "256", "576", "800", "256", "10", "--key", std::to_string(kBackKey),
                                          "escape"},
                                         watched)));
    for (const int frame : watched)
    {
        EXPECT_EQ(Corner(frame), kCarouselGround) << "the carousel, frame " << frame;
        EXPECT_NE(At(Image(frame), 370, 30), kBannerFace) << "no banner over it, frame " << frame;
    }
    managed::Ref<Game::SaveFileStore> store = SaveOf(0);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt(managed::String::FromUtf8("consumable_3"), -1), 1) << "the prize was won";
    Game::AchievementProgress progress;
    std::string error;
    ASSERT_TRUE(demosaves::StoredAchievement(m_Folder.File("home0"), "feeding_prize", progress, error)) << error;
    EXPECT_TRUE(progress.Completed) << "and its achievement kept";
}

#if GAME_TEST_TOOLS
// The development player's --debug-panel: the panel's grid of buttons (six by six cells of the
// window) lies over the main menu from the first frame, and a button's press reaches the save: the
// cell in column 1, row 3 opens every level.
TEST_F(DemoPathTest, TheDevelopmentPlayersDebugPanelLiesOverTheMenuAndItsButtonsWriteTheSave)
{
    constexpr int kTap = 80, kFramesPlayed = 85;
    ASSERT_NO_FATAL_FAILURE(Compile());
    m_Program = DEVELOPMENT_PLAYER_PROGRAM;
    ASSERT_NO_FATAL_FAILURE(Play(0, kFramesPlayed, Writing({"--debug-panel", "--tap", std::to_string(kTap), "240", "373"}, {kTap})));
    EXPECT_GT(OffGolden(kTap, "main-menu.png"), 100000) << "the panel's cells cover the menu";
    managed::Ref<Game::SaveFileStore> store = SaveOf(0);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->GetBool(managed::String::FromUtf8("debug_all_levels_open"), false));
}
#endif

// The carousel's second set answers every tap and leads back. Locked (a fresh save), its tap opens
// the unlock offer on a drawn board whose red cross (1.2 x 1.2 at (5.3, 3.3) of the board at the
// middle) closes it, and the back key then leaves for the main menu. Open by four stars, its tap
// leads to the set's own level grid, whose back key returns to the carousel; no run prints an
// exception.
TEST_F(DemoPathTest, TheCarouselsSecondSetOpensAndClosesItsOfferOrLeadsToItsLevelGrid)
{
    constexpr Pixel kCarouselGround{102, 51, 102}, kCrossRed{204, 0, 0}, kBoard{204, 204, 204};
    constexpr int kSetTap = 102, kOfferFrame = 112, kCloseTap = 125, kClosedFrame = 130, kBack = 140, kFramesPlayed = 175;
    ASSERT_NO_FATAL_FAILURE(Compile());
    ASSERT_NO_FATAL_FAILURE(Play(0, kFramesPlayed,
                                 Writing({"--tap", "72", "480", "384", "--tap", std::to_string(kSetTap), "672", "320",  // Play, the locked set
                                          "--tap", std::to_string(kCloseTap), "813", "179", "--key", std::to_string(kBack), "escape"},
                                         {kOfferFrame, kClosedFrame, kFramesPlayed})));
    EXPECT_EQ(At(Image(kOfferFrame), 300, 300), kBoard) << "the offer's board";
    EXPECT_EQ(At(Image(kOfferFrame), 800, 179), kCrossRed) << "its close button";
    // The price stands on the light board in dark ink; a light copy beside it reads as a ghost number.
    EXPECT_TRUE(testsupport::FindColour(Image(kOfferFrame), {255, 255, 255}, {440, 290, 540, 345}).Empty()) << "the price's ghost";
    // The offer names the set above its requirement, and its price carries the coin.
    ExpectWords(kOfferFrame, 320, 180, 645, 245, kBoard, 16);
    EXPECT_EQ(At(Image(kOfferFrame), 448, 310), (Pixel{255, 204, 0})) << "the coin before the price";
    EXPECT_EQ(OffGolden(kOfferFrame, "carousel-offer.png"), 0) << "the offer over the carousel, no tile's words over it";
    EXPECT_EQ(At(Image(kClosedFrame), 480, 440), kCarouselGround) << "closed by it";
    EXPECT_EQ(OffGolden(kFramesPlayed, "main-menu.png", 0, ButtonRowSweep), 0) << "the back key leads to the main menu";

    // The set opens by the stars and shows as new, chosen in the carousel's middle.
    constexpr int kOpenSetTap = 180, kGridFrame = 210, kOpenBack = 220, kOpenFramesPlayed = 250;
    constexpr Pixel kGridGround{51, 51, 102};
    ASSERT_NO_FATAL_FAILURE(WriteProgress(1, {{"counter_a", 4}}));
    ASSERT_NO_FATAL_FAILURE(Play(1, kOpenFramesPlayed,
                                 Writing({"--tap", "72", "480", "384", "--tap", std::to_string(kOpenSetTap), "480", "320",
                                          "--key", std::to_string(kOpenBack), "escape"},
                                         {kOpenSetTap - 2, kGridFrame, kOpenFramesPlayed}),
                                 {}, 1));
    EXPECT_NE(At(Image(kOpenSetTap - 2, 1), 400, 165), kBubbleFill) << "no bubble over a set that has levels";
    EXPECT_EQ(Corner(kGridFrame, 1), kGridGround) << "the set's level grid";
    // The set's three levels in a row centred under the title: its first 133.3 pixels left of the middle.
    EXPECT_EQ(At(Image(kGridFrame, 1), 347, 160), (Pixel{255, 255, 255})) << "its first level open";
    EXPECT_EQ(Corner(kOpenFramesPlayed, 1), kCarouselGround) << "the back key returns to the carousel";
}

// On a fresh save, which holds no coins, the locked set's offer refuses Buy (4.8 x 2.4 at (0, -3.1) of
// the board): the offer stays up and says there are not enough coins (its golden frame in both languages),
// no coin is spent and the set stays locked; its red cross then closes it.
TEST_F(DemoPathTest, BuyingTheLockedSetWithTooFewCoinsKeepsTheOfferUpAndSaysSo)
{
    constexpr Pixel kCarouselGround{102, 51, 102};
    constexpr int kSetTap = 102, kOfferFrame = 112, kBuyTap = 120, kCloseTap = 140, kFramesPlayed = 150;
    ASSERT_NO_FATAL_FAILURE(Compile());
    const std::vector<std::string> input = {"--tap", "72", "480", "384", "--tap", std::to_string(kSetTap), "672", "320",
                                            "--tap", std::to_string(kBuyTap), "480", "400", "--tap", std::to_string(kCloseTap), "813", "179"};
    ASSERT_NO_FATAL_FAILURE(Play(0, kFramesPlayed, Writing(input, {kOfferFrame, kBuyTap + 6, kFramesPlayed})));
    EXPECT_EQ(OffGolden(kOfferFrame, "carousel-offer.png"), 0) << "the offer, no word of the coins yet";
    EXPECT_EQ(OffGolden(kBuyTap + 6, "carousel-offer-short.png"), 0) << "Buy refused: the offer stays and says so";
    EXPECT_EQ(At(Image(kFramesPlayed), 480, 440), kCarouselGround) << "its cross closed it";
    managed::Ref<Game::SaveFileStore> store = SaveOf(0);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt(managed::String::FromUtf8("coins"), 0), 0) << "nothing spent";

    ASSERT_NO_FATAL_FAILURE(Play(1, kBuyTap + 7, Writing(input, {kBuyTap + 6}), {}, -1, {"LC_ALL=de_DE.UTF-8"}));
    EXPECT_EQ(OffGolden(kBuyTap + 6, "carousel-offer-short-de.png", 1), 0) << "in German";
}

// The carousel and the level grid each have their title on a board and a Back button at the lower
// left (4 x 2 at (-12, -7.6)): the grid's returns to the carousel, the carousel's to the main
// menu. A German system language shows both screens' words in German, and the story strip's after
// them (their golden frames).
TEST_F(DemoPathTest, TheCarouselAndTheGridHaveTitlesAndBackButtonsInBothLanguages)
{
    constexpr Pixel kCarouselGround{102, 51, 102}, kGridGround{51, 51, 102};
    constexpr int kGridBackTap = 120, kCarouselAgainFrame = 126, kCarouselBackTap = 150, kMenuAgainFrame = 156, kFramesPlayed = 160;
    ASSERT_NO_FATAL_FAILURE(Compile());
    const std::vector<std::string> toGrid = {"--tap", "72", "480", "384", "--tap", "102", "480", "320"};
    std::vector<std::string> input = toGrid;
    input.insert(input.end(), {"--tap", std::to_string(kGridBackTap), "96", "563", "--tap", std::to_string(kCarouselBackTap), "96", "563"});
    ASSERT_NO_FATAL_FAILURE(Play(0, kFramesPlayed, Writing(input, {kGridFrame, kGridBackTap, kCarouselAgainFrame, kMenuAgainFrame})));
    EXPECT_EQ(OffGolden(kGridFrame, "grid.png"), 0) << "the grid";
    EXPECT_EQ(Corner(kGridBackTap), kGridGround) << "until its Back";
    EXPECT_EQ(Corner(kCarouselAgainFrame), kCarouselGround) << "the carousel again";
    EXPECT_EQ(OffGolden(kMenuAgainFrame, "main-menu.png", 0, ButtonRowSweep), 0) << "the carousel's Back leads to the main menu";

    // The story strip as on the main path: a lift of the finger shows its continue button.
    constexpr int kStoryInFrame = kStoryFrame + 24;
    std::vector<std::string> toStory = InputToLevelOne();
    toStory.insert(toStory.end(), {"--tap", std::to_string(kStoryLiftFrame), "480", "320"});
    ASSERT_NO_FATAL_FAILURE(Play(1, kStoryInFrame, Writing(toStory, {kCarouselAtRestFrame, kGridFrame, kStoryInFrame}), {}, -1, {"LC_ALL=de_DE.UTF-8"}));
    EXPECT_EQ(OffGolden(kCarouselAtRestFrame, "carousel-de.png", 1), 0) << "the carousel in German";
    EXPECT_EQ(OffGolden(kGridFrame, "grid-de.png", 1), 0) << "the grid in German";
    EXPECT_GT(OffGolden(kGridFrame, "grid.png", 1), 500) << "its words differ";
    EXPECT_EQ(OffGolden(kStoryInFrame, "story-de.png", 1), 0) << "the story strip in German";
    EXPECT_GT(OffGolden(kStoryInFrame, "story.png", 1), 500) << "its words differ";
}

// The back key (the player's --key, as a window's Escape or a device's back button): on the credits
// it leaves for the fixed menu scene, the carousel; on the main menu it asks the quit question,
// answers it no when pressed again, and Return then quits the game.
TEST_F(DemoPathTest, TheBackKeyLeavesTheCreditsAndAsksTheMainMenusQuitQuestion)
{
    constexpr int kCreditsFrame = 134, kCreditsBackFrame = 140, kCarouselAfterBackFrame = 170;
    ASSERT_NO_FATAL_FAILURE(Compile());
    ASSERT_NO_FATAL_FAILURE(Play(0, kCarouselAfterBackFrame,
                                 Writing({"--tap", "80", "896", "48", "--tap", "130", "832", "416",  // the drawer, its credits
                                          "--key", std::to_string(kCreditsBackFrame), "escape"},
                                         {kCreditsFrame, kCreditsBackFrame, kCarouselAfterBackFrame})));
    const Pixel creditsGround{0, 51, 51};
    EXPECT_EQ(Corner(kCreditsFrame), creditsGround);
    EXPECT_EQ(Corner(kCreditsBackFrame), creditsGround) << "the credits stay until the back key";
    EXPECT_EQ(OffGolden(kCarouselAfterBackFrame, "carousel.png"), 0) << "the carousel at rest after the back key";

    // The quit question: a 14 x 8 framed panel over the middle of the main menu with its words, flat
    // inside its frame between them and its two buttons.
    constexpr int kAskFrame = 80, kNoFrame = 100, kAskAgainFrame = 120, kReturnFrame = 140, kFramesAsked = 200;
    // The frame after the last presented one is asked for too: the quit shows by its absence.
    ASSERT_NO_FATAL_FAILURE(Play(1, kFramesAsked,
                                 Writing({"--key", std::to_string(kAskFrame), "escape", "--key", std::to_string(kNoFrame), "escape",
                                          "--key", std::to_string(kAskAgainFrame), "escape", "--key", std::to_string(kReturnFrame), "return"},
                                         {kAskFrame, kAskFrame + 2, kNoFrame + 2, kAskAgainFrame + 2, kReturnFrame + 1, kReturnFrame + 2})));
    const auto belowWords = [](int x, int y) { return In(x, y, 288, 298, 672, 332); };
    const auto asked = [&](int frame) {
        return OffGolden(frame, "main-menu-quit.png", 1) == 0 &&
               WrongPixels(frame, [](int, int) { return kPanelFill; }, [&](int x, int y) { return !belowWords(x, y); }, 1) == 0;
    };
    EXPECT_EQ(OffGolden(kAskFrame, "main-menu.png", 1), 0) << "the main menu before the key";
    EXPECT_TRUE(asked(kAskFrame + 2)) << "the quit question";
    EXPECT_EQ(OffGolden(kNoFrame + 2, "main-menu.png", 1), 0) << "closed by the back key";
    EXPECT_TRUE(asked(kAskAgainFrame + 2)) << "asked again";
    // Return quits after the frame it reaches the game in: no frame is presented after it.
    EXPECT_TRUE(std::filesystem::exists(demoframes::FrameFile(m_Folder, 1, kReturnFrame + 1)));
    EXPECT_FALSE(std::filesystem::exists(demoframes::FrameFile(m_Folder, 1, kReturnFrame + 2))) << "the game quit";
}

// The story strip's Read button (4 x 2 at (-11, -7)) opens the story told as a rolled page over the
// strip: the page (its golden frame) rises by itself 2 units (64 pixels) a second, follows a finger
// that drags it 200 pixels up and glides on after the finger lets go, slowing down; Back (where Read
// was) closes it over the strip, which shows its continue button once the finger has lifted. In a
// second run beside it the page's own Continue (at (11, -7.5)), on this first reading, starts level 1
// at the frame the strip's continue would. The strip's panels slide on beneath the page: its second
// panel, once in, covers the window from edge to edge (its golden frame).
TEST_F(DemoPathTest, TheStoryStripsReadButtonRollsTheStoryWhichADragFlicksAndBackReturnsToTheStrip)
{
    constexpr int kReadTap = 145, kOpenFrame = 150, kDragFrame = 190, kBackTap = 230, kSecondPanelFrame = 300, kFramesPlayed = kSecondPanelFrame;
    std::vector<std::string> input = InputToLevelOne(), continued = InputToLevelOne();
    input.insert(input.end(), {"--tap", std::to_string(kReadTap), "128", "544", "--drag", std::to_string(kDragFrame), "480", "400", "480", "200", "10",
                               "--tap", std::to_string(kBackTap), "128", "544"});
    continued.insert(continued.end(), {"--tap", std::to_string(kReadTap), "128", "544", "--tap", std::to_string(kContinueTapFrame), "832", "560"});
    ASSERT_NO_FATAL_FAILURE(Compile());
    const std::unique_ptr<testsupport::StartedProgram> second =
        StartPlaying(1, kLevelFrames[0] + 2, Writing(continued, {kContinueTapFrame, kLevelFrames[0]}));
    ASSERT_NO_FATAL_FAILURE(Play(0, kFramesPlayed,
                                 Writing(input, {kReadTap - 1, kOpenFrame, kOpenFrame + 25, kDragFrame, kDragFrame + 11, kDragFrame + 20,
                                                 kDragFrame + 25, kBackTap, kBackTap + 2, kSecondPanelFrame})));
    ASSERT_NO_FATAL_FAILURE(Finish(*second));
    EXPECT_EQ(At(Image(kContinueTapFrame, 1), 300, 100), (Pixel{51, 102, 204})) << "the page open at the tap";
    EXPECT_EQ(Sky(kLevelFrames[0], 1), (Pixel{30, 40, 49})) << "level 1 fades in";
    const Pixel readButton{51, 102, 204}, backButton{204, 51, 51}, page{51, 102, 204};
    EXPECT_EQ(At(Image(kReadTap - 1), 128, 544), readButton) << "Read on the strip";
    EXPECT_NE(At(Image(kReadTap - 1), 300, 100), page);
    EXPECT_EQ(OffGolden(kOpenFrame, "story-page.png"), 0) << "the page open, its title rising from below";
    EXPECT_EQ(At(Image(kOpenFrame), 128, 570), backButton) << "Back where Read was, its face below its shine";

    // The page's title: the top row of its white ink in the middle band.
    const auto titleTop = [this](int frame) {
        const testsupport::DecodedPNG image = Image(frame);
        for (int y = 0; y < image.height; ++y)
            for (int x = 330; x < 630; ++x)
                if (const Pixel p = At(image, x, y); p.r > 240 && p.g > 240 && p.b > 240)
                    return y;
        return -1;
    };
    EXPECT_EQ(titleTop(kOpenFrame) - titleTop(kOpenFrame + 25), 32) << "2 units a second by itself";
    EXPECT_EQ(titleTop(kDragFrame) - titleTop(kDragFrame + 11), 200) << "with the finger";
    const int glideFirst = titleTop(kDragFrame + 11) - titleTop(kDragFrame + 20);
    const int glideSecond = titleTop(kDragFrame + 20) - titleTop(kDragFrame + 25);
    EXPECT_GT(glideFirst, 100) << "gliding on after the finger let go";
    EXPECT_GT(glideSecond * 9 / 5, 0);
    EXPECT_LT(glideSecond * 9 / 5, glideFirst) << "slowing down";

    // Back: the strip again, Read on it and its continue button up.
    EXPECT_EQ(At(Image(kBackTap), 300, 100), page);
    EXPECT_NE(At(Image(kBackTap + 2), 300, 100), page) << "the page closed";
    EXPECT_EQ(At(Image(kBackTap + 2), 128, 544), readButton);
    EXPECT_EQ(At(Image(kBackTap + 2), 832, 544), (Pixel{0, 153, 0})) << "the strip's continue";
    EXPECT_EQ(OffGolden(kSecondPanelFrame, "story-noon.png"), 0) << "the second panel sliding, the window covered";
}

// The star-gated set bought with coins: on a save of 2 stars it shows locked with its bubble (its
// golden frame), a tap on it opens the unlock offer and its confirm button spends the price (50
// coins for the missing star) and reloads the scene, now with the set open and shown as new.
TEST_F(DemoPathTest, TheStarGatedSetIsBoughtWithCoinsAndTheSceneReloadsWithItOpen)
{
    constexpr int kSetTapFrame = 102, kOfferFrame = 104, kConfirmTapFrame = 110, kReloadedFrame = kReloadFrame, kFramesPlayed = kReloadFrame + 40;
    ASSERT_NO_FATAL_FAILURE(Compile());
    ASSERT_NO_FATAL_FAILURE(WriteProgress(0, {{"counter_a", 2}, {"coins", 80}}));
    ASSERT_NO_FATAL_FAILURE(Play(0, kFramesPlayed,
                                 Writing({"--tap", "72", "480", "384",                                   // Play
                                          "--tap", std::to_string(kSetTapFrame), "672", "320",          // the set
                                          "--tap", std::to_string(kConfirmTapFrame), "480", "400"},     // the offer's confirm
                                         {kCarouselAtRestFrame, kSetTapFrame, kOfferFrame, kReloadedFrame - 1, kReloadedFrame,
                                          kReloadedFrame + kGlowDelay - 5, kReloadedFrame + kGlowDelay + 5})));
    EXPECT_EQ(OffGolden(kCarouselAtRestFrame, "carousel-two-stars.png"), 0) << "locked with its bubble at 2 stars";
    const Pixel offerPanel{204, 204, 204}, confirm{0, 153, 0};
    // The offer's board, flat left of its price.
    EXPECT_NE(At(Image(kSetTapFrame), 300, 300), offerPanel);
    EXPECT_EQ(At(Image(kOfferFrame), 300, 300), offerPanel) << "the unlock offer";
    EXPECT_EQ(At(Image(kOfferFrame), 435, 414), confirm) << "its drawn confirm button at (0, -3.1), left of its word";
    EXPECT_EQ(At(Image(kReloadedFrame - 1), 300, 300), offerPanel) << "until the scene reloads";
    // The reloaded carousel holds the set open, with no bubble over it from its first frame on.
    EXPECT_EQ(OffGolden(kReloadedFrame + kGlowDelay - 5, "carousel-bought.png"), 0) << "reloaded with the set open, chosen in the middle";
    const auto bubble = [](int x, int y) { return In(x, y, 360, 135, 600, 210); };
    EXPECT_EQ(OffGolden(kReloadedFrame, "carousel-bought.png", 0, bubble), 0) << "from the reloaded scene's first frame";
    EXPECT_EQ(OffGolden(kReloadedFrame + kGlowDelay + 5, "carousel-bought-glowing.png"), 0) << "and highlighted";
    EXPECT_GT(OffGolden(kReloadedFrame + kGlowDelay + 5, "carousel-bought.png"), 1000) << "which shows";

    managed::Ref<Game::SaveFileStore> store = SaveOf(0);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt(managed::String::FromUtf8("coins"), -1), 30) << "the price spent";
    EXPECT_TRUE(store->GetBool(managed::String::FromUtf8("setopen_later"), false)) << "the set open";
    EXPECT_EQ(store->GetInt(managed::String::FromUtf8("counter_a"), -1), 2) << "the stars untouched";
}

// Level 3, timed, played from the grid's third cell on a save of levels 1 and 2 (its first
// completion, so a new best) in German: "Neuer Rekord!" stands whole in the window left of the
// clock, none of its yellow under the clock's white digits (0.7 of the digits' size at (0, 2.6),
// 64 pixels a unit: rows 122-186), left of the star badge's yellow (from x 770). While the
// "Level complete!" plate stays (lowered on a timed level to (0, 2), rows 166-218), it is drawn
// over the clock's foot: none of the clock's white is on it.
TEST_F(DemoPathTest, ANewBestStandsLeftOfTheClockInGermanToo)
{
    constexpr int kLevelFrame = 136, kAtRestFrame = kLevelFrame + (kButtonBarFrames[2] - kLevelFrames[2]) + 20;
    constexpr int kPlateFrame = kLevelFrame + 860;
    constexpr Pixel kRecordYellow{255, 204, 0}, kDigitWhite{255, 255, 255}, kPlateWords{51, 51, 51};
    std::vector<std::string> input = {"--tap", "72", "480", "384", "--tap", "102", "480", "320", "--tap", "132", std::to_string(GridCellPixel(2)), "160"};
    AddLevelRun(input, kLevelFrame);
    ASSERT_NO_FATAL_FAILURE(Compile());
    ASSERT_NO_FATAL_FAILURE(WriteProgress(0, {{"Demo1_completed", 1}, {"Demo1_rating", 1}, {"Demo2_completed", 1}, {"Demo2_rating", 1}},
                                          {"demo_story_offered"}));
    ASSERT_NO_FATAL_FAILURE(Play(0, kAtRestFrame + 1, Writing(input, {kPlateFrame, kAtRestFrame}), {}, -1, {"LC_ALL=de_DE.UTF-8"}));
    const testsupport::DecodedPNG rest = Image(kAtRestFrame);
    const demoframes::InkBox record = demoframes::InkOf(rest, 0, 122, 770, 187, kRecordYellow);
    const demoframes::InkBox clock = demoframes::InkOf(rest, 300, 122, 660, 187, kDigitWhite);
    ASSERT_GE(record.Height(), 12) << "the record's words";
    ASSERT_GE(clock.Height(), 30) << "the clock's digits";
    EXPECT_GT(record.left, 0) << "whole in the window";
    EXPECT_LT(record.right, clock.left) << "clear of the clock";
    const testsupport::DecodedPNG plate = Image(kPlateFrame);
    EXPECT_GE(demoframes::InkOf(plate, 300, 122, 660, 166, kDigitWhite).Height(), 30) << "the clock is up";
    EXPECT_GE(demoframes::InkOf(plate, 320, 166, 640, 219, kPlateWords).Height(), 14) << "the plate's words";
    // (Its wooden face within its rounded rim.)
    EXPECT_EQ(demoframes::InkOf(plate, 320, 178, 640, 214, kDigitWhite).Height(), 0) << "no digit over the plate";
}

// Level 1's results: its name comes in with the results' board, never before it over the world.
TEST_F(DemoPathTest, TheLevelsNameArrivesWithTheResultsBoard)
{
    // The board slides in from frame 951; at rest with the buttons from frame 1122.
    constexpr int kBeforeBoardFrame = 930, kAtRestFrame = kButtonBarFrames[0];
    constexpr Pixel kNameWhite{255, 255, 255};
    ASSERT_NO_FATAL_FAILURE(Compile());
    ASSERT_NO_FATAL_FAILURE(Play(0, kAtRestFrame + 1, Writing(ScriptedInput(), {kBeforeBoardFrame, kAtRestFrame})));
    // The name's white over the board's frame (rows 120-170, x 380-580).
    EXPECT_GE(demoframes::InkOf(Image(kAtRestFrame), 380, 120, 580, 170, kNameWhite).Height(), 20) << "\"Level 1\" over its board";
    EXPECT_EQ(demoframes::InkOf(Image(kBeforeBoardFrame), 380, 120, 580, 170, kNameWhite).Height(), 0) << "nothing before the board";
}

// The unlock reveal: on a save where level 1 was completed with its star, the grid shows level 2
// newly open under its reveal marker, which plays once (the cover shrinks away in 0.4 s) and is
// recorded; the next start on that save shows level 2 open without it.
TEST_F(DemoPathTest, TheGridRevealsALevelOpenedByTheOneBeforeOnce)
{
    constexpr int kFramesPlayed = kGridFrame + 40;
    const std::vector<std::string> toGrid = {"--tap", "72", "480", "384", "--tap", "102", "480", "320"};
    ASSERT_NO_FATAL_FAILURE(Compile());
    ASSERT_NO_FATAL_FAILURE(WriteProgress(0, {{"Demo1_completed", 1}, {"Demo1_rating", 1}}));
    ASSERT_NO_FATAL_FAILURE(Play(0, kFramesPlayed, Writing(toGrid, {kGridFrame, kGridFrame + 10, kGridFrame + 30})));
    EXPECT_EQ(OffGolden(kGridFrame, "grid-reveal.png"), 0) << "level 2 under its reveal marker";
    EXPECT_EQ(At(Image(kGridFrame), GridCellPixel(1) - 30, 150), (Pixel{255, 204, 0})) << "a star over the tile";
    EXPECT_EQ(At(Image(kGridFrame + 10), GridCellPixel(1) - 30, 150), kTileFace) << "shrinking to its middle";
    EXPECT_EQ(At(Image(kGridFrame + 10), GridCellPixel(1), 160), (Pixel{255, 204, 0})) << "still over the middle";
    EXPECT_EQ(OffGolden(kGridFrame + 30, "grid-revealed.png"), 0) << "level 2 revealed";
    EXPECT_NE(At(Image(kGridFrame + 30), GridCellPixel(1) - 12, 178), kLockBody) << "open";
    managed::Ref<Game::SaveFileStore> store = SaveOf(0);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt(managed::String::FromUtf8("notice_levelmarker_Demo2"), -1), 1) << "recorded as shown";

    ASSERT_NO_FATAL_FAILURE(Play(1, kGridFrame + 2, Writing(toGrid, {kGridFrame}), {}, 0));
    EXPECT_EQ(OffGolden(kGridFrame, "grid-revealed.png", 1), 0) << "no reveal on the next start";
}

// The drawer's sound switch: each side's label grows while the switch is on that side, and turning
// the sound back on clicks (the menu click, a 1 kHz tone); turned off, it is silent.
TEST_F(DemoPathTest, TheSoundSwitchGrowsTheLabelOfItsSideAndClicks)
{
    constexpr int kDrawerTapFrame = 80, kOffTapFrame = 110, kOnTapFrame = 130, kFramesPlayed = 150;
    const std::string wav = m_Folder.File("mix.wav");
    ASSERT_NO_FATAL_FAILURE(Compile());
    ASSERT_NO_FATAL_FAILURE(Play(0, kFramesPlayed,
                                 Writing({"--audio-wav", wav, "--tap", std::to_string(kDrawerTapFrame), "896", "48",  // the drawer's button
                                          "--tap", std::to_string(kOffTapFrame), "800", "224",                       // the switch's left half
                                          "--tap", std::to_string(kOnTapFrame), "864", "224"},                       // its right half
                                         {kOffTapFrame - 1, kOnTapFrame - 1, kFramesPlayed})));
    // Each label's ink grows by 1.2 from its top while the switch is on its side.
    const auto heights = [this](int frame) {
        const testsupport::DecodedPNG image = Image(frame);
        const demoframes::InkBox off = SwitchLabelInk(image, false), on = SwitchLabelInk(image, true);
        EXPECT_GT(off.Height(), 8) << frame;
        EXPECT_GT(on.Height(), 8) << frame;
        return std::pair<double, double>(off.Height(), on.Height());
    };
    EXPECT_EQ(OffGolden(kOffTapFrame - 1, "main-menu-drawer.png"), 0) << "on: the on label grown";
    const auto [offSmall, onGrown] = heights(kOffTapFrame - 1);
    const auto [offGrown, onSmall] = heights(kOnTapFrame - 1);
    EXPECT_NEAR(offGrown / offSmall, 1.2, 0.12) << "off: the off label grown";
    EXPECT_NEAR(onGrown / onSmall, 1.2, 0.12) << "and the on label back";
    const auto [offAgain, onAgain] = heights(kFramesPlayed);
    EXPECT_EQ(offAgain, offSmall) << "on again";
    EXPECT_EQ(onAgain, onGrown);
    const auto outsideSwitch = [](int x, int y) { return In(x, y, 770, 170, 920, 250); };
    EXPECT_EQ(OffGolden(kFramesPlayed, "main-menu-drawer.png", 0, outsideSwitch), 0) << "the rest of the drawer as it was";

    std::string mix;
    ASSERT_TRUE(testsupport::ReadFileBytes(wav, mix));
    ASSERT_GT(mix.size(), MixOffset(kFramesPlayed - 1));
    EXPECT_LT(ToneLevel(mix, kOffTapFrame + 2, kOnTapFrame, 1000), 0.001) << "no click while off";
    EXPECT_GT(ToneLevel(mix, kOnTapFrame + 1, kOnTapFrame + 6, 1000), 0.05) << "the click of the sound turned on";
}

// The grid after level 2: on a save where level 1 earned its star, level 2 is chosen on the grid and
// played as on the main path (its events shifted to its frames here), Next starts level 3, whose
// pause overlay's back button (2.5, 0) returns to the grid: levels 1 and 2 with their star, level
// 3 revealed once, the closing level locked (golden frames).
TEST_F(DemoPathTest, TheGridAfterLevelTwoShowsBothStarsAndRevealsLevelThree)
{
    constexpr int kLevelTwoFrame = 136, kShift2 = kLevelTwoFrame - kLevelFrames[1];
    constexpr int kLevelThreeFrame = kLevelFrames[2] + kShift2, kShift3 = kLevelThreeFrame - kLevelFrames[2];
    constexpr int kPauseFrame = kLevelThreeFrame - 1 + 340, kBackTapFrame = kPauseFrame + 40;
    constexpr int kGridBackFrame = kBackTapFrame + kGridAfterBackDelay, kFramesPlayed = kGridBackFrame + 30;
    std::vector<std::string> input = {"--tap", "72", "480", "384", "--tap", "102", "480", "320", "--tap", "132", std::to_string(GridCellPixel(1)), "160"};
    // The main path's events of level 2 (to its Next) and of level 3 (up to Play), moved here.
    const std::vector<std::string> path = ScriptedInput();
    for (size_t at = 0; at < path.size();)
    {
        const size_t count = path[at] == "--tap" ? 4 : 7;
        const int frame = std::stoi(path[at + 1]);
        const int shift = frame >= kLevelFrames[1] && frame <= kNextTapFrames[1] ? kShift2
                          : frame >= kLevelFrames[2] && frame < kLevelFrames[2] + 300 ? kShift3 : 0;
        if (shift != 0)
        {
            input.push_back(path[at]);
            input.push_back(std::to_string(frame + shift));
            input.insert(input.end(), path.begin() + long(at + 2), path.begin() + long(at + count));
        }
        at += count;
    }
    input.insert(input.end(), {"--tap", std::to_string(kPauseFrame), "896", "461", "--tap", std::to_string(kBackTapFrame), "640", "320"});
    ASSERT_NO_FATAL_FAILURE(Compile());
    // The story before the first level was told with level 1.
    ASSERT_NO_FATAL_FAILURE(WriteProgress(0, {{"Demo1_completed", 1}, {"Demo1_rating", 1}}, {"demo_story_offered"}));
    ASSERT_NO_FATAL_FAILURE(Play(0, kFramesPlayed,
                                 Writing(input, {kLevelTwoFrame, kLevelThreeFrame, kGridBackFrame - 1, kGridBackFrame, kGridBackFrame + 25})));
    // The level's drawn sky under the fade; then, beside the pause overlay, the level's sky (not the
    // grid) until the overlay's back.
    EXPECT_EQ(Sky(kLevelTwoFrame), (Pixel{30, 40, 49})) << "level 2 fades in";
    EXPECT_EQ(Sky(kLevelThreeFrame), (Pixel{30, 40, 49})) << "then level 3";
    EXPECT_EQ(Sky(kGridBackFrame - 1), (Pixel{150, 199, 244})) << "until the pause overlay's back";
    EXPECT_EQ(OffGolden(kGridBackFrame, "grid-after-two.png"), 0) << "the grid after level 2, level 3 under its reveal marker";
    EXPECT_EQ(At(Image(kGridBackFrame), GridCellPixel(2), 160), (Pixel{255, 204, 0})) << "level 3's reveal";
    EXPECT_EQ(OffGolden(kGridBackFrame + 25, "grid-after-two-revealed.png"), 0) << "level 3 revealed";
    EXPECT_EQ(At(Image(kGridBackFrame + 25), GridCellPixel(3) - 12, 178), kLockBody) << "the closing level locked";
    managed::Ref<Game::SaveFileStore> store = SaveOf(0);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt(managed::String::FromUtf8("Demo2_rating"), -1), 1);
    EXPECT_EQ(store->GetInt(managed::String::FromUtf8("Demo3_completed"), -1), -1) << "level 3 left unfinished";
}
}  // namespace demopathtests
