// The recorder the player installs, fed frames as the screen is read back (RGBA, bottom row first):
// a round trip through pause and resume to a file the project's reader decodes with its metadata;
// frames dropped while the queue is full leave the recording's time whole; its limits; a kill in
// the middle of a recording; a disk that fills; the capture settings; and the replay of the last
// recording.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Media/MovieFile.h"
#include "Platform/Media/VideoPictures.h"
#include "Platform/MediaPlayer/MoviePlayer.h"
#include "Platform/UIKit/Button.h"
#include "Platform/VideoRecorder/GameplayRecorder.h"
#include "Platform/VideoRecorder/RecorderLog.h"
#include "TestSupport/FileSizeLimit.h"
#include "TestSupport/TempDirectory.h"
#include "tools/Writers/Video/FrameBarCode.h"
#include "tools/Writers/Video/NumberedVideo.h"

namespace gameplayrecordertests
{
using videorecorder::GameplayRecorder;
using videorecorder::RecordingMetadata;

// Small enough to be recorded without scaling, and even on both sides, so the file's pictures keep
// this size.
constexpr int kWidth = 320, kHeight = 180;
std::vector<std::string> g_Lines;
void Collect(bool, const char* line) { g_Lines.push_back(line); }

// Searches the lines gathered since the last clear. A line from an earlier run in the same test
// would count too, which is why the limit test clears them for each case.
bool Logged(const std::string& text)
{
    for (const std::string& line : g_Lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// The numbered scene's frame as the screen is read back: RGBA, the bottom row first.
std::vector<uint8_t> ReadBackFrame(int number, int width = kWidth, int height = kHeight)
{
    std::vector<uint8_t> bgra;
    videofiles::DrawNumberedFrame(number, 1000, width, height, bgra);
    std::vector<uint8_t> rgba(bgra.size());
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        for (size_t x = 0; x < row; x += 4)
        {
            // The drawn picture has its top row first in BGRA. Row 0 of the result is read from
            // its last row, 179 at a height of 180, and the first and third bytes of a pixel
            // change places.
            const uint8_t* in = &bgra[size_t(height - 1 - y) * row + x];
            uint8_t* out = &rgba[size_t(y) * row + x];
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 255;
        }
    return rgba;
}

void Present(GameplayRecorder& recorder, int number, int width = kWidth, int height = kHeight)
{
    // These pixels are gone when the function returns, so the recorder has to copy them within
    // OnFramePresented.
    const std::vector<uint8_t> rgba = ReadBackFrame(number, width, height);
    recorder.OnFramePresented(videorecorder::PresentedFrame{rgba.data(), width, height, true});
}

int NumberOf(const uikit::LayerImage& image)
{
    // The number is drawn into the picture itself as a bar code, which lets a test tell after
    // encoding and scaling which frame it is looking at.
    return videofiles::ReadPictureBarCode(image.bgra.data(), image.width, image.height);
}

// The numbers of the recording's frames, in order.
std::vector<int> FrameNumbers(const media::MovieFile& movie)
{
    std::vector<int> numbers;
    // The deleter does nothing: the movie stays the caller's, and the pictures, which die here,
    // just borrow it.
    media::VideoPictures pictures(std::shared_ptr<const media::MovieFile>(&movie, [](const media::MovieFile*) {}));
    for (const media::VideoSample& sample : movie.video->samples)
    {
        bool failed = false;
        std::shared_ptr<const uikit::LayerImage> image =
            pictures.PictureAt(movie.video->Seconds(sample.presentationTime), failed);
        // A missing picture counts as -1, so it keeps its place in the list and fails the
        // comparison instead of shortening it.
        numbers.push_back(image != nullptr ? NumberOf(*image) : -1);
    }
    return numbers;
}

std::vector<std::string> Temporaries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp.") != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

class GameplayRecorderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Lines.clear();
        videorecorder::SetRecorderLogSink(&Collect);
    }
    void TearDown() override { videorecorder::SetRecorderLogSink(nullptr); }

    // Frames wait for room in the queue unless a test asks otherwise, so each run gives one file.
    videorecorder::RecorderSettings Settings(double framesPerSecond = 25.0) const
    {
        videorecorder::RecorderSettings settings;
        settings.folder = m_Folder.Path();
        settings.session.waitWhenFull = true;
        settings.session.queueFrames = 2;
        settings.framesPerSecond = [framesPerSecond] { return framesPerSecond; };
        return settings;
    }
    // A finished recording of the numbered frames from `first`.
    void Record(GameplayRecorder& recorder, int first, int count)
    {
        recorder.Start();
        for (int number = first; number < first + count; ++number)
            Present(recorder, number);
        recorder.Stop();
        // A failed assertion leaves only this helper; callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test as well.
        ASSERT_TRUE(recorder.WaitUntilFinished(60.0));
    }
    std::string VideoBytes() const
    {
        std::string bytes;
        testsupport::ReadFileBytes(videorecorder::LastRecording(m_Folder.Path()).VideoPath(), bytes);
        return bytes;
    }

    // Each test gets a fixture and so a folder of its own. Recorders are locals of the test
    // bodies, so they are done with the files before the folder goes.
    testsupport::TempDirectory m_Folder;
};

TEST_F(GameplayRecorderTest, ARecordingLeavesOutWhatLiesBetweenPauseAndResumeAndKeepsItsMetadata)
{
    GameplayRecorder recorder(Settings());
    EXPECT_EQ(&videorecorder::GetVideoRecorder(), &recorder) << "installed while it lives";
    EXPECT_TRUE(recorder.IsSupported());
    // Comes before Start, as 101 comes after Stop; neither number may turn up in the file.
    Present(recorder, 100);
    recorder.Start();
    EXPECT_TRUE(recorder.IsRecording());
    for (int number = 0; number < 10; ++number)
        Present(recorder, number);
    recorder.Pause();
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_TRUE(recorder.IsPaused());
    for (int number = 10; number < 15; ++number)
        Present(recorder, number);
    recorder.Resume();
    EXPECT_TRUE(recorder.IsRecording());
    for (int number = 15; number < 20; ++number)
        Present(recorder, number);
    recorder.SetMetadata("level", "Level 1");
    recorder.SetMetadata("time", "9.5");
    // The second value replaces the first while the key keeps its place between level and stars;
    // the comparison below depends on that order too.
    recorder.SetMetadata("time", "12.25");
    recorder.SetMetadata("stars", "3");
    recorder.Stop();
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_FALSE(recorder.IsPaused());
    Present(recorder, 101);
    ASSERT_TRUE(recorder.WaitUntilFinished(60.0));

    const RecordingMetadata metadata = {{"level", "Level 1"}, {"time", "12.25"}, {"stars", "3"}};
    const std::shared_ptr<const media::MovieFile> movie = media::ReadMovieFile(recorder.GetLastRecording().VideoPath());
    ASSERT_NE(movie, nullptr);
    ASSERT_NE(movie->video, nullptr);
    EXPECT_EQ(movie->video->width, kWidth);
    EXPECT_EQ(movie->video->height, kHeight);
    EXPECT_EQ(movie->metadata, metadata) << "in the file";
    EXPECT_EQ(movie->tags.title, "Level 1") << "as the standard tags too";
    EXPECT_EQ(movie->tags.comment, "12.25 s - 3 stars");
    EXPECT_EQ(recorder.GetLastRecording().ReadMetadata(), metadata) << "and beside it";
    // Ten frames before the pause and five after it at 25 a second make 0.6 s; the pause leaves no
    // gap in time.
    EXPECT_DOUBLE_EQ(movie->duration, 15 / 25.0);
    const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, 18, 19};
    EXPECT_EQ(FrameNumbers(*movie), expected);
    // Of the 22 frames presented, the one before Start, the five in the pause and the one after
    // Stop are not counted as shown.
    EXPECT_TRUE(Logged("recording stopped: 15 frames shown, 0 of them dropped"));
    EXPECT_TRUE(Logged("the recording is in " + recorder.GetLastRecording().VideoPath() + ": 15 frames, 0.6 s"));
    EXPECT_TRUE(Temporaries(m_Folder.Path()).empty());
}

// The player hands its read-back buffers over when the recorder has one to swap in, and copies the
// frame otherwise; either way the frames are recorded in order.
TEST_F(GameplayRecorderTest, FramesHandedOverAreRecordedAsCopiedOnesAre)
{
    GameplayRecorder recorder(Settings());
    const size_t bytes = size_t(kWidth) * kHeight * 4;
    EXPECT_TRUE(recorder.TakeSpareBuffer(bytes).empty()) << "not recording: no buffer to swap in";
    recorder.Start();
    // Even numbers are handed over and odd ones copied, so both ways alternate in one recording
    // and a change of order would show in the numbers.
    for (int number = 0; number < 10; ++number)
        if (number % 2 == 0)
            recorder.OnFrameHandedOver(ReadBackFrame(number), kWidth, kHeight, true);
        else
            Present(recorder, number);
    // Whether a spare is there depends on how far the worker has got, so both answers are
    // accepted; what is fixed is the size.
    const std::vector<uint8_t> spare = recorder.TakeSpareBuffer(bytes);
    EXPECT_TRUE(spare.empty() || spare.size() == bytes) << "a spare buffer is of the frame's size";
    EXPECT_TRUE(recorder.TakeSpareBuffer(bytes + 4).empty()) << "none of another size";
    recorder.Stop();
    ASSERT_TRUE(recorder.WaitUntilFinished(60.0));
    const std::shared_ptr<const media::MovieFile> movie = media::ReadMovieFile(recorder.GetLastRecording().VideoPath());
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(FrameNumbers(*movie), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// The queue holds one frame and nothing waits for room: the frames the encoder could not take are
// left out, each frame before them shows on in their place, and the log says how many there were.
TEST_F(GameplayRecorderTest, FramesDroppedWhileTheQueueIsFullLeaveTheRecordingsTimeWhole)
{
    videorecorder::RecorderSettings settings = Settings();
    settings.session.waitWhenFull = false;
    // With room for one waiting frame, a frame presented while another waits is refused. The
    // pictures presented here have four times the pixels of kWidth by kHeight, which gives the
    // encoder more to do.
    settings.session.queueFrames = 1;
    GameplayRecorder recorder(settings);
    recorder.Start();
    constexpr int kPresented = 40;
    for (int number = 0; number < kPresented; ++number)
        Present(recorder, number, 640, 360);
    // The number varies from run to run, so the checks below are built on it and hold for zero
    // drops too.
    const int dropped = recorder.GetDroppedFrames();
    recorder.Stop();
    ASSERT_TRUE(recorder.WaitUntilFinished(60.0));

    const std::shared_ptr<const media::MovieFile> movie = media::ReadMovieFile(recorder.GetLastRecording().VideoPath());
    ASSERT_NE(movie, nullptr);
    ASSERT_NE(movie->video, nullptr);
    EXPECT_EQ(int(movie->video->samples.size()) + dropped, kPresented);
    // Forty frames at 25 a second are 1.6 s. Frames dropped at the very end count as well: the
    // last one kept is lengthened when the recording is finished.
    EXPECT_NEAR(movie->duration, kPresented / 25.0, 0.001) << "the frames kept hold the dropped ones' time";
    const std::vector<int> numbers = FrameNumbers(*movie);
    ASSERT_FALSE(numbers.empty());
    // The queue is empty when the first frame comes, so that one cannot be refused.
    EXPECT_EQ(numbers.front(), 0);
    for (size_t i = 0; i < numbers.size(); ++i)
    {
        // Each frame shows at the time it was presented.
        const double shownAt = movie->video->Seconds(movie->video->samples[i].presentationTime);
        // If frames 3 and 4 were dropped, frame 5 still has to show at 0.2 s, with frame 2 lasting
        // from 0.08 s until then.
        EXPECT_NEAR(shownAt, numbers[i] / 25.0, 0.001) << "frame " << numbers[i];
    }
    EXPECT_TRUE(Logged("recording stopped: 40 frames shown, " + std::to_string(dropped) + " of them dropped"));
}

// A recording that reaches its limit stops and says so; what it holds is kept with the metadata
// set afterwards, when the level ends.
TEST_F(GameplayRecorderTest, ARecordingStopsAtItsLengthOrSizeLimitAndKeepsWhatItHolds)
{
    struct Case
    {
        const char* name;
        double maxSeconds;
        uint64_t maxBytes;
        const char* logged;
    };
    // In each case the other limit lies far out of reach, so the logged reason shows which one
    // ended the recording. The size text stops before the figure, as 30000 bytes round to 0 MiB.
    for (const Case c : {Case{"length", 1.0, 256u << 20, "reached its length limit of 1 seconds"},
                         Case{"size", 3600.0, 30000, "reached its size limit of"}})
    {
        g_Lines.clear();
        videorecorder::RecorderSettings settings = Settings();
        settings.session.maxSeconds = c.maxSeconds;
        settings.session.maxBytes = c.maxBytes;
        settings.session.bitrate = 1000000;
        GameplayRecorder recorder(settings);
        recorder.Start();
        int presented = 0;
        // The worker ends the recording some time after the frame that reached the limit was
        // presented, so the loop goes on until the recorder notices; 200 frames are the bound if
        // it does not.
        for (; presented < 200 && (recorder.IsRecording() || presented == 0); ++presented)
            Present(recorder, presented);
        EXPECT_LT(presented, 200) << c.name;
        EXPECT_FALSE(recorder.IsRecording()) << c.name;
        EXPECT_FALSE(recorder.IsPaused()) << c.name;
        EXPECT_TRUE(Logged(c.logged)) << c.name;
        EXPECT_TRUE(Logged("what was recorded is kept")) << c.name;
        // The recording has ended by now, but its file still waits for Finish, so metadata set
        // here gets into it.
        recorder.SetMetadata("level", "Level 1");
        recorder.Stop();
        ASSERT_TRUE(recorder.WaitUntilFinished(60.0)) << c.name;
        const std::shared_ptr<const media::MovieFile> movie = media::ReadMovieFile(recorder.GetLastRecording().VideoPath());
        ASSERT_NE(movie, nullptr) << c.name;
        ASSERT_NE(movie->video, nullptr) << c.name;
        EXPECT_EQ(movie->metadata, (RecordingMetadata{{"level", "Level 1"}})) << c.name;
        const std::vector<int> numbers = FrameNumbers(*movie);
        EXPECT_EQ(numbers.size(), movie->video->samples.size()) << c.name;
        EXPECT_EQ(numbers.front(), 0) << c.name;
        // Tells the length case from the size case. At 25 frames a second, 25 frames fill the
        // limit of 1 second exactly; frames presented later are not in the file, nor is their time
        // added.
        if (c.maxSeconds < 10.0)
            EXPECT_DOUBLE_EQ(movie->duration, 1.0) << c.name << ": the frames up to the limit, none after";
        else
            EXPECT_LT(std::filesystem::file_size(recorder.GetLastRecording().VideoPath()), c.maxBytes + 20000u)
                << c.name << ": within a frame and the header of the limit";
    }
}

// The child records under a file size limit with the signal's own action, so it is killed in the
// middle of writing its recording; the next recorder removes what it left, and the recording
// before stays.
TEST_F(GameplayRecorderTest, ARecordingKilledWhileItIsWrittenIsRemovedAtTheNextStartAndTheLastOneStays)
{
    {
        // The block ends the recorder, and with it the worker thread, before the fork: a child
        // gets only the thread that called fork.
        GameplayRecorder recorder(Settings());
        ASSERT_NO_FATAL_FAILURE(Record(recorder, 0, 5));
    }
    const std::string before = VideoBytes();
    ASSERT_FALSE(before.empty());

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ::signal(SIGXFSZ, SIG_DFL);
        // Writing past 64 KiB raises SIGXFSZ, whose default action kills the process at once, so
        // no destructor gets to tidy up.
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        GameplayRecorder recorder(Settings());
        recorder.Start();
        // Meant to outgrow the limit well before the end; if the loop did run out, _exit would
        // give a normal status and the parent's check on the signal would fail.
        for (int number = 0; number < 2000; ++number)
            Present(recorder, number);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    ASSERT_EQ(Temporaries(m_Folder.Path()).size(), 1u) << "the half-written recording";
    EXPECT_EQ(VideoBytes(), before);

    // Constructing it is enough to clean up; Start is not called.
    GameplayRecorder recorder(Settings());
    EXPECT_TRUE(Temporaries(m_Folder.Path()).empty());
    EXPECT_TRUE(Logged("removed 1 half-written recording file left in " + m_Folder.Path()));
    EXPECT_EQ(VideoBytes(), before);
    const std::shared_ptr<const media::MovieFile> movie = media::ReadMovieFile(recorder.GetLastRecording().VideoPath());
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(FrameNumbers(*movie), (std::vector<int>{0, 1, 2, 3, 4}));
}

// Files cannot grow past a few kilobytes: the recording stops, the log says why, the last good
// recording stays, and the next one records once there is room again.
TEST_F(GameplayRecorderTest, AFullDiskStopsTheRecordingAndTheLastGoodOneStays)
{
    GameplayRecorder recorder(Settings());
    ASSERT_NO_FATAL_FAILURE(Record(recorder, 0, 5));
    const std::string before = VideoBytes();
    {
        // The limit holds until the end of this block, so the failed recording's Stop and finish
        // fall under it too, and the Record below is free of it.
        testsupport::FileSizeLimit full(16 * 1024);
        recorder.Start();
        int presented = 0;
        for (; presented < 200 && (recorder.IsRecording() || presented == 0); ++presented)
            Present(recorder, presented);
        EXPECT_LT(presented, 200);
        EXPECT_FALSE(recorder.IsRecording());
        EXPECT_TRUE(Logged("recording stopped: the recording cannot be written"));
        // The system's own text for a write past the limit (EFBIG), which shows that the cause
        // gets from the writer to the log.
        EXPECT_TRUE(Logged("File too large"));
        EXPECT_TRUE(Logged("the last recording stays as it was"));
        recorder.Stop();
        ASSERT_TRUE(recorder.WaitUntilFinished(60.0));
    }
    EXPECT_EQ(VideoBytes(), before);
    EXPECT_TRUE(Temporaries(m_Folder.Path()).empty());
    // Numbers from 50 on cannot be mistaken for the first recording's 0 to 4, so the check below
    // proves that the file is new.
    ASSERT_NO_FATAL_FAILURE(Record(recorder, 50, 3));
    const std::shared_ptr<const media::MovieFile> movie = media::ReadMovieFile(recorder.GetLastRecording().VideoPath());
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(FrameNumbers(*movie), (std::vector<int>{50, 51, 52}));
}

TEST_F(GameplayRecorderTest, TheCaptureSettingsHalveTheFrameRateAndThePictureOfTheNextRecording)
{
    GameplayRecorder recorder(Settings(50.0));
    // The screen presents 50 frames a second and the recording takes 25, so every second frame is
    // left out.
    recorder.SetCaptureSettings(25, 1);
    recorder.Start();
    for (int number = 0; number < 20; ++number)
        Present(recorder, number, 640, 360);
    recorder.Stop();
    ASSERT_TRUE(recorder.WaitUntilFinished(60.0));
    const std::shared_ptr<const media::MovieFile> movie = media::ReadMovieFile(recorder.GetLastRecording().VideoPath());
    ASSERT_NE(movie, nullptr);
    ASSERT_NE(movie->video, nullptr);
    EXPECT_EQ(movie->video->width, 320);
    EXPECT_EQ(movie->video->height, 180);
    // Ten frames are kept, but each lasts 1/25 s, so the recording is as long as the 20 frames
    // presented: 0.4 s.
    EXPECT_DOUBLE_EQ(movie->duration, 20 / 50.0);
    EXPECT_EQ(FrameNumbers(*movie), (std::vector<int>{0, 2, 4, 6, 8, 10, 12, 14, 16, 18}));
}

// Frames larger than the largest recording size are scaled to fit within it.
TEST_F(GameplayRecorderTest, AFrameLargerThanTheRecordingsSizeIsScaledToFit)
{
    const videorecorder::PictureSize largest{960, 640};
    EXPECT_EQ(videorecorder::RecordingSizeOf(960, 640, largest, false), (videorecorder::PictureSize{960, 640}));
    // The tighter side decides: 960/1920 is 0.5 and 640/1080 about 0.59, so both sides are halved.
    EXPECT_EQ(videorecorder::RecordingSizeOf(1920, 1080, largest, false), (videorecorder::PictureSize{960, 540}));
    // Here the height is tighter: 640/1024 is 0.625, which makes the width 800.
    EXPECT_EQ(videorecorder::RecordingSizeOf(1280, 1024, largest, false), (videorecorder::PictureSize{800, 640}));
    // Fits already, but the odd sides go up to the next even number.
    EXPECT_EQ(videorecorder::RecordingSizeOf(641, 359, largest, false), (videorecorder::PictureSize{642, 360}));
    // Halving would give 5 by 5; the expected size shows that 16 is the least a side becomes.
    EXPECT_EQ(videorecorder::RecordingSizeOf(10, 10, largest, true), (videorecorder::PictureSize{16, 16}));

    GameplayRecorder recorder(Settings());
    recorder.Start();
    // Twice the recording's size on both sides, so the frame takes the scaling path, and its bar
    // code has to stay readable at half size.
    Present(recorder, 7, 1920, 1080);
    recorder.Stop();
    ASSERT_TRUE(recorder.WaitUntilFinished(60.0));
    const std::shared_ptr<const media::MovieFile> movie = media::ReadMovieFile(recorder.GetLastRecording().VideoPath());
    ASSERT_NE(movie, nullptr);
    ASSERT_NE(movie->video, nullptr);
    EXPECT_EQ(movie->video->width, 960);
    EXPECT_EQ(movie->video->height, 540);
    EXPECT_EQ(FrameNumbers(*movie), std::vector<int>{7});
}

// The replay covers its parent; without a recording it says there is none, in the words the game
// gave; its close control and the back key close it.
TEST_F(GameplayRecorderTest, TheReplayPlaysTheLastRecordingOrSaysThereIsNoneAndClosesByItsControlOrTheBackKey)
{
    // Declared before the recorder, so it is still there when the recorder and its replay are
    // destroyed.
    uikit::View root(uikit::Rect{0, 0, 960, 640});
    videorecorder::RecorderSettings settings = Settings();
    settings.replayParent = [&root] { return &root; };
    GameplayRecorder recorder(settings);
    videorecorder::RecordingReplay& replay = recorder.GetReplay();

    recorder.PlayLastRecording();
    ASSERT_TRUE(replay.IsShowing());
    EXPECT_EQ(replay.GetPlayer(), nullptr);
    EXPECT_EQ(replay.GetText(), videorecorder::RecordingReplay::kNoRecordingText);
    ASSERT_EQ(root.GetSubviews().size(), 1u);
    EXPECT_EQ(root.GetSubviews()[0]->GetFrame().width, 960.0);
    EXPECT_TRUE(replay.PressBack());
    EXPECT_FALSE(replay.IsShowing());
    EXPECT_TRUE(root.GetSubviews().empty());
    EXPECT_FALSE(replay.PressBack()) << "nothing left to close: the key goes to the game";

    recorder.SetReplayWords({"Noch keine Aufnahme.", nullptr});
    recorder.PlayLastRecording();
    EXPECT_EQ(replay.GetText(), "Noch keine Aufnahme.");
    replay.Close();

    recorder.Start();
    recorder.SetMetadata("level", "Level 1");
    recorder.SetMetadata("time", "0.5");
    recorder.SetMetadata("stars", "2");
    for (int number = 0; number < 3; ++number)
        Present(recorder, number);
    recorder.Stop();
    ASSERT_TRUE(recorder.WaitUntilFinished(60.0));
    // Empty words bring the recorder's own back, so the caption below is made from the metadata.
    recorder.SetReplayWords({});
    recorder.PlayLastRecording();
    ASSERT_NE(replay.GetPlayer(), nullptr);
    EXPECT_EQ(replay.GetPlayer()->GetURL(), "file://" + recorder.GetLastRecording().VideoPath());
    EXPECT_EQ(replay.GetPlayer()->GetPlaybackState(), mediaplayer::kPlaybackStatePlaying);
    EXPECT_EQ(replay.GetText(), "Level 1 - 0.5 s - 2 stars") << "the level's replay says what it shows too";
    ASSERT_NE(replay.GetCloseButton(), nullptr);
    replay.GetCloseButton()->SendActions(uikit::kControlEventTouchUpInside);
    EXPECT_FALSE(replay.IsShowing());
    EXPECT_TRUE(root.GetSubviews().empty());
}

TEST_F(GameplayRecorderTest, TheOwnViewNamesTheLevelItsTimeAndItsStars)
{
    uikit::View root(uikit::Rect{0, 0, 960, 640});
    videorecorder::RecorderSettings settings = Settings();
    settings.replayParent = [&root] { return &root; };
    GameplayRecorder recorder(settings);
    recorder.Start();
    Present(recorder, 1);
    recorder.SetMetadata("level", "Level 1");
    recorder.SetMetadata("time", "12.25");
    recorder.SetMetadata("stars", "1");
    recorder.Stop();
    // Called straight after Stop with no wait, and still a player is expected below, so
    // ShowOwnView has to cope with a file that may not be finished yet.
    recorder.ShowOwnView();
    EXPECT_EQ(recorder.GetReplay().GetText(), "Level 1 - 12.25 s - 1 star");
    EXPECT_NE(recorder.GetReplay().GetPlayer(), nullptr);
    EXPECT_EQ(GameplayRecorder::CaptionOf({{"stars", "3"}}), "3 stars");
    // Text that is not a plain number gets no unit after it, unlike the 12.25 above.
    EXPECT_EQ(GameplayRecorder::CaptionOf({{"time", "00:12:25"}, {"stars", "3"}}), "00:12:25 - 3 stars") << "a game's clock text as it is";
    // The game's words in place of the recorder's own.
    recorder.SetReplayWords({"", [](const videorecorder::RecordingMetadata& metadata) { return "Sterne: " + metadata.back().second; }});
    // The last pair is stars, set last above, so the function gives its value 1.
    recorder.ShowOwnView();
    EXPECT_EQ(recorder.GetReplay().GetText(), "Sterne: 1");
}
}  // namespace gameplayrecordertests
