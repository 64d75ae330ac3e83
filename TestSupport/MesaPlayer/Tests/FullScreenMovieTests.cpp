// A full-screen movie in the whole player, headless: starting one pauses the player at once and
// shows the movie from the next turn, its frames presented over the whole view until it ends, when
// the next engine frame replaces it; touches end it only when allowed and never reach the game;
// resigning active stops it; a URL the movie player cannot take ends it at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Classes/TouchInput.h"
#include "Classes/ZelvoAppController.h"
#include "Classes/Zelvo/FullScreenMovie.h"
#include "Platform/UIKit/Application.h"
#include "Platform/MediaPlayer/MoviePlayer.h"
#include "Platform/Video/ScriptedAssets.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Player/PlayerPause.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/MesaPlayer/MesaPlayer.h"
#include "TestSupport/RequireGL.h"
#include "TestSupport/VideoFixtures/EncodedVideos.h"
#include "tools/Writers/Video/FrameBarCode.h"
#include "tools/Writers/Video/NumberedVideo.h"

namespace fullscreenmovietests
{
namespace
{
constexpr int kSize = 32;
constexpr const char* kMovieURL = "file:///bundle/intro.m4v";

// The game's clear colour, and the movie's picture: one colour, so that stretching it changes nothing.
constexpr mesaplayer::Pixel kGame{0, 0, 255, 255};
constexpr mesaplayer::Pixel kMovie{200, 50, 20, 255};

std::string Level()
{
    return R"({"mainData": {"objects": [)" + mesaplayer::GlobalManagers({}) + R"(],
    "gameObjects": [
      {"name": "Main Camera", "fields": {"m_Tag": 5}, "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
        {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0, 0, 1, 1]}}]}]},
  "defaultResources": )" +
           mesaplayer::DefaultResources() + "}";
}

video::ScriptedAsset Movie()
{
    video::ScriptedAsset asset;
    video::ScriptedFrame frame;
    frame.time = video::ZeroTime();
    frame.width = frame.height = 4;
    for (int i = 0; i < 16; ++i)
        frame.bgra.insert(frame.bgra.end(), {uint8_t(kMovie.b), uint8_t(kMovie.g), uint8_t(kMovie.r), 255});
    asset.frames.push_back(frame);
    return asset;
}

// Every pixel of the frame has the colour.
bool AllOf(const mesaplayer::Frame& frame, const mesaplayer::Pixel& colour)
{
    if (frame.width != kSize || frame.height != kSize)
        return false;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
        {
            const mesaplayer::Pixel p = frame.At(x, y);
            if (p.r != colour.r || p.g != colour.g || p.b != colour.b)
                return false;
        }
    return true;
}

class FullScreenMovieTest : public testing::Test
{
protected:
    void SetUp() override
    {
        video::RemoveAllScriptedAssets();
        ASSERT_TRUE(video::RegisterScriptedAsset(kMovieURL, Movie()));
        mesaplayer::Options options;
        options.width = options.height = kSize;
        m_Player = std::make_unique<mesaplayer::MesaPlayer>(options);
        std::string error;
        ASSERT_TRUE(m_Player->Compile(Level(), error)) << error;
        if (!m_Player->Start(error))
            STOP_WITHOUT_GL() << error;
        m_Player->Step();
        ASSERT_TRUE(AllOf(m_Player->LastFrame(), kGame)) << "the game's frame before any movie";
    }
    void TearDown() override
    {
        StopFullScreenMovieIfPlaying();
        m_Player.reset();
        video::RemoveAllScriptedAssets();
    }
    std::unique_ptr<mesaplayer::MesaPlayer> m_Player;
};

TEST_F(FullScreenMovieTest, AMovieCoversTheViewFromTheNextTurnAndTheGameReturnsAfterIt)
{
    std::shared_ptr<MoviePlayerContext> context =
        MoviePlayerContext::InitAndPlay(kMovieURL, uikit::Color::Black(), 2, 3, false);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(GetPlayerPause(), 2);
    EXPECT_TRUE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(MoviePlayerContext::CurrentPlayingContext(), context.get());
    EXPECT_EQ(context->GetMoviePlayer(), nullptr) << "the movie starts on the next turn";

    const uint64_t presented = m_Player->PresentedFrames();
    m_Player->Step(2);
    ASSERT_NE(context->GetMoviePlayer(), nullptr);
    EXPECT_EQ(context->GetMoviePlayer()->GetControlStyle(), 2);
    EXPECT_EQ(context->GetMoviePlayer()->GetScalingMode(), 3);
    EXPECT_EQ(context->GetMoviePlayer()->GetPlaybackState(), mediaplayer::kPlaybackStatePlaying);
    EXPECT_EQ(context->GetMoviePlayer()->GetBackgroundView().GetBackgroundColor(), uikit::Color::Black());
    MovieHolderView* holder = context->GetMovieHolderView();
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(GetRootView(), nullptr);
    EXPECT_EQ(holder->GetSuperview(), GetRootView());
    EXPECT_EQ(GetRootView()->GetSubviews().back(), holder) << "in front of the game's view";
    const uikit::Rect bounds = GetRootView()->GetBounds();
    EXPECT_EQ(holder->GetFrame().width, bounds.width);
    EXPECT_EQ(holder->GetFrame().height, bounds.height);
    EXPECT_EQ(holder->movieView->GetFrame().width, bounds.width);
    EXPECT_EQ(m_Player->PresentedFrames(), presented + 2);
    EXPECT_TRUE(AllOf(m_Player->LastFrame(), kMovie)) << "the movie's frame over the whole view";

    context->Finish();
    EXPECT_EQ(GetPlayerPause(), 0);
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(MoviePlayerContext::CurrentPlayingContext(), nullptr);
    EXPECT_EQ(context->GetMovieHolderView(), nullptr);
    const std::vector<uikit::View*>& subviews = GetRootView()->GetSubviews();
    EXPECT_EQ(std::find(subviews.begin(), subviews.end(), holder), subviews.end());
    m_Player->Step();
    EXPECT_TRUE(AllOf(m_Player->LastFrame(), kGame)) << "the first engine frame after the movie";

    // Finishing again stops the kept movie player again and resumes again.
    SetPlayerPause(1);
    context->Finish();
    ASSERT_NE(context->GetMoviePlayer(), nullptr);
    EXPECT_EQ(context->GetMoviePlayer()->GetPlaybackState(), mediaplayer::kPlaybackStateStopped);
    EXPECT_EQ(GetPlayerPause(), 0);
}

TEST_F(FullScreenMovieTest, ALiftedFingerEndsTheMovieOnlyWithCancelOnTouchAndNoTouchReachesTheGame)
{
    // Without a movie the game's view takes the touch.
    m_Player->MouseDown(10, 10);
    m_Player->Step();
    EXPECT_EQ(TouchInput::GetLiveCount(), 1);
    m_Player->MouseUp(10, 10);
    m_Player->Step();
    TouchInput::ResetTouches();
    ASSERT_EQ(TouchInput::GetLiveCount(), 0);

    std::shared_ptr<MoviePlayerContext> context =
        MoviePlayerContext::InitAndPlay(kMovieURL, uikit::Color::Black(), 0, 1, false);
    m_Player->Step();
    ASSERT_NE(context->GetMovieHolderView(), nullptr);
    m_Player->MouseDown(10, 10);
    m_Player->Step();
    EXPECT_EQ(TouchInput::GetLiveCount(), 0) << "the touch stopped at the movie";
    m_Player->MouseUp(10, 10);
    m_Player->Step();
    EXPECT_TRUE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(GetPlayerPause(), 2);
    context->Finish();

    std::shared_ptr<MoviePlayerContext> cancelling =
        MoviePlayerContext::InitAndPlay(kMovieURL, uikit::Color::Black(), 0, 1, true);
    m_Player->Step();
    m_Player->MouseDown(25, 3);
    m_Player->Step();
    EXPECT_TRUE(MoviePlayerContext::IsPlaying()) << "a finger going down ends nothing";
    m_Player->MouseUp(25, 3);
    m_Player->Step();
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(GetPlayerPause(), 0);
    EXPECT_EQ(cancelling->GetMovieHolderView(), nullptr);
}

TEST_F(FullScreenMovieTest, ResigningActiveEndsAPlayingMovieAndTheMoviesEndFinishesItToo)
{
    std::shared_ptr<MoviePlayerContext> context =
        MoviePlayerContext::InitAndPlay(kMovieURL, uikit::Color::Black(), 0, 1, false);
    m_Player->Step();
    ASSERT_NE(GetAppController(), nullptr);
    ASSERT_NE(uikit::Application::Shared(), nullptr);
    GetAppController()->WillResignActive(*uikit::Application::Shared());
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(context->GetMovieHolderView(), nullptr);
    GetAppController()->DidBecomeActive(*uikit::Application::Shared());

    // Leaving full screen ends a movie as its end does.
    std::shared_ptr<MoviePlayerContext> second =
        MoviePlayerContext::InitAndPlay(kMovieURL, uikit::Color::Black(), 0, 1, false);
    m_Player->Step();
    ASSERT_NE(second->GetMoviePlayer(), nullptr);
    second->GetMoviePlayer()->Finish(mediaplayer::kFinishReasonUserExited);
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(GetPlayerPause(), 0);
    m_Player->Step();
    EXPECT_TRUE(AllOf(m_Player->LastFrame(), kGame));

    std::shared_ptr<MoviePlayerContext> third =
        MoviePlayerContext::InitAndPlay(kMovieURL, uikit::Color::Black(), 0, 1, false);
    m_Player->Step();
    ASSERT_NE(third->GetMoviePlayer(), nullptr);
    third->GetMoviePlayer()->SetDuration(1.0);
    third->GetMoviePlayer()->AdvanceTime(0.5);
    EXPECT_TRUE(MoviePlayerContext::IsPlaying());
    third->GetMoviePlayer()->AdvanceTime(0.5);
    EXPECT_FALSE(MoviePlayerContext::IsPlaying()) << "the movie's end";
    EXPECT_EQ(GetPlayerPause(), 0);
}

TEST_F(FullScreenMovieTest, AURLTheMoviePlayerCannotTakeEndsAtOnceWithItsScheme)
{
    LogMessageCapture log;
    std::shared_ptr<MoviePlayerContext> context =
        MoviePlayerContext::InitAndPlay("rtsp://127.0.0.1/none", uikit::Color::Black(), 0, 1, true);
    EXPECT_EQ(GetPlayerPause(), 2);
    m_Player->Step();
    EXPECT_EQ(GetPlayerPause(), 0);
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(log.CountContaining("cannot play this URL (scheme \"rtsp\")"), 1u);
    m_Player->Step();
    EXPECT_TRUE(AllOf(m_Player->LastFrame(), kGame)) << "the game goes on";
}
// A movie file: the frames presented while it plays are its own, one after another by the bar code
// each carries, until its last; then the game's frames return.
TEST(FullScreenMovieFileTest, AnMP4FilesFramesArePresentedInTurnUntilItsEnd)
{
    mesaplayer::Options options;
    options.width = 192;
    options.height = 108;
    mesaplayer::MesaPlayer player(options);
    std::string error;
    ASSERT_TRUE(player.Compile(Level(), error)) << error;
    const std::string movie = player.File("intro.mp4");
    ASSERT_TRUE(videofiles::WriteNumberedVideo(videofiles::NumberedVideoOf(1.0, 192, 108), movie, error)) << error;
    if (!player.Start(error))
        STOP_WITHOUT_GL() << error;
    player.Step();
    std::shared_ptr<MoviePlayerContext> context =
        MoviePlayerContext::InitAndPlay("file://" + movie, uikit::Color::Black(), 0, 1, false);
    std::vector<int> numbers;
    for (int step = 0; step < 120 && MoviePlayerContext::IsPlaying(); ++step)
    {
        player.Step();
        player.AdvanceClock(0.02);
        const mesaplayer::Frame& frame = player.LastFrame();
        numbers.push_back(videofiles::ReadFrameBarCode(
            [&](int x, int y) { return frame.At(std::clamp(x, 0, frame.width - 1), std::clamp(y, 0, frame.height - 1)).g; }, 0, 0,
            frame.width, frame.height));
    }
    EXPECT_FALSE(MoviePlayerContext::IsPlaying()) << "the movie ended";
    // A step while the movie loads, then 50 steps of 0.02 s over 25 frames of 0.04 s: each frame
    // twice; then the game's frame.
    std::string seen;
    for (int n : numbers)
        seen += std::to_string(n) + " ";
    ASSERT_EQ(numbers.size(), 52u) << seen;
    for (size_t i = 1; i + 1 < numbers.size(); ++i)
        EXPECT_EQ(numbers[i], int(i - 1) / 2) << "step " << i << ": " << seen;
    EXPECT_EQ(numbers.back(), -1) << "the game's frame once the movie ended";
    player.Step();
    const mesaplayer::Pixel game = player.LastFrame().At(100, 100);
    EXPECT_EQ(std::make_tuple(game.r, game.g, game.b), std::make_tuple(kGame.r, kGame.g, kGame.b));
}
// A 160 x 96 movie file on a screen wider and on one taller than its shape, over a red background colour,
// through both OpenGL ES devices: fitted inside (mode 1, and 0 for none) with red bars on the two
// sides it does not reach, filling the screen (2) cut at the other two, stretched (3). The
// picture's edges are read on the screen's middle row and column. A turned movie is placed by the
// size it shows.
struct Placed
{
    int mode;
    // The picture's rectangle on the screen, in pixels from the top left.
    double left, top, right, bottom;
};

struct MovieScreen
{
    int width, height;
    std::vector<Placed> modes;
    // An encoded fixture shown turned (108 x 192) in place of the 160 x 96 movie.
    bool turned = false;
};

// The first and one past the last pixel of a line of the screen that is not the background.
std::pair<int, int> PictureSpan(const mesaplayer::Frame& frame, bool row, int at)
{
    const int length = row ? frame.width : frame.height;
    int first = -1;
    int last = -1;
    for (int i = 0; i < length; ++i)
    {
        const mesaplayer::Pixel p = row ? frame.At(i, at) : frame.At(at, i);
        const bool background = p.r >= 250 && p.g <= 4 && p.b <= 4;
        if (background)
            continue;
        if (first < 0)
            first = i;
        last = i + 1;
    }
    return {first, last};
}

int InView(double edge, int size) { return std::clamp(int(std::lround(edge)), 0, size); }

void ExpectPlaced(const mesaplayer::Frame& frame, const Placed& placed, bool turned, const std::string& what)
{
    const std::pair<int, int> across = PictureSpan(frame, true, frame.height / 2);
    EXPECT_EQ(across.first, InView(placed.left, frame.width)) << what << ": the picture's left edge";
    EXPECT_EQ(across.second, InView(placed.right, frame.width)) << what << ": its right edge";
    const std::pair<int, int> down = PictureSpan(frame, false, frame.width / 2);
    EXPECT_EQ(down.first, InView(placed.top, frame.height)) << what << ": its top edge";
    EXPECT_EQ(down.second, InView(placed.bottom, frame.height)) << what << ": its bottom edge";
    // The picture itself, not only its box: its frame number's strip read where the picture's top
    // lands (for a picture cut there, on the strip's rows left on the screen).
    const double width = placed.right - placed.left;
    if (!turned && placed.left >= 0.0 && placed.right <= frame.width)
    {
        const int number = videofiles::ReadFrameBarCode(
            [&](int x, int y) {
                const mesaplayer::Pixel p =
                    frame.At(std::clamp(x, 0, frame.width - 1), std::clamp(y, 0, frame.height - 1));
                return (p.r + p.g + p.b) / 3;
            },
            placed.left, placed.top, width, placed.bottom - placed.top);
        EXPECT_GE(number, 0) << what << ": the movie's frame number where its picture's top is";
    }
}

TEST(FullScreenMovieScalingTest, ThePictureIsPlacedByTheScalingModeOverTheBackgroundColourOnBothDevices)
{
    const std::vector<MovieScreen> screens = {
        {320, 160,
         {{0, 26.667, 0, 293.333, 160}, {1, 26.667, 0, 293.333, 160}, {2, 0, -16, 320, 176}, {3, 0, 0, 320, 160}}},
        {320, 240, {{0, 0, 24, 320, 216}, {1, 0, 24, 320, 216}, {2, -40, 0, 360, 240}, {3, 0, 0, 320, 240}}},
        {320, 160, {{1, 115, 0, 205, 160}, {2, 0, -204.444, 320, 364.444}}, true},
    };
    for (const bool gles3 : {false, true})
        for (const MovieScreen& screen : screens)
        {
            mesaplayer::Options options;
            options.width = screen.width;
            options.height = screen.height;
            options.openGLES3 = gles3;
            mesaplayer::MesaPlayer player(options);
            std::string error;
            ASSERT_TRUE(player.Compile(Level(), error)) << error;
            const std::string movie =
                screen.turned ? testsupport::EncodedVideoPath("rotate-90") : player.File("wide.mp4");
            if (!screen.turned)
            {
                ASSERT_TRUE(videofiles::WriteNumberedVideo(videofiles::NumberedVideoOf(1.0, 160, 96), movie, error))
                    << error;
            }
            if (!player.Start(error))
                STOP_WITHOUT_GL() << error;
            ASSERT_NE(GetRealGfxDevice(), nullptr);
            EXPECT_EQ(GetRealGfxDevice()->GetRenderer(), gles3 ? kGfxRendererOpenGLES30 : kGfxRendererOpenGLES20);
            player.Step();
            for (const Placed& placed : screen.modes)
            {
                const std::string what = std::to_string(screen.width) + " x " + std::to_string(screen.height) +
                                         ", mode " + std::to_string(placed.mode) + ", OpenGL ES " +
                                         (gles3 ? "3.0" : "2.0") + (screen.turned ? ", turned" : "");
                std::shared_ptr<MoviePlayerContext> context =
                    MoviePlayerContext::InitAndPlay("file://" + movie, uikit::Color::Red(), 0, placed.mode, false);
                player.Step(3);
                ASSERT_TRUE(MoviePlayerContext::IsPlaying()) << what;
                ExpectPlaced(player.LastFrame(), placed, screen.turned, what);
                context->Finish();
                player.Step();
            }
        }
}
}  // namespace
}  // namespace fullscreenmovietests
