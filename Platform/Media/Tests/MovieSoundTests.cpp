// A movie's sound played with its player through the audio kit (the caller's own mixing, or a WAV
// file in fixed steps, in step with the run loop's clock): where it lies against the player's time
// as it starts, pauses, moves and ends, the same mix on every run, put back in step when the
// output's clock runs apart, at the audio mix's and the group's volume; and when it is not heard.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Audio/System.h"
#include "Platform/Media/AvCodecLibrary.h"
#include "Platform/Media/MediaLog.h"
#include "Platform/Media/MovieSound.h"
#include "Platform/Media/MovieSoundOutput.h"
#include "Platform/Media/Player.h"
#include "Platform/Media/PlayerItem.h"
#include "Platform/Media/URLAsset.h"
#include "TestSupport/SoundCapture/MovieSoundCapture.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/UIDriver/UIDriver.h"
#include "TestSupport/VideoFixtures/EncodedVideos.h"

namespace
{
std::vector<std::string> g_MovieSoundLines;

void CollectMovieSound(const char* line) { g_MovieSoundLines.push_back(line); }

constexpr double kStep = 0.02;
// Half a frame of the tone's 48,000 a second: the sound lies where the player's time is, to the frame.
constexpr double kHalfFrame = 0.5 / 48000;

class MovieSoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        media::ForgetMediaFaults();
        g_MovieSoundLines.clear();
        media::SetMediaLogSink(&CollectMovieSound);
    }
    void TearDown() override
    {
        media::SetMediaLogSink(nullptr);
        media::TurnOffAvCodec(false);
    }

    // The tone's player, its item ready.
    void Open()
    {
        item = std::make_shared<media::PlayerItem>(std::make_shared<media::URLAsset>(testsupport::EncodedVideoPath("tone")));
        player = std::make_unique<media::Player>(item);
        driver.Advance(0.01);
        ASSERT_EQ(item->GetStatus(), media::kItemStatusReadyToPlay);
    }

    // Mixes a step's sound, then moves the clock on by the step, as a frame of the game does.
    void Run(testsupport::MovieSoundCapture& capture, double seconds, double mixedPerStep = kStep)
    {
        for (int step = 0; step < int(std::lround(seconds / kStep)); ++step)
        {
            capture.Mix(mixedPerStep, player->GetCurrentTime());
            driver.Advance(kStep);
        }
    }

    testsupport::UIDriver driver;
    std::shared_ptr<media::PlayerItem> item;
    std::unique_ptr<media::Player> player;
};

// With the clock and the mixer in step, the sound lies where the player's time is, to the frame:
// from the start, on after a pause (silent while it lasts), after a move back while playing; and
// silent past its end. A second run mixes the same to the sample.
TEST_F(MovieSoundTest, TheSoundLiesAtThePlayersTimeAsItStartsPausesMovesAndEnds)
{
    ASSERT_NE(media::AvCodec(), nullptr);
    const std::vector<float> reference = testsupport::DecodedSound(testsupport::EncodedVideoPath("tone"));
    ASSERT_EQ(reference.size(), 115200u);
    std::vector<float> firstRun;
    for (int run = 0; run < 2; ++run)
    {
        testsupport::MovieSoundCapture capture;
        Open();
        player->Play();
        Run(capture, 0.6);
        player->Pause();
        const size_t paused = capture.Pieces().size();
        Run(capture, 0.3);
        player->Play();
        const size_t resumed = capture.Pieces().size();
        Run(capture, 0.4);
        player->SeekToTime(0.3);
        const size_t moved = capture.Pieces().size();
        Run(capture, 0.5);
        player->SeekToTime(2.2);
        const size_t nearEnd = capture.Pieces().size();
        Run(capture, 0.4);
        EXPECT_EQ(player->GetRate(), 0.0) << "ended";

        EXPECT_NEAR(testsupport::SoundOffset(capture, 0, 0.5 * 48000, reference), 0.0, kHalfFrame);
        EXPECT_TRUE(testsupport::MixedSilence(capture, paused, resumed));
        EXPECT_NEAR(testsupport::SoundOffset(capture, resumed, 0.3 * 48000, reference), 0.0, kHalfFrame);
        EXPECT_NEAR(testsupport::SoundOffset(capture, moved, 0.4 * 48000, reference), 0.0, kHalfFrame);
        EXPECT_NEAR(testsupport::SoundOffset(capture, nearEnd, 0.19 * 48000, reference), 0.0, kHalfFrame);
        EXPECT_TRUE(testsupport::MixedSilence(capture, nearEnd + 10, capture.Pieces().size()));
        if (run == 0)
            firstRun = capture.Left();
        else
            EXPECT_TRUE(capture.Left() == firstRun) << "the second run mixed otherwise";
        EXPECT_TRUE(capture.Left() == capture.Right());
        player = nullptr;
        item = nullptr;
    }
    EXPECT_TRUE(g_MovieSoundLines.empty()) << g_MovieSoundLines.front();
}

// The player program's repeatable run: the kit writing a WAV file in fixed steps of a frame (it
// waits for its streams), updated each frame before the run loop's clock steps. Two runs write the
// same file to the byte, and in it the tone lies where the player's time was.
TEST_F(MovieSoundTest, AFixedStepWavFileOfTheSoundIsTheSameOnEveryRun)
{
    ASSERT_NE(media::AvCodec(), nullptr);
    const std::vector<float> reference = testsupport::DecodedSound(testsupport::EncodedVideoPath("tone"));
    testsupport::TempDirectory folder;
    std::vector<std::vector<uint8_t>> files;
    for (const char* name : {"first.wav", "second.wav"})
    {
        std::unique_ptr<audiokit::System> kit = audiokit::CreateSoftwareSystem();
        ASSERT_EQ(kit->setOutput(audiokit::kOutputWavWriter), audiokit::kOk);
        ASSERT_EQ(kit->setOutputFile(folder.File(name).c_str()), audiokit::kOk);
        ASSERT_EQ(kit->setFixedUpdateStep(kStep), audiokit::kOk);
        ASSERT_EQ(kit->init(32, audiokit::kInitNormal, nullptr), audiokit::kOk);
        media::SetMovieSoundOutput([&kit]() { return media::MovieSoundOutput{kit.get(), 0}; });
        Open();
        player->Play();
        for (int frame = 0; frame < 50; ++frame)
        {
            kit->update();
            driver.Advance(kStep);
        }
        player = nullptr;
        item = nullptr;
        media::SetMovieSoundOutput(nullptr);
        ASSERT_EQ(kit->close(), audiokit::kOk);
        kit->release();
        std::ifstream file(folder.File(name), std::ios::binary);
        files.emplace_back((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }
    constexpr size_t kHeaderBytes = 44;
    ASSERT_EQ(files[0].size(), kHeaderBytes + 50 * 960 * 2 * sizeof(float));
    EXPECT_TRUE(files[0] == files[1]) << "the second run wrote otherwise";
    std::vector<float> left(50 * 960);
    for (size_t i = 0; i < left.size(); ++i)
        std::memcpy(&left[i], &files[0][kHeaderBytes + 2 * i * sizeof(float)], sizeof(float));
    EXPECT_EQ(testsupport::FindInReference(left, 9600, 24000, reference, 9600, 4800), 9600);
}

// An output whose clock runs 10% fast, or slow, drifts from the player's time by 2 ms a step; once
// a check finds it more than 40 ms away it is put back where the player's time is, so it never
// lies further off than that and what it drifts between two checks.
TEST_F(MovieSoundTest, AnOutputWhoseClockRunsApartIsPutBackInStep)
{
    ASSERT_NE(media::AvCodec(), nullptr);
    const std::vector<float> reference = testsupport::DecodedSound(testsupport::EncodedVideoPath("tone"));
    for (const double pace : {1.1, 0.9})
    {
        testsupport::MovieSoundCapture capture;
        Open();
        player->Play();
        Run(capture, 1.6, kStep * pace);
        const size_t pieces = capture.Pieces().size();
        // Unchecked, the last step would lie 0.16 s off; each piece is checked where it lies.
        double largest = 0.0;
        for (size_t piece = 0; piece < pieces; ++piece)
        {
            const double offset = testsupport::SoundOffset(capture, piece, capture.Pieces()[piece].frames, reference);
            ASSERT_FALSE(std::isnan(offset)) << "pace " << pace << ", piece " << piece;
            largest = std::max(largest, std::fabs(offset));
        }
        EXPECT_LE(largest, media::MovieSound::kLargestDrift + media::MovieSound::kCheckSeconds * 0.1 + 0.002)
            << "pace " << pace;
        EXPECT_GT(largest, 0.03) << "pace " << pace;
        player = nullptr;
        item = nullptr;
    }
}

// The item's audio mix gives the sound's track (ID 2) its volume, at once, and the output's group
// its own: both scale what is mixed.
TEST_F(MovieSoundTest, TheAudioMixAndTheGroupSetTheVolume)
{
    ASSERT_NE(media::AvCodec(), nullptr);
    const std::vector<float> reference = testsupport::DecodedSound(testsupport::EncodedVideoPath("tone"));
    testsupport::MovieSoundCapture capture;
    capture.System().groupSetVolume(capture.Group(), 0.5f);
    Open();
    item->SetAudioMix({media::AudioMixInputParameters{1, 0.0f}, media::AudioMixInputParameters{2, 0.25f}});
    player->Play();
    Run(capture, 0.2);
    item->SetAudioMix({media::AudioMixInputParameters{2, 1.0f}});
    const size_t louder = capture.Pieces().size();
    Run(capture, 0.2);
    const std::vector<float>& mixed = capture.Left();
    for (size_t i = 0; i < mixed.size(); ++i)
    {
        const float volume = i < capture.Pieces()[louder].firstFrame ? 0.125f : 0.5f;
        ASSERT_EQ(mixed[i], reference[i] * volume) << "frame " << i;
    }
}

// No output set: nothing heard, nothing said. An output that plays no sound, or no libavcodec: one
// line for the file, however often it plays; the video plays on.
TEST_F(MovieSoundTest, ASoundThatIsNotHeardIsSaidOnceForItsFile)
{
    Open();
    player->Play();
    driver.Advance(0.1);
    EXPECT_TRUE(g_MovieSoundLines.empty());
    EXPECT_GT(player->GetCurrentTime(), 0.05);

    std::unique_ptr<audiokit::System> silent = audiokit::CreateSoftwareSystem();
    ASSERT_EQ(silent->setOutput(audiokit::kOutputNoSound), audiokit::kOk);
    ASSERT_EQ(silent->init(8, audiokit::kInitNormal, nullptr), audiokit::kOk);
    media::SetMovieSoundOutput([&silent]() { return media::MovieSoundOutput{silent.get(), 0}; });
    for (int time = 0; time < 2; ++time)
    {
        Open();
        player->Play();
        driver.Advance(0.1);
        EXPECT_GT(player->GetCurrentTime(), 0.05);
    }
    EXPECT_EQ(g_MovieSoundLines, (std::vector<std::string>{testsupport::EncodedVideoPath("tone") +
                                                          ": its sound is not heard: no sound device plays it"}));
    player = nullptr;
    item = nullptr;
    media::SetMovieSoundOutput(nullptr);
    silent->release();

    g_MovieSoundLines.clear();
    media::ForgetMediaFaults();
    media::TurnOffAvCodec(true);
    testsupport::MovieSoundCapture capture;
    Open();
    player->Play();
    Run(capture, 0.1);
    EXPECT_TRUE(testsupport::MixedSilence(capture, 0, capture.Pieces().size()));
    EXPECT_EQ(g_MovieSoundLines.size(), 1u);
    EXPECT_NE(g_MovieSoundLines.front().find("its sound is not heard: libavcodec, which decodes it, is not used"),
              std::string::npos);
}
}  // namespace
