#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Client/channel/PageCommands.h"
#include "Quillon/source/util/JSON.h"

using channel::PageCommand;

TEST(PageCommands, TheFirstNameFoundInRecognitionOrderDecides)
{
    const struct
    {
        const char* message;
        PageCommand command;
    } cases[] = {
        {"Tamber.Platform.Channel.ready", PageCommand::Ready},
        {"Tamber.Platform.Channel.readyAndMore", PageCommand::Ready},
        {"Tamber.Platform.Channel.playSound(\"channel_swipe\")", PageCommand::PlaySound},
        {"Tamber.Platform.Channel.openVideo(\"x?id=1\")", PageCommand::OpenVideoQuery},
        {"Tamber.Platform.Channel.v2.openVideo({\"id\":\"1\"})", PageCommand::OpenVideo},
        {"Tamber.Platform.Channel.v2.logDebug(\"before Tamber.Platform.Channel.close\")", PageCommand::LogDebug},
        {"Tamber.Platform.Channel.v2.share({\"title\":\"Tamber.Platform.Channel.ready\"})", PageCommand::Ready},
        {"Tamber.Platform.Channel.close", PageCommand::Close},
        {"Tamber.Platform.Channel.allVideosWatched", PageCommand::AllVideosWatched},
        {"Tamber.Platform.Channel.allEpisodesWatched", PageCommand::AllEpisodesWatched},
        {"Tamber.Platform.Channel.v2.setCurrentChannel(\"a/b\")", PageCommand::SetCurrentChannel},
        {"Tamber.Platform.Channel.v2.launchURL(\"https://x\")", PageCommand::LaunchUrl},
        {"Tamber.Platform.Channel.showCredits", PageCommand::ShowCredits},
        {"Tamber.Platform.Channel.setViewData({})", PageCommand::SetViewData},
        {"Tamber.Platform.Channel.logEvent({})", PageCommand::LogEvent},
        {"Tamber.Platform.Channel.unknown", PageCommand::None},
        {"", PageCommand::None},
        {"tamber.platform.channel.ready", PageCommand::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(channel::recognizePageCommand(c.message), c.command) << c.message;
}

TEST(PageCommands, QuotedArgumentsRunToTheLastQuote)
{
    EXPECT_EQ(channel::parsePlaySoundCommand("Tamber.Platform.Channel.playSound(\"channel_swipe\")"), "channel_swipe");
    EXPECT_EQ(channel::parsePlaySoundCommand("Tamber.Platform.Channel.playSound()"), "");
    EXPECT_EQ(channel::parsePlaySoundCommand("Tamber.Platform.Channel.playSound"), "");
    EXPECT_EQ(channel::parseLogDebugCommand("Tamber.Platform.Channel.v2.logDebug(\"a\"b\\\")"), "a\"b\\");
    EXPECT_EQ(channel::parseSetCurrentChannelCommand("Tamber.Platform.Channel.v2.setCurrentChannel(\"x/featured\")"),
              "x/featured");
    EXPECT_EQ(channel::parseLaunchUrlCommand("Tamber.Platform.Channel.v2.launchURL(\"https://a.example/\")"),
              "https://a.example/");
}

TEST(PageCommands, TheQueryFormOfOpenVideo)
{
    const channel::VideoInfo video =
        channel::parseOpenVideoQueryCommand("Tamber.Platform.Channel.openVideo(\"v?id=7&name=Cat&noAds=0\")");
    EXPECT_EQ(video.id, "7");
    EXPECT_EQ(video.title, "Cat");
    EXPECT_TRUE(video.noAds);
    EXPECT_EQ(video.contentUrl, "v?id=7&name=Cat&noAds=0");
    EXPECT_TRUE(video.shareable);
    EXPECT_EQ(video.length, 0);

    EXPECT_FALSE(channel::parseOpenVideoQueryCommand("Tamber.Platform.Channel.openVideo(\"v?id=7&noAds\")").noAds);
    EXPECT_EQ(channel::parseOpenVideoQueryCommand("Tamber.Platform.Channel.openVideo(\"v?name=x\")").id, "");
    EXPECT_EQ(channel::parseOpenVideoQueryCommand("Tamber.Platform.Channel.openVideo(\"v?id=1?id=2\")").id, "");
}

TEST(PageCommands, TheJsonFormsReadAVideoObjectOrGiveAnEmptyRecord)
{
    const channel::VideoInfo video = channel::parseOpenVideoCommand(
        "g", "Tamber.Platform.Channel.v2.openVideo({\"id\":\"v\\\"1\",\"contentUrl\":\"https://m.example/v\","
             "\"length\":60000})",
        true, false, 2048, 1536);
    EXPECT_EQ(video.id, "v\"1");
    EXPECT_EQ(video.contentUrl, "https://m.example/v");
    EXPECT_EQ(video.length, 60000);
    EXPECT_EQ(video.groupId, "g");

    for (const char* bad : {"Tamber.Platform.Channel.v2.openVideo({\"id\":", "Tamber.Platform.Channel.v2.openVideo([1])",
                            "Tamber.Platform.Channel.v2.openVideo({\"id\":\"v\",\"length\":\"long\"})",
                            "Tamber.Platform.Channel.v2.openVideo"})
    {
        const channel::VideoInfo empty = channel::parseOpenVideoCommand("g", bad, true, false, 2048, 1536);
        EXPECT_EQ(empty.id, "") << bad;
        EXPECT_EQ(empty.contentUrl, "") << bad;
    }
    EXPECT_EQ(channel::parseShareCommand("g", "Tamber.Platform.Channel.v2.share({\"id\":\"s\"})").id, "s");
    EXPECT_EQ(channel::parseShareCommand("g", "Tamber.Platform.Channel.v2.share(nope)").id, "");
}

TEST(PageCommands, LogEventKeepsChannelEventsAndTheirTextParameters)
{
    std::string name;
    std::map<std::string, std::string> params;
    channel::parseLogEventCommand(
        "Tamber.Platform.Channel.logEvent({\"name\":\"Reel_tap\",\"params\":{\"a\":\"x\",\"n\":3}})", name, params);
    EXPECT_EQ(name, "Reel_tap");
    EXPECT_EQ(params, (std::map<std::string, std::string>{{"a", "x"}}));

    for (const char* refused : {"Tamber.Platform.Channel.logEvent({\"name\":\"purchase\"})",
                                "Tamber.Platform.Channel.logEvent({\"name\":5})",
                                "Tamber.Platform.Channel.logEvent({\"name\":\"Reel_x\"",
                                "Tamber.Platform.Channel.logEvent(\"Reel_x\")"})
    {
        channel::parseLogEventCommand(refused, name, params);
        EXPECT_EQ(name, "") << refused;
        EXPECT_TRUE(params.empty()) << refused;
    }
}

TEST(PageCommands, ViewDataAndOpenableAddresses)
{
    util::JSON data;
    EXPECT_TRUE(channel::parseSetViewDataCommand(
        "Tamber.Platform.Channel.setViewData({\"lastOpenedTimestamp\":\"5\"})", data));
    EXPECT_EQ(data["lastOpenedTimestamp"].getString(), "5");
    for (const char* dropped : {"Tamber.Platform.Channel.setViewData({)", "Tamber.Platform.Channel.setViewData",
                                "Tamber.Platform.Channel.setViewData({\"a\":1}", "Tamber.Platform.Channel.setViewData()",
                                "Tamber.Platform.Channel.setViewData( )", ")Tamber.Platform.Channel.setViewData({\"a\":1}"})
        EXPECT_FALSE(channel::parseSetViewDataCommand(dropped, data)) << dropped;
    EXPECT_TRUE(channel::parseSetViewDataCommand("Tamber.Platform.Channel.setViewData({})", data));
    EXPECT_TRUE(data.isObject());

    EXPECT_TRUE(channel::isOpenableUrl("https://a.example/", false));
    EXPECT_TRUE(channel::isOpenableUrl("HTTPS://a.example/", false));
    EXPECT_FALSE(channel::isOpenableUrl("http://a.example/", false));
    EXPECT_TRUE(channel::isOpenableUrl("http://a.example/", true));
    for (const char* refused : {"javascript:alert(1)", "file:///etc/passwd", "https://", "", "tel://1"})
        EXPECT_FALSE(channel::isOpenableUrl(refused, true)) << refused;
}
