// Movies whose bytes arrive over time, fed by hand into an arriving source: the header read once it
// has come (the whole file first when it comes last or the frames come in fragments), playback as
// far as the frames that have come, B-frames too, waiting there and going on when more come, and
// transfers that break before and after the header.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Media/ArrivingSource.h"
#include "Platform/Media/Player.h"
#include "Platform/Media/PlayerItem.h"
#include "Platform/Media/PlayerLayer.h"
#include "Platform/Media/URLAsset.h"
#include "Platform/Media/VideoPictures.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/View.h"
#include "TestSupport/UIDriver/UIDriver.h"
#include "TestSupport/VideoFixtures/EncodedVideos.h"
#include "TestSupport/VideoFixtures/VideoFileWriter.h"
#include "tools/Writers/Video/FrameBarCode.h"
#include "tools/Writers/Video/NumberedVideo.h"

namespace
{
using Events = std::vector<std::string>;

class StreamedMovieTest : public ::testing::Test
{
protected:
    StreamedMovieTest()
    {
        std::string error;
        EXPECT_TRUE(videofiles::WriteNumberedVideo(videofiles::NumberedVideoOf(4.0, 64, 48), clip, error)) << error;
        open("stream");
    }
    ~StreamedMovieTest() override { dropPlayer(); }

    // The player and its item gone, with the observers of the item's notifications: they are keyed
    // by its address, which a later item may be given.
    void dropPlayer()
    {
        player.reset();
        item.reset();
        uikit::NotificationCenter::Default().RemoveObserver(this);
    }

    // A new asset whose bytes the test feeds, with its values asked for.
    void open(const std::string& name)
    {
        fed = 0;
        source = std::make_shared<media::ArrivingSource>(name);
        asset = std::make_shared<media::URLAsset>(
            "http://v.test/stream.mp4", [this](const std::string&) { return media::StreamedBytes{source, nullptr}; });
        asset->LoadValuesAsynchronously({"tracks"}, [this]() { events.push_back("loaded"); });
    }
    // Where the clip's video sample begins (its header ends before the first one).
    uint64_t sampleOffset(size_t index) const
    {
        return media::ReadMovieFile(media::MakeMemorySource("clip", clip))->video->samples.at(index).offset;
    }
    // The clip's bytes up to the end, the run loop told.
    void feedTo(uint64_t end)
    {
        source->Append(clip.data() + fed, size_t(end - fed));
        fed = end;
        driver.Advance(0.0);
    }
    std::string tracksStatus() const
    {
        std::string error;
        const media::KeyStatus status = asset->StatusOfValue("tracks", error);
        return status == media::kKeyStatusLoaded ? "loaded" : status == media::kKeyStatusLoading ? "loading" : "failed: " + error;
    }
    void makeItem()
    {
        item = std::make_shared<media::PlayerItem>(asset);
        item->SetStatusObserver([this]() {
            events.push_back(item->GetStatus() == media::kItemStatusReadyToPlay ? "ready" : "item failed: " + item->GetError());
        });
    }
    void makePlayer()
    {
        player = std::make_unique<media::Player>(item);
        player->SetRateObserver([this]() { events.push_back("rate " + std::to_string(int(player->GetRate()))); });
        uikit::NotificationCenter& center = uikit::NotificationCenter::Default();
        center.AddObserver(this, media::kPlayerItemDidPlayToEndTimeNotification,
                           [this](const uikit::Notification&) { events.push_back("end"); }, item.get());
        center.AddObserver(this, media::kPlayerItemFailedToPlayToEndTimeNotification,
                           [this](const uikit::Notification& n) { events.push_back("failed: " + n.userInfo.at("error")); },
                           item.get());
    }

    testsupport::UIDriver driver;
    std::vector<uint8_t> clip;
    uint64_t fed = 0;
    std::shared_ptr<media::ArrivingSource> source;
    std::shared_ptr<media::URLAsset> asset;
    std::shared_ptr<media::PlayerItem> item;
    std::unique_ptr<media::Player> player;
    Events events;
};

TEST_F(StreamedMovieTest, AHeaderFirstFilePlaysAsFarAsItsFramesHaveComeAndGoesOnWhenMoreCome)
{
    source->DeclareLength(clip.size());
    feedTo(100);
    EXPECT_EQ(tracksStatus(), "loading");
    feedTo(sampleOffset(0));
    EXPECT_EQ(events, (Events{"loaded"}));
    EXPECT_EQ(tracksStatus(), "loaded");
    ASSERT_TRUE(asset->GetTimeline());
    EXPECT_DOUBLE_EQ(asset->GetTimeline()->duration, 4.0);

    // Ready once the first second of frames is in.
    makeItem();
    feedTo(sampleOffset(20));
    EXPECT_EQ(item->GetStatus(), media::kItemStatusUnknown);
    feedTo(sampleOffset(25));
    EXPECT_EQ(item->GetStatus(), media::kItemStatusReadyToPlay);

    makePlayer();
    uikit::View view;
    media::PlayerLayer layer(view);
    layer.SetPlayer(player.get());
    player->Play();
    driver.Advance(0.5);
    layer.UpdateContents();
    const std::shared_ptr<const uikit::LayerImage> shown = layer.GetContents();
    ASSERT_NE(shown, nullptr);
    driver.Advance(2.0);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 1.0) << "waits where the frames end";
    EXPECT_EQ(player->GetRate(), 0.0);
    layer.UpdateContents();
    EXPECT_EQ(layer.GetContents(), shown) << "a frame not in yet is not asked for";

    feedTo(clip.size());
    driver.Advance(0.0);
    EXPECT_EQ(player->GetRate(), 1.0) << "goes on by itself";
    source->End("");
    driver.Advance(4.0);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 4.0);
    EXPECT_EQ(events, (Events{"loaded", "ready", "rate 1", "rate 0", "rate 1", "end", "rate 0"}));
    EXPECT_EQ(item->GetStatus(), media::kItemStatusReadyToPlay);
}

// Another encoder's B-frames stream as they come: each frame shows at its time while its samples
// are in, the picture waits (nothing fails) where a frame's picture needs a sample still to come,
// and the frames go on to the last once the rest has come. A fragmented file is read once all of it
// is in.
TEST_F(StreamedMovieTest, BFramesShowAsTheirSamplesComeAndAFragmentedFileWaitsForAllOfIt)
{
    for (const char* name : {"high-bframes", "fragmented"})
    {
        SCOPED_TRACE(name);
        std::ifstream file(testsupport::EncodedVideoPath(name), std::ios::binary);
        clip.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        events.clear();
        open(name);
        source->DeclareLength(clip.size());
        const bool fragmented = std::string(name) == "fragmented";
        // The samples of the first 1.2 s, enough for the item to be ready.
        feedTo(fragmented ? clip.size() / 2 : sampleOffset(30));
        EXPECT_EQ(tracksStatus(), fragmented ? "loading" : "loaded");
        if (fragmented)
        {
            feedTo(clip.size());
            source->End("");
            driver.Advance(0.0);
            EXPECT_EQ(tracksStatus(), "loaded");
        }
        makeItem();
        driver.Advance(0.0);
        ASSERT_EQ(item->GetStatus(), media::kItemStatusReadyToPlay);
        makePlayer();
        uikit::View view;
        media::PlayerLayer layer(view);
        layer.SetPlayer(player.get());
        player->Play();
        std::vector<int> shown;
        driver.Advance(0.02);
        for (int step = 0; step < 60; ++step)
        {
            // Past where the samples end: the player has waited a while.
            if (step == 36 && !fragmented)
            {
                feedTo(clip.size());
                source->End("");
            }
            layer.UpdateContents();
            if (const std::shared_ptr<const uikit::LayerImage> picture = layer.GetContents())
            {
                std::vector<uint8_t> bgra;
                media::ShownPixels(*picture, bgra);
                const int number = videofiles::ReadPictureBarCode(bgra.data(), picture->width, picture->height);
                if (shown.empty() || shown.back() != number)
                    shown.push_back(number);

            }
            driver.Advance(0.04);
        }
        // Each frame in turn, but where the samples end: the frame before the first still to come
        // may be passed over while the picture waits, its picture coming out of the decoder only
        // with a later sample.
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), 0);
        EXPECT_EQ(shown.back(), 39);
        EXPECT_GE(shown.size(), fragmented ? 40u : 39u);
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
        EXPECT_EQ(events.back(), "rate 0");
        EXPECT_NE(std::find(events.begin(), events.end(), "end"), events.end());
        for (const std::string& event : events)
            EXPECT_EQ(event.find("fail"), std::string::npos) << event;
        layer.SetPlayer(nullptr);
        dropPlayer();
    }
}

// A header after the media data is read once the whole file is in; so is any file whose length
// was not declared, once its transfer ends.
TEST_F(StreamedMovieTest, AHeaderThatComesLastOrAnUndeclaredLengthWaitsForTheWholeFile)
{
    const std::vector<uint8_t> headerFirst = clip;
    testsupport::VideoFileDescription last;
    last.movieLast = true;
    clip = testsupport::WriteVideoFile(last);
    source->DeclareLength(clip.size());
    feedTo(clip.size() - 1);
    EXPECT_EQ(tracksStatus(), "loading");
    feedTo(clip.size());
    EXPECT_EQ(tracksStatus(), "loaded");
    EXPECT_DOUBLE_EQ(asset->GetTimeline()->duration, 2.0);
    EXPECT_EQ(events, (Events{"loaded"}));

    clip = headerFirst;
    events.clear();
    open("undeclared");
    feedTo(clip.size());
    EXPECT_EQ(tracksStatus(), "loading");
    source->End("");
    driver.Advance(0.0);
    EXPECT_EQ(tracksStatus(), "loaded");
    EXPECT_DOUBLE_EQ(asset->GetTimeline()->duration, 4.0);
}

TEST_F(StreamedMovieTest, ATransferThatBreaksFailsTheTracksTheItemOrPlaybackWhereItStops)
{
    struct Case
    {
        const char* what;
        size_t cutAtSample;  // the bytes before this sample come; 0 cuts inside the header
        Events heard;
    };
    const std::string broke = "the connection broke";
    for (const Case& c : {Case{"inside the header", 0, {"loaded"}},
                          Case{"before the first second", 10, {"loaded", "rate 1", "item failed: " + broke}},
                          Case{"while it plays", 50, {"loaded", "ready", "rate 1", "failed: " + broke, "rate 0"}}})
    {
        dropPlayer();
        events.clear();
        open(c.what);
        source->DeclareLength(clip.size());
        feedTo(c.cutAtSample == 0 ? 100 : sampleOffset(c.cutAtSample));
        if (c.cutAtSample > 0)
        {
            makeItem();
            driver.Advance(0.0);
            makePlayer();
            player->Play();
            driver.Advance(0.5);
        }
        source->End(broke);
        driver.Advance(5.0);
        EXPECT_EQ(events, c.heard) << c.what;
        if (c.cutAtSample == 0)
        {
            EXPECT_EQ(tracksStatus(), "failed: The media could not be streamed: " + broke) << c.what;
        }
        if (c.cutAtSample == 50)
        {
            EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 2.0) << c.what;
        }
    }
}
}  // namespace
