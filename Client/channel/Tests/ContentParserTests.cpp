#include <gtest/gtest.h>

#include <string>

#include "Client/channel/ChannelStrings.h"
#include "Client/channel/ContentParser.h"
#include "Quillon/source/util/JSON.h"

using channel::parseVideoInfo;
using channel::VideoInfo;
using util::JSON;

namespace contentparsertest {

JSON parsed(const std::string& text)
{
    JSON value;
    value.parse(text);
    return value;
}

VideoInfo video(const std::string& text, bool promotions = true)
{
    return parseVideoInfo("reelcast", parsed(text), promotions, false, 1024, 768);
}

// A video of the length with one promotion cue point at `atMillis` whose element lasts `forMillis`.
std::string promoVideo(int lengthMillis, int atMillis, int forMillis)
{
    return "{\"length\":" + std::to_string(lengthMillis) + ",\"cuePoints\":[{\"milliseconds\":" +
           std::to_string(atMillis) + ",\"type\":\"promotion\",\"metadata\":{\"name\":\"mainView\",\"durationMillis\":" +
           std::to_string(forMillis) + "}}]}";
}

}

using namespace contentparsertest;

TEST(ContentParser, AVideoWithOnlyItsIdAndStream)
{
    const VideoInfo info = video("{\"id\":\"7\",\"contentUrl\":\"https://v/7.mp4\"}");
    EXPECT_EQ(info.id, "7");
    EXPECT_EQ(info.contentUrl, "https://v/7.mp4");
    EXPECT_EQ(info.groupId, "reelcast");
    EXPECT_TRUE(info.shareable);
    EXPECT_FALSE(info.noAds);
    EXPECT_EQ(info.length, 0);
    EXPECT_TRUE(info.cuePoints.empty());
    EXPECT_EQ(info.sharingUrl, channel::getSharingPrefix() + "reelcast/video/7/group/reelcast");
}

TEST(ContentParser, EveryMemberOfAFullVideo)
{
    const VideoInfo info = video(
        "{\"id\":\"7\",\"length\":12000,\"shareable\":false,\"noAds\":true,\"ageRating\":\"12\",\"title\":\"T\","
        "\"marketingName\":\"M\",\"thumbnailUrl\":\"th\",\"sharingDescription\":\"d\",\"sharingUrl\":\"s\","
        "\"playbackStartUrl\":\"ps\",\"playbackEndUrl\":\"pe\",\"playbackProgressUrl\":\"pp\",\"extra\":[1]}");
    EXPECT_EQ(info.length, 12000);
    EXPECT_FALSE(info.shareable);
    EXPECT_TRUE(info.noAds);
    EXPECT_EQ(info.ageRating, "12");
    EXPECT_EQ(info.title, "T");
    EXPECT_EQ(info.marketingName, "M");
    EXPECT_EQ(info.thumbnailUrl, "th");
    EXPECT_EQ(info.sharingDescription, "d");
    EXPECT_EQ(info.sharingUrl, "s");
    EXPECT_EQ(info.playbackStartUrl, "ps");
    EXPECT_EQ(info.playbackEndUrl, "pe");
    EXPECT_EQ(info.playbackProgressUrl, "pp");
}

TEST(ContentParser, CategoriesWinOverCategory)
{
    EXPECT_EQ(video("{\"categories\":[\"a\",\"b\"]}").category, "b");
    EXPECT_EQ(video("{\"category\":\"x/y/z\"}").category, "z");
    EXPECT_EQ(video("{\"category\":\"x/\"}").category, "");
    EXPECT_EQ(video("{\"categories\":[\"a\"],\"category\":\"c\"}").category, "a");
    EXPECT_EQ(video("{\"categories\":[],\"category\":\"c\"}").category, "");
    EXPECT_EQ(video("{\"categories\":\"nope\",\"category\":\"c\"}").category, "c");
}

TEST(ContentParser, WrongTypesAreIgnoredOrRaiseTheTypeError)
{
    EXPECT_TRUE(video("{\"shareable\":\"no\",\"id\":5,\"title\":[]}").shareable);
    EXPECT_EQ(video("{\"shareable\":\"no\",\"id\":5}").id, "");
    for (const char* bad : {"{\"length\":\"10\"}", "{\"categories\":[1]}", "{\"cuePoints\":[1]}",
                            "{\"cuePoints\":[{\"name\":3}]}", "{\"cuePoints\":[{\"metadata\":{\"images\":[1]}}]}",
                            "{\"cuePoints\":[{\"metadata\":{\"actions\":[{\"id\":\"redirect\",\"url\":2}]}}]}",
                            "{\"cuePoints\":[{\"metadata\":{\"scaleFactor\":{\"normal\":{\"width\":\"w\"}}}}]}",
                            "{\"cuePoints\":[{\"metadata\":{\"position\":7}}]}"})
        EXPECT_THROW(video(bad), util::JSON::JSONException) << bad;
}

TEST(ContentParser, PromotionCuePointsFollowThePromotionsSwitch)
{
    const std::string text = promoVideo(60000, 5000, 3000);
    const VideoInfo off = video(text, false);
    EXPECT_TRUE(off.cuePoints.empty());
    EXPECT_TRUE(off.promotions.empty());

    const VideoInfo on = video(text, true);
    ASSERT_EQ(on.cuePoints.size(), 1u);
    EXPECT_EQ(on.cuePoints[0].time, 5.0f);
    EXPECT_EQ(on.cuePoints[0].type, "promotion");
    ASSERT_EQ(on.promotions.count("mainView"), 1u);
    const channel::PromoViewParams& element = on.promotions.at("mainView");
    EXPECT_EQ(element.durationInSeconds, 3.0f);
    EXPECT_EQ(element.refWidth, 1024);
    EXPECT_EQ(element.refHeight, 768);

    // A dropped promotion empties what earlier cue points stored; other kinds stay.
    const VideoInfo mixed = video(
        "{\"cuePoints\":[{\"milliseconds\":1000,\"name\":\"Q25\",\"type\":\"quartile\"},"
        "{\"milliseconds\":2000,\"type\":\"promotion\",\"metadata\":{\"name\":\"mainView\"}}]}",
        false);
    ASSERT_EQ(mixed.cuePoints.size(), 1u);
    EXPECT_EQ(mixed.cuePoints[0].name, "Q25");
    EXPECT_TRUE(mixed.promotions.empty());
}

TEST(ContentParser, DurationRules)
{
    const struct
    {
        int atMillis;
        int forMillis;
        float duration;
    } cases[] = {
        {7000, 3000, -1.0f},  // ends at the video's end
        {7000, 2000, -1.0f},  // ends within the last second
        {7000, 1000, 1.0f},
        {2000, -1, -1.0f},  // stays, not -0.001
        {9000, 3000, 3.0f},  // running past the end is not within the last second
    };
    for (const auto& c : cases)
    {
        const VideoInfo info = video(promoVideo(10000, c.atMillis, c.forMillis));
        ASSERT_EQ(info.promotions.count("mainView"), 1u);
        EXPECT_EQ(info.promotions.at("mainView").durationInSeconds, c.duration) << c.atMillis << " " << c.forMillis;
    }
    // A negative time of -1 s is not a cue point of the timeline.
    EXPECT_TRUE(video("{\"cuePoints\":[{\"milliseconds\":-1000,\"name\":\"x\"}]}").cuePoints.empty());
    EXPECT_TRUE(video("{\"cuePoints\":[{\"name\":\"no time\"}]}").cuePoints.empty());
}

TEST(ContentParser, PromotionElementMembers)
{
    const VideoInfo info = video(
        "{\"cuePoints\":[{\"milliseconds\":1000,\"type\":\"promotion\",\"metadata\":{\"name\":\"badge\","
        "\"type\":\"image\",\"position\":{\"x\":\"left\",\"y\":\"top\"},"
        "\"scaleFactor\":{\"normal\":{\"width\":0.4,\"height\":0},\"pressed\":{\"width\":0.5,\"height\":0.3}},"
        "\"images\":[{\"id\":\"high-res\",\"url\":\"hi\"},{\"id\":\"other\",\"url\":\"x\"}],"
        "\"animation\":{\"type\":\"slide\",\"direction\":\"left\"},"
        "\"actions\":[{\"id\":\"redirect\",\"url\":\"r\"},{\"id\":\"appstore\",\"url\":\"a\"}],"
        "\"timerShowPermanentElementMillis\":2500}},"
        "{\"milliseconds\":3000,\"type\":\"promotion\",\"metadata\":{\"name\":\"badge\",\"type\":\"second\"}}]}");
    ASSERT_EQ(info.cuePoints.size(), 2u);
    ASSERT_EQ(info.promotions.size(), 1u);
    EXPECT_EQ(info.promotions.at("badge").type, "second");  // the later element of the name wins

    const VideoInfo first = video(
        "{\"cuePoints\":[{\"milliseconds\":1000,\"type\":\"promotion\",\"metadata\":{\"name\":\"badge\","
        "\"position\":{\"x\":\"left\",\"y\":\"top\"},"
        "\"scaleFactor\":{\"normal\":{\"width\":0.4,\"height\":0},\"pressed\":{\"width\":0.5,\"height\":0.3}},"
        "\"images\":[{\"id\":\"high-res\",\"url\":\"hi\"},{\"id\":\"other\",\"url\":\"x\"}],"
        "\"animation\":{\"type\":\"slide\",\"direction\":\"left\"},"
        "\"actions\":[{\"id\":\"redirect\",\"url\":\"r\"},{\"id\":\"appstore\",\"url\":\"a\"}],"
        "\"timerShowPermanentElementMillis\":2500}}]}");
    const channel::PromoViewParams& element = first.promotions.at("badge");
    EXPECT_EQ(element.positionX, "left");
    EXPECT_EQ(element.positionY, "top");
    EXPECT_FLOAT_EQ(element.normalWidth, 0.4f);
    EXPECT_FLOAT_EQ(element.normalHeight, 0.2f);
    EXPECT_FLOAT_EQ(element.pressedHeight, 0.3f);
    EXPECT_EQ(element.highResImageUrl, "hi");
    EXPECT_EQ(element.lowResImageUrl, "");
    EXPECT_EQ(element.mediumResImageUrl, "");
    EXPECT_EQ(element.animationType, "slide");
    EXPECT_EQ(element.animationFromDirection, "left");
    EXPECT_EQ(element.redirectUrl, "r");
    EXPECT_EQ(element.appStoreUrl, "a");
    EXPECT_FLOAT_EQ(element.permanentElementDelay, 2.5f);
}

TEST(ContentParser, Categories)
{
    const channel::CategoryInfo category =
        channel::parseCategoryInfo(parsed("{\"id\":\"c1\",\"title\":\"T\",\"marketingName\":\"M\",\"content\":[\"1\",\"2\"]}"));
    EXPECT_EQ(category.id, "c1");
    EXPECT_EQ(category.title, "T");
    EXPECT_EQ(category.videoIds, (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(channel::parseCategoryInfo(parsed("{\"title\":\"no id\"}")).title.empty());
    EXPECT_THROW(channel::parseCategoryInfo(parsed("{\"id\":\"c\",\"content\":[3]}")), util::JSON::JSONException);
    EXPECT_EQ(channel::lastPathElement("a/b"), "b");
    EXPECT_EQ(channel::lastPathElement("ab"), "ab");
}
