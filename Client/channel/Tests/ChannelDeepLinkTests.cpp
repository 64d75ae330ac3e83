#include <gtest/gtest.h>

#include <string>

#include "Client/channel/ChannelDeepLinkHandler.h"
#include "Client/channel/ChannelModel.h"
#include "Client/social/Social.h"
#include "Client/social/SocialDirector.h"
#include "TestSupport/QuillonLog/LogCollector.h"

using channel::ChannelDeepLinkHandler;
using channel::ChannelModel;
using channel::VideoInfo;

namespace channeldeeplinktest {

// Claims every link with the app-link data it was given.
class ClaimingSocial : public svc::Social
{
public:
    bool onOpenUrl(const std::string& url, AppLinkData* appLinkData, const std::string&) override
    {
        offered = url;
        if (!claims)
            return false;
        *appLinkData = answer;
        return true;
    }

    bool claims = false;
    AppLinkData answer;
    std::string offered;
};

const char* const LinkContent =
    "{\"content\":[{\"id\":\"v1\",\"contentUrl\":\"https://v/1.mp4\",\"title\":\"One\"},"
    "{\"id\":\"bad\",\"contentUrl\":\"https://v/b.mp4\",\"length\":\"long\"}],"
    "\"categories\":[{\"id\":\"c1\",\"title\":\"Cartoons\",\"content\":[\"v1\"]},{\"id\":\"c2\",\"content\":[1]}]}";

}

using namespace channeldeeplinktest;

class ChannelDeepLinks : public ::testing::Test
{
protected:
    ChannelDeepLinks() : model(new ChannelModel("")), handler(new ChannelDeepLinkHandler(model.get()))
    {
        svc::setSocialDirector(&social);
        model->setContentDocument("g", LinkContent, "1");
    }
    ~ChannelDeepLinks() override { svc::setSocialDirector(nullptr); }

    VideoInfo fromUrl(const std::string& link) { return handler->videoInfoFromUrl(link, false, false, 2048, 1536); }

    ClaimingSocial social;
    lang::Ptr<ChannelModel> model;
    lang::Ptr<ChannelDeepLinkHandler> handler;
    testsupport::LogCollector log;
};

TEST_F(ChannelDeepLinks, AVideoLinkGivesTheStoredVideoOrItsIdentifiers)
{
    const VideoInfo stored = fromUrl("reel://open/reelcast/video/v1/group/g");
    EXPECT_EQ(social.offered, "reel://open/reelcast/video/v1/group/g");
    EXPECT_EQ(stored.id, "v1");
    EXPECT_EQ(stored.groupId, "g");
    EXPECT_EQ(stored.title, "One");
    EXPECT_EQ(stored.contentUrl, "https://v/1.mp4");

    const VideoInfo missing = fromUrl("https://x/reelcast/video/v9/group/g");
    EXPECT_EQ(missing.id, "v9");
    EXPECT_EQ(missing.groupId, "g");
    EXPECT_TRUE(missing.contentUrl.empty());
    EXPECT_TRUE(missing.title.empty());
}

TEST_F(ChannelDeepLinks, LinksThatNameNoGroupGiveAnEmptyRecord)
{
    for (const char* link : {"reel://reelcast/video/v1", "reel://reelcast/channels/x/v1",
                             "https://reelcast.tamber.net/channels/v1", "https://services.tamber.net/channel/a/v1",
                             "reel://reelcast%2Fvideo%2Fv1%2Fgroup%2Fg", "nothing at all", ""})
    {
        const VideoInfo video = fromUrl(link);
        EXPECT_TRUE(video.id.empty()) << link;
        EXPECT_TRUE(video.groupId.empty()) << link;
    }
    std::string videoId;
    std::string groupId;
    ChannelDeepLinkHandler::parseVideoUrl("reel://reelcast/channels/x/v7", videoId, groupId);
    EXPECT_EQ(videoId, "v7");
    EXPECT_TRUE(groupId.empty());
}

TEST_F(ChannelDeepLinks, IdentifiersThatCannotStandInAPathAreRefused)
{
    for (const char* link : {"reel://reelcast/video/../group/g", "reel://reelcast/video/v1/group/..",
                             "reel://reelcast/video/a\"b/group/g", "reel://reelcast/video/a\x01/group/g"})
    {
        const VideoInfo video = fromUrl(link);
        EXPECT_TRUE(video.id.empty()) << link;
        EXPECT_TRUE(video.groupId.empty()) << link;
    }
    EXPECT_TRUE(log.contains("refused"));
}

TEST_F(ChannelDeepLinks, AStoredVideoOfTheWrongShapeGivesAnEmptyRecordAndALogLine)
{
    VideoInfo video;
    EXPECT_NO_THROW(video = fromUrl("reel://reelcast/video/bad/group/g"));
    EXPECT_TRUE(video.id.empty());
    EXPECT_TRUE(log.contains("could not be read"));
}

TEST_F(ChannelDeepLinks, AppLinksOfTheSocialServices)
{
    social.claims = true;
    social.answer.type = 1;
    social.answer.url = "https://share.example/reelcast/video/v1/group/g";
    EXPECT_EQ(fromUrl("fb123://authorize").title, "One");
    social.answer.url = "https:%2F%2Fshare.example%2Freelcast%2Fvideo%2Fv1%2Fgroup%2Fg";
    EXPECT_EQ(fromUrl("fb123://authorize").title, "One");
    social.answer.url = "a/b";
    EXPECT_TRUE(fromUrl("fb123://authorize").id.empty());
    social.answer.type = 0;
    social.answer.url = "https://share.example/reelcast/video/v1/group/g";
    EXPECT_TRUE(fromUrl("fb123://authorize").id.empty());
    // A claimed link is not read from its own path.
    EXPECT_TRUE(fromUrl("reel://reelcast/video/v1/group/g").id.empty());
}

TEST_F(ChannelDeepLinks, GroupLinks)
{
    const channel::CategoryInfo stored = handler->categoryFromUrl("reel://reelcast/group/g/channel/c1");
    EXPECT_EQ(stored.id, "c1");
    EXPECT_EQ(stored.groupId, "g");
    EXPECT_EQ(stored.title, "Cartoons");
    EXPECT_EQ(stored.videoIds, (std::vector<std::string>{"v1"}));

    const channel::CategoryInfo decoded = handler->categoryFromUrl("reel://reelcast/group/g%2Fchannel%2fc9/more");
    EXPECT_EQ(decoded.id, "c9");
    EXPECT_EQ(decoded.groupId, "g");
    EXPECT_TRUE(decoded.title.empty());

    for (const char* link : {"reel://reelcast/group/g", "reel://reelcast/group/g/other/c1", "reel://x/channel/c1",
                             "reel://reelcast/group/g/channel/..", "reel://reelcast/group/g/channel/c2"})
    {
        const channel::CategoryInfo category = handler->categoryFromUrl(link);
        EXPECT_TRUE(category.id.empty()) << link;
        EXPECT_TRUE(category.groupId.empty()) << link;
    }
    EXPECT_EQ(ChannelDeepLinkHandler::groupIdFromUrl("reel://reelcast/group/g/channel/c1"), "g");
    EXPECT_EQ(ChannelDeepLinkHandler::categoryIdFromUrl("reel://reelcast/group/g/channel/c1/x"), "c1");
}

TEST_F(ChannelDeepLinks, SingleVideoDocuments)
{
    const VideoInfo video = handler->videoInfoFromJson("g", "{\"id\":\"5\",\"contentUrl\":\"u\"}", false, false, 2048, 1536);
    EXPECT_EQ(video.id, "5");
    EXPECT_EQ(video.groupId, "g");
    for (const char* bad : {"not json", "{\"length\":\"x\"}", "[", "{\"cuePoints\":[7]}"})
    {
        const VideoInfo empty = handler->videoInfoFromJson("g", bad, false, false, 2048, 1536);
        EXPECT_TRUE(empty.id.empty()) << bad;
        EXPECT_TRUE(empty.groupId.empty()) << bad;
        EXPECT_TRUE(empty.shareable);
    }
}

TEST_F(ChannelDeepLinks, ThePendingLink)
{
    EXPECT_FALSE(handler->hasPendingLink());
    handler->setPendingLink({"reel://reelcast/video/v9/group/g", 1024, 768});
    EXPECT_TRUE(handler->hasPendingLink());
    EXPECT_EQ(handler->getPendingLink().width, 1024);
    handler->clearPendingLink();
    EXPECT_FALSE(handler->hasPendingLink());
    EXPECT_EQ(handler->getPendingLink().height, 0);
}

TEST_F(ChannelDeepLinks, OutsideTextOfAnyShapeGivesEmptyRecordsWithoutThrowing)
{
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    const std::string deepObject = "{\"id\":\"1\",\"cuePoints\":" + std::string(400, '[') + std::string(400, ']') + "}";
    std::string huge = "{\"id\":\"h\",\"cuePoints\":[";
    for (int i = 0; i < 20000; ++i)
        huge += std::string(i ? "," : "") + "{\"milliseconds\":" + std::to_string(i) + ",\"name\":\"q\"}";
    huge += "]}";
    const std::string texts[] = {deep, deepObject, "{\"id\":\"\\uZZZZ\"}", "{\"id\":\"\\", "{\"id\":\"a\x01\"}",
                                 std::string("{\"id\":\"a\0b\"}", 13), "\xff\xfe{}"};
    for (const std::string& text : texts)
    {
        VideoInfo video;
        EXPECT_NO_THROW(video = handler->videoInfoFromJson("g", text, true, false, 2048, 1536));
        EXPECT_NO_THROW(ChannelModel stored(text); stored.serialize());
        EXPECT_NO_THROW(fromUrl(text));
        EXPECT_NO_THROW(handler->categoryFromUrl(text));
    }
    const VideoInfo many = handler->videoInfoFromJson("g", huge, true, false, 2048, 1536);
    EXPECT_EQ(many.cuePoints.size(), 20000u);
}
