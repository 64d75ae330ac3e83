// The movie player over real media: a local MP4 file loads on the next turn, plays on the run
// loop's clock with its frames in its view's picture and finishes at its end; an http address is
// fetched first where the program allows it; an address that answers badly or cannot be reached
// finishes with the player's errors; and where fetching is off the media stays the test's to script.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Media/MediaLog.h"
#include "Platform/Media/VideoPictures.h"
#include "Platform/MediaPlayer/MovieMedia.h"
#include "Platform/MediaPlayer/MoviePlayer.h"
#include "TestSupport/LoopbackServer/ClosedPort.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/UIDriver/UIDriver.h"
#include "TestSupport/WaitFor.h"
#include "tools/Writers/Video/FrameBarCode.h"
#include "tools/Writers/Video/NumberedVideo.h"

namespace
{
// Writes each callback as a short text, so that a test can compare whole sequences: playable plus
// playthrough-OK (1 | 2) becomes "load 3", and a finish with an error becomes "finish 1 -11800".
// Playback state changes are not overridden and leave no event.
class Recorder : public mediaplayer::MoviePlayerObserver
{
public:
    void LoadStateChanged(mediaplayer::MoviePlayer& player) override { events.push_back("load " + std::to_string(player.GetLoadState())); }
    void PlaybackDidFinish(mediaplayer::MoviePlayer&, mediaplayer::FinishReason reason, const mediaplayer::PlaybackError* error) override
    {
        events.push_back("finish " + std::to_string(int(reason)) + (error != nullptr ? " " + std::to_string(error->code) : ""));
    }
    std::vector<std::string> events;
};

// Drops the media's log lines; SetUp installs it and TearDown puts null back.
void Quiet(const char*) {}

class MoviePlayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        media::SetMediaLogSink(&Quiet);
        std::string error;
        // PlayThrough relies on the length of one second given here. A fatal failure in SetUp
        // makes googletest skip the test body, so no test runs on empty movie bytes.
        ASSERT_TRUE(videofiles::WriteNumberedVideo(videofiles::NumberedVideoOf(1.0, 320, 180), m_Bytes, error)) << error;
    }
    void TearDown() override
    {
        // The switch is global to the program, and the http test leaves it on while its own first
        // part expects it off.
        mediaplayer::SetNetworkMoviesEnabled(false);
        media::SetMediaLogSink(nullptr);
    }

    // Turns the loop until the recorder heard something, or a while has passed.
    void AwaitEvent(mediaplayer::MoviePlayer& player)
    {
        // Advances by zero so that the polling adds no playback time of its own. The list must be
        // empty beforehand, as a leftover event ends the wait at once.
        EXPECT_TRUE(testsupport::WaitFor([&]() {
            m_Driver.Advance(0.0);
            return !m_Recorder.events.empty();
        })) << player.GetURL();
    }

    // Tells which frame belongs to the current playback time, read from the bar code drawn in it;
    // -1 means the player has no picture.
    static int NumberOf(mediaplayer::MoviePlayer& player)
    {
        const std::shared_ptr<const uikit::LayerImage> image = player.GetPicture();
        if (image == nullptr)
            return -1;
        std::vector<uint8_t> bgra;
        media::ShownPixels(*image, bgra);
        return videofiles::ReadPictureBarCode(bgra.data(), image->width, image->height);
    }

    // Plays a loaded player to its end, checking its frames on the way.
    void PlayThrough(mediaplayer::MoviePlayer& player)
    {
        // Comparing the whole list also proves that the load was told once and that nothing has
        // finished yet.
        EXPECT_EQ(m_Recorder.events, (std::vector<std::string>{"load 3"})) << player.GetURL();
        EXPECT_DOUBLE_EQ(player.GetDuration(), 1.0);
        player.Play();
        m_Driver.Advance(0.5);
        EXPECT_DOUBLE_EQ(player.GetCurrentPlaybackTime(), 0.5);
        // The numbers 12 and 24 agree with 25 frames a second counted from 0: 0.5 seconds is 12.5
        // frames in, so frame 12 shows, and one second ends on frame 24.
        EXPECT_EQ(NumberOf(player), 12);
        // 0.5 + 0.7 = 1.2 goes past the duration of 1.0, so the end falls inside this step and not
        // on its edge.
        m_Driver.Advance(0.7);
        EXPECT_EQ(m_Recorder.events.back(), "finish 0");
        EXPECT_EQ(NumberOf(player), 24);
    }

    testsupport::UIDriver m_Driver;
    Recorder m_Recorder;
    std::vector<uint8_t> m_Bytes;
};

TEST_F(MoviePlayerTest, ALocalFileLoadsOnTheNextTurnAndPlaysItsFramesToTheEnd)
{
    testsupport::TempDirectory folder;
    const std::string path = folder.File("intro.mp4");
    ASSERT_TRUE(testsupport::WriteFileBytes(path, m_Bytes.data(), m_Bytes.size()));
    mediaplayer::MoviePlayer player("file://" + path);
    for (const auto& [mode, gravity] : std::vector<std::pair<int, uikit::ContentsGravity>>{
             {2, uikit::ContentsGravity::kResizeAspectFill}, {3, uikit::ContentsGravity::kResize}, {1, uikit::ContentsGravity::kResizeAspect}})
    {
        player.SetScalingMode(mode);
        // The picture lies in front of the background, so it is the last subview.
        EXPECT_EQ(player.GetView().GetSubviews().back()->GetLayer().GetContentsGravity(), gravity) << "scaling mode " << mode;
    }
    player.PrepareToPlay();
    player.SetObserver(&m_Recorder);
    EXPECT_TRUE(m_Recorder.events.empty()) << "told on a later turn, to the observer set after preparing";
    EXPECT_EQ(player.GetPicture(), nullptr);
    AwaitEvent(player);
    PlayThrough(player);
}

TEST_F(MoviePlayerTest, AnHttpVideoIsFetchedWhereAllowedAndFailuresFinishWithTheirErrors)
{
    testsupport::LoopbackServer server;
    // The same bytes as the local file's, so PlayThrough can check both sources alike.
    server.route("GET", "/files/v1.mp4", {testsupport::LoopbackReply::text(200, std::string(m_Bytes.begin(), m_Bytes.end()))});
    server.route("GET", "/files/text.mp4", {testsupport::LoopbackReply::text(200, "not a movie")});
    // Supplies the port for the -1009 case, an address that cannot be reached; the two -11800
    // cases do get a reply, but no movie.
    testsupport::ClosedLoopbackPort closed;

    {
        mediaplayer::MoviePlayer scripted(server.url("/files/v1.mp4"));
        scripted.PrepareToPlay();
        m_Driver.Advance(0.5);
        EXPECT_EQ(scripted.GetLoadState(), mediaplayer::kLoadStateUnknown) << "fetching is off: the test scripts the media";
        // An unknown load state could also mean a slow download; the count shows that no request
        // was sent.
        EXPECT_EQ(server.requestCount("/files/v1.mp4"), 0u);
    }
    mediaplayer::SetNetworkMoviesEnabled(true);
    {
        // The route is registered without the query, so this also covers an address that carries
        // one.
        mediaplayer::MoviePlayer player(server.url("/files/v1.mp4?sw=960&sh=640"));
        player.SetObserver(&m_Recorder);
        player.PrepareToPlay();
        AwaitEvent(player);
        PlayThrough(player);
    }
    const struct
    {
        std::string url;
        const char* finish;
    } failures[] = {
        {server.url("/files/missing.mp4"), "finish 1 -11800"},
        {server.url("/files/text.mp4"), "finish 1 -11800"},
        {"http://127.0.0.1:" + std::to_string(closed.port()) + "/v.mp4", "finish 1 -1009"},
    };
    for (const auto& failure : failures)
    {
        m_Recorder.events.clear();
        mediaplayer::MoviePlayer player(failure.url);
        player.SetObserver(&m_Recorder);
        player.PrepareToPlay();
        AwaitEvent(player);
        EXPECT_EQ(m_Recorder.events, (std::vector<std::string>{failure.finish})) << failure.url;
    }
    // A player that goes while its download runs hears nothing after.
    m_Recorder.events.clear();
    {
        mediaplayer::MoviePlayer gone(server.url("/files/v1.mp4"));
        gone.SetObserver(&m_Recorder);
        // The block's end destroys the player right after it prepared, while the recorder lives on
        // and would show a late callback.
        gone.PrepareToPlay();
    }
    m_Driver.Advance(0.1);
    EXPECT_TRUE(m_Recorder.events.empty());
}
}  // namespace
