// The gameplay recorder in the player program: level 1 played headless in fixed-delta mode by the
// demo's scripted path (Data/Demo/scripted-path.args), its record button (the top row, right of
// the sound button) pressed once the level is being built, so the level is recorded from there to
// its results, the run's pause left out. The results then offer the Video button, which plays the
// recording over the whole screen: each frame shows the frame the run showed at that time (a
// golden frame of the machine driving, under the replay's close control). The close control and
// the back key each end the replay, and the results answer again: Retry leads back to building.
// The save's folder keeps the recording, which the project's reader takes with its metadata (the
// level, its time, its stars), the same metadata beside it, and the log says what was recorded.
// The More panel's recording toggle, switched on, stays on over a restart and records the next
// run from its Play; its Replay button, before any recording, says there is none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "Game/Tests/DemoBundles.h"
#include "Game/Tests/DemoFrames.h"
#include "Platform/Media/MovieFile.h"
#include "Platform/VideoRecorder/LastRecording.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/Pixels/ColourArea.h"
#include "TestSupport/PlayerArguments.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demorecordingtests
{
using demoframes::At;
using demoframes::Pixel;
using testsupport::ProgramRun;

// The record button in the top row, the results' Video button (above Retry's left), the replay's
// close control at the top right and the results' Retry, in window points.
constexpr int kRecordX = 728, kRecordY = 32, kVideoX = 240, kVideoY = 439, kCloseX = 918, kCloseY = 42, kRetryX = 400,
              kRetryY = 522;
// The record button is pressed once building began (the level's intro ends in building, which
// stops any recording); its press reaches the game with the frame after next. The recording ends
// with the results' presentation; the replay starts on the frame after the Video tap's.
constexpr int kRecordTapFrame = 330, kVideoTapFrame = 1310, kCloseTapFrame = 1560, kSecondVideoTapFrame = 1570,
              kBackKeyFrame = 1580, kRetryTapFrame = 1590, kFrames = 1630;
constexpr int kFirstReplayFrame = kVideoTapFrame + 4;
// The run paused from frame 503 to 543, which the recording leaves out: the machine driving in frame
// 600 is the recording's frame 228, shown by the replay 228 frames after its first.
constexpr int kDrivingFrame = 600, kDrivingReplayFrame = kFirstReplayFrame + 228;
// The record look's red dot, then the pause look's red bars beside the button's face; the Video
// button's face below its word.
constexpr Pixel kRecordRed{232, 49, 42}, kTopButtonFace{74, 111, 165}, kVideoFace{51, 102, 204};

// The replay's line along the bottom (what it shows: the level, its time, its stars), 44 rows high.
constexpr int kCaptionTop = 640 - 44;
bool InCaption(int, int y) { return y >= kCaptionTop; }

// The mean difference of the two frames' channels above the replay's line, every seventh pixel: a
// replayed frame is its recorded frame within the video encoding's loss, far from any other screen.
double MeanDifference(const testsupport::DecodedPNG& a, const testsupport::DecodedPNG& b)
{
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size() || a.rgba.empty())
        return 255.0;
    double total = 0.0;
    size_t count = 0;
    const size_t end = std::min(a.rgba.size(), size_t(a.width) * size_t(std::min(a.height, kCaptionTop)) * 4);
    for (size_t i = 0; i + 3 < end; i += 4 * 7, count += 3)
        for (size_t c = 0; c < 3; ++c)
            total += std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
    return total / double(count);
}

// The scripted path's input without its step and frame count, which the run gives.
std::vector<std::string> ScriptedPathInput()
{
    const std::vector<std::string> arguments = testsupport::ReadPlayerArguments(
        (std::filesystem::path(START_SCREEN_DESCRIPTION).parent_path() / "scripted-path.args").string());
    EXPECT_FALSE(arguments.empty());
    return demoframes::InputOf(arguments);
}

// The main menu's More button; in the More panel the recording toggle (left of Information) and
// Replay (right of it), the replay's notice line in the middle of the screen.
constexpr int kMoreX = 96, kMoreY = 54, kToggleX = 234, kToggleY = 232, kReplayX = 726, kReplayY = 232;
bool InToggle(int x, int y) { return x >= 130 && x < 330 && y >= 200 && y < 268; }
bool Anywhere(int, int) { return true; }

class DemoRecordingTest : public ::testing::Test
{
protected:
    testsupport::DecodedPNG Frame(int frame, int run = 0) const { return demoframes::DecodedFrame(m_Folder, run, frame); }
    // A headless run of the game on the test's save, its frames `read` written, its output clean.
    void Play(int run, int frames, const std::vector<int>& read, const std::vector<std::string>& input, ProgramRun& played)
    {
        std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, demobundles::Folder("game"), run, frames);
        const std::vector<std::string> written = demoframes::OnlyFrames(read);
        arguments.insert(arguments.end(), input.begin(), input.end());
        arguments.insert(arguments.end(), written.begin(), written.end());
        const std::string home = m_Folder.File("home");
        played = testsupport::RunProgram(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
        ASSERT_EQ(played.exitCode, 0) << played.output;
        demoframes::ExpectCleanOutput(played.output);
    }
    static std::vector<std::string> Taps(const std::vector<std::tuple<int, int, int>>& taps)
    {
        std::vector<std::string> input;
        for (const auto& [frame, x, y] : taps)
            input.insert(input.end(), {"--tap", std::to_string(frame), std::to_string(x), std::to_string(y)});
        return input;
    }
    // Pixels of the frame within the area that differ from the other frame's.
    int Differing(const testsupport::DecodedPNG& a, const testsupport::DecodedPNG& b, bool (*within)(int, int)) const
    {
        return demoframes::PixelsOffGolden(a, b, 2, [within](int x, int y) { return !within(x, y); });
    }
    // The frame within two of `around` closest to the recorded frame, and how close it is.
    std::pair<int, double> BestReplayOf(const testsupport::DecodedPNG& recorded, int around) const
    {
        std::pair<int, double> best{0, 255.0};
        for (int frame = around - 2; frame <= around + 2; ++frame)
            if (const double difference = MeanDifference(recorded, Frame(frame)); difference < best.second)
                best = {frame, difference};
        return best;
    }

    testsupport::TempDirectory m_Folder;
};

TEST_F(DemoRecordingTest, LevelOneRecordedFromItsRecordButtonPlaysBackFromTheResultsAndClosesByItsControlOrTheBackKey)
{
    const ProgramRun compiled = demobundles::Compiled("game");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    std::vector<int> read = {kRecordTapFrame,      kRecordTapFrame + 2,   kRecordTapFrame + 3,      kVideoTapFrame,
                             kVideoTapFrame + 2,   kDrivingFrame,         kCloseTapFrame + 3,       kSecondVideoTapFrame + 5,
                             kBackKeyFrame + 3,    kFrames};
    for (int frame = kDrivingReplayFrame - 2; frame <= kDrivingReplayFrame + 2; ++frame)
        read.push_back(frame);
    for (int frame = kFirstReplayFrame - 2; frame <= kFirstReplayFrame + 2; ++frame)
        read.push_back(frame);
    std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, demobundles::Folder("game"), 0, kFrames);
    const std::vector<std::string> written = demoframes::OnlyFrames(read), path = ScriptedPathInput();
    arguments.insert(arguments.end(), path.begin(), path.end());
    for (const auto& [frame, x, y] : std::vector<std::tuple<int, int, int>>{{kRecordTapFrame, kRecordX, kRecordY},
                                                                             {kVideoTapFrame, kVideoX, kVideoY},
                                                                             {kCloseTapFrame, kCloseX, kCloseY},
                                                                             {kSecondVideoTapFrame, kVideoX, kVideoY},
                                                                             {kRetryTapFrame, kRetryX, kRetryY}})
        arguments.insert(arguments.end(), {"--tap", std::to_string(frame), std::to_string(x), std::to_string(y)});
    arguments.insert(arguments.end(), {"--key", std::to_string(kBackKeyFrame), "escape"});
    arguments.insert(arguments.end(), written.begin(), written.end());
    const std::string home = m_Folder.File("home");
    const ProgramRun played = testsupport::RunProgram(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
    ASSERT_EQ(played.exitCode, 0) << played.output;
    // The record button's achievement has no banner title among the demo's texts yet.
    demoframes::ExpectCleanOutput(played.output, {"No text for the key \"RecordingStarted\" in the language \"en\"; the key is shown"});

    // The record button shows what a press does: record, then (recording) pause.
    EXPECT_EQ(At(Frame(kRecordTapFrame), kRecordX, kRecordY), kRecordRed) << "the record look's dot";
    EXPECT_EQ(At(Frame(kRecordTapFrame + 3), kRecordX, kRecordY), kTopButtonFace) << "the pause look, between its bars";
    EXPECT_EQ(At(Frame(kRecordTapFrame + 3), kRecordX - 6, kRecordY), kRecordRed) << "its left bar";
    const testsupport::DecodedPNG results = Frame(kVideoTapFrame);
    EXPECT_EQ(At(results, 190, 455), kVideoFace) << "the results offer the recording";
    EXPECT_EQ(At(Frame(kVideoTapFrame + 2), 190, 455), (Pixel{0, 0, 0})) << "the replay covers them, black until its first picture";

    // The replay's frames are the run's: its first the first recorded, the machine driving at its
    // time; and neither is the results screen the replay covers.
    const auto [first, firstDifference] = BestReplayOf(Frame(kRecordTapFrame + 2), kFirstReplayFrame);
    EXPECT_LT(firstDifference, 3.0) << "the recording's first frame, at frame " << first;
    const testsupport::DecodedPNG driving = Frame(kDrivingFrame);
    const auto [shown, drivingDifference] = BestReplayOf(driving, kDrivingReplayFrame);
    EXPECT_EQ(shown, kDrivingReplayFrame) << "the recorded frame shows at its time";
    EXPECT_LT(drivingDifference, 3.0);
    EXPECT_GT(MeanDifference(results, Frame(kDrivingReplayFrame)), 15.0) << "the replay covers the results";
    EXPECT_EQ(demoframes::FileOffGolden(demoframes::FrameFile(m_Folder, 0, kDrivingReplayFrame),
                                        demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, "replay-recording.png"), 2),
              0)
        << "the machine driving in the replay, its close control at the top right";

    // Closed by its control, the results are back and answer; played again, the back key closes it
    // (the level stays); Retry then leads back to building.
    // (The results' clouds drift meanwhile.)
    for (const int frame : {kCloseTapFrame + 3, kBackKeyFrame + 3})
    {
        EXPECT_LT(MeanDifference(results, Frame(frame)), 5.0) << "the results again at frame " << frame;
        EXPECT_EQ(At(Frame(frame), 190, 455), kVideoFace) << "frame " << frame;
    }
    EXPECT_GT(MeanDifference(results, Frame(kSecondVideoTapFrame + 5)), 15.0) << "the replay again";
    EXPECT_GT(MeanDifference(results, Frame(kFrames)), 15.0) << "Retry: the level again, from its intro";
    EXPECT_EQ(At(Frame(kFrames), kRecordX, kRecordY), kRecordRed) << "the record button offers to record again";

    // The save's folder: the recording, read whole with its metadata, and the metadata beside it.
    const videorecorder::LastRecording recording(home + "/zelvo/Documents");
    const std::shared_ptr<const media::MovieFile> movie = media::ReadMovieFile(recording.VideoPath());
    ASSERT_NE(movie, nullptr);
    ASSERT_NE(movie->video, nullptr);
    EXPECT_TRUE(movie->unplayable.empty()) << movie->unplayable;
    EXPECT_EQ(movie->video->width, 960);
    EXPECT_EQ(movie->video->height, 640);
    EXPECT_EQ(movie->video->firstMissingSample, movie->video->samples.size());
    EXPECT_GT(movie->duration, 10.0);
    EXPECT_NEAR(movie->duration, movie->video->samples.size() / 50.0, 0.001) << "at the player's 50 frames a second";
    const videorecorder::RecordingMetadata metadata = recording.ReadMetadata();
    EXPECT_EQ(metadata, movie->metadata);
    const auto value = [&metadata](const std::string& key) {
        for (const auto& [k, v] : metadata)
            if (k == key)
                return v;
        return std::string();
    };
    EXPECT_EQ(value("level"), "Demo_1");
    EXPECT_EQ(value("stars"), "1");
    EXPECT_EQ(value("time"), "00:06:71") << "the run's time as the results' clock shows it";
    EXPECT_EQ(movie->tags.title, "Demo_1");
    EXPECT_EQ(movie->tags.comment, "00:06:71 - 1 star") << "the time in the line's form";
    const std::string frames = std::to_string(movie->video->samples.size());
    EXPECT_NE(played.output.find("Gameplay recorder: recording stopped: " + frames + " frames shown, 0 of them dropped"), std::string::npos)
        << "headless, frames wait for the encoder";
    EXPECT_NE(played.output.find("Gameplay recorder: the recording is in " + recording.VideoPath() + ": " + frames + " frames"),
              std::string::npos);

    // Started again in German on the same save, the More panel's Replay plays the recording with its
    // line in German: the level as the grid names it, its time as the results' clock, its stars.
    constexpr int kMoreTap = 66, kReplayTap = 102, kReplayShownFrame = kReplayTap + 10;
    std::vector<std::string> again = demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, demobundles::Folder("game"), 1, kReplayShownFrame);
    const std::vector<std::string> againInput = Taps({{kMoreTap, 96, 54}, {kReplayTap, kReplayX, kReplayY}}), againFrames = demoframes::OnlyFrames({kReplayShownFrame});
    again.insert(again.end(), againInput.begin(), againInput.end());
    again.insert(again.end(), againFrames.begin(), againFrames.end());
    const ProgramRun german = testsupport::RunProgram(again, m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home, "LC_ALL=de_DE.UTF-8"});
    ASSERT_EQ(german.exitCode, 0) << german.output;
    EXPECT_EQ(demoframes::FileOffGolden(demoframes::FrameFile(m_Folder, 1, kReplayShownFrame),
                                        demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, "replay-caption-de.png"), 2,
                                        [](int x, int y) { return !InCaption(x, y); }),
              0)
        << "\"Level 1 - 00:06:71 - 1/3 Stern\" along the bottom";
}

// Before any recording the More panel's Replay says in German that there is none yet.
TEST_F(DemoRecordingTest, TheReplayWithoutARecordingSaysSoInGerman)
{
    const ProgramRun compiled = demobundles::Compiled("game");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    constexpr int kNoticeFrame = 110;
    std::vector<std::string> arguments = demoframes::HeadlessRun(PLAYER_PROGRAM, m_Folder, demobundles::Folder("game"), 0, kNoticeFrame);
    const std::vector<std::string> input = Taps({{66, kMoreX, kMoreY}, {102, kReplayX, kReplayY}}), written = demoframes::OnlyFrames({kNoticeFrame});
    arguments.insert(arguments.end(), input.begin(), input.end());
    arguments.insert(arguments.end(), written.begin(), written.end());
    const std::string home = m_Folder.File("home");
    const ProgramRun played = testsupport::RunProgram(arguments, m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home, "LC_ALL=de_DE.UTF-8"});
    ASSERT_EQ(played.exitCode, 0) << played.output;
    demoframes::ExpectCleanOutput(played.output);
    EXPECT_EQ(demoframes::FileOffGolden(demoframes::FrameFile(m_Folder, 0, kNoticeFrame),
                                        demoframes::GoldenFrame(START_SCREEN_DESCRIPTION, "replay-none-de.png"), 2),
              0)
        << "\"Noch keine Aufnahme: Nimm zuerst ein Level auf.\" over black, the close control at the top right";
}

// A record tap during level 1's opening pan records the pan: building begins and stops it, and the
// button then offers to record again. Recorded from building on, level 1's results offer the
// recording; Next, and level 2 played without a recording: its results offer none.
TEST_F(DemoRecordingTest, TheButtonOffersToRecordOnceBuildingStoppedThePansRecordingAndOnlyARecordedLevelOffersItsVideo)
{
    const ProgramRun compiled = demobundles::Compiled("game");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    // The pan's record tap, building (the intro was tapped past at 273), the record tap of level 1's
    // building; level 1's results, Next, and level 2 from its first frame (its run as level 1's,
    // without the pause) to its results.
    constexpr int kPanTapFrame = 300, kPanRecordingFrame = kPanTapFrame + 2, kBuildingFrame = 320, kLevelOneResultsFrame = 1300,
                  kNextTapFrame = 1320, kLevelTwoFrame = 1324, kLevelTwoResultsFrame = kLevelTwoFrame + 1000, kFrames = kLevelTwoResultsFrame + 1;
    std::vector<std::string> input = ScriptedPathInput();
    const std::vector<std::string> taps =
        Taps({{kPanTapFrame, kRecordX, kRecordY}, {kRecordTapFrame, kRecordX, kRecordY}, {kNextTapFrame, 544, 525}});
    input.insert(input.end(), taps.begin(), taps.end());
    const int o = kLevelTwoFrame - 1;
    for (const auto& [frame, x, y] : std::vector<std::tuple<int, int, int>>{{110, 480, 100}, {290, 896, 461}, {310, 64, 461}, {315, 192, 461}})
        input.insert(input.end(), {"--tap", std::to_string(o + frame), std::to_string(x), std::to_string(y)});
    for (const auto& [frame, x0, x1, y1] :
         std::vector<std::tuple<int, int, int, int>>{{220, 240, 544, 448}, {235, 360, 416, 448}, {250, 480, 416, 512}, {265, 480, 544, 512}})
        input.insert(input.end(), {"--drag", std::to_string(o + frame), std::to_string(x0), "568", std::to_string(x1), std::to_string(y1), "10"});
    ProgramRun played;
    ASSERT_NO_FATAL_FAILURE(Play(0, kFrames, {kPanRecordingFrame, kBuildingFrame, kLevelOneResultsFrame, kLevelTwoResultsFrame}, input, played));

    EXPECT_EQ(At(Frame(kPanRecordingFrame), kRecordX - 6, kRecordY), kRecordRed) << "the pan records: the pause look's left bar";
    EXPECT_NE(played.output.find("Gameplay recorder: recording stopped: "), std::string::npos) << "building stopped it";
    EXPECT_EQ(At(Frame(kBuildingFrame), kRecordX, kRecordY), kRecordRed) << "building: the record look's dot";
    EXPECT_EQ(At(Frame(kLevelOneResultsFrame), 190, 455), kVideoFace) << "level 1 was recorded: its results offer the recording";
    EXPECT_EQ(At(Frame(kLevelTwoResultsFrame), 345, 510), At(Frame(kLevelOneResultsFrame), 345, 510)) << "level 2's results: Retry";
    EXPECT_NE(At(Frame(kLevelTwoResultsFrame), 190, 455), kVideoFace) << "level 2 was not recorded: no Video";
}

// The contraption level alone, recorded from building on: its results' bar slides in with Video
// above it, through the place of the run's engine control. A tap there as the bar slides by, where
// Video passes a few frames before it is up, presses nothing: the results stay, without a replay.
TEST(DemoResultsBarTest, AButtonSlidingInWithTheBarTakesNoTapBeforeItIsUp)
{
    const ProgramRun compiled = demobundles::Compiled("contraption-level");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    // The bar slides in from frame 912 and is up by frame 923; Video's middle passes y = 461 by frame 920.
    constexpr int kRecordTap = 200, kSlidingTap = 919, kAfter = kSlidingTap + 40;
    std::vector<std::string> input = demoframes::InputOf(demoframes::SceneInput("contraption-level"));
    input.insert(input.end(), {"--tap", std::to_string(kRecordTap), std::to_string(kRecordX), std::to_string(kRecordY), "--tap",
                               std::to_string(kSlidingTap), "192", "461"});
    testsupport::TempDirectory folder;
    const std::vector<ProgramRun> runs = testsupport::RunProgramsTogether(
        {demoframes::HeadlessLaunch(folder, demobundles::Folder("contraption-level"), 0, kAfter, {kSlidingTap, kAfter}, {input})});
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].exitCode, 0) << runs[0].output;
    demoframes::ExpectCleanOutput(runs[0].output);
    const testsupport::DecodedPNG sliding = demoframes::DecodedFrame(folder, 0, kSlidingTap), after = demoframes::DecodedFrame(folder, 0, kAfter);
    EXPECT_EQ(testsupport::FindColour(sliding, {51, 102, 204}, {100, 400, 300, 520}).count > 0, true) << "Video slides in under the tap";
    EXPECT_EQ(At(after, 190, 455), kVideoFace) << "the results stay up";
    EXPECT_EQ(testsupport::FindColour(after, {0, 0, 0}, {0, 0, 960, 300}).count, 0) << "the tap on the sliding Video started the replay";
}

TEST_F(DemoRecordingTest, TheRecordingToggleStaysOnOverARestartAndRecordsTheNextRunFromItsPlay)
{
    const ProgramRun compiled = demobundles::Compiled("game");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    // The More panel; the toggle switched on; Replay with no recording yet; its close control.
    constexpr int kPanelFrame = 84, kToggledFrame = 100, kNoticeFrame = 110, kClosedFrame = 125;
    ProgramRun played;
    ASSERT_NO_FATAL_FAILURE(Play(0, 130, {kPanelFrame, kToggledFrame, kNoticeFrame, kClosedFrame},
                                 Taps({{66, kMoreX, kMoreY}, {85, kToggleX, kToggleY}, {102, kReplayX, kReplayY}, {115, kCloseX, kCloseY}}),
                                 played));
    const testsupport::DecodedPNG off = Frame(kPanelFrame), on = Frame(kToggledFrame);
    EXPECT_GT(Differing(off, on, &InToggle), 100) << "the toggle shows on";
    EXPECT_EQ(demoframes::PixelsOffGolden(off, on, 2, [](int x, int y) { return InToggle(x, y); }), 0) << "and nothing else changed";
    const testsupport::DecodedPNG notice = Frame(kNoticeFrame);
    EXPECT_EQ(At(notice, 100, 500), (Pixel{0, 0, 0})) << "the replay's black screen";
    EXPECT_GT(testsupport::FindColour(notice, {255, 255, 255}, {250, 300, 710, 340}).count, 200) << "its line: no recording yet";
    EXPECT_EQ(Differing(on, Frame(kClosedFrame), &Anywhere), 0) << "closed: the More panel again";

    // Started again, the toggle is still on.
    ASSERT_NO_FATAL_FAILURE(Play(1, 90, {kPanelFrame}, Taps({{66, kMoreX, kMoreY}}), played));
    EXPECT_EQ(Differing(on, Frame(kPanelFrame, 1), &InToggle), 0) << "on after the restart";

    // The scripted path's level 1 is recorded from its Play: its results offer the recording.
    constexpr int kResultsFrame = 1300, kVideoFrame = 1305;
    ASSERT_NO_FATAL_FAILURE(Play(2, 1330, {kResultsFrame, kVideoFrame + 10},
                                 [] {
                                     std::vector<std::string> input = ScriptedPathInput();
                                     input.insert(input.end(), {"--tap", std::to_string(kVideoFrame), std::to_string(kVideoX), std::to_string(kVideoY)});
                                     return input;
                                 }(),
                                 played));
    EXPECT_EQ(At(Frame(kResultsFrame, 2), 190, 455), kVideoFace) << "the results offer the recording";
    EXPECT_GT(MeanDifference(Frame(kResultsFrame, 2), Frame(kVideoFrame + 10, 2)), 15.0) << "the replay";
    EXPECT_NE(played.output.find("Gameplay recorder: the recording is in "), std::string::npos);
    const videorecorder::LastRecording recording(m_Folder.File("home") + "/zelvo/Documents");
    const std::shared_ptr<const media::MovieFile> movie = media::ReadMovieFile(recording.VideoPath());
    ASSERT_NE(movie, nullptr);
    // From Play (frame 455) to the results' end, the run's pause left out.
    EXPECT_GT(movie->duration, 10.0);
}
}  // namespace demorecordingtests
