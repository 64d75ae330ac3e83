/*
 * Pins down the value semantics and the default values of the plain records that describe videos,
 * promotions, links and opening parameters. Code that fills only some fields depends on these
 * defaults, so changing one shows up here.
 */
#include <gtest/gtest.h>

#include "Client/channel/Channel.h"
#include "Client/channel/ContentRecords.h"
#include "Client/channel/VideoInfo.h"

using channel::PromoViewParams;
using channel::VideoInfo;

TEST(ChannelRecords, ACopiedVideoSharesNothingWithItsSource)
{
    VideoInfo source;
    source.id = "v1";
    source.cuePoints.push_back({"Q25", "quartile", 2.5f});
    source.promotions["mainView"].durationInSeconds = 3.0f;

    VideoInfo copy = source;
    // Changes an existing entry, adds new ones and edits a map value, so a copy that shared its
    // list or map would show in the source.
    copy.cuePoints[0].name = "changed";
    copy.cuePoints.push_back({"END", "quartile", 10.0f});
    copy.promotions["mainView"].durationInSeconds = -1.0f;
    // Indexing a missing key inserts a default element; the source must still hold one promotion.
    copy.promotions["other"];

    EXPECT_EQ(source.cuePoints.size(), 1u);
    EXPECT_EQ(source.cuePoints[0].name, "Q25");
    EXPECT_EQ(source.promotions.size(), 1u);
    EXPECT_EQ(source.promotions["mainView"].durationInSeconds, 3.0f);
}

TEST(ChannelRecords, DefaultsOfANewVideoAndAPromotionElement)
{
    const VideoInfo video;
    EXPECT_TRUE(video.shareable);
    EXPECT_FALSE(video.noAds);
    EXPECT_FALSE(video.started);
    EXPECT_EQ(video.length, 0);

    const PromoViewParams element;
    EXPECT_EQ(element.refWidth, 2048);
    EXPECT_EQ(element.refHeight, 1536);
    EXPECT_EQ(element.normalWidth, -1.0f);
    EXPECT_EQ(element.normalHeight, -1.0f);
    EXPECT_EQ(element.permanentElementDelay, 10.0f);
    EXPECT_EQ(element.durationInSeconds, 0.0f);

    const channel::PendingLink link;
    EXPECT_TRUE(link.url.empty());
    EXPECT_EQ(link.width, 0);
}

TEST(ChannelRecords, DefaultOpeningParameters)
{
    const svc::Channel::Params params;
    EXPECT_EQ(params.locale, "en_EN");
    EXPECT_EQ(params.width, 0);
    EXPECT_EQ(params.height, 0);
    EXPECT_FALSE(params.playerOption);
    EXPECT_EQ(params.groupId, "reelcast");
    EXPECT_TRUE(params.opening.empty());
    EXPECT_TRUE(params.entryPoint.empty());
    EXPECT_TRUE(params.channelId.empty());
    EXPECT_TRUE(params.videoId.empty());
    // The numbers themselves are checked, so reordering the enumerators fails here even though the
    // names still compile.
    EXPECT_EQ(svc::Channel::Closed, 4);
    EXPECT_EQ(svc::Channel::Unload, 2);
}
