// The shell's video player over scripted timelines and frames on a headless application's clock:
// readiness once the item is the player's and ready, seeking to whole seconds, the frame after the player's time as a texture, network
// URLs that play only to a view, errors by category, the audio mix, route changes, the end and
// unloading.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/ShellState.h"
#include "Classes/Tests/ConsoleLines.h"
#include "Classes/Zelvo/VideoPlayer.h"
#include "Platform/Media/AvCodecLibrary.h"
#include "Platform/Media/Player.h"
#include "Platform/Media/PlayerItem.h"
#include "Platform/Media/Timeline.h"
#include "Platform/Video/AudioSession.h"
#include "Platform/Video/ScriptedAssets.h"
#include "TestSupport/GL/HeadlessGLContext.h"
#include "TestSupport/RequireGL.h"
#include "TestSupport/SoundCapture/MovieSoundCapture.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/UIDriver/UIDriver.h"
#include "TestSupport/VideoFixtures/EncodedVideos.h"
#include "tools/Writers/Video/FrameBarCode.h"
#include "tools/Writers/Video/NumberedVideo.h"

namespace videoplayertests
{
namespace
{
constexpr const char* kFileURL = "file:///videos/clip.mp4";
constexpr const char* kNetworkURL = "http://127.0.0.1:1/clip.mp4";

class RecordingDelegate : public VideoPlayerDelegate
{
public:
    void OnPlayerReady() override { ++ready; }
    void OnPlayerDidFinishPlayingVideo() override { ++finished; }
    int ready = 0;
    int finished = 0;
};

// Three seconds, 4 x 2 pixels, two audio tracks.
media::Timeline ClipTimeline()
{
    media::Timeline timeline;
    timeline.duration = 3.0;
    timeline.naturalWidth = 4;
    timeline.naturalHeight = 2;
    timeline.audioTrackCount = 2;
    return timeline;
}

// Frames every 40 ms for three seconds, red telling the frame's number.
video::ScriptedAsset Clip()
{
    video::ScriptedAsset asset;
    for (int i = 0; i < 75; ++i)
    {
        video::ScriptedFrame frame;
        frame.time = video::MakeTime(i * 40, 1000);
        frame.width = 4;
        frame.height = 2;
        for (int p = 0; p < 8; ++p)
            frame.bgra.insert(frame.bgra.end(), {0, 0, uint8_t(i), 255});
        asset.frames.push_back(frame);
    }
    return asset;
}

// The red of a texture's first pixel.
int RedOf(uint64_t texture)
{
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GLuint(texture), 0);
    uint8_t pixel[4] = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return pixel[0];
}

class VideoPlayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetShellState();
        ComputeSystemVersionFlags();
        video::RemoveAllScriptedAssets();
        media::ClearTimelines();
        for (const char* url : {kFileURL, kNetworkURL})
        {
            ASSERT_TRUE(video::RegisterScriptedAsset(url, Clip()));
            media::SetTimeline(url, ClipTimeline());
        }
        m_Player.delegate = &m_Delegate;
    }
    void TearDown() override
    {
        m_Player.UnloadPlayer();
        video::RemoveAllScriptedAssets();
        media::ClearTimelines();
        ResetShellState();
    }
    // Loads and waits for the keys and the item.
    void LoadReady(const char* url)
    {
        ASSERT_TRUE(m_Player.LoadVideo(url));
        m_Driver.Advance(0.0);
        m_Driver.Advance(0.0);
        ASSERT_TRUE(m_Player.ReadyToPlay());
    }
    testsupport::UIDriver m_Driver;
    RecordingDelegate m_Delegate;
    VideoPlayer m_Player;
    ConsoleLines m_Console;
};

TEST_F(VideoPlayerTest, ReadinessNeedsTheItemReadyAndIsToldOncePerLoad)
{
    EXPECT_FALSE(m_Player.LoadVideo("file:///videos/missing.mp4"));
    EXPECT_FALSE(m_Player.LoadVideo(""));
    ASSERT_TRUE(m_Player.LoadVideo(kFileURL));
    EXPECT_EQ(m_Player.DurationSeconds(), 0.0f);
    m_Driver.Advance(0.0);  // keys loaded: the new player knows its item at once
    EXPECT_FALSE(m_Player.ReadyToPlay());
    EXPECT_EQ(m_Player.DurationSeconds(), 0.0f);
    EXPECT_FALSE(m_Player.PlayToTexture()) << "not ready";
    m_Driver.Advance(0.0);  // the item is ready
    EXPECT_TRUE(m_Player.ReadyToPlay());
    EXPECT_EQ(m_Delegate.ready, 1);
    EXPECT_EQ(m_Player.DurationSeconds(), 3.0f);
    EXPECT_EQ(m_Player.VideoSize().width, 4.0);
    m_Driver.Advance(0.5);
    EXPECT_EQ(m_Delegate.ready, 1);

    // The second load: its item takes a while to be ready.
    media::Timeline slow = ClipTimeline();
    slow.readySeconds = 0.25;
    media::SetTimeline(kNetworkURL, slow);
    ASSERT_TRUE(m_Player.LoadVideo(kNetworkURL));
    EXPECT_FALSE(m_Player.ReadyToPlay());
    m_Driver.Advance(0.0);
    m_Driver.Advance(0.2);
    EXPECT_FALSE(m_Player.ReadyToPlay()) << "the item is the player's, not yet ready";
    EXPECT_EQ(m_Delegate.ready, 1);
    m_Driver.Advance(0.05);
    EXPECT_TRUE(m_Player.ReadyToPlay());
    EXPECT_EQ(m_Delegate.ready, 2);
    EXPECT_TRUE(m_Console.Text().empty()) << m_Console.Text();
}

TEST_F(VideoPlayerTest, SeekingGoesToWholeSecondsAndPauseAndResumeActWhileReady)
{
    LoadReady(kFileURL);
    VideoPlayerView view;
    ASSERT_TRUE(m_Player.PlayToView(&view));
    ASSERT_NE(view.GetPlayer(), nullptr);
    EXPECT_TRUE(m_Player.IsPlaying());
    m_Player.Pause();
    EXPECT_FALSE(m_Player.IsPlaying());
    m_Player.SeekTo(2.7f);
    EXPECT_EQ(view.GetPlayer()->GetCurrentTime(), 2.0);
    m_Player.Resume();
    m_Driver.Advance(0.5);
    EXPECT_DOUBLE_EQ(view.GetPlayer()->GetCurrentTime(), 2.5);
    m_Player.Rewind();
    EXPECT_EQ(view.GetPlayer()->GetCurrentTime(), 0.0);
}

TEST_F(VideoPlayerTest, TheTextureHoldsTheFirstFrameAfterThePlayersTimeAndIsKeptWhileTimeStands)
{
    testsupport::HeadlessGLContext context;
    if (!context.IsValid())
        STOP_WITHOUT_GL() << context.Error();
    LoadReady(kFileURL);
    EXPECT_EQ(m_Player.CurFrameTexture(), 0u) << "no reader before playing to a texture";
    ASSERT_TRUE(m_Player.PlayToTexture());
    m_Driver.Advance(0.05);
    const uint64_t texture = m_Player.CurFrameTexture();
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(RedOf(texture), 2) << "the frame stamped 0.08";
    EXPECT_EQ(m_Player.VideoSize().width, 4.0);
    EXPECT_EQ(m_Player.VideoSize().height, 2.0);
    m_Player.Pause();
    EXPECT_EQ(m_Player.CurFrameTexture(), texture) << "the time stood still";
    EXPECT_EQ(RedOf(texture), 2);
    m_Player.Resume();
    m_Driver.Advance(0.1);
    const uint64_t next = m_Player.CurFrameTexture();
    EXPECT_NE(next, texture) << "the other of the two textures";
    EXPECT_EQ(RedOf(next), 4) << "the frame stamped 0.16, after 0.15";
    EXPECT_EQ(RedOf(texture), 2) << "the earlier frame stays in its texture";

    // The end of the frames: no texture.
    m_Driver.Advance(3.0);
    EXPECT_EQ(m_Player.CurFrameTexture(), 0u);
    EXPECT_EQ(m_Delegate.finished, 1);
}

// The number in the bar code of a texture's picture (its first GL row is the picture's bottom row).
int NumberOfTexture(uint64_t texture, int width, int height)
{
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GLuint(texture), 0);
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return videofiles::ReadFrameBarCode(
        [&](int x, int y) { return int(rgba[(size_t(height - 1 - y) * width + x) * 4 + 1]); }, 0, 0, width, height);
}

// A real file plays to a texture: the asset reader decodes its frames, the first after the
// player's time goes up as the texture, and the end of the frames leaves none.
TEST_F(VideoPlayerTest, AVideoTextureIsFedByTheAssetReaderFromAnMP4File)
{
    testsupport::HeadlessGLContext context;
    if (!context.IsValid())
        STOP_WITHOUT_GL() << context.Error();
    testsupport::TempDirectory folder;
    const std::string path = folder.File("clip.mp4");
    std::string error;
    ASSERT_TRUE(videofiles::WriteNumberedVideo(videofiles::NumberedVideoOf(1.0, 320, 180), path, error)) << error;
    const std::string url = "file://" + path;
    EXPECT_FALSE(m_Player.LoadVideo("file://" + folder.File("none.mp4"))) << "no file, nothing scripted";
    LoadReady(url.c_str());
    EXPECT_EQ(m_Player.DurationSeconds(), 1.0f);
    EXPECT_EQ(m_Player.VideoSize().width, 320.0);
    ASSERT_TRUE(m_Player.PlayToTexture());
    m_Driver.Advance(0.5);
    const uint64_t texture = m_Player.CurFrameTexture();
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(NumberOfTexture(texture, 320, 180), 13) << "the frame at 0.52 s, the first after 0.5 s";
    m_Driver.Advance(0.2);
    const uint64_t later = m_Player.CurFrameTexture();
    EXPECT_EQ(NumberOfTexture(later, 320, 180), 18) << "0.72 s";
    EXPECT_EQ(NumberOfTexture(texture, 320, 180), 13) << "the earlier frame stays in its texture";
    m_Driver.Advance(1.0);
    EXPECT_EQ(m_Player.CurFrameTexture(), 0u);
    EXPECT_EQ(m_Delegate.finished, 1);
    EXPECT_TRUE(m_Console.Text().empty()) << m_Console.Text();
}

// Another encoder's High stream with B-frames plays to a texture to its end: halfway through each
// frame's 40 ms the texture holds the next frame (the first after the player's time), the last one
// included, then none. A turned file's natural size is as shown; its texture keeps the decoded picture.
TEST_F(VideoPlayerTest, AHighStreamWithBFramesPlaysEveryFrameThroughTheTextureToItsEnd)
{
    testsupport::HeadlessGLContext context;
    if (!context.IsValid())
        STOP_WITHOUT_GL() << context.Error();
    for (const char* name : {"high-bframes", "rotate-90"})
    {
        SCOPED_TRACE(name);
        LoadReady(("file://" + testsupport::EncodedVideoPath(name)).c_str());
        const bool turned = std::string(name) == "rotate-90";
        EXPECT_EQ(m_Player.VideoSize().width, turned ? 108.0 : 192.0);
        EXPECT_EQ(m_Player.VideoSize().height, turned ? 192.0 : 108.0);
        ASSERT_TRUE(m_Player.PlayToTexture());
        std::vector<int> shown, expected;
        m_Driver.Advance(0.02);
        for (int step = 0; step < 39; ++step)
        {
            const uint64_t texture = m_Player.CurFrameTexture();
            ASSERT_NE(texture, 0u) << "at " << 0.02 + step * 0.04;
            shown.push_back(NumberOfTexture(texture, 192, 108));
            expected.push_back(step + 1);
            m_Driver.Advance(0.04);
        }
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(m_Player.VideoSize().width, 192.0) << "the decoded frame's size";
        EXPECT_EQ(m_Player.CurFrameTexture(), 0u) << "past the last frame";
        const int finished = m_Delegate.finished;
        m_Driver.Advance(0.1);
        EXPECT_EQ(m_Delegate.finished, finished + 1) << "the end at 1.6 s";
        m_Player.UnloadPlayer();
    }
    EXPECT_TRUE(m_Console.Text().empty()) << m_Console.Text();
}

TEST_F(VideoPlayerTest, CallsWithoutTheTimeMovingKeepTheTextureAndARouteChangeMovesAPausedPlayer)
{
    testsupport::HeadlessGLContext context;
    if (!context.IsValid())
        STOP_WITHOUT_GL() << context.Error();
    LoadReady(kFileURL);
    ASSERT_TRUE(m_Player.PlayToTexture());
    m_Driver.Advance(0.05);
    const uint64_t texture = m_Player.CurFrameTexture();
    ASSERT_NE(texture, 0u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_Player.CurFrameTexture(), texture);
    // Paused after a route change: the next request moves the player again.
    m_Player.Pause();
    video::AudioSession::Shared().PostRouteChange();
    EXPECT_FALSE(m_Player.IsPlaying());
    EXPECT_EQ(m_Player.CurFrameTexture(), texture);
    EXPECT_TRUE(m_Player.IsPlaying());
}

TEST_F(VideoPlayerTest, ANetworkURLPlaysToAViewButNotToATexture)
{
    EXPECT_TRUE(VideoPlayer::CanPlayToTexture(kFileURL));
    EXPECT_TRUE(VideoPlayer::CanPlayToTexture("FILE:///x"));
    EXPECT_FALSE(VideoPlayer::CanPlayToTexture(kNetworkURL));
    EXPECT_FALSE(VideoPlayer::CanPlayToTexture("fil"));
    LoadReady(kNetworkURL);
    EXPECT_TRUE(m_Player.PlayToTexture());
    EXPECT_EQ(m_Console.Text(), "[prepareReader]Error: non-file url. no video to texture.\n");
    m_Driver.Advance(0.1);
    EXPECT_EQ(m_Player.CurFrameTexture(), 0u);
    VideoPlayerView view;
    EXPECT_TRUE(m_Player.PlayToView(&view));
    EXPECT_NE(view.GetPlayer(), nullptr);
}

TEST_F(VideoPlayerTest, LoadingErrorsArePrintedByCategoryAndLeaveThePlayerNotReady)
{
    struct Case
    {
        const char* url;
        void (*script)(media::Timeline&);
        const char* printed;
    };
    const Case cases[] = {
        {"file:///unplayable", [](media::Timeline& t) { t.playable = false; },
         "[prepareAsset]Error: Item cannot be played\n"},
        {"file:///damaged", [](media::Timeline& t) { t.tracksLoad = false; },
         "[prepareAsset]Error: The media's tracks could not be read\n"},
        {"file:///undecodable", [](media::Timeline& t) { t.itemFails = true; },
         "[prepareAsset]Error: The item cannot be played\n"},
    };
    for (const Case& c : cases)
    {
        media::Timeline timeline = ClipTimeline();
        c.script(timeline);
        media::SetTimeline(c.url, timeline);
        VideoPlayer player;
        m_Console.Clear();
        ASSERT_TRUE(player.LoadVideo(c.url));
        m_Driver.Advance(0.0);
        m_Driver.Advance(0.0);
        EXPECT_FALSE(player.ReadyToPlay()) << c.url;
        EXPECT_EQ(m_Console.Text(), c.printed);
    }

    // A reader that cannot be made: its error, and the output it then cannot take.
    video::ScriptedAsset refusing = Clip();
    refusing.readerFails = true;
    refusing.readerError = video::MediaError{"No reader"};
    ASSERT_TRUE(video::RegisterScriptedAsset(kFileURL, refusing));
    LoadReady(kFileURL);
    m_Console.Clear();
    EXPECT_TRUE(m_Player.PlayToTexture());
    EXPECT_EQ(m_Console.Text(), "[prepareReader]Error: No reader\n[prepareReader]Error: canAddOutput returned false\n");
    EXPECT_EQ(m_Player.CurFrameTexture(), 0u);
}

TEST_F(VideoPlayerTest, TheVolumeMixesEveryAudioTrackOnceReady)
{
    EXPECT_FALSE(m_Player.SetAudioVolume(0.5f));
    LoadReady(kFileURL);
    ASSERT_TRUE(m_Player.SetAudioVolume(0.25f));
    VideoPlayerView view;
    ASSERT_TRUE(m_Player.PlayToView(&view));
    const std::vector<media::AudioMixInputParameters>& mix = view.GetPlayer()->GetCurrentItem().GetAudioMix();
    ASSERT_EQ(mix.size(), 2u);
    EXPECT_EQ(mix[0].trackID, 2);
    EXPECT_EQ(mix[1].trackID, 3);
    EXPECT_EQ(mix[1].volume, 0.25f);
}

// A file's sound plays while the video plays to a texture, at the volume set: the mixer gets the
// tone's decode at half its level, where the player's time is.
TEST_F(VideoPlayerTest, TheSoundOfAVideoPlayedToATextureIsHeardAtTheVolumeSet)
{
    ASSERT_NE(media::AvCodec(), nullptr);
    const std::string path = testsupport::EncodedVideoPath("tone");
    const std::vector<float> reference = testsupport::DecodedSound(path);
    ASSERT_EQ(reference.size(), 115200u);
    testsupport::MovieSoundCapture capture;
    LoadReady(("file://" + path).c_str());
    ASSERT_TRUE(m_Player.SetAudioVolume(0.5f));
    ASSERT_TRUE(m_Player.PlayToTexture());
    for (int step = 0; step < 20; ++step)
    {
        capture.Mix(0.02, 0.0);
        m_Driver.Advance(0.02);
    }
    const std::vector<float>& mixed = capture.Left();
    ASSERT_EQ(mixed.size(), size_t(0.4 * 48000));
    for (size_t i = 0; i < mixed.size(); ++i)
        ASSERT_EQ(mixed[i], reference[i] * 0.5f) << "frame " << i;
    m_Player.UnloadPlayer();
}

TEST_F(VideoPlayerTest, TheEndReachesTheDelegateAndUnloadingForgetsEverything)
{
    LoadReady(kFileURL);
    VideoPlayerView view;
    ASSERT_TRUE(m_Player.PlayToView(&view));
    std::shared_ptr<media::Player> platformPlayer = view.GetPlayer();
    m_Driver.Advance(3.5);
    EXPECT_EQ(m_Delegate.finished, 1);
    EXPECT_FALSE(m_Player.IsPlaying());

    m_Player.UnloadPlayer();
    EXPECT_FALSE(m_Player.ReadyToPlay());
    EXPECT_EQ(m_Player.DurationSeconds(), 0.0f);
    EXPECT_EQ(m_Player.Duration(), video::ZeroTime());
    EXPECT_EQ(m_Player.VideoSize().width, 0.0);
    EXPECT_EQ(m_Player.VideoSize().height, 0.0);
    EXPECT_FALSE(m_Player.SetAudioVolume(1.0f));
    EXPECT_EQ(m_Player.CurFrameTexture(), 0u);
    // A load whose keys are still loading when the player is unloaded prepares nothing.
    ASSERT_TRUE(m_Player.LoadVideo(kFileURL));
    m_Player.UnloadPlayer();
    m_Driver.Advance(0.0);
    m_Driver.Advance(0.0);
    EXPECT_FALSE(m_Player.ReadyToPlay());
    EXPECT_EQ(m_Delegate.ready, 1);
}
}  // namespace
}  // namespace videoplayertests
